/*
 * Turns a path or a package folder into document contents and answers with one outcome record. The
 * PSD and zipped ways first have an importer fill the emptied temporary folder, then read that
 * folder back as a file wrapper and join the plain package way in
 * PenolithDocumentReader_ReadFileWrapper. An image skips the folder and is handed over as bytes.
 * The contents go to the containers passed as files, while size, format, draft flag and package
 * wrapper travel in the outcome. Both importing ways share one temporary folder, so one import
 * must be finished with it before the next clears it.
 */
#include "documents/document/PenolithDocumentReader.h"

#include "documents/document/PenolithImageImport.h"
#include "documents/document/PenolithPackageReader.h"

#include "documents/PSDImportParser.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithTemporaryPackage.h"
#include "documents/PenolithZipFile.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"

#include <filesystem>
#include <system_error>

namespace {

// The temporary package's path, emptied; empty (logged) when what was there
// cannot be removed.
std::string PrepareTemporaryPackage()
{
    std::string reason;
    // Clearing comes before the path is given out, so files of an earlier import cannot mix with
    // the new package. Callers must take an empty string as failure.
    if (!PenolithTemporaryPackage_Clear(&reason)) {
        foundation::ConsoleLog("Open: the temporary package could not be emptied: %s", reason.c_str());
        return std::string();
    }
    return PenolithTemporaryPackage_Path();
}

std::string LastComponent(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

void SetReadError(kit::Error* error, const std::string& path)
{
    kit::Error_Set(error, kit::Error_Make(kit::CocoaErrorDomain, kit::FileReadUnknownErrorCode,
                                          "The document \"" + LastComponent(path) + "\" could not be opened."));
}

// The package's files as the package reader takes them: the regular files
// at its top and those inside QuickLook.
PenolithPackageFolderFiles FilesOf(const kit::FileWrapper* package)
{
    PenolithPackageFolderFiles files;
    for (const auto& [name, child] : package->FileWrappers()) {
        if (child->IsRegularFile()) {
            files.files.push_back({name, foundation::RetainRef(child->RegularFileContents())});
            continue;
        }
        if (name != PenolithPackageQuickLookFolderName)
            continue;
        for (const auto& [previewName, preview] : child->FileWrappers())
            if (preview->IsRegularFile())
                files.quickLookFiles.push_back({previewName, foundation::RetainRef(preview->RegularFileContents())});
    }
    return files;
}

// Reads the unpacked temporary package as a package.
PenolithDocumentReadOutcome ReadTemporaryPackage(const std::string& folder, PenolithDocumentFiles files,
                                                 PenolithEngineWrapper* wrapper, kit::Error* error)
{
    std::string reason;
    foundation::Ref<kit::FileWrapper> package = kit::FileWrapper::ReadFromPath(folder, &reason);
    if (!package || !package->IsDirectory()) {
        foundation::ConsoleLog("Open: the unpacked package could not be read: %s", reason.c_str());
        SetReadError(error, folder);
        return PenolithDocumentReadOutcome{};
    }
    // On success the outcome takes its own reference to the package, so the wrapper outlives this
    // local one.
    return PenolithDocumentReader_ReadFileWrapper(package.Get(), files, wrapper, error);
}

} // namespace

PenolithDocumentImporters PenolithDocumentImporters_Standard()
{
    PenolithDocumentImporters importers;
    importers.parsePSD = [](const std::string& path, const std::string& output) {
        // The parser's outcome is passed on as a plain number, of which
        // PenolithDocumentReader_ImportPSD takes only 0 as success.
        return static_cast<int>(PSDImportParser::synchronoulsyParseFile(path, output).outcome);
    };
    importers.parsePNZ = [](const std::string& path, const std::string& output, kit::Error* error) {
        return PenolithZipFile_Parse(path, output, error);
    };
    return importers;
}

PenolithDocumentReadOutcome PenolithDocumentReader_ReadFileWrapper(kit::FileWrapper* package,
                                                                   PenolithDocumentFiles files,
                                                                   PenolithEngineWrapper* wrapper, kit::Error* error)
{
    PenolithDocumentReadOutcome outcome;
    if (!package || !package->IsDirectory()) {
        foundation::ConsoleLog("Open: a package is a folder; this is none");
        // A null package has no name to show, so the message then carries an empty one.
        SetReadError(error, package ? package->Filename() : std::string());
        return outcome;
    }
    PenolithPackageReadResult read = PenolithPackageReader_Read(FilesOf(package), files, wrapper, error);
    // Copied before success is looked at, so a failed read reports its size as well.
    outcome.documentSize = read.documentSize;
    outcome.success = read.success;
    // Only fills an error slot that is still unset, so an error already put there by the package
    // reader is kept.
    if (!read.parseError.empty() && error && !error->IsSet())
        kit::Error_Set(error, kit::Error_Make(kit::CocoaErrorDomain, kit::FileReadUnknownErrorCode,
                                              "The metadata could not be read: " + read.parseError));
    if (outcome.success)
        outcome.documentFileWrapper = foundation::RetainRef(package);
    return outcome;
}

PenolithDocumentReadOutcome PenolithDocumentReader_ImportPSD(const std::string& path, PenolithDocumentFiles files,
                                                             PenolithEngineWrapper* wrapper,
                                                             const PenolithDocumentImporters& importers,
                                                             kit::Error* error)
{
    PenolithDocumentReadOutcome outcome;
    std::string folder = PrepareTemporaryPackage();
    // Here -1 covers a folder that could not be emptied and an importer that is not there. Both
    // then take the same way as a failed parse and end in error 9.
    int result = !folder.empty() && importers.parsePSD ? importers.parsePSD(path, folder) : -1;
    if (result != 0) {
        foundation::ConsoleLog("Open: the PSD import of %s ended with %d", path.c_str(), result);
        PenolithDocumentError_Set(error, 9, PenolithErrorPSDImportText);
    } else {
        outcome = ReadTemporaryPackage(folder, files, wrapper, error);
    }
    // Set after the read, because the assignment above replaces the whole outcome, including its
    // format and draft flag. Standing outside the branches, both values are also set when the
    // import fails.
    outcome.loadedFormat = 3;
    outcome.draft = true;
    return outcome;
}

PenolithDocumentReadOutcome PenolithDocumentReader_ImportZipped(const std::string& path, PenolithDocumentFiles files,
                                                                PenolithEngineWrapper* wrapper,
                                                                const PenolithDocumentImporters& importers,
                                                                kit::Error* error)
{
    std::string folder = PrepareTemporaryPackage();
    if (folder.empty() || !importers.parsePNZ) {
        SetReadError(error, path);
        return PenolithDocumentReadOutcome{};
    }
    // The unpacker reports through error itself, so nothing is added here, unlike the refusal
    // above, which has to set one.
    if (!importers.parsePNZ(path, folder, error))
        return PenolithDocumentReadOutcome{};
    PenolithDocumentReadOutcome outcome = ReadTemporaryPackage(folder, files, wrapper, error);
    outcome.loadedFormat = 0;
    return outcome;
}

PenolithDocumentReadOutcome PenolithDocumentReader_ImportImage(const std::string& path, std::string_view type,
                                                               PenolithDocumentFiles files,
                                                               PenolithEngineWrapper* wrapper, kit::Error* error)
{
    PenolithDocumentReadOutcome outcome;
    std::error_code failure;
    // With the error_code argument file_size reports a missing file through failure instead of
    // throwing. The size means nothing then, so failure is tested first below.
    uintmax_t size = std::filesystem::file_size(path, failure);
    foundation::Ref<foundation::Data> bytes;
    // A file of exactly the limit is still read; a larger one is turned away before its bytes are
    // loaded into memory.
    if (!failure && size <= PenolithPackageMaximumFileSize)
        bytes = foundation::Data::MakeWithContentsOfFile(path.c_str());
    else if (!failure)
        foundation::ConsoleLog("Open: %s is larger than an image a document can take", path.c_str());
    // The import refuses missing bytes itself (error 7), after starting the
    // document over as every read does.
    PenolithImageImportResult imported = PenolithImageImport_Read(bytes.Get(), type, files, wrapper, error);
    // The draft flag and documentFileWrapper keep their defaults: an image opens as no draft and
    // brings no package.
    outcome.success = imported.success;
    outcome.loadedFormat = imported.loadedFormat;
    outcome.documentSize = imported.documentSize;
    return outcome;
}

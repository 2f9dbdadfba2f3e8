// PenolithDocumentReader: a file opened as a document, by its type
// (PenolithDocumentType.h):
//
//   - a package folder (`ReadFileWrapper`): its files read into the document
//     (PenolithPackageReader.h); loaded format 0; the wrapper becomes the
//     document's package wrapper;
//   - a PSD file (`ImportPSD`): the PSD import front writes a package into
//     the temporary package, which is then read as above; loaded format 3
//     and a draft whatever the read gives (the user has not yet saved it to
//     a place of their own);
//   - a zipped document (`ImportZipped`): unpacked into the temporary
//     package, which is then read as above; loaded format 0;
//   - any other image (`ImportImage`): PenolithImageImport.h; files larger
//     than PenolithPackageMaximumFileSize are refused (error 7).
//
// The temporary package is PenolithTemporaryPackage.h's: whatever lies
// there is removed before each use, and the unpacked folder is left for the
// next use to remove. The PSD import front (PSDImportParser.h) and the
// zipped form (PenolithZipFile.h) are reached through
// `PenolithDocumentImporters`, so that tests can stand in for them;
// `PenolithDocumentImporters_Standard` answers the real ones. An importer
// that is not there refuses its files.
//
// Failures: a PSD import with a non-zero outcome gives error 9; an
// unpacking that fails keeps the unpacker's error; a temporary package that
// cannot be read as a file wrapper gives the platform's read error. No read
// touches the engine; the wrapper's layer count is set (see the readers).
//
// Ownership: paths and containers are borrowed; the outcome holds the
// package wrapper (a Ref). Main thread only.
#pragma once

#include "documents/document/PenolithDocumentError.h"
#include "documents/document/PenolithDocumentFiles.h"

#include "foundation/Ref.h"
#include "kit/FileWrapper.h"
#include "kit/Geometry.h"

#include <functional>
#include <string>
#include <string_view>

class PenolithEngineWrapper;

struct PenolithDocumentImporters {
    // Writes the package of the PSD file at `path` into the folder `output`
    // and answers the import's outcome (0: the package is there). Empty:
    // PSD files are refused.
    std::function<int(const std::string& path, const std::string& output)> parsePSD;
    // Unpacks the zipped document at `path` into the folder `output`; false,
    // with its error, when it cannot. Empty: zipped documents are refused.
    std::function<bool(const std::string& path, const std::string& output, kit::Error* error)> parsePNZ;
};

struct PenolithDocumentReadOutcome {
    bool success = false;
    int loadedFormat = 0;
    bool draft = false;
    kit::Size documentSize; // zero when no image was found
    // The package folder read (none for a flat image).
    foundation::Ref<kit::FileWrapper> documentFileWrapper;
};

// PSDImportParser's synchronous import and PenolithZipFile_Parse.
PenolithDocumentImporters PenolithDocumentImporters_Standard();

PenolithDocumentReadOutcome PenolithDocumentReader_ReadFileWrapper(kit::FileWrapper* package,
                                                                   PenolithDocumentFiles files,
                                                                   PenolithEngineWrapper* wrapper, kit::Error* error);
PenolithDocumentReadOutcome PenolithDocumentReader_ImportPSD(const std::string& path, PenolithDocumentFiles files,
                                                             PenolithEngineWrapper* wrapper,
                                                             const PenolithDocumentImporters& importers,
                                                             kit::Error* error);
PenolithDocumentReadOutcome PenolithDocumentReader_ImportZipped(const std::string& path, PenolithDocumentFiles files,
                                                                PenolithEngineWrapper* wrapper,
                                                                const PenolithDocumentImporters& importers,
                                                                kit::Error* error);
PenolithDocumentReadOutcome PenolithDocumentReader_ImportImage(const std::string& path, std::string_view type,
                                                               PenolithDocumentFiles files,
                                                               PenolithEngineWrapper* wrapper, kit::Error* error);

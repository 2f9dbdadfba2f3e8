/*
 * Writes a package as a folder, adds files to an existing folder, and reads a package folder back
 * into memory. Both writers first build their files in a temporary folder beside the target and
 * then rename, so a failure while writing bytes leaves the target as it was. The reader is
 * lenient: an entry it cannot use is passed over, and the read fails if the package folder itself
 * cannot be opened. Failures answer false, with a reason where the caller gave a string for it.
 */
#include "documents/PenolithPackageFolder.h"

#include "documents/PenolithPackage.h"

#include "foundation/ConsoleLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetError(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

std::string Reason(const std::string& what, int code) { return what + ": " + std::strerror(code); }

// Stops at the first file it cannot write and leaves the earlier ones in place; both writers pass
// a temporary folder and remove it on failure.
bool WriteFiles(const std::vector<PenolithPackageFile>& files, const std::string& folder, std::string* error)
{
    for (const PenolithPackageFile& file : files) {
        // The name is joined to the folder path below, so it has to be a single component.
        // "QuickLook" is kept free for the subfolder that WriteInto makes.
        if (!PenolithPackage_IsSafeFileName(file.name) || file.name == PenolithPackageQuickLookFolderName) {
            SetError(error, "package: \"" + file.name + "\" cannot be a file of the package");
            return false;
        }
        // Missing bytes are an error rather than an empty file.
        if (!file.bytes) {
            SetError(error, "package: no bytes for " + file.name);
            return false;
        }
        std::string path = folder + "/" + file.name;
        if (!file.bytes->WriteToFile(path.c_str(), false)) {
            SetError(error, Reason("package: cannot write " + path, errno));
            return false;
        }
    }
    return true;
}

bool WriteInto(const PenolithPackageContents& contents, const std::string& folder, std::string* error)
{
    if (!WriteFiles(contents.files, folder, error))
        return false;
    if (contents.hasQuickLook) {
        std::string quickLook = folder + "/" + PenolithPackageQuickLookFolderName;
        // mkdir fails on a name that exists, so the folder passed in must not hold a QuickLook
        // yet; the fresh temporary folder meets this.
        if (::mkdir(quickLook.c_str(), 0755) != 0) {
            SetError(error, Reason("package: cannot make " + quickLook, errno));
            return false;
        }
        if (!WriteFiles(contents.quickLookFiles, quickLook, error))
            return false;
    }
    if (contents.properties) {
        PenolithPackageFile properties{PenolithPackagePropertiesFileName, contents.properties};
        // Checked before writing, since the metadata would otherwise go to the same path as the
        // layer file. When properties is null, the files may hold an entry of this name
        // themselves.
        for (const PenolithPackageFile& file : contents.files) {
            if (file.name == properties.name) {
                SetError(error, "package: a layer file cannot be named Properties.plist");
                return false;
            }
        }
        if (!WriteFiles({properties}, folder, error))
            return false;
    }
    return true;
}

void RemoveTree(const std::string& path)
{
    // The error code form keeps a failed removal from throwing, so the caller's result stands even
    // if some of the tree is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Reads the regular files of one folder; `quickLook` receives the path of
// a QuickLook folder found there (when asked for).
bool ReadFolder(const std::string& folder, std::vector<PenolithPackageFile>* files, std::string* quickLook,
                size_t* entries, std::string* error)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) {
        SetError(error, Reason("package: cannot open " + folder, errno));
        return false;
    }
    // Entries are looked up relative to the open directory, not by resolving the folder path
    // again.
    int descriptor = ::dirfd(directory);
    while (struct dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // The count is shared by the package folder and its QuickLook folder and includes entries
        // that are passed over later. Exactly PenolithPackageMaximumEntries are looked at; the
        // next one ends the loop, and the files read so far are kept.
        if (++*entries > PenolithPackageMaximumEntries) {
            foundation::ConsoleLog("package %s: more than %zu entries; the rest is passed over", folder.c_str(),
                                   PenolithPackageMaximumEntries);
            break;
        }
        struct stat status;
        // Symbolic links are not followed, so a link is seen as a link and fails the regular file
        // test below. An entry that vanished since it was listed is skipped.
        if (::fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // The folder is noted here and read later by the caller. On that second read quickLook is
        // null, so a nested QuickLook folder is passed over and the reading goes no deeper.
        if (quickLook && S_ISDIR(status.st_mode) && name == PenolithPackageQuickLookFolderName) {
            *quickLook = folder + "/" + name;
            continue;
        }
        if (!S_ISREG(status.st_mode) || !PenolithPackage_IsSafeFileName(name)) {
            foundation::ConsoleLog("package %s: \"%s\" is no file of the package; passed over", folder.c_str(),
                                   name.c_str());
            continue;
        }
        // The size is tested before the bytes are loaded, so an oversized file takes no memory. A
        // file of exactly the maximum is read.
        if (static_cast<uint64_t>(status.st_size) > PenolithPackageMaximumFileSize) {
            foundation::ConsoleLog("package %s: \"%s\" is larger than %llu bytes; passed over", folder.c_str(),
                                   name.c_str(), static_cast<unsigned long long>(PenolithPackageMaximumFileSize));
            continue;
        }
        std::string path = folder + "/" + name;
        foundation::Ref<foundation::Data> bytes = foundation::Data::MakeWithContentsOfFile(path.c_str());
        if (!bytes) {
            foundation::ConsoleLog("package %s: \"%s\" cannot be read; passed over", folder.c_str(), name.c_str());
            continue;
        }
        files->push_back({name, std::move(bytes)});
    }
    ::closedir(directory);
    return true;
}

} // namespace

bool PenolithPackageFolder_Write(const PenolithPackageContents& contents, const std::string& path, std::string* error)
{
    if (path.empty()) {
        SetError(error, "package: no path");
        return false;
    }
    std::string target = path;
    // Without this, "a/b/" would put the temporary folder inside the target instead of beside it.
    // A lone "/" is kept.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    // The new package is made beside the target (same file system), then
    // swapped in.
    std::string pattern = target + ".writing-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends in
    // NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        SetError(error, Reason("package: cannot make a folder beside " + target, errno));
        return false;
    }
    // mkdtemp makes the folder with mode 0700; the chmod lets others list and enter it, since this
    // same folder becomes the package.
    std::string staging = name.data();
    ::chmod(staging.c_str(), 0755);
    if (!WriteInto(contents, staging, error)) {
        RemoveTree(staging);
        return false;
    }
    struct stat status;
    // lstat sees a symbolic link itself, so even a link that leads nowhere counts as existing and
    // is exchanged rather than followed.
    bool exists = ::lstat(target.c_str(), &status) == 0;
    if (!exists) {
        if (::rename(staging.c_str(), target.c_str()) != 0) {
            // The reason is taken before the cleanup, which may change errno.
            SetError(error, Reason("package: cannot move the package to " + target, errno));
            RemoveTree(staging);
            return false;
        }
        return true;
    }
    // One exchange: the target never lacks a package.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        // The exchange can also fail because the file system does not support it. There is no
        // second way of replacing; the old target stays and the new folder is removed.
        SetError(error, Reason("package: cannot replace " + target, errno));
        RemoveTree(staging);
        return false;
    }
    // After the exchange the temporary path holds what was at the target before, so this removes
    // the old content, not the new package.
    RemoveTree(staging);
    return true;
}

bool PenolithPackageFolder_WriteFilesInto(const std::vector<PenolithPackageFile>& files, const std::string& path,
                                          std::string* error)
{
    std::string target = path;
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    struct stat status;
    // stat follows links, so a link to a folder is accepted here.
    if (::stat(target.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        SetError(error, "folder: " + target + " is no folder");
        return false;
    }
    // Every file is made beside the folder first; only when all are written
    // are they moved in, each over the file of its own name alone.
    std::string pattern = target + ".writing-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        SetError(error, Reason("folder: cannot make a folder beside " + target, errno));
        return false;
    }
    std::string staging = name.data();
    // Up to this point a failure leaves the chosen folder unchanged.
    if (!WriteFiles(files, staging, error)) {
        RemoveTree(staging);
        return false;
    }
    // File names must be unique in the list: a second entry of the same name would find its
    // temporary file already moved. The moves run one by one, and the first that fails ends the
    // call.
    for (const PenolithPackageFile& file : files) {
        if (::rename((staging + "/" + file.name).c_str(), (target + "/" + file.name).c_str()) != 0) {
            SetError(error, Reason("folder: cannot move " + file.name + " into " + target, errno));
            RemoveTree(staging);
            return false;
        }
    }
    RemoveTree(staging);
    return true;
}

bool PenolithPackageFolder_Read(const std::string& path, PenolithPackageFolderFiles* files, std::string* error)
{
    if (!files) {
        SetError(error, "package: nowhere to read into");
        return false;
    }
    *files = PenolithPackageFolderFiles{};
    struct stat status;
    // The package path itself may be a link to a folder, unlike the entries inside it.
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        SetError(error, "package: " + path + " is no folder");
        return false;
    }
    size_t entries = 0;
    std::string quickLook;
    if (!ReadFolder(path, &files->files, &quickLook, &entries, error))
        return false;
    // The result is ignored and no reason is asked for, so a QuickLook folder that cannot be
    // opened does not fail the read. It gets what the package folder left of the entry count.
    if (!quickLook.empty())
        ReadFolder(quickLook, &files->quickLookFiles, nullptr, &entries, nullptr);
    return true;
}

bool PenolithPackageFolder_IsMetadataFileName(const std::string& name)
{
    return name == PenolithPackagePropertiesFileName || name == PenolithPackageLegacyPropertiesFileName;
}

const PenolithPackageFile* PenolithPackageFolder_MetadataFile(const PenolithPackageFolderFiles& files)
{
    // The current name wins wherever it stands in the list, as the legacy file is returned after
    // the loop has found no other. The pointer leads into files.files and lasts until that vector
    // changes; it is null when neither name is present.
    const PenolithPackageFile* legacy = nullptr;
    for (const PenolithPackageFile& file : files.files) {
        if (file.name == PenolithPackagePropertiesFileName)
            return &file;
        if (file.name == PenolithPackageLegacyPropertiesFileName)
            legacy = &file;
    }
    return legacy;
}

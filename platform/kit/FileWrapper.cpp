/*
 * Loads a file or folder tree into memory and writes it back to disk. Reading and writing both
 * recurse, through ReadEntry with ReadDirectory and through WriteEntry, and open each child
 * relative to its parent's descriptor instead of by full path. One ReadBudget travels through a
 * whole read, so the total size limit covers the tree and not just one file. WriteAtomicallyToPath
 * builds on WriteToPath: it writes a complete sibling first and only then renames. The first
 * failure ends the whole read or write, with its reason passed up through the optional error
 * string.
 */
#include "kit/FileWrapper.h"

#include "kit/KitLog.h"

#include "foundation/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are set up.
const foundation::Class* FileWrapper::StaticClass()
{
    static const foundation::Class type("FileWrapper", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Trailing slashes go first, so "docs/a/" gives "a" and not an empty name. A path of "/" alone
// gives an empty string.
std::string LastComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Bytes of the files read to their end so far in one ReadFromPath call. The file being read is
// counted separately until it is complete.
struct ReadBudget {
    uint64_t totalBytes = 0;
};

// Closes the descriptor when it goes out of scope, so the early returns leak nothing. Copying is
// off because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    // Leaves -1 behind, so the destructor does not close what the caller now owns.
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

foundation::Ref<FileWrapper> ReadEntry(int parent, const std::string& name, const std::string& shownPath, int depth,
                                       ReadBudget& budget, std::string* error);

// Refuses by the reported size before reading, then checks again on the bytes that really arrive.
// The loop runs to end of file and not to st_size, so a file that shrinks or grows meanwhile is
// taken as it is read.
foundation::Ref<FileWrapper> ReadRegular(int fd, const struct stat& info, const std::string& shownPath,
                                         ReadBudget& budget, std::string* error)
{
    if (static_cast<uint64_t>(info.st_size) > FileWrapperMaximumFileSize) {
        SetError(error, shownPath + ": file too large");
        return nullptr;
    }
    if (budget.totalBytes + static_cast<uint64_t>(info.st_size) > FileWrapperMaximumTotalSize) {
        SetError(error, shownPath + ": too many bytes in all");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    // Only a hint to avoid regrowing; the size limit above has already bounded it.
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; the file is still good, so try
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetError(error, shownPath + ": " + std::strerror(errno));
            return nullptr;
        }
        if (got == 0)
            break;
        // The file may grow while it is read: the limits hold for what is read.
        if (bytes.size() + static_cast<size_t>(got) > FileWrapperMaximumFileSize ||
            budget.totalBytes + bytes.size() + static_cast<size_t>(got) > FileWrapperMaximumTotalSize) {
            SetError(error, shownPath + ": file too large");
            return nullptr;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    budget.totalBytes += bytes.size();
    foundation::Ref<foundation::Data> data = foundation::Data::Make(bytes.data(), bytes.size());
    if (!data) {
        SetError(error, shownPath + ": out of memory");
        return nullptr;
    }
    return FileWrapper::MakeRegularFile(data.Get());
}

foundation::Ref<FileWrapper> ReadDirectory(int fd, const std::string& shownPath, int depth, ReadBudget& budget,
                                           std::string* error)
{
    // The path given to ReadFromPath has depth 0, so with a limit of 16 folders at depths 0 to 15
    // are read and one at depth 16 is refused. Files may still lie at depth 16.
    if (depth >= FileWrapperMaximumDepth) {
        SetError(error, shownPath + ": folders nested too deep");
        return nullptr;
    }
    // closedir also closes the descriptor the listing was opened on. The duplicate is given up to
    // it, and fd stays open for the fstatat and openat calls on the children.
    int listingFd = ::dup(fd);
    DIR* listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
    if (!listing) {
        if (listingFd >= 0)
            ::close(listingFd);
        SetError(error, shownPath + ": " + std::strerror(errno));
        return nullptr;
    }
    std::vector<std::string> names;
    bool tooMany = false;
    while (struct dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Entries that are later passed over count too. Exactly 16384 names are accepted; the next
        // one refuses the folder.
        if (names.size() >= FileWrapperMaximumEntries) {
            tooMany = true;
            break;
        }
        names.push_back(std::move(name));
    }
    ::closedir(listing);
    if (tooMany) {
        SetError(error, shownPath + ": too many entries");
        return nullptr;
    }
    foundation::Ref<FileWrapper> folder = FileWrapper::MakeDirectory();
    if (!folder) {
        SetError(error, shownPath + ": out of memory");
        return nullptr;
    }
    for (const std::string& name : names) {
        std::string childPath = shownPath + "/" + name;
        struct stat info;
        // The type is looked at before opening, so links and special files can be skipped without
        // failing the read. AT_SYMLINK_NOFOLLOW makes this describe the link itself, not what it
        // points to.
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            SetError(error, childPath + ": " + std::strerror(errno));
            return nullptr;
        }
        if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            KitLog("FileWrapper: passed over %s (%s)", childPath.c_str(),
                   S_ISLNK(info.st_mode) ? "a symbolic link" : "not a file or folder");
            continue;
        }
        foundation::Ref<FileWrapper> child = ReadEntry(fd, name, childPath, depth + 1, budget, error);
        if (!child)
            return nullptr;
        // The child's preferred name was set by ReadEntry from its directory entry. Names in one
        // folder are distinct, so no number is added here.
        folder->AddFileWrapper(child.Get());
    }
    return folder;
}

// Opens first and then asks fstat what was opened, so the type and size belong to the very
// descriptor that is read, even if the name has come to mean something else since the listing.
foundation::Ref<FileWrapper> ReadEntry(int parent, const std::string& name, const std::string& shownPath, int depth,
                                       ReadBudget& budget, std::string* error)
{
    FileDescriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        // With O_NOFOLLOW, open fails with ELOOP when the last component is a symbolic link; links
        // earlier in the path are still followed.
        SetError(error, shownPath + (errno == ELOOP ? ": a symbolic link" : std::string(": ") + std::strerror(errno)));
        return nullptr;
    }
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0) {
        SetError(error, shownPath + ": " + std::strerror(errno));
        return nullptr;
    }
    foundation::Ref<FileWrapper> wrapper;
    if (S_ISREG(info.st_mode)) {
        // Back to blocking reads: O_NONBLOCK only kept a FIFO from hanging the open.
        ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
        wrapper = ReadRegular(fd.Get(), info, shownPath, budget, error);
    } else if (S_ISDIR(info.st_mode)) {
        wrapper = ReadDirectory(fd.Get(), shownPath, depth, budget, error);
    } else {
        SetError(error, shownPath + ": not a file or folder");
        return nullptr;
    }
    if (wrapper) {
        // Only the path given to ReadFromPath can hold slashes; for the children LastComponent
        // changes nothing.
        wrapper->SetPreferredFilename(LastComponent(name));
        wrapper->SetFilename(LastComponent(name));
    }
    return wrapper;
}

// Creates the entry under the name it is given, not under the wrapper's own filename: for children
// that is their key in the parent's map, so SetFilename does not change what is written. What was
// made before a failure stays, and removing it is up to the caller.
bool WriteEntry(const FileWrapper* wrapper, int parent, const std::string& name, const std::string& shownPath,
                std::string* error)
{
    if (wrapper->IsRegularFile()) {
        // O_EXCL makes the open fail if the name exists, so nothing is overwritten. The 0644 is
        // narrowed further by the process's umask.
        FileDescriptor fd(::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.Get() < 0) {
            SetError(error, shownPath + ": " + std::strerror(errno));
            return false;
        }
        const foundation::Data* contents = wrapper->RegularFileContents();
        bool written = !contents || foundation::FileDescriptor_WriteAll(fd.Get(), contents->Bytes(), contents->Length());
        // Asks for the data to reach the disk before success is reported, so a late write error
        // shows up here, before WriteAtomicallyToPath puts the file in place.
        if (written)
            written = ::fsync(fd.Get()) == 0;
        // Closed by hand because close can report a write error too, which the destructor would
        // ignore.
        if (::close(fd.Release()) != 0)
            written = false;
        if (!written)
            SetError(error, shownPath + ": " + std::strerror(errno ? errno : EIO));
        return written;
    }
    if (::mkdirat(parent, name.c_str(), 0755) != 0) {
        SetError(error, shownPath + ": " + std::strerror(errno));
        return false;
    }
    // mkdirat gives no descriptor, so the new folder is opened to serve as the parent of its
    // children.
    FileDescriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
        SetError(error, shownPath + ": " + std::strerror(errno));
        return false;
    }
    for (const auto& [childName, child] : wrapper->FileWrappers()) {
        // The name goes straight into openat and mkdirat, where a slash or ".." would lead out of
        // this folder.
        if (!FileWrapper_IsPlainName(childName)) {
            SetError(error, shownPath + ": a child name that is no plain file name");
            return false;
        }
        if (!WriteEntry(child.Get(), fd.Get(), childName, shownPath + "/" + childName, error))
            return false;
    }
    return true;
}

// Failures are ignored because the caller's result is already settled. A symbolic link at the path
// is removed itself, not what it points to.
void RemoveTree(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Stays in the target's folder, since rename cannot cross file systems. "docs/a.txt" gives
// "docs/.a.txt.saving-", then the process id, a dash and a counter. The process id keeps processes
// apart, and the atomic counter keeps calls within one apart.
std::string SiblingTemporaryPath(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    std::string folder = path;
    std::string base = LastComponent(path);
    size_t slash = path.rfind('/', path.size() > 1 && path.back() == '/' ? path.size() - 2 : std::string::npos);
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".saving-%d-%u", static_cast<int>(::getpid()), counter++);
    return folder + "." + base + suffix;
}

} // namespace

bool FileWrapper_IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

foundation::Ref<FileWrapper> FileWrapper::MakeDirectory()
{
    return foundation::Ref<FileWrapper>::Adopt(new (std::nothrow) FileWrapper(true));
}

foundation::Ref<FileWrapper> FileWrapper::MakeRegularFile(foundation::Data* data)
{
    foundation::Ref<FileWrapper> file = foundation::Ref<FileWrapper>::Adopt(new (std::nothrow) FileWrapper(false));
    if (!file)
        return nullptr;
    // Null data becomes an empty Data object, which is what lets RegularFileContents promise
    // non-null for a file.
    file->contents = data ? foundation::RetainRef(data) : foundation::Data::Make(nullptr, 0);
    if (!file->contents)
        return nullptr;
    return file;
}

foundation::Ref<FileWrapper> FileWrapper::ReadFromPath(const std::string& path, std::string* error)
{
    if (path.empty()) {
        SetError(error, "no path");
        return nullptr;
    }
    ReadBudget budget;
    return ReadEntry(AT_FDCWD, path, path, 0, budget, error);
}

FileWrapper* FileWrapper::ChildNamed(const std::string& name) const
{
    auto found = children.find(name);
    return found == children.end() ? nullptr : found->second.Get();
}

// Stores the child under a free name and records it in the child's filename; the preferred name
// stays, so another folder starts from it again. Adding the same child twice gives two entries.
std::string FileWrapper::AddFileWrapper(FileWrapper* child)
{
    if (!directory || !child || child == this || !FileWrapper_IsPlainName(child->preferredFilename))
        return std::string();
    std::string name = child->preferredFilename;
    if (children.count(name)) {
        // The number goes before the last extension: a second "photo.png" becomes "photo 2.png",
        // then "photo 3.png", and "a.tar.gz" becomes "a.tar 2.gz". A leading dot starts no
        // extension, so ".profile" becomes ".profile 2".
        size_t dot = name.rfind('.');
        std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
        for (int n = 2;; ++n) {
            std::string candidate = stem + " " + std::to_string(n) + extension;
            if (!children.count(candidate)) {
                name = candidate;
                break;
            }
        }
    }
    child->filename = name;
    children[name] = foundation::RetainRef(child);
    return name;
}

std::string FileWrapper::AddRegularFile(foundation::Data* data, const std::string& preferredName)
{
    foundation::Ref<FileWrapper> file = MakeRegularFile(data);
    if (!file)
        return std::string();
    file->SetPreferredFilename(preferredName);
    return AddFileWrapper(file.Get());
}

// Compares by identity, not by name, and removes the first match in name order; a child that is
// not here changes nothing. The folder's reference goes with the entry, so a caller who still
// needs the child must hold its own.
void FileWrapper::RemoveFileWrapper(FileWrapper* child)
{
    for (auto entry = children.begin(); entry != children.end(); ++entry) {
        if (entry->second.Get() == child) {
            children.erase(entry);
            return;
        }
    }
}

bool FileWrapper::WriteToPath(const std::string& path, std::string* error) const
{
    if (path.empty()) {
        SetError(error, "no path");
        return false;
    }
    struct stat info;
    // lstat does not follow links, so even a link that points nowhere counts as something there.
    if (::lstat(path.c_str(), &info) == 0) {
        SetError(error, path + ": something is there already");
        return false;
    }
    if (WriteEntry(this, AT_FDCWD, path, path, error))
        return true;
    RemoveTree(path);
    return false;
}

bool FileWrapper::WriteAtomicallyToPath(const std::string& path, std::string* error) const
{
    if (path.empty()) {
        SetError(error, "no path");
        return false;
    }
    std::string temporary = SiblingTemporaryPath(path);
    // WriteToPath has already cleaned up after itself on failure, so there is nothing to remove
    // here.
    if (!WriteToPath(temporary, error))
        return false;
    struct stat info;
    bool targetExists = ::lstat(path.c_str(), &info) == 0;
    // A plain rename cannot put a folder over a file or over a folder with contents, so those
    // cases go on to the exchange. A symbolic link at the path goes there too, and is replaced
    // itself, not its target.
    if (!targetExists || (S_ISREG(info.st_mode) && !directory)) {
        // Nothing to keep, or a file over a file: one rename replaces it.
        if (::rename(temporary.c_str(), path.c_str()) == 0)
            return true;
        SetError(error, path + ": " + std::strerror(errno));
        RemoveTree(temporary);
        return false;
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        RemoveTree(temporary); // now the old contents
        return true;
    }
    // A file system without exchange: move the old aside, put the new in
    // place, and put the old back if that fails.
    std::string aside = SiblingTemporaryPath(path);
    // The second call to SiblingTemporaryPath gets a new counter value, so the old contents do not
    // land on the temporary that waits to be moved in.
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        SetError(error, path + ": " + std::strerror(errno));
        RemoveTree(temporary);
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        SetError(error, path + ": " + std::strerror(errno));
        ::rename(aside.c_str(), path.c_str());
        RemoveTree(temporary);
        return false;
    }
    // Only now is the new document in place, so only now may the old contents go.
    RemoveTree(aside);
    return true;
}

} // namespace kit

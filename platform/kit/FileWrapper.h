// FileWrapper: a file or a folder held in memory, the platform's file
// wrapper: a regular-file wrapper holds its contents; a directory wrapper
// holds named children (files or folders).
//
// Names: every wrapper has a preferred file name (the name it would like in
// its folder). AddFileWrapper stores a child under its preferred name, or,
// when that is taken, under the first free "<stem> <n>.<extension>" (n from
// 2); it answers the name used. Children are kept in name order. A child
// without a preferred name, or whose name is not a plain file name (empty,
// "." or "..", or holding "/" or a NUL), is refused.
//
// Reading (ReadFromPath) takes a file or a folder whole. It refuses, with a
// one-line reason: a path that is a symbolic link, anything that is neither a
// regular file nor a folder, a file larger than FileWrapperMaximumFileSize,
// more than FileWrapperMaximumTotalSize bytes in all, a folder of more than
// FileWrapperMaximumEntries entries or nested deeper than
// FileWrapperMaximumDepth. Inside a folder, symbolic links and special files
// are passed over and logged (a document package holds neither); a child
// that cannot be read refuses the whole read.
//
// Writing (WriteToPath) makes the file or the folder tree at a path where
// nothing is yet; it refuses an existing target. WriteAtomicallyToPath
// replaces whatever is at the path: it writes a sibling temporary first and
// then swaps it in with a rename, so the path holds either its old contents
// or the complete new ones, never a half-written document; the temporary is
// removed on failure.
//
// Ownership: a directory wrapper retains its children; contents are retained
// data objects (pass immutable data). Not synchronised.
#pragma once

#include "foundation/Data.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kit {

constexpr uint64_t FileWrapperMaximumFileSize = 1ull << 30;   // 1 GiB
constexpr uint64_t FileWrapperMaximumTotalSize = 4ull << 30;  // 4 GiB
constexpr size_t FileWrapperMaximumEntries = 16384;
constexpr int FileWrapperMaximumDepth = 16;

class FileWrapper final : public foundation::Object {
    FOUNDATION_CLASS(FileWrapper)

    // An empty folder. Null when memory runs out.
    static foundation::Ref<FileWrapper> MakeDirectory();
    // A file with `contents` (retained; null means empty contents).
    static foundation::Ref<FileWrapper> MakeRegularFile(foundation::Data* contents);
    // Null, with the reason in `error` (may be null), per the manual. The
    // wrapper's preferred name and file name are the path's last component.
    static foundation::Ref<FileWrapper> ReadFromPath(const std::string& path, std::string* error);

    bool IsDirectory() const { return directory; }
    bool IsRegularFile() const { return !directory; }

    const std::string& PreferredFilename() const { return preferredFilename; }
    void SetPreferredFilename(const std::string& name) { preferredFilename = name; }
    // The name it was read under or stored under in its folder.
    const std::string& Filename() const { return filename; }
    void SetFilename(const std::string& name) { filename = name; }

    // A regular file's bytes (never null for a file); null for a folder.
    foundation::Data* RegularFileContents() const { return contents.Get(); }

    // A folder's children by name; empty for a file.
    const std::map<std::string, foundation::Ref<FileWrapper>>& FileWrappers() const { return children; }
    FileWrapper* ChildNamed(const std::string& name) const;
    // Answers the name used, empty when refused (a file, a bad name).
    std::string AddFileWrapper(FileWrapper* child);
    // MakeRegularFile with the name, then AddFileWrapper.
    std::string AddRegularFile(foundation::Data* contents, const std::string& preferredName);
    void RemoveFileWrapper(FileWrapper* child);

    bool WriteToPath(const std::string& path, std::string* error) const;
    bool WriteAtomicallyToPath(const std::string& path, std::string* error) const;

private:
    explicit FileWrapper(bool directory) : directory(directory) {}
    bool directory;
    std::string preferredFilename;
    std::string filename;
    foundation::Ref<foundation::Data> contents;
    std::map<std::string, foundation::Ref<FileWrapper>> children;
};

// Whether `name` can be a child's name (see the manual).
bool FileWrapper_IsPlainName(const std::string& name);

} // namespace kit

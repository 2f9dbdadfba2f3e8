/*
 * Packs a folder into a zip archive through libzip and unpacks one again under limits. Packing
 * first gathers a sorted list of names and paths, then hands libzip a source for each file.
 * Unpacking finds where the archive begins, checks all its entries into a list of plain records
 * and then writes from that list, so an archive refused by the checks changes nothing on disk.
 * Files and folders made on the way are noted in a record, which drives the clean-up when a later
 * entry fails.
 */
#include "documents/PenolithZipArchive.h"

#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageFolder.h"

#include "foundation/FileDescriptor.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

std::string ZipErrorText(int code)
{
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    std::string text = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return text;
}

// ---- creating ----

struct FolderEntry {
    std::string name;    // relative, "/" separated; folders end with "/"
    std::string path;    // on disk (files only)
};

bool CollectEntries(const std::filesystem::path& root, const std::filesystem::path& skip,
                    std::vector<FolderEntry>* entries, std::string* error)
{
    std::error_code code;
    auto options = std::filesystem::directory_options::none; // links are not followed
    std::filesystem::recursive_directory_iterator it(root, options, code);
    if (code) {
        SetError(error, "cannot list " + root.string() + ": " + code.message());
        return false;
    }
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
        if (code) {
            SetError(error, "cannot list " + root.string() + ": " + code.message());
            return false;
        }
        std::error_code statusCode;
        std::filesystem::file_status status = it->symlink_status(statusCode);
        if (statusCode)
            continue;
        std::string relative = std::filesystem::relative(it->path(), root, statusCode).generic_string();
        if (statusCode || relative.empty())
            continue;
        if (std::filesystem::is_regular_file(status)) {
            // The archive may be made inside the folder it packs, and one from an earlier run may
            // still lie there. equivalent compares the files themselves, not the spelling of their
            // paths; when `skip` does not exist yet it answers false with an error, and the file
            // is kept.
            std::error_code same;
            if (!skip.empty() && std::filesystem::equivalent(it->path(), skip, same))
                continue;
            entries->push_back({relative, it->path().string()});
        } else if (std::filesystem::is_directory(status)) {
            std::error_code emptyCode;
            if (std::filesystem::is_empty(it->path(), emptyCode) && !emptyCode)
                entries->push_back({relative + "/", std::string()});
        }
    }
    // The listing order is the file system's; sorting only makes archives of
    // equal folders equal.
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

// libzip writes no file for an archive without entries; an empty folder
// still gets a valid (empty) archive.
bool WriteEmptyArchive(const std::string& archivePath, std::string* error)
{
    // An end of central directory record on its own: the 18 bytes after the signature are
    // zero-initialised, which states no entries, a directory of no bytes at offset 0 and no
    // comment.
    static const unsigned char endRecord[22] = {'P', 'K', 5, 6};
    FILE* file = std::fopen(archivePath.c_str(), "wb");
    bool written = file && std::fwrite(endRecord, 1, sizeof endRecord, file) == sizeof endRecord;
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        SetError(error, "cannot write " + archivePath + ": " + std::strerror(errno));
    return written;
}

// ---- extracting ----

std::vector<std::string_view> SplitName(std::string_view name)
{
    // An empty component is kept as an empty part, so that the name check can refuse it: "a//b"
    // gives "a", "", "b", and "a/" gives "a", "". The parts are views into `name`, so the caller's
    // string must outlive them.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(name.substr(start));
            break;
        }
        parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool IsFolderName(const std::string& name)
{
    return !name.empty() && name.back() == '/';
}

struct CheckedEntry {
    zip_uint64_t index = 0;
    std::string name;
    bool folder = false;
    uint64_t size = 0;
};

bool CheckEntries(zip_t* archive, const PenolithZipLimits& limits, std::vector<CheckedEntry>* checked,
                  std::string* error)
{
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        SetError(error, "the archive's entries cannot be counted");
        return false;
    }
    if (static_cast<uint64_t>(count) > limits.maximumEntries) {
        SetError(error, "the archive holds " + std::to_string(count) + " entries, more than " +
                            std::to_string(limits.maximumEntries));
        return false;
    }
    uint64_t total = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !stat.name) {
            SetError(error, "entry " + std::to_string(index) + " cannot be read");
            return false;
        }
        std::string name = stat.name;
        if (!PenolithZipArchive_IsSafeEntryName(name, limits.maximumDepth)) {
            SetError(error, "unsafe entry name \"" + name + "\"");
            return false;
        }
        // For entries made on Unix the upper 16 bits of the external attributes hold the file
        // mode. Attributes 0xA1FF0000 give mode 0xA1FF, whose type bits 0xA000 mean a symbolic
        // link, and the archive is refused. A type of 0 means none was recorded; then the name's
        // trailing "/" alone decides between file and folder.
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
            bool folderType = type == S_IFDIR;
            if (type != 0 && type != S_IFREG && !folderType) {
                SetError(error, "entry \"" + name + "\" is a link or special file");
                return false;
            }
            if (folderType != IsFolderName(name) && type != 0) {
                SetError(error, "entry \"" + name + "\" is not the kind its name says");
                return false;
            }
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            SetError(error, "entry \"" + name + "\" is encrypted");
            return false;
        }
        uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        if (!(stat.valid & ZIP_STAT_SIZE) && !IsFolderName(name)) {
            SetError(error, "entry \"" + name + "\" has no size");
            return false;
        }
        if (size > limits.maximumEntrySize) {
            SetError(error, "entry \"" + name + "\" declares " + std::to_string(size) + " bytes, more than " +
                                std::to_string(limits.maximumEntrySize));
            return false;
        }
        // Entries up to `ratioFreeSize` are exempt. Above it the whole-number quotient must stay
        // below `maximumRatio`: with the defaults, 2097152 bytes stored in 2622 give 799 and pass,
        // while the same size stored in 2621 gives 800 and is refused. Taking at least 1 for the
        // stored size avoids a division by zero.
        uint64_t stored = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        if (size > limits.ratioFreeSize && size / std::max<uint64_t>(stored, 1) >= limits.maximumRatio) {
            SetError(error, "entry \"" + name + "\" would expand " + std::to_string(stored) + " bytes to " +
                                std::to_string(size) + ", beyond what a document's file reaches");
            return false;
        }
        total += size;
        if (total > limits.maximumTotalSize) {
            SetError(error, "the archive's entries declare more than " + std::to_string(limits.maximumTotalSize) +
                                " bytes");
            return false;
        }
        checked->push_back({index, name, IsFolderName(name), size});
    }
    return true;
}

// What one extraction made, removed again when it fails part way.
struct ExtractionRecord {
    std::vector<std::string> files;
    std::vector<std::string> folders;

    // Files go first and folders in reverse order of making, so that "a/b" is gone before "a" is
    // tried. rmdir fails on a folder that still holds something, so contents this extraction did
    // not record stay in place.
    void Undo() const
    {
        for (const std::string& file : files)
            ::unlink(file.c_str());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            ::rmdir(it->c_str());
    }
};

// Makes `folder` + each folder component of `parts` (all but the last when
// `lastIsFile`), refusing to pass through anything but a real folder.
bool MakeFolders(const std::string& root, const std::vector<std::string_view>& parts, size_t count,
                 ExtractionRecord* record, std::string* error)
{
    std::string path = root;
    for (size_t i = 0; i < count; ++i) {
        path += "/";
        path += parts[i];
        // lstat does not follow a link, so a link to a folder fails the S_ISDIR test and is
        // refused just as a file would be. Going from the root down, each parent is checked before
        // its child. A folder that was already there is accepted but not recorded, so Undo leaves
        // it alone.
        struct stat status;
        if (::lstat(path.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                SetError(error, path + " is in the way of a folder of the archive");
                return false;
            }
            continue;
        }
        if (::mkdir(path.c_str(), 0755) != 0) {
            SetError(error, "cannot make " + path + ": " + std::strerror(errno));
            return false;
        }
        record->folders.push_back(path);
    }
    return true;
}

// Writes an entry under a temporary name and renames it into place once its length is confirmed
// and both handles have closed without error. Whatever fails after the side file exists, control
// still runs down to the closes and the final unlink, and testing `ok` keeps a later failure from
// overwriting the first reason.
bool InflateEntry(zip_t* archive, const CheckedEntry& entry, const std::string& folderPath,
                  const std::string& target, std::string* error)
{
    // mkstemp fills in the X's in place, so the string must be writable. The side file lies in the
    // target's own folder because rename cannot cross file systems. mkstemp creates it with mode
    // 0600, hence the fchmod.
    std::string side = folderPath + "/.penolith-unzip-XXXXXX";
    int descriptor = ::mkstemp(side.data());
    if (descriptor < 0) {
        SetError(error, "cannot write into " + folderPath + ": " + std::strerror(errno));
        return false;
    }
    ::fchmod(descriptor, 0644);
    zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
    bool ok = file != nullptr;
    if (!ok)
        SetError(error, "cannot open entry \"" + entry.name + "\": " + zip_strerror(archive));
    uint64_t written = 0;
    std::vector<char> buffer(64 * 1024);
    while (ok) {
        zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got < 0) {
            SetError(error, "cannot inflate entry \"" + entry.name + "\": " + zip_file_strerror(file));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Counted and tested before the write, so the side file does not grow past the declared
        // size: with 10 bytes declared, a first read of 12 ends here with nothing written.
        written += static_cast<uint64_t>(got);
        if (written > entry.size) {
            SetError(error, "entry \"" + entry.name + "\" holds more bytes than it declares");
            ok = false;
            break;
        }
        if (!foundation::FileDescriptor_WriteAll(descriptor, reinterpret_cast<const uint8_t*>(buffer.data()),
                                                 static_cast<size_t>(got))) {
            SetError(error, "cannot write " + target + ": " + std::strerror(errno));
            ok = false;
        }
    }
    if (file && zip_fclose(file) != 0 && ok) {
        SetError(error, "entry \"" + entry.name + "\" is damaged");
        ok = false;
    }
    if (ok && written != entry.size) {
        SetError(error, "entry \"" + entry.name + "\" holds fewer bytes than it declares");
        ok = false;
    }
    if (::close(descriptor) != 0 && ok) {
        SetError(error, "cannot write " + target + ": " + std::strerror(errno));
        ok = false;
    }
    if (ok && ::rename(side.c_str(), target.c_str()) != 0) {
        SetError(error, "cannot write " + target + ": " + std::strerror(errno));
        ok = false;
    }
    if (!ok)
        ::unlink(side.c_str());
    return ok;
}

// Works in archive order and stops at the first failure; what was made until then stays on disk,
// listed in `record`, for the caller to undo. Of two file entries with the same name, the later
// one replaces the earlier by its rename.
bool ExtractEntries(zip_t* archive, const std::vector<CheckedEntry>& entries, const std::string& root,
                    ExtractionRecord* record, std::string* error)
{
    for (const CheckedEntry& entry : entries) {
        // Without its trailing "/" a folder name splits into real components: "a/b/" makes both
        // "a" and "b". For the file "a/b" the last part is left out of the count, and just "a" is
        // made.
        std::string name = entry.folder ? entry.name.substr(0, entry.name.size() - 1) : entry.name;
        std::vector<std::string_view> parts = SplitName(name);
        if (!MakeFolders(root, parts, entry.folder ? parts.size() : parts.size() - 1, record, error))
            return false;
        if (entry.folder)
            continue;
        std::string folderPath = root;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            folderPath += "/";
            folderPath += parts[i];
        }
        std::string target = folderPath + "/" + std::string(parts.back());
        if (!InflateEntry(archive, entry, folderPath, target, error))
            return false;
        // Listed after the rename has succeeded. An entry that fails removes its own side file, so
        // Undo does not touch a file of that name that was there before.
        record->files.push_back(target);
    }
    return true;
}

uint32_t GetUInt32LE(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// How many bytes lie in front of the archive: the end record's position less
// the central directory's size and the offset the record gives for it. 0
// when there is no end record to go by (libzip then says what is wrong).
// `tail` is the file's last bytes (up to the longest comment and the record).
uint64_t PrefixFromTail(const std::vector<uint8_t>& tail, uint64_t size)
{
    constexpr uint64_t endRecordSize = 22;
    const uint64_t tailSize = tail.size();
    if (tailSize < endRecordSize)
        return 0;
    // Walks from the last place where a whole record fits towards the start, so the signature
    // nearest the end of the file decides. `at` is unsigned, so it starts one too high and is
    // decremented in the test; position 0 is still looked at and the body sees no wrapped value.
    for (uint64_t at = tailSize - endRecordSize + 1; at-- > 0;) {
        const uint8_t* record = tail.data() + at;
        if (record[0] != 'P' || record[1] != 'K' || record[2] != 5 || record[3] != 6)
            continue;
        // In a file of 1000 bytes whose record lies at 978, a directory size of 100 and a stated
        // offset of 778 give 978 - 100 - 778 = 100 bytes in front. An offset of 0xFFFFFFFF is the
        // Zip64 marker for a value kept elsewhere, and a sum beyond the record's position would
        // make the subtraction wrap; both answer 0.
        const uint64_t directorySize = GetUInt32LE(record + 12);
        const uint64_t directoryOffset = GetUInt32LE(record + 16);
        const uint64_t recordPosition = size - tailSize + at;
        if (directoryOffset == 0xFFFFFFFFu || directorySize + directoryOffset > recordPosition)
            return 0;
        return recordPosition - directorySize - directoryOffset;
    }
    return 0;
}

// The same, for the archive at a path.
uint64_t BytesBeforeArchive(const std::string& archivePath)
{
    int file = ::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    struct stat status;
    std::vector<uint8_t> tail;
    uint64_t size = 0;
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        size = static_cast<uint64_t>(status.st_size);
        // The record's comment length is a 16-bit field, so the record starts within the last 22 +
        // 65535 bytes. A failed or short read empties the tail, and PrefixFromTail then answers 0,
        // as it does when the path is not a regular file.
        tail.resize(std::min<uint64_t>(size, 22 + 65535));
        if (::pread(file, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) !=
            static_cast<ssize_t>(tail.size()))
            tail.clear();
    }
    ::close(file);
    return PrefixFromTail(tail, size);
}

zip_t* OpenArchive(const std::string& archivePath, std::string* error)
{
    const uint64_t prefix = BytesBeforeArchive(archivePath);
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Starting the source at `prefix` makes the archive's offsets count from its own first byte;
    // -1 takes the file to its end. ZIP_CHECKCONS asks libzip for extra consistency checks. Once
    // the open succeeds the archive owns the source; after a failure it still has to be freed
    // here.
    zip_source_t* source = zip_source_file_create(archivePath.c_str(), prefix, -1, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!archive) {
        SetError(error, "cannot open the archive " + archivePath + ": " + zip_error_strerror(&zipError));
        if (source)
            zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return archive;
}

} // namespace

PenolithZipLimits PenolithZipLimits_Package()
{
    PenolithZipLimits limits;
    limits.maximumEntries = PenolithPackageMaximumEntries;
    limits.maximumEntrySize = PenolithPackageMaximumFileSize;
    return limits;
}

bool PenolithZipArchive_IsSafeEntryName(const std::string& name, int maximumDepth)
{
    if (name.empty() || name.front() == '/')
        return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    std::string_view path = name;
    if (path.back() == '/')
        path.remove_suffix(1);
    // One trailing "/" has been taken off, so "a/" passes while "a//" leaves an empty component
    // and is refused. The last component counts towards the depth: "a/b/c.txt" is 3 deep. The
    // signed comparison makes a negative `maximumDepth` refuse each name instead of becoming a
    // huge limit.
    std::vector<std::string_view> parts = SplitName(path);
    if (parts.empty() || static_cast<int64_t>(parts.size()) > maximumDepth)
        return false;
    for (std::string_view part : parts) {
        if (part.empty() || part == "." || part == ".." || part.size() > 255)
            return false;
        // A drive letter ("C:") would be absolute elsewhere; no package
        // entry has a colon.
        if (part.find(':') != std::string_view::npos)
            return false;
    }
    return true;
}

bool PenolithZipArchive_CreateFromFolder(const std::string& folder, const std::string& archivePath,
                                         std::string* error)
{
    std::error_code code;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, code))) {
        SetError(error, folder + " is no folder");
        return false;
    }
    std::vector<FolderEntry> entries;
    if (!CollectEntries(folder, archivePath, &entries, error))
        return false;

    std::filesystem::remove(archivePath, code);
    int openCode = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openCode);
    if (!archive) {
        SetError(error, "cannot create " + archivePath + ": " + ZipErrorText(openCode));
        return false;
    }
    for (const FolderEntry& entry : entries) {
        zip_int64_t index = -1;
        if (IsFolderName(entry.name)) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_error_t sourceError;
            zip_error_init(&sourceError);
            // The source just refers to the file; libzip reads it in zip_close, so the files must
            // stay in place until then. zip_file_add takes the source over when it succeeds, and
            // after a failure it has to be freed here. If setting the compression fails, the
            // archive already owns the source and zip_discard releases it.
            zip_source_t* source = zip_source_file_create(entry.path.c_str(), 0, -1, &sourceError);
            zip_error_fini(&sourceError);
            if (source) {
                index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
                if (index < 0)
                    zip_source_free(source);
                else if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
                    index = -1;
            }
        }
        if (index < 0) {
            SetError(error, "cannot add " + entry.name + ": " + zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
    }
    // The archive's bytes are written here, so a full disk or a file that has vanished shows up at
    // this point. A failed zip_close leaves the archive object alive, and it must still be
    // discarded.
    if (zip_close(archive) != 0) {
        SetError(error, "cannot write " + archivePath + ": " + zip_strerror(archive));
        zip_discard(archive);
        std::filesystem::remove(archivePath, code);
        return false;
    }
    if (entries.empty())
        return WriteEmptyArchive(archivePath, error);
    return true;
}

bool PenolithZipArchive_ExtractToFolder(const std::string& archivePath, const std::string& folder,
                                        const PenolithZipLimits& limits, std::string* error)
{
    zip_t* archive = OpenArchive(archivePath, error);
    if (!archive)
        return false;
    std::vector<CheckedEntry> entries;
    bool ok = CheckEntries(archive, limits, &entries, error);
    if (ok) {
        struct stat status;
        if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            SetError(error, folder + " is no folder");
            ok = false;
        }
    }
    ExtractionRecord record;
    if (ok && !ExtractEntries(archive, entries, folder, &record, error)) {
        record.Undo();
        ok = false;
    }
    // Nothing in the archive was changed, so it is discarded rather than closed. Success and
    // failure both pass through here once the archive is open.
    zip_discard(archive);
    return ok;
}

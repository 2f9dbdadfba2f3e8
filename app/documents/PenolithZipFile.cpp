/*
 * Turns a document package into one run of bytes (header, thumbnail, zip archive) and unpacks such
 * a file into a folder. Both directions go through a temporary archive file inside the folder they
 * work on. Reading uses one file descriptor throughout: the header check leaves its position at
 * the start of the archive, and the copy carries on from there. The zip layer's own reason is
 * passed on when loading, but replaced by a general message when saving.
 */
#include "documents/PenolithZipFile.h"

#include "documents/PenolithZipArchive.h"

#include "foundation/FileDescriptor.h"
#include "foundation/MutableData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

const char* const PenolithZipFileArchiveName = "bundle.zip";
const char* const PenolithZipFileErrorDomain = "Penolith";

const char* const PenolithZipFileMissingPreviewText =
    "Penolith wasn't able to save your document because a preview is missing...";
const char* const PenolithZipFileSaveFailedText = "Penolith wasn't able to save your document...";
const char* const PenolithZipFileLoadFailedText = "Penolith wasn't able to load your document...";
const char* const PenolithZipFileUnrecognizedText =
    "Penolith wasn't able to load your document because its file format is unrecognized...";
const char* const PenolithZipFileWrongVersionText =
    "Penolith wasn't able to load your document because its file version is wrong...";
const char* const PenolithZipFileLoadMissingPreviewText =
    "Penolith wasn't able to load your document because a preview is missing...";

namespace {

constexpr uint8_t kMagic[4] = {'P', 'N', 'Z', '_'};
constexpr uint8_t kPNGSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kCopyBufferSize = 64 * 1024;

// Stores the lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00 in hex,
// and GetUInt32 turns that back into 300.
void PutUInt32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void SetPosixError(kit::Error* error, int code, const std::string& what)
{
    kit::Error_Set(error, kit::Error_Make("POSIX", code, what + ": " + std::strerror(code)));
}

// Reads up to `length` bytes; answers how many came (fewer only at the end).
ssize_t ReadFully(int descriptor, uint8_t* bytes, size_t length)
{
    // One read may return less than was asked for, so the loop goes on until the buffer is full or
    // read answers 0. The copying loops rely on this and take a short count as the end of the
    // file. A read interrupted by a signal is tried again.
    size_t done = 0;
    while (done < length) {
        ssize_t got = ::read(descriptor, bytes + done, length - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Copies the rest of `input` into a new file at `path` (an entry already
// there, a link included, is replaced rather than written through).
bool CopyRest(int input, const std::string& path, kit::Error* error)
{
    ::unlink(path.c_str());
    // O_EXCL makes the open fail if something appears at the path after the unlink, so the bytes
    // go into a file created by this call.
    int output = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0) {
        SetPosixError(error, errno, "cannot write " + path);
        return false;
    }
    std::vector<uint8_t> buffer(kCopyBufferSize);
    bool ok = true;
    for (;;) {
        // A rest of 150000 bytes comes as 65536, 65536 and 18928, and the short last piece ends
        // the loop. A rest of exactly 131072 needs a third read, of 0 bytes, to end it.
        ssize_t got = ReadFully(input, buffer.data(), buffer.size());
        if (got < 0 || !foundation::FileDescriptor_WriteAll(output, buffer.data(), static_cast<size_t>(std::max<ssize_t>(got, 0)))) {
            SetPosixError(error, errno ? errno : EIO, "cannot copy the archive to " + path);
            ok = false;
            break;
        }
        if (static_cast<size_t>(got) < buffer.size())
            break;
    }
    if (::close(output) != 0 && ok) {
        SetPosixError(error, errno, "cannot write " + path);
        ok = false;
    }
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

// The header and thumbnail checks; on success `archiveOffset` is where the
// archive starts.
bool ReadHeader(int input, uint64_t fileSize, off_t* archiveOffset, kit::Error* error)
{
    uint8_t header[PenolithZipFileHeaderLength];
    ssize_t got = ReadFully(input, header, sizeof header);
    if (got != static_cast<ssize_t>(sizeof header)) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, -1, PenolithZipFileLoadFailedText));
        return false;
    }
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, 4, PenolithZipFileUnrecognizedText));
        return false;
    }
    // Versions 0 and 1 are both accepted; 2 is the first one refused.
    if (GetUInt32(header + 4) >= 2) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, 5, PenolithZipFileWrongVersionText));
        return false;
    }
    // The whole header has been read by now, so the file size is at least the header's length and
    // the subtraction below does not wrap. A stated length larger than what is left is reported as
    // a missing preview.
    uint64_t thumbnailLength = GetUInt32(header + 8);
    // Only the signature is looked at: the thumbnail is never held in memory.
    if (fileSize - PenolithZipFileHeaderLength < thumbnailLength) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, 6, PenolithZipFileLoadMissingPreviewText));
        return false;
    }
    uint8_t signature[sizeof kPNGSignature];
    // A PNG thumbnail is stepped over by its length. With anything else the offset stays right
    // after the header, so the copied archive begins with the thumbnail's bytes, and the
    // extraction works out the real start from the end record. A thumbnail of 5000 bytes that is
    // not a PNG puts 5000 bytes in front.
    bool isPNG = thumbnailLength >= sizeof signature &&
                 ReadFully(input, signature, sizeof signature) == static_cast<ssize_t>(sizeof signature) &&
                 std::memcmp(signature, kPNGSignature, sizeof signature) == 0;
    *archiveOffset = static_cast<off_t>(PenolithZipFileHeaderLength + (isPNG ? thumbnailLength : 0));
    // The signature check may have moved the position, so it is set explicitly; CopyRest reads
    // from wherever the descriptor stands.
    if (::lseek(input, *archiveOffset, SEEK_SET) != *archiveOffset) {
        SetPosixError(error, errno, "cannot read the document");
        return false;
    }
    return true;
}

} // namespace

void PenolithZipFile_WriteHeader(uint8_t header[PenolithZipFileHeaderLength], uint64_t thumbnailLength)
{
    std::memcpy(header, kMagic, sizeof kMagic);
    PutUInt32(header + 4, PenolithZipFileVersion);
    PutUInt32(header + 8, static_cast<uint32_t>(thumbnailLength));
}

foundation::Ref<foundation::Data> PenolithZipFile_DataFromPackage(const foundation::Data* thumbnail,
                                                                  const std::string& packageFolder,
                                                                  kit::Error* error)
{
    if (!thumbnail) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, 2, PenolithZipFileMissingPreviewText));
        return nullptr;
    }
    // The archive is made inside the very folder it packs; the creation is given this path and
    // passes over it, so the archive does not contain itself.
    std::string archivePath = packageFolder + "/" + PenolithZipFileArchiveName;
    std::string reason;
    if (!PenolithZipArchive_CreateFromFolder(packageFolder, archivePath, &reason)) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, -1, PenolithZipFileSaveFailedText));
        return nullptr;
    }
    foundation::Ref<foundation::MutableData> result = foundation::MutableData::Make();
    int input = ::open(archivePath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // From here `ok` carries a failure along: a null result, a failed open or a failed append
    // skips the remaining work, yet the descriptor is closed and the temporary archive deleted
    // before the error is set.
    bool ok = result && input >= 0;
    uint8_t header[PenolithZipFileHeaderLength];
    PenolithZipFile_WriteHeader(header, thumbnail->Length());
    ok = ok && result->Append(header, sizeof header) && result->Append(thumbnail->Bytes(), thumbnail->Length());
    std::vector<uint8_t> buffer(kCopyBufferSize);
    while (ok) {
        ssize_t got = ReadFully(input, buffer.data(), buffer.size());
        if (got < 0 || !result->Append(buffer.data(), static_cast<size_t>(got))) {
            ok = false;
            break;
        }
        if (static_cast<size_t>(got) < buffer.size())
            break;
    }
    if (input >= 0)
        ::close(input);
    ::unlink(archivePath.c_str());
    if (!ok) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, -1, PenolithZipFileSaveFailedText));
        return nullptr;
    }
    return result;
}

bool PenolithZipFile_Parse(const std::string& path, const std::string& outputFolder, kit::Error* error)
{
    std::error_code code;
    std::filesystem::create_directories(outputFolder, code);
    if (code || !std::filesystem::is_directory(outputFolder)) {
        SetPosixError(error, code ? code.value() : ENOTDIR, "cannot make the folder " + outputFolder);
        return false;
    }
    int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        SetPosixError(error, errno, "cannot open " + path);
        return false;
    }
    // ReadHeader measures the thumbnail's length against st_size, which has no such meaning for a
    // pipe or a device, so the file must be a regular one.
    struct stat status;
    if (::fstat(input, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(input);
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, -1, PenolithZipFileLoadFailedText));
        return false;
    }
    off_t archiveOffset = 0;
    if (!ReadHeader(input, static_cast<uint64_t>(status.st_size), &archiveOffset, error)) {
        ::close(input);
        return false;
    }
    // The archive is copied out to a file of its own because the extraction takes a path. CopyRest
    // deletes its own partial file when it fails, so the early return below has nothing to clean
    // up.
    std::string archivePath = outputFolder + "/" + PenolithZipFileArchiveName;
    bool copied = CopyRest(input, archivePath, error);
    ::close(input);
    if (!copied)
        return false;
    std::string reason;
    bool extracted = PenolithZipArchive_ExtractToFolder(archivePath, outputFolder, PenolithZipLimits_Package(), &reason);
    ::unlink(archivePath.c_str());
    if (!extracted)
        kit::Error_Set(error, kit::Error_Make("PenolithZip", -1, reason));
    return extracted;
}

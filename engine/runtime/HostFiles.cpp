/*
 * Reads, writes and deletes whole files below three base folders, and compresses the temporary
 * ones. Each exported function picks a folder and passes its own name down for the log lines; the
 * private helpers first turn the relative path into a full one and stop there when it is refused.
 * Documents and caches bytes go through foundation Data as they are, while the temporary pair adds
 * a gzip step after the read or before the write. Nothing is kept between calls; only object
 * references pass from one function to the next.
 */
#include "runtime/HostFiles.h"

#include "runtime/Gzip.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"

#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"

#include <cerrno>
#include <climits>
#include <epoxy/gl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using foundation::Data;
using foundation::Ref;

namespace {

const char Tag[] = "HostFiles";

enum class Folder { Documents, Caches, Temp };

std::string FolderPath(Folder folder)
{
    switch (folder) {
    case Folder::Documents:
        return foundation::DocumentsDirectory();
    case Folder::Caches:
        return foundation::CachesDirectory();
    case Folder::Temp:
        return foundation::TemporaryDirectory();
    }
    // Reached only with a value outside the enum; Resolve treats the empty string as a missing
    // folder and gives up.
    return std::string();
}

// True when the relative path names something strictly inside its folder.
bool StaysInside(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    // Depth below the folder is tracked one component at a time: "a/../b" goes 1, 0, 1 and passes,
    // while "../b" drops to -1 and is refused at once, whatever follows.
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (component == "..") {
            if (--depth < 0)
                return false;
        } else if (!component.empty() && component != ".") {
            // Empty components and "." leave the depth alone, so "a//./b" counts as 2.
            ++depth;
        }
        // After the last component end equals size(), so start becomes size() + 1 and the loop
        // ends.
        start = end + 1;
    }
    // A path such as "a/.." ends at depth 0, which is the folder itself, and is refused.
    return depth > 0;
}

// The full path, or empty (logged) when the name is refused.
std::string Resolve(Folder folder, const char* path, const char* caller)
{
    if (!path || !StaysInside(path)) {
        Log(0, Tag, "%s: refused path \"%s\"\n", caller, path ? path : "(null)");
        return std::string();
    }
    std::string base = FolderPath(folder);
    if (base.empty()) {
        Log(0, Tag, "%s: no folder for \"%s\"\n", caller, path);
        return std::string();
    }
    return foundation::PathByAppendingComponent(base, path);
}

// Makes the folder and its missing parents.
bool EnsureFolder(const std::string& folder)
{
    struct stat status;
    // Whatever already has this name decides the answer: a folder gives true, a plain file gives
    // false.
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    size_t slash = folder.rfind('/');
    // Parents are made first, because mkdir makes one level only. For "/a/b" the call recurses to
    // "/a", whose only slash is at 0, and the recursion stops there.
    if (slash != std::string::npos && slash > 0 && !EnsureFolder(folder.substr(0, slash)))
        return false;
    // EEXIST counts as success, since another thread or process may have made the folder after the
    // stat above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

HostData ReadFile(Folder folder, const char* path, const char* caller)
{
    std::string full = Resolve(folder, path, caller);
    if (full.empty())
        return nullptr;
    // Detach gives the reference up to the caller, who must release it.
    return Data::MakeWithContentsOfFile(full.c_str()).Detach();
}

// The path is resolved before the data is checked, so a refused path is logged even when there is
// no data to write.
bool WriteFile(Folder folder, const Data* data, const char* path, const char* caller)
{
    std::string full = Resolve(folder, path, caller);
    if (full.empty() || !data)
        return false;
    // Only the base folder is made here; subfolders named inside the path are not. The answer is
    // ignored because the write below reports the outcome.
    if (folder != Folder::Temp)
        EnsureFolder(FolderPath(folder));
    // Never remove the old file first: the rename replaces it only once the
    // new contents are complete.
    return data->WriteToFile(full.c_str(), true);
}

bool DeleteFile(Folder folder, const char* path, const char* caller)
{
    std::string full = Resolve(folder, path, caller);
    if (full.empty())
        return false;
    struct stat status;
    // lstat looks at a symbolic link itself rather than its target, so a link fails the
    // regular-file test below and stays in place.
    if (::lstat(full.c_str(), &status) != 0)
        return false; // missing: nothing to do
    if (!S_ISREG(status.st_mode)) {
        Log(0, Tag, "%s: \"%s\" is not a regular file; left in place\n", caller, path);
        return false;
    }
    return ::unlink(full.c_str()) == 0;
}

} // namespace

HostData CreateDataWithContentsOfDocumentsFile(JNIEnv*, const char* path)
{
    return ReadFile(Folder::Documents, path, "CreateDataWithContentsOfDocumentsFile");
}

HostData CreateDataWithContentsOfCachesFile(JNIEnv*, const char* path)
{
    return ReadFile(Folder::Caches, path, "CreateDataWithContentsOfCachesFile");
}

HostData CreateDataWithContentsOfTempFile(JNIEnv*, const char* path)
{
    // Takes over the one reference that ReadFile detached, so the early returns below release the
    // raw bytes by themselves.
    Ref<Data> raw = foundation::AdoptRef(
        static_cast<Data*>(ReadFile(Folder::Temp, path, "CreateDataWithContentsOfTempFile")));
    // A failed read passes on as null and an empty file as an empty object; neither reaches the
    // inflater.
    if (!raw || raw->Length() == 0)
        return raw.Detach();
    GzipInflateResult result;
    Ref<Data> inflated = Gzip_Inflate(raw->Bytes(), raw->Length(), &result);
    switch (result) {
    case GzipInflateDone:
        return inflated.Detach();
    case GzipInflateNotCompressed:
        return raw.Detach();
    case GzipInflateCorrupt:
        Log(0, Tag, "CreateDataWithContentsOfTempFile: \"%s\" is a damaged compressed stream\n", path);
        return nullptr;
    case GzipInflateNoMemory:
        Log(0, Tag, "CreateDataWithContentsOfTempFile: out of memory inflating \"%s\"\n", path);
        return nullptr;
    }
    return nullptr;
}

bool WriteDataInDocuments(JNIEnv*, HostData data, const char* path)
{
    return WriteFile(Folder::Documents, foundation::As<Data>(data), path, "WriteDataInDocuments");
}

bool WriteDataInCaches(JNIEnv*, HostData data, const char* path)
{
    return WriteFile(Folder::Caches, foundation::As<Data>(data), path, "WriteDataInCaches");
}

bool WriteDataInTemp(JNIEnv*, HostData data, const char* path)
{
    const Data* plain = foundation::As<Data>(data);
    if (!plain)
        return false;
    // The data is borrowed, so a reference is taken here to balance the one that stored drops on
    // return or when the compressed copy replaces it.
    Ref<Data> stored = foundation::RetainRef(const_cast<Data*>(plain));
    if (plain->Length() > 0) {
        // A compressor that cannot start leaves the data as it is; the reader
        // answers such a file unchanged.
        Ref<Data> compressed = Gzip_Deflate(plain->Bytes(), plain->Length());
        if (compressed)
            stored = compressed;
        else
            Log(0, Tag, "WriteDataInTemp: \"%s\" stored uncompressed\n", path ? path : "(null)");
    }
    return WriteFile(Folder::Temp, stored.Get(), path, "WriteDataInTemp");
}

bool DeleteDocumentsFile(JNIEnv*, const char* path)
{
    return DeleteFile(Folder::Documents, path, "DeleteDocumentsFile");
}

bool DeleteCachesFile(JNIEnv*, const char* path)
{
    return DeleteFile(Folder::Caches, path, "DeleteCachesFile");
}

bool DeleteTempFile(JNIEnv*, const char* path)
{
    return DeleteFile(Folder::Temp, path, "DeleteTempFile");
}

void WritePixels(const void* rgba, int32_t width, int32_t height, const char* fileName)
{
    // The product is formed in size_t and limited to 536870911 pixels, so width * height * 4 below
    // still fits a 32-bit int.
    if (!rgba || width <= 0 || height <= 0 ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > static_cast<size_t>(INT32_MAX) / 4)
        return;
    std::string full = Resolve(Folder::Temp, fileName, "WritePixels");
    if (full.empty())
        return;
    RawImageData image = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), width * height * 4, GL_RGBA,
                          static_cast<unsigned char*>(const_cast<void*>(rgba))};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    if (!png.bytes) {
        Log(0, Tag, "WritePixels: cannot encode %dx%d pixels\n", width, height);
        return;
    }
    Ref<Data> file = Data::MakeNoCopy(png.bytes, static_cast<size_t>(png.length));
    if (file && file->WriteToFile(full.c_str(), true))
        Log(LogLevel_Debug, Tag, "Written at %s\n", full.c_str());
    else
        Log(0, Tag, "WritePixels: cannot write %s\n", full.c_str());
    // The data object only refers to the PNG bytes, so it must go before they are released.
    file.Reset();
    Textures_ReleasePNGData(&png);
}

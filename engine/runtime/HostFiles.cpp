#include "runtime/HostFiles.h"

#include "runtime/Gzip.h"
#include "runtime/Log.h"

#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <png.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    return std::string();
}

// True when the relative path names something strictly inside its folder.
bool StaysInside(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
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
            ++depth;
        }
        start = end + 1;
    }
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
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !EnsureFolder(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

HostData ReadFile(Folder folder, const char* path, const char* caller)
{
    std::string full = Resolve(folder, path, caller);
    if (full.empty())
        return nullptr;
    return Data::MakeWithContentsOfFile(full.c_str()).Detach();
}

bool WriteFile(Folder folder, const Data* data, const char* path, const char* caller)
{
    std::string full = Resolve(folder, path, caller);
    if (full.empty() || !data)
        return false;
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
    Ref<Data> raw = foundation::AdoptRef(
        static_cast<Data*>(ReadFile(Folder::Temp, path, "CreateDataWithContentsOfTempFile")));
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

std::string HostFiles_TempPath(const char* path)
{
    return Resolve(Folder::Temp, path, "HostFiles_TempPath");
}

void WritePixels(const void* rgba, int32_t width, int32_t height, const char* fileName)
{
    if (!rgba || width <= 0 || height <= 0 || static_cast<size_t>(width) > SIZE_MAX / 4 / static_cast<size_t>(height))
        return;
    std::string full = Resolve(Folder::Temp, fileName, "WritePixels");
    if (full.empty())
        return;
    // PNG holds straight alpha: undo the premultiplication.
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> pixels(count * 4);
    const uint8_t* source = static_cast<const uint8_t*>(rgba);
    for (size_t i = 0; i < count; ++i) {
        unsigned alpha = source[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            unsigned value = source[i * 4 + c];
            pixels[i * 4 + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (value * 255 + alpha / 2) / alpha));
        }
        pixels[i * 4 + 3] = static_cast<uint8_t>(alpha);
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) || size == 0) {
        Log(0, Tag, "WritePixels: cannot encode %dx%d pixels\n", width, height);
        return;
    }
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr)) {
        Log(0, Tag, "WritePixels: cannot encode %dx%d pixels\n", width, height);
        return;
    }
    Ref<Data> file = Data::MakeNoCopy(encoded.data(), size);
    if (file && file->WriteToFile(full.c_str(), true))
        Log(0, Tag, "Written at %s\n", full.c_str());
    else
        Log(0, Tag, "WritePixels: cannot write %s\n", full.c_str());
}

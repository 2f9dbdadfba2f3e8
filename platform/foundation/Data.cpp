/*
 * Keeps bytes either as a copy in storage or as a borrowed pointer, and moves them to and from
 * files. Writing, comparing and hashing go through Bytes() and Length(), which pick the right
 * source, so they work alike for both kinds. Failures to open, read or write a file are answered
 * as null or false.
 */
#include "foundation/Data.h"

#include "foundation/FileDescriptor.h"

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

// Opens a new side file beside `path` (same folder, so that rename is atomic).
int OpenSideFile(const std::string& path, std::string* sidePath)
{
    // The process id and a running number keep names apart, as in brush.dat.part-4242-7. O_EXCL
    // refuses a name that already exists, and EEXIST then moves on to the next number; another
    // error ends the search at once.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".part-%ld-%u", static_cast<long>(::getpid()),
                      counter.fetch_add(1, std::memory_order_relaxed));
        *sidePath = path + suffix;
        int descriptor = ::open(sidePath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

const Class* Data::StaticClass()
{
    static const Class type("Data", Object::StaticClass(), {});
    return &type;
}

Ref<Data> Data::Make(const void* bytes, size_t length)
{
    if (!bytes && length > 0)
        return nullptr;
    try {
        Ref<Data> data = AdoptRef(new Data());
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        data->storage.assign(begin, begin + length);
        return data;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<Data> Data::MakeNoCopy(const void* bytes, size_t length)
{
    if (!bytes && length > 0)
        return nullptr;
    Data* data = new (std::nothrow) Data();
    if (!data)
        return nullptr;
    // Null bytes with length 0 leave borrowed null, so the accessors fall back to the empty
    // storage.
    data->borrowed = static_cast<const uint8_t*>(bytes);
    data->borrowedLength = length;
    return AdoptRef(data);
}

Ref<Data> Data::MakeWithContentsOfFile(const char* path)
{
    if (!path)
        return nullptr;
    // Non-blocking so that opening a named pipe does not wait for a writer;
    // the flag changes nothing for the regular files read below.
    int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return nullptr;
    struct stat status;
    // The check looks at the open descriptor, not the path, so the file tested is the one read.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    Ref<Data> data;
    try {
        data = AdoptRef(new Data());
        // The size is a hint: read until the end in case the file changes.
        std::vector<uint8_t>& bytes = data->storage;
        // The spare byte lets the end be seen without growing: a 100-byte file gets 101 bytes, the
        // first read typically fills 100, and the next has room for one and answers 0.
        bytes.resize(static_cast<size_t>(status.st_size) + 1);
        size_t filled = 0;
        for (;;) {
            // A read with no room left answers 0, just like the end of the file, so a full buffer
            // has to grow first.
            if (filled == bytes.size())
                bytes.resize(bytes.size() * 2);
            ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                data = nullptr;
                break;
            }
            if (got == 0)
                break;
            filled += static_cast<size_t>(got);
        }
        // After a read error data is null and the storage that bytes refers to is gone, so it must
        // not be touched.
        if (data) {
            bytes.resize(filled);
            bytes.shrink_to_fit();
        }
    } catch (const std::bad_alloc&) {
        data = nullptr;
    }
    ::close(descriptor);
    return data;
}

bool Data::WriteToFile(const char* path, bool atomically) const
{
    if (!path || !*path)
        return false;
    std::string target(path);
    std::string sidePath;
    int descriptor = atomically ? OpenSideFile(target, &sidePath)
                                : ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    bool written = FileDescriptor_WriteAll(descriptor, Bytes(), Length());
    // close stands left of && so that the descriptor is closed even after a failed write; an error
    // from close also counts as a failed write.
    written = (::close(descriptor) == 0) && written;
    if (!atomically)
        return written;
    if (written && ::rename(sidePath.c_str(), path) == 0)
        return true;
    ::unlink(sidePath.c_str());
    return false;
}

bool Data::IsEqual(const Object* other) const
{
    const Data* data = As<Data>(other);
    if (!data || data->Length() != Length())
        return false;
    return Length() == 0 || std::memcmp(data->Bytes(), Bytes(), Length()) == 0;
}

size_t Data::Hash() const
{
    // Length and a sample of the leading bytes: cheap for large buffers.
    size_t sample = Length() < 64 ? Length() : 64;
    // Buffers of equal length that differ only after the first 64 bytes share a hash; IsEqual
    // tells them apart.
    return std::hash<std::string_view>()(
               std::string_view(reinterpret_cast<const char*>(Bytes()), sample)) ^
           (Length() * 0x9e3779b97f4a7c15ull);
}

} // namespace foundation

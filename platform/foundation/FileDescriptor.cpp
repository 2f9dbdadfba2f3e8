/*
 * Keeps calling write until the whole buffer is out, moving the pointer on by what each call
 * accepted, since one call may take only part.
 */
#include "foundation/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace foundation {

bool FileDescriptor_WriteAll(int descriptor, const uint8_t* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace foundation

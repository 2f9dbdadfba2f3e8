// FileDescriptor: writing to an open POSIX file descriptor.
//
//   FileDescriptor_WriteAll  writes all `length` bytes, again after a signal
//                            interrupts a write; false when a write fails or
//                            writes nothing (errno tells why). Nothing is
//                            closed or owned.
#pragma once

#include "foundation/Export.h"

#include <cstddef>
#include <cstdint>

namespace foundation {

FOUNDATION_API bool FileDescriptor_WriteAll(int descriptor, const uint8_t* bytes, size_t length);

} // namespace foundation

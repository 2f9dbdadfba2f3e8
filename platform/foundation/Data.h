// Data: an immutable byte buffer object (MutableData.h adds the mutable kind).
//
// A data object owns a copy of its bytes, or, made with MakeNoCopy, refers to
// bytes its maker keeps alive and unchanged for the object's whole life. The
// bytes pointer stays valid while the object lives; it may be null when the
// length is 0. Files: MakeWithContentsOfFile reads a regular file whole;
// WriteToFile writes either in place or atomically (a side file in the same
// folder renamed over the target, so the old file survives a failed write).
// Equality compares bytes.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace foundation {

class FOUNDATION_API Data : public Object {
    FOUNDATION_CLASS(Data)

    // Copies `length` bytes (null bytes only with length 0). Null when memory
    // runs out.
    static Ref<Data> Make(const void* bytes, size_t length);
    // Refers to the caller's bytes without copying or freeing them (borrowed).
    static Ref<Data> MakeNoCopy(const void* bytes, size_t length);
    // The file's bytes; null when it is not a readable regular file.
    static Ref<Data> MakeWithContentsOfFile(const char* path);

    const uint8_t* Bytes() const { return borrowed ? borrowed : storage.data(); }
    size_t Length() const { return borrowed ? borrowedLength : storage.size(); }

    // Answers whether every byte reached the file. Atomically: the old file
    // (if any) is replaced only once the new contents are complete.
    bool WriteToFile(const char* path, bool atomically) const;

    bool IsEqual(const Object* other) const override;
    size_t Hash() const override;

protected:
    Data() = default;
    std::vector<uint8_t> storage;

private:
    const uint8_t* borrowed = nullptr;
    size_t borrowedLength = 0;
};

} // namespace foundation

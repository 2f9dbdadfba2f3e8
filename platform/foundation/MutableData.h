// MutableData: a Data object whose bytes and length may change.
//
// Growing fills the new bytes with zeros. A change may move the bytes: take
// Bytes() / MutableBytes() again after SetLength or Append. Not synchronised.
#pragma once

#include "foundation/Export.h"

#include "foundation/Data.h"

namespace foundation {

class FOUNDATION_API MutableData final : public Data {
    FOUNDATION_CLASS(MutableData)

    // `length` zero bytes; null when memory runs out.
    static Ref<MutableData> Make(size_t length = 0);
    static Ref<MutableData> MakeCopy(const void* bytes, size_t length);

    uint8_t* MutableBytes() { return storage.data(); }
    // False (and no change) when memory runs out.
    bool SetLength(size_t length);
    bool Append(const void* bytes, size_t length);

private:
    MutableData() = default;
};

} // namespace foundation

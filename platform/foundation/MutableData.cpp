/*
 * Makes and grows a byte buffer kept in the storage inherited from Data. Both factories start from
 * an empty object and fill it, MakeCopy by way of Make and Append. The changing methods turn a
 * failed allocation into false, so callers test the result instead of catching.
 */
#include "foundation/MutableData.h"

#include <new>
#include <stdexcept>
#include <vector>

namespace foundation {

const Class* MutableData::StaticClass()
{
    static const Class type("MutableData", Data::StaticClass(), {});
    return &type;
}

Ref<MutableData> MutableData::Make(size_t length)
{
    try {
        Ref<MutableData> data = AdoptRef(new MutableData());
        data->storage.resize(length);
        return data;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<MutableData> MutableData::MakeCopy(const void* bytes, size_t length)
{
    if (!bytes && length > 0)
        return nullptr;
    Ref<MutableData> data = Make(0);
    if (!data || !data->Append(bytes, length))
        return nullptr;
    return data;
}

bool MutableData::SetLength(size_t length)
{
    try {
        storage.resize(length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

bool MutableData::Append(const void* bytes, size_t length)
{
    // Tested ahead of the pointer, so null with length 0 succeeds; MakeCopy relies on this for
    // empty data.
    if (length == 0)
        return true;
    if (!bytes)
        return false;
    try {
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        // With 4 bytes stored, appending the last 2 again starts inside the buffer and takes this
        // path.
        if (!storage.empty() && begin >= storage.data() && begin < storage.data() + storage.size()) {
            // Appending part of itself: copy first, growth may move the bytes.
            std::vector<uint8_t> copy(begin, begin + length);
            storage.insert(storage.end(), copy.begin(), copy.end());
            return true;
        }
        storage.insert(storage.end(), begin, begin + length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

} // namespace foundation

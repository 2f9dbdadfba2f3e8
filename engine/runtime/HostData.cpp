/*
 * Wraps raw bytes and text in foundation objects and gives typed read access to what they hold.
 * The create functions check their length, and the pointer where one is given, then detach the new
 * object, so the caller owns a reference and gives it up through ReleaseData. The byte, float and
 * integer getters return pointers into the object's buffer, which is why the matching release
 * calls do nothing and the object must outlive the pointer.
 */
#include "runtime/HostData.h"

#include "foundation/Data.h"
#include "foundation/MutableData.h"
#include "foundation/String.h"

#include <climits>
#include <cstring>

using foundation::Data;

namespace {

const Data* AsData(HostData data)
{
    return foundation::As<Data>(data);
}

// The sign is checked before callers cast to size_t, where -1 would become a huge length. Null is
// accepted only with length 0.
bool ValidBuffer(const void* bytes, int32_t length)
{
    return length >= 0 && (bytes || length == 0);
}

} // namespace

HostData CreateData(JNIEnv*, const void* bytes, int32_t length)
{
    if (!ValidBuffer(bytes, length))
        return nullptr;
    return Data::Make(bytes, static_cast<size_t>(length)).Detach();
}

// The caller writes the contents through *bytes, which is left null on failure.
HostData CreateDataToFill(JNIEnv*, int32_t length, uint8_t** bytes)
{
    *bytes = nullptr;
    if (length < 0)
        return nullptr;
    foundation::Ref<foundation::MutableData> data = foundation::MutableData::Make(static_cast<size_t>(length));
    if (!data)
        return nullptr;
    *bytes = data->MutableBytes();
    return data.Detach();
}

// The length counts bytes, not elements: three floats are passed as 12.
HostData CreateFloatData(JNIEnv* env, const float* floats, int32_t length)
{
    return CreateData(env, floats, length);
}

HostData CreateDataNoCopy(JNIEnv*, const void* bytes, int32_t length)
{
    if (!ValidBuffer(bytes, length))
        return nullptr;
    return Data::MakeNoCopy(bytes, static_cast<size_t>(length)).Detach();
}

HostObject CreateStringObject(JNIEnv*, const char* bytes, int32_t length)
{
    if (!ValidBuffer(bytes, length))
        return nullptr;
    return foundation::String::Make(bytes, static_cast<size_t>(length)).Detach();
}

const uint8_t* GetBytes(JNIEnv*, HostData data)
{
    const Data* buffer = AsData(data);
    return buffer ? buffer->Bytes() : nullptr;
}

const float* GetFloats(JNIEnv* env, HostData data)
{
    return reinterpret_cast<const float*>(GetBytes(env, data));
}

const int32_t* GetInts(JNIEnv* env, HostData data)
{
    return reinterpret_cast<const int32_t*>(GetBytes(env, data));
}

const int64_t* GetLong(JNIEnv* env, HostData data)
{
    return reinterpret_cast<const int64_t*>(GetBytes(env, data));
}

HostObject GetObjectArrayAtIndex(JNIEnv*, HostData data, int32_t index)
{
    const Data* buffer = AsData(data);
    if (!buffer || index < 0)
        return nullptr;
    // With 8-byte pointers, 24 bytes hold entries 0 to 2: index 2 ends at 24 and passes, index 3
    // would end at 32 and answers null.
    size_t offset = static_cast<size_t>(index) * sizeof(HostObject);
    if (offset + sizeof(HostObject) > buffer->Length())
        return nullptr;
    HostObject entry;
    std::memcpy(&entry, buffer->Bytes() + offset, sizeof entry);
    return entry;
}

int32_t GetLength(JNIEnv*, HostData data)
{
    const Data* buffer = AsData(data);
    if (!buffer)
        return 0;
    // Clamped because a length of 2^31 would not fit the signed result.
    return buffer->Length() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(buffer->Length());
}

void ReleaseBytes(JNIEnv*, HostData, const void*)
{
}

void ReleaseFloats(JNIEnv*, HostData, const float*)
{
}

void ReleaseData(JNIEnv*, HostObject data)
{
    if (data)
        data->Release();
}

// HostData: the byte buffers and strings that cross between the engine and
// the application.
//
// A HostData is a foundation Data object (a string object where a function
// says so). Every Create function answers an object owned by the caller with
// one reference, dropped with ReleaseData (or handed on to a host method
// first); it answers null when the arguments are invalid (negative length,
// null bytes with a length) or memory runs out. The getters read objects
// without taking a reference; their pointers stay valid while the object
// lives, and a getter given null or a non-data object answers null (or 0).
// Release* functions pair with the getters and do nothing. All functions
// keep no state and may run on any thread. The JNIEnv is ignored.
#pragma once

#include "runtime/HostBridge.h"

#include <cstdint>

using HostData = foundation::Object*;

HostData CreateData(JNIEnv* env, const void* bytes, int32_t length);
// `length` counts bytes, not floats.
HostData CreateFloatData(JNIEnv* env, const float* floats, int32_t length);
// Refers to the caller's bytes without copying; the caller keeps them alive
// and unchanged while the object lives.
HostData CreateDataNoCopy(JNIEnv* env, const void* bytes, int32_t length);
// An object of `length` zero bytes for the caller to fill through `bytes`
// before handing it on (a read-back written straight into it, not copied);
// null, with `bytes` null, when memory runs out.
HostData CreateDataToFill(JNIEnv* env, int32_t length, uint8_t** bytes);
// A string of exactly `length` UTF-8 bytes (a trailing NUL counted in the
// length stays part of the string).
HostObject CreateStringObject(JNIEnv* env, const char* bytes, int32_t length);

const uint8_t* GetBytes(JNIEnv* env, HostData data);
const float* GetFloats(JNIEnv* env, HostData data);
const int32_t* GetInts(JNIEnv* env, HostData data);
const int64_t* GetLong(JNIEnv* env, HostData data);
// The index-th pointer-sized entry of the bytes read as object pointers;
// null when the entry lies beyond the data's length.
HostObject GetObjectArrayAtIndex(JNIEnv* env, HostData data, int32_t index);
// Length in bytes (0 for null; saturates at INT32_MAX).
int32_t GetLength(JNIEnv* env, HostData data);

void ReleaseBytes(JNIEnv* env, HostData data, const void* bytes);
void ReleaseFloats(JNIEnv* env, HostData data, const float* floats);
// Drops one reference of a data or string object; null is ignored.
void ReleaseData(JNIEnv* env, HostObject data);

// String: helpers for the engine's NUL-terminated byte strings.
//
// `String_Copy` answers a heap copy that the caller owns and frees with
// `String_Free`. `String_ArrayOfStringsSeperatedByCharacter` splits a text
// into an `Array` of pieces that all live in one heap copy of the text;
// `String_FreeArray` frees that copy (through entry 0) and the array.
//
// Memory: copies come from operator new[]; a failed allocation throws
// std::bad_alloc (the process ends), as for the containers.
#pragma once

#include <cstdint>

struct Array;

// Null answers null.
char* String_Copy(const char* text);
// Null does nothing.
void String_Free(char* text);

// True when text ends with suffix (both not null; an empty suffix matches).
bool String_HasSuffix(const char* text, const char* suffix);
// Byte-wise comparison (as strcmp) in which a null text orders before every
// other text, the empty one included; two nulls are equal.
int32_t String_Compare(const char* first, const char* second);

// Pieces between separators, in order: one more piece than separators, so an
// empty text gives one empty piece and a leading, doubled or trailing
// separator gives empty pieces there. text must not be null.
Array* String_ArrayOfStringsSeperatedByCharacter(const char* text, char separator);
// Frees an array made by the split (null does nothing).
void String_FreeArray(Array* pieces);

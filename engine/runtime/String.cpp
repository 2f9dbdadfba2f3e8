/*
 * Copies, compares and splits NUL-terminated strings. A split copies the text once and cuts the
 * copy up in place, so the pieces are pointers into one block, and entry 0, its start, must stay
 * first until the array is freed.
 */
#include "runtime/String.h"

#include "runtime/Array.h"

#include <cstring>

char* String_Copy(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

void String_Free(char* text)
{
    delete[] text;
}

int32_t String_Compare(const char* first, const char* second)
{
    if (!first || !second) {
        if (first == second)
            return 0;
        return first ? 1 : -1;
    }
    int result = std::strcmp(first, second);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

Array* String_ArrayOfStringsSeperatedByCharacter(const char* text, char separator)
{
    char* copy = String_Copy(text);
    Array* pieces = Array_Alloc();
    Array_AddLast(pieces, copy);
    // Stepping past each new NUL goes on to the next piece: "a,,b" becomes "a", "" and "b", at
    // offsets 0, 2 and 3.
    for (char* cursor = copy; *cursor; ++cursor) {
        if (*cursor == separator) {
            *cursor = '\0';
            Array_AddLast(pieces, cursor + 1);
        }
    }
    return pieces;
}

void String_FreeArray(Array* pieces)
{
    if (!pieces)
        return;
    String_Free(static_cast<char*>(Array_First(pieces)));
    Array_Free(pieces);
}

bool String_HasSuffix(const char* text, const char* suffix)
{
    size_t textLength = std::strlen(text), suffixLength = std::strlen(suffix);
    // The length test comes first so that the subtraction cannot point before text.
    return suffixLength <= textLength && std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

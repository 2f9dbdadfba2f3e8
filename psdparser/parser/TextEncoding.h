// TextEncoding: the two text checks the layer export needs.
//
// `Utf8_IsValid` accepts well-formed UTF-8 only (no overlong forms, no
// surrogates, nothing above U+10FFFF). `Utf16BE_ToUtf8` decodes UTF-16 code
// units held in big-endian byte order (as PSD files store them) and answers
// false on an unpaired surrogate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace psdparser {

bool Utf8_IsValid(const char* text, size_t length);
bool Utf16BE_ToUtf8(const uint16_t* units, size_t count, std::string* out);

} // namespace psdparser

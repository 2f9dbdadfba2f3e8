// PenolithTextNumber: numbers read from attribute text the way the
// platform's string values read them: leading white space skipped, the
// longest leading decimal number taken, the rest ignored, and 0 when the text
// does not begin with a number ("12px" -> 12, "abc" -> 0, "" -> 0).
//
// Only plain decimal forms count (sign, digits, a point, an exponent): no
// hexadecimal, "inf" or "nan", so a value read here is always finite. A real
// beyond the type's range reads as 0; an integer saturates at the 32-bit
// limits and drops its fraction ("3.7" -> 3).
#pragma once

#include <cstdint>
#include <string_view>

double PenolithTextNumber_Double(std::string_view text);
float PenolithTextNumber_Float(std::string_view text);
int32_t PenolithTextNumber_Int(std::string_view text);

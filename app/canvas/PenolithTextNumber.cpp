/*
 * Reads a number from the start of a text in two stages. LeadingNumber copies the longest
 * acceptable prefix into a clean string, and from_chars then converts it without regard to locale.
 * The real and integer readers share the first stage and differ in whether a fraction and exponent
 * are accepted and in how an out-of-range value ends.
 */
#include "canvas/PenolithTextNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The leading decimal number of the text, without a '+' sign (which
// from_chars refuses); empty when there is none.
std::string LeadingNumber(std::string_view text, bool allowFraction)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        number += text[i++];
        ++digits;
    }
    // The point is taken only with a digit on either side: "5." and ".5" count, a lone "." does
    // not. i moves past the fraction so that an exponent can follow.
    if (allowFraction && i < text.size() && text[i] == '.') {
        size_t fraction = 0;
        std::string part = ".";
        for (size_t j = i + 1; j < text.size() && IsDigit(text[j]); ++j, ++fraction)
            part += text[j];
        if (digits + fraction > 0) {
            number += part;
            digits += fraction;
            i += 1 + fraction;
        }
    }
    if (digits == 0)
        return std::string();
    // The exponent is built apart and added only if it has digits, so "3em" gives "3" and "2e3px"
    // gives "2e3".
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        size_t exponentDigits = 0;
        for (; j < text.size() && IsDigit(text[j]); ++j, ++exponentDigits)
            exponent += text[j];
        if (exponentDigits > 0)
            number += exponent;
    }
    return number;
}

template <class Real>
Real ReadReal(std::string_view text)
{
    std::string number = LeadingNumber(text, true);
    Real value = 0;
    if (number.empty())
        return 0;
    // from_chars leaves value unchanged on a range error, so the error code has to be checked.
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

} // namespace

double PenolithTextNumber_Double(std::string_view text)
{
    return ReadReal<double>(text);
}

float PenolithTextNumber_Float(std::string_view text)
{
    return ReadReal<float>(text);
}

int32_t PenolithTextNumber_Int(std::string_view text)
{
    std::string number = LeadingNumber(text, false);
    if (number.empty() || number == "-")
        return 0;
    // Parsed in 64 bits so that "3000000000" arrives intact and is clamped to 2147483647 below.
    // Digits too long even for 64 bits yield no value, so the sign alone picks the limit.
    int64_t value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return number[0] == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (result.ec != std::errc())
        return 0;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

/*
 * Turns text into whole-number Numbers and back. Both readers skip leading blanks and hand the
 * rest to ReadInteger, which reports overflow apart from success, so that each can treat it in its
 * own way: NumberFormatter_LeadingInteger takes the clamped value and ignores what follows the
 * digits, while GetObjectValue refuses it, along with trailing text and values outside the bounds.
 * A refusal leaves the caller's value untouched.
 */
#include "kit/NumberFormatter.h"

#include <cctype>
#include <climits>
#include <new>

namespace kit {

const foundation::Class* Formatter::StaticClass()
{
    static const foundation::Class type("Formatter", foundation::Object::StaticClass(), {});
    return &type;
}

const foundation::Class* NumberFormatter::StaticClass()
{
    static const foundation::Class type("NumberFormatter", Formatter::StaticClass(), {});
    return &type;
}

foundation::Ref<NumberFormatter> NumberFormatter::Make()
{
    return foundation::Ref<NumberFormatter>::Adopt(new (std::nothrow) NumberFormatter());
}

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads sign and digits from `position`; false on overflow or no digit.
// `position` ends after the digits.
bool ReadInteger(const std::string& text, size_t* position, long long* result, bool* overflow)
{
    // Works on a copy, so a failed read leaves the caller's position and result as they were; a
    // lone sign is such a failure.
    size_t at = *position;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() || !IsDigit(text[at]))
        return false;
    // Accumulated as a negative number, whose range is the larger one.
    long long value = 0;
    *overflow = false;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        int digit = text[at] - '0';
        // Tested before multiplying, since signed overflow is undefined. With value
        // -922337203685477580, digit 8 gives the limit -922337203685477580 and passes, landing
        // exactly on LLONG_MIN; digit 9 gives -922337203685477579 and overflows. Later digits are
        // still consumed, so position ends after the whole run.
        if (value < (LLONG_MIN + digit) / 10)
            *overflow = true;
        else
            value = value * 10 - digit;
    }
    if (!negative) {
        // LLONG_MIN has no positive counterpart: 9223372036854775808 without a minus sign
        // overflows here, with one it is read exactly.
        if (value == LLONG_MIN)
            *overflow = true;
        else
            value = -value;
    }
    if (*overflow)
        value = negative ? LLONG_MIN : LLONG_MAX;
    *result = value;
    *position = at;
    return true;
}

} // namespace

long long NumberFormatter_LeadingInteger(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    long long value = 0;
    bool overflow = false;
    if (!ReadInteger(text, &at, &value, &overflow))
        return 0;
    return value;
}

std::string NumberFormatter::StringForObjectValue(const foundation::Object* value) const
{
    const foundation::Number* number = foundation::As<foundation::Number>(value);
    if (!number)
        return std::string();
    return std::to_string(number->LongLongValue());
}

bool NumberFormatter::GetObjectValue(foundation::Ref<foundation::Object>* value, const std::string& text,
                                     std::string* error)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    long long read = 0;
    bool overflow = false;
    bool number = ReadInteger(text, &at, &read, &overflow);
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // A text such as "12 3" reads 12 but stops at the 3, short of the end, and is refused.
    if (!number || at != text.size() || overflow) {
        if (error)
            *error = "\"" + text + "\" is not a valid whole number.";
        return false;
    }
    if (minimum && read < minimum->LongLongValue()) {
        if (error)
            *error = "The value " + std::to_string(read) + " is too small: it must be at least " +
                     std::to_string(minimum->LongLongValue()) + ".";
        return false;
    }
    if (maximum && read > maximum->LongLongValue()) {
        if (error)
            *error = "The value " + std::to_string(read) + " is too large: it must be at most " +
                     std::to_string(maximum->LongLongValue()) + ".";
        return false;
    }
    if (value)
        *value = foundation::Number::MakeLongLong(read);
    return true;
}

} // namespace kit

/*
 * Boxes a scalar in one of two fields, integer or real, picked by its kind, and converts, compares
 * and hashes it from there. Reading a real as an integer goes through a clamp. Equality and
 * hashing share one test for reals that hold a whole 64-bit value, which lets 1 and 1.0 act as the
 * same dictionary key.
 */
#include "foundation/Number.h"

#include <cmath>
#include <functional>
#include <limits>
#include <new>

namespace foundation {

namespace {

long long SaturatedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<long long>::max();
    // -2^63 itself fits, so only values below it are clamped; casting an out-of-range real would
    // be undefined.
    if (value < -limit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// A real that is exactly some long long.
bool IsWholeInRange(double value)
{
    constexpr double limit = 9223372036854775808.0;
    // NaN fails the range comparisons and so answers false.
    return value >= -limit && value < limit && std::trunc(value) == value;
}

} // namespace

const Class* Number::StaticClass()
{
    static const Class type("Number", Object::StaticClass(), {});
    return &type;
}

Ref<Number> Number::Make(Kind kind, long long integer, double real)
{
    return AdoptRef(new (std::nothrow) Number(kind, integer, real));
}

Ref<Number> Number::MakeChar(signed char value) { return Make(Kind::Char, value, 0.0); }
Ref<Number> Number::MakeBool(bool value) { return Make(Kind::Bool, value ? 1 : 0, 0.0); }
Ref<Number> Number::MakeInt(int32_t value) { return Make(Kind::Int, value, 0.0); }
Ref<Number> Number::MakeLongLong(long long value) { return Make(Kind::LongLong, value, 0.0); }
Ref<Number> Number::MakeFloat(float value) { return Make(Kind::Float, 0, value); }
Ref<Number> Number::MakeDouble(double value) { return Make(Kind::Double, 0, value); }

long long Number::LongLongValue() const
{
    return IsReal() ? SaturatedInteger(real) : integer;
}

int Number::Compare(const Number* other) const
{
    if (!other)
        return 1;
    // Compared as integers, since as doubles 9007199254740993 and 9007199254740992 would both read
    // 9007199254740992.
    if (!IsReal() && !other->IsReal())
        return integer < other->integer ? -1 : integer > other->integer ? 1 : 0;
    double a = DoubleValue();
    double b = other->DoubleValue();
    return a < b ? -1 : a > b ? 1 : 0;
}

bool Number::IsEqual(const Object* other) const
{
    const Number* number = As<Number>(other);
    if (!number)
        return false;
    // NaN is unequal to itself in C++; treating two as equal lets a NaN key be found again.
    if (IsReal() && number->IsReal() && std::isnan(real) && std::isnan(number->real))
        return true;
    if (IsReal() != number->IsReal()) {
        // An integer equals a real only when the real is that exact integer.
        double value = IsReal() ? real : number->real;
        long long whole = IsReal() ? number->integer : integer;
        // The real is turned into an integer, not the reverse: 9007199254740993 against
        // 9007199254740992.0 would match as doubles, but here they differ by one.
        return IsWholeInRange(value) && static_cast<long long>(value) == whole;
    }
    return Compare(number) == 0;
}

size_t Number::Hash() const
{
    // Equal values hash alike whatever their kinds: integral reals hash as
    // integers.
    if (IsReal()) {
        if (std::isnan(real))
            return 0x7ff8;
        // Minus zero lands here too and hashes as 0, which it equals.
        if (IsWholeInRange(real))
            return std::hash<long long>()(static_cast<long long>(real));
        return std::hash<double>()(real);
    }
    return std::hash<long long>()(integer);
}

} // namespace foundation

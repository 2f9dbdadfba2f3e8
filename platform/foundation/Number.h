// Number: an immutable boxed scalar that remembers the kind it was made from.
//
// Kinds: Char (signed char), Bool, Int (32-bit), LongLong (64-bit), Float and
// Double. IsBool / IsInteger / IsReal keep booleans, integers and reals apart
// (property lists store them differently). The value accessors convert like
// C casts, except that a real outside an integer's range saturates and NaN
// reads as 0 instead of being undefined. Equality compares values: 1 (Int)
// equals 1.0 (Double) and true equals 1, as the platform's numbers do.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>

namespace foundation {

class FOUNDATION_API Number final : public Object {
    FOUNDATION_CLASS(Number)

    enum class Kind { Char, Bool, Int, LongLong, Float, Double };

    // Each answers null only when memory runs out.
    static Ref<Number> MakeChar(signed char value);
    static Ref<Number> MakeBool(bool value);
    static Ref<Number> MakeInt(int32_t value);
    static Ref<Number> MakeLongLong(long long value);
    static Ref<Number> MakeFloat(float value);
    static Ref<Number> MakeDouble(double value);

    Kind GetKind() const { return kind; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsInteger() const { return kind == Kind::Char || kind == Kind::Int || kind == Kind::LongLong; }
    bool IsReal() const { return kind == Kind::Float || kind == Kind::Double; }

    signed char CharValue() const { return static_cast<signed char>(LongLongValue()); }
    bool BoolValue() const { return IsReal() ? real != 0.0 : integer != 0; }
    int32_t IntValue() const { return static_cast<int32_t>(LongLongValue()); }
    long long LongLongValue() const;
    float FloatValue() const { return IsReal() ? static_cast<float>(real) : static_cast<float>(integer); }
    double DoubleValue() const { return IsReal() ? real : static_cast<double>(integer); }

    // Numeric order: negative, zero or positive.
    int Compare(const Number* other) const;

    bool IsEqual(const Object* other) const override;
    size_t Hash() const override;

private:
    Number(Kind kind, long long integer, double real) : kind(kind), integer(integer), real(real) {}
    static Ref<Number> Make(Kind kind, long long integer, double real);
    const Kind kind;
    const long long integer; // for Char, Bool, Int and LongLong
    const double real;       // for Float and Double
};

} // namespace foundation

// NumberFormatter: a formatter of whole numbers (the platform's number
// formatter in its integer style), with an optional minimum and maximum.
//
// Reading accepts an optional sign and decimal digits, with blanks around
// them; anything else, a number too large for 64 bits, or one outside the
// bounds, is refused with a reason that names the problem. A value read is
// an integer Number. Writing gives the decimal form of a Number's integer
// value (empty for anything else).
//
// Ownership: the bounds are kept by reference (null: no bound). Main thread
// only.
#pragma once

#include "foundation/Number.h"
#include "foundation/Ref.h"
#include "kit/Formatter.h"

#include <string>

namespace kit {

class NumberFormatter : public Formatter {
    FOUNDATION_CLASS(NumberFormatter)

    // Null when memory runs out.
    static foundation::Ref<NumberFormatter> Make();

    foundation::Number* Minimum() const { return minimum.Get(); }
    foundation::Number* Maximum() const { return maximum.Get(); }
    void SetMinimum(foundation::Number* value) { minimum = foundation::RetainRef(value); }
    void SetMaximum(foundation::Number* value) { maximum = foundation::RetainRef(value); }

    std::string StringForObjectValue(const foundation::Object* value) const override;
    bool GetObjectValue(foundation::Ref<foundation::Object>* value, const std::string& text,
                        std::string* error) override;

protected:
    NumberFormatter() = default;

private:
    foundation::Ref<foundation::Number> minimum;
    foundation::Ref<foundation::Number> maximum;
};

// The leading whole number of `text` as the platform's integer value reads
// it: blanks skipped, an optional sign, then digits; 0 when there are none;
// saturated at the 64-bit bounds.
long long NumberFormatter_LeadingInteger(const std::string& text);

} // namespace kit

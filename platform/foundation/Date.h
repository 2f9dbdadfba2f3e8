// Date: an immutable point in time, seconds (with fraction) since the Unix
// epoch; the platform's reference date (2001-01-01 00:00:00 UTC, which
// property lists count from) is available too.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

namespace foundation {

class FOUNDATION_API Date final : public Object {
    FOUNDATION_CLASS(Date)

    // Seconds between 1970-01-01 and 2001-01-01, both UTC.
    static constexpr double ReferenceDateSince1970 = 978307200.0;

    static Ref<Date> MakeNow();
    static Ref<Date> MakeWithTimeIntervalSince1970(double seconds);
    static Ref<Date> MakeWithTimeIntervalSinceReferenceDate(double seconds);

    double TimeIntervalSince1970() const { return seconds; }
    double TimeIntervalSinceReferenceDate() const { return seconds - ReferenceDateSince1970; }

    int Compare(const Date* other) const;
    bool IsEqual(const Object* other) const override;
    size_t Hash() const override;

private:
    explicit Date(double seconds) : seconds(seconds) {}
    const double seconds;
};

} // namespace foundation

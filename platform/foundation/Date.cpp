/*
 * Keeps a moment as a double counting seconds since 1970, and compares and hashes it by that
 * number. The other factories convert to this base and go through MakeWithTimeIntervalSince1970.
 */
#include "foundation/Date.h"

#include <chrono>
#include <functional>
#include <new>

namespace foundation {

const Class* Date::StaticClass()
{
    static const Class type("Date", Object::StaticClass(), {});
    return &type;
}

Ref<Date> Date::MakeNow()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return MakeWithTimeIntervalSince1970(std::chrono::duration<double>(now).count());
}

Ref<Date> Date::MakeWithTimeIntervalSince1970(double seconds)
{
    return AdoptRef(new (std::nothrow) Date(seconds));
}

Ref<Date> Date::MakeWithTimeIntervalSinceReferenceDate(double seconds)
{
    // Reference second 0 becomes 978307200.
    return MakeWithTimeIntervalSince1970(seconds + ReferenceDateSince1970);
}

int Date::Compare(const Date* other) const
{
    // A date counts as later than null.
    if (!other)
        return 1;
    return seconds < other->seconds ? -1 : seconds > other->seconds ? 1 : 0;
}

bool Date::IsEqual(const Object* other) const
{
    const Date* date = As<Date>(other);
    // The match is exact, with no tolerance for small fractions.
    return date && date->seconds == seconds;
}

size_t Date::Hash() const
{
    return std::hash<double>()(seconds);
}

} // namespace foundation

#include "foundation/Null.h"

namespace foundation {

const Class* Null::StaticClass()
{
    static const Class type("Null", Object::StaticClass(), {});
    return &type;
}

Null* Null::Get()
{
    // Never freed: reachable from here until the process ends.
    static Null* marker = new Null();
    return marker;
}

} // namespace foundation

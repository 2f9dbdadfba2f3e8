// Null: the one null marker object, standing for "no object" where an object
// is required (an array element, a dictionary value, a null array argument of
// a host method). It is immortal: retains and releases never free it.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"

namespace foundation {

class FOUNDATION_API Null final : public Object {
    FOUNDATION_CLASS(Null)

    // The marker; borrowed (retaining it is allowed and harmless).
    static Null* Get();

private:
    Null() { MakeImmortal(); }
};

// True for the null marker (not for a null pointer).
inline bool IsNullMarker(const Object* object)
{
    return object && object == Null::Get();
}

} // namespace foundation

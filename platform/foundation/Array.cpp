/*
 * Implements the list on a vector of owning references. Bounds and null are checked before the
 * vector is touched, so a refused call leaves it as it was. Searching and comparing go through the
 * elements' own IsEqual, not through pointer identity.
 */
#include "foundation/Array.h"

#include <new>

namespace foundation {

const Class* Array::StaticClass()
{
    static const Class type("Array", Object::StaticClass(), {});
    return &type;
}

Ref<Array> Array::Make()
{
    return AdoptRef(new (std::nothrow) Array());
}

bool Array::AddObject(Object* object)
{
    return InsertObjectAtIndex(object, elements.size());
}

bool Array::InsertObjectAtIndex(Object* object, size_t index)
{
    // An index equal to the size passes, which is how AddObject appends: with 3 elements it
    // inserts at 3.
    if (!object || index > elements.size())
        return false;
    try {
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(index), RetainRef(object));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Array::ReplaceObjectAtIndex(size_t index, Object* object)
{
    // Unlike insertion, the index must name an existing element.
    if (!object || index >= elements.size())
        return false;
    elements[index] = RetainRef(object);
    return true;
}

bool Array::RemoveObjectAtIndex(size_t index)
{
    if (index >= elements.size())
        return false;
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool Array::RemoveLastObject()
{
    if (elements.empty())
        return false;
    elements.pop_back();
    return true;
}

size_t Array::IndexOfObject(const Object* object) const
{
    if (!object)
        return NotFound;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->IsEqual(object))
            return i;
    }
    return NotFound;
}

bool Array::IsEqual(const Object* other) const
{
    const Array* array = As<Array>(other);
    // Different lengths are settled first, so the loop can index both lists with one i.
    if (!array || array->elements.size() != elements.size())
        return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i]->IsEqual(array->elements[i].Get()))
            return false;
    }
    return true;
}

} // namespace foundation

// Array: an ordered, growable list of objects.
//
// The array holds one reference to each element; null cannot be stored (use
// Null::Get() for "no object"), and operations given null or an index out of
// range change nothing and answer false or null. ObjectAtIndex and friends
// answer borrowed pointers, valid while the element stays in the array. Not
// synchronised.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <vector>

namespace foundation {

class FOUNDATION_API Array final : public Object {
    FOUNDATION_CLASS(Array)

    static constexpr size_t NotFound = static_cast<size_t>(-1);

    static Ref<Array> Make();

    size_t Count() const { return elements.size(); }
    Object* ObjectAtIndex(size_t index) const { return index < elements.size() ? elements[index].Get() : nullptr; }
    Object* FirstObject() const { return ObjectAtIndex(0); }
    Object* LastObject() const { return elements.empty() ? nullptr : elements.back().Get(); }

    bool AddObject(Object* object);
    bool InsertObjectAtIndex(Object* object, size_t index); // index may be Count()
    bool ReplaceObjectAtIndex(size_t index, Object* object);
    bool RemoveObjectAtIndex(size_t index);
    bool RemoveLastObject();
    void RemoveAllObjects() { elements.clear(); }

    // The first element IsEqual to the object, or NotFound.
    size_t IndexOfObject(const Object* object) const;
    bool ContainsObject(const Object* object) const { return IndexOfObject(object) != NotFound; }

    // Walk with `for (const Ref<Object>& element : *array)`.
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

    // Element-wise IsEqual.
    bool IsEqual(const Object* other) const override;
    size_t Hash() const override { return elements.size(); }

private:
    Array() = default;
    std::vector<Ref<Object>> elements;
};

} // namespace foundation

/*
 * Gives objects an atomic reference count and sends methods by selector text. A call goes from the
 * object to its class through the virtual GetClass, then up the superclass chain until a table
 * holds the selector. Type queries climb the same chain comparing addresses, so a class needs
 * exactly one Class object, which the static inside StaticClass provides. The free functions add
 * null checks on the target.
 */
#include "foundation/Object.h"

#include "foundation/AutoreleasePool.h"

#include <functional>

namespace foundation {

Class::Class(std::string_view name, const Class* superclass, std::initializer_list<MethodEntry> methods)
    : name(name), superclass(superclass)
{
    // If a selector is listed twice, the later entry wins.
    for (const MethodEntry& entry : methods)
        this->methods.insert_or_assign(entry.selector, entry.implementation);
}

bool Class::IsSubclassOf(const Class* other) const
{
    for (const Class* type = this; type; type = type->superclass) {
        if (type == other)
            return true;
    }
    return false;
}

const MethodImplementation* Class::FindMethod(std::string_view selector) const
{
    // Searching from the class itself upward lets a subclass's entry hide its superclass's.
    for (const Class* type = this; type; type = type->superclass) {
        auto found = type->methods.find(selector);
        if (found != type->methods.end())
            return &found->second;
    }
    return nullptr;
}

const Class* Object::StaticClass()
{
    static const Class type("Object", nullptr, {});
    return &type;
}

const Class* Object::GetClass() const
{
    return StaticClass();
}

Object::Object() : referenceCount(1)
{
}

Object::~Object() = default;

void Object::Retain() const
{
    // Relaxed is enough: the caller already holds a reference, so the object cannot be freed
    // meanwhile, and the increment publishes no other data.
    referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Object::Release() const
{
    // acq_rel: every write made before another thread's release is visible to
    // the thread that frees the object.
    if (referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

Object* Object::Autorelease()
{
    AutoreleasePool::Add(this);
    return this;
}

int32_t Object::RetainCount() const
{
    return referenceCount.load(std::memory_order_relaxed);
}

void Object::MakeImmortal()
{
    referenceCount.store(INT32_MAX / 2, std::memory_order_relaxed);
}

bool Object::IsKindOf(const Class* type) const
{
    return type && GetClass()->IsSubclassOf(type);
}

bool Object::RespondsToSelector(std::string_view selector) const
{
    return GetClass()->FindMethod(selector) != nullptr;
}

Object* Object::PerformSelector(std::string_view selector, Object* argument)
{
    const MethodImplementation* method = GetClass()->FindMethod(selector);
    // Null also comes back from a void method; ask RespondsToSelector to tell the cases apart.
    return method ? (*method)(this, argument) : nullptr;
}

bool Object::IsEqual(const Object* other) const
{
    return this == other;
}

size_t Object::Hash() const
{
    // Goes with identity equality; a class that overrides IsEqual must override Hash to match.
    return std::hash<const void*>()(this);
}

bool RespondsToSelector(const Object* target, std::string_view selector)
{
    return target && target->RespondsToSelector(selector);
}

Object* PerformSelector(Object* target, std::string_view selector, Object* argument)
{
    return target ? target->PerformSelector(selector, argument) : nullptr;
}

bool IsEqual(const Object* a, const Object* b)
{
    if (a == b)
        return true;
    return a && b && a->IsEqual(b);
}

} // namespace foundation

// Object: the reference-counted base of every foundation object, and the
// per-class method tables that let callers send a method by its selector text.
//
// Reference counting
//   An object starts with one reference, owned by whoever made it. Retain adds
//   one, Release drops one and frees the object when none is left. The count is
//   atomic, so any thread may retain and release (the undo writer thread makes
//   and drops data objects while the main thread uses others). The objects'
//   contents are not synchronised: share a mutable object between threads only
//   under a lock of your own. Autorelease hands one reference to the calling
//   thread's innermost AutoreleasePool (AutoreleasePool.h).
//   Prefer Ref<T> (Ref.h) to calling Retain and Release by hand.
//
// Classes and selectors
//   Every subclass that answers methods by name puts FOUNDATION_CLASS(Type) at
//   the top of its body and defines Type::StaticClass() in its .cpp file:
//
//       class Handler : public foundation::Object {
//           FOUNDATION_CLASS(Handler)
//           void OnPresetLoaded(foundation::Object* arguments);
//       };
//
//       const foundation::Class* Handler::StaticClass()
//       {
//           static const foundation::Class type("Handler", foundation::Object::StaticClass(), {
//               foundation::Method("onPresetLoaded:", &Handler::OnPresetLoaded),
//           });
//           return &type;
//       }
//
//   A selector is plain text ("onPresetLoaded:", "engineReady"); a method takes
//   one object argument (borrowed, may be null) and returns void or an Object*
//   (borrowed: the callee keeps it alive or autoreleases it). A subclass
//   inherits its superclass's methods and overrides one by naming the same
//   selector. RespondsToSelector and PerformSelector accept a null target and
//   then answer false and null. A class table is built once, on first use,
//   and never changes.
//
//   A subclass that leaves out FOUNDATION_CLASS reports its superclass's class:
//   it answers the superclass's methods and type queries.
#pragma once

#include "foundation/Export.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace foundation {

class Object;

// A method's implementation: receives the target (never null) and the
// argument (borrowed, may be null); answers a borrowed object or null.
using MethodImplementation = std::function<Object*(Object* self, Object* argument)>;

struct MethodEntry {
    std::string selector;
    MethodImplementation implementation;
};

// Binds a member function of T, taking one Object* and returning void or a
// pointer to an Object (or a subclass), to a selector.
template <class T, class Result>
MethodEntry Method(std::string_view selector, Result (T::*member)(Object*))
{
    return MethodEntry{
        std::string(selector),
        [member](Object* self, Object* argument) -> Object* {
            T* target = static_cast<T*>(self);
            if constexpr (std::is_void_v<Result>) {
                (target->*member)(argument);
                return nullptr;
            } else {
                return (target->*member)(argument);
            }
        }};
}

// One class: its name, its superclass and its own methods. Immutable once made.
class FOUNDATION_API Class {
public:
    Class(std::string_view name, const Class* superclass, std::initializer_list<MethodEntry> methods);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const char* Name() const { return name.c_str(); }
    const Class* Superclass() const { return superclass; }

    // True when this class is `other` or descends from it.
    bool IsSubclassOf(const Class* other) const;

    // The implementation this class (or the nearest superclass) gives the
    // selector; null when none does. Borrowed from the class table.
    const MethodImplementation* FindMethod(std::string_view selector) const;

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::string name;
    const Class* superclass;
    std::unordered_map<std::string, MethodImplementation, TextHash, std::equal_to<>> methods;
};

class FOUNDATION_API Object {
public:
    static const Class* StaticClass();
    virtual const Class* GetClass() const;

    void Retain() const;
    void Release() const;
    // Hands one reference to the current thread's innermost pool; answers this.
    Object* Autorelease();
    // The current count, for diagnostics and tests; racy by nature.
    int32_t RetainCount() const;

    bool IsKindOf(const Class* type) const;
    bool RespondsToSelector(std::string_view selector) const;
    // Sends the selector with one argument; answers the method's result, or
    // null without a call when the class has no such method.
    Object* PerformSelector(std::string_view selector, Object* argument);

    // Value equality and a hash consistent with it. The base compares
    // identity; value types (String, Number, Data, Date, ...) compare contents.
    virtual bool IsEqual(const Object* other) const;
    virtual size_t Hash() const;

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

protected:
    Object();
    virtual ~Object();
    // For singletons that must survive any number of releases (Null).
    void MakeImmortal();

private:
    mutable std::atomic<int32_t> referenceCount;
};

// Null-tolerant forms of the queries above.
FOUNDATION_API bool RespondsToSelector(const Object* target, std::string_view selector);
FOUNDATION_API Object* PerformSelector(Object* target, std::string_view selector, Object* argument);
FOUNDATION_API bool IsEqual(const Object* a, const Object* b); // two nulls are equal

// Type queries: the object as a T when it is one (or descends from one), else null.
template <class T>
T* As(Object* object)
{
    return object && object->IsKindOf(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* As(const Object* object)
{
    return object && object->IsKindOf(T::StaticClass()) ? static_cast<const T*>(object) : nullptr;
}

template <class T>
bool Is(const Object* object)
{
    return As<T>(object) != nullptr;
}

} // namespace foundation

// Declares a class's table; put first in the class body (leaves access public).
#define FOUNDATION_CLASS(Type)                                             \
public:                                                                    \
    static const ::foundation::Class* StaticClass();                      \
    const ::foundation::Class* GetClass() const override { return StaticClass(); }

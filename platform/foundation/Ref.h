// Ref<T>: a smart handle that holds one reference to a foundation object.
//
// Two ways in, said at the call site:
//   Ref<T>::Adopt(p) / AdoptRef(p)   take over a reference the caller already
//                                    owns (a fresh object, a +1 result);
//   Ref<T>::Retain(p) / RetainRef(p) take a new reference (a borrowed pointer).
// Copying retains, moving transfers, destruction releases. Detach() gives the
// reference back to the caller as a raw pointer (to hand over ownership, for
// example to a C caller that will Release it). MakeRef<T>(args...) makes a
// new object of a user class and adopts it; it answers null when memory runs
// out.
#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace foundation {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    static Ref Adopt(T* object)
    {
        Ref handle;
        handle.object = object;
        return handle;
    }

    static Ref Retain(T* object)
    {
        if (object)
            object->Retain();
        return Adopt(object);
    }

    Ref(const Ref& other) : object(other.object)
    {
        if (object)
            object->Retain();
    }

    Ref(Ref&& other) noexcept : object(std::exchange(other.object, nullptr)) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : object(other.object)
    {
        if (object)
            object->Retain();
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : object(std::exchange(other.object, nullptr))
    {
    }

    ~Ref()
    {
        if (object)
            object->Release();
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

    // Gives up the reference without releasing it; the caller now owns it.
    T* Detach() { return std::exchange(object, nullptr); }

    // Hands the reference to the current autorelease pool; answers the object,
    // valid until that pool drains.
    T* Autorelease()
    {
        T* result = Detach();
        if (result)
            result->Autorelease();
        return result;
    }

    void Reset() { *this = Ref(); }

private:
    template <class U>
    friend class Ref;
    T* object = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b)
{
    return a.Get() == b.Get();
}

template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t)
{
    return a.Get() == nullptr;
}

template <class T>
Ref<T> AdoptRef(T* object)
{
    return Ref<T>::Adopt(object);
}

template <class T>
Ref<T> RetainRef(T* object)
{
    return Ref<T>::Retain(object);
}

template <class T, class... Arguments>
Ref<T> MakeRef(Arguments&&... arguments)
{
    return Ref<T>::Adopt(new (std::nothrow) T(std::forward<Arguments>(arguments)...));
}

} // namespace foundation

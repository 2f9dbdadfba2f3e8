/*
 * Stores pairs of objects in entries and finds them by key object or by text. Neither a null key
 * nor a null value is accepted, so a null from ObjectForKey means the key is missing. Lookups
 * answer borrowed pointers, while AllKeys and AllValues collect the objects into a new array.
 */
#include "foundation/Dictionary.h"

#include "foundation/Array.h"

#include <new>

namespace foundation {

const Class* Dictionary::StaticClass()
{
    static const Class type("Dictionary", Object::StaticClass(), {});
    return &type;
}

Ref<Dictionary> Dictionary::Make()
{
    return AdoptRef(new (std::nothrow) Dictionary());
}

Object* Dictionary::ObjectForKey(const Object* key) const
{
    if (!key)
        return nullptr;
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : found->second.Get();
}

Object* Dictionary::ObjectForKey(std::string_view key) const
{
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : found->second.Get();
}

bool Dictionary::SetObjectForKey(Object* value, Object* key)
{
    if (!value || !key)
        return false;
    try {
        auto found = entries.find(static_cast<const Object*>(key));
        // An entry that exists keeps its first key object; only the value is replaced.
        if (found != entries.end())
            found->second = RetainRef(value);
        else
            entries.emplace(RetainRef(key), RetainRef(value));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Dictionary::SetObjectForKey(Object* value, std::string_view key)
{
    if (!value)
        return false;
    // Searching by text first means a String is made only for a new key, which the other overload
    // then stores.
    auto found = entries.find(key);
    if (found != entries.end()) {
        found->second = RetainRef(value);
        return true;
    }
    Ref<String> stored = String::Make(key);
    return stored && SetObjectForKey(value, stored.Get());
}

void Dictionary::RemoveObjectForKey(const Object* key)
{
    if (!key)
        return;
    auto found = entries.find(key);
    if (found != entries.end())
        entries.erase(found);
}

void Dictionary::RemoveObjectForKey(std::string_view key)
{
    auto found = entries.find(key);
    if (found != entries.end())
        entries.erase(found);
}

Ref<Array> Dictionary::AllKeys() const
{
    Ref<Array> keys = Array::Make();
    if (!keys)
        return nullptr;
    for (const auto& [key, value] : entries) {
        // A list cut short by a failed allocation would look complete, so null is answered
        // instead.
        if (!keys->AddObject(key.Get()))
            return nullptr;
    }
    return keys;
}

Ref<Array> Dictionary::AllValues() const
{
    Ref<Array> values = Array::Make();
    if (!values)
        return nullptr;
    // This is the same walk as in AllKeys, so while the dictionary is unchanged, index i in both
    // arrays belongs to the same entry.
    for (const auto& [key, value] : entries) {
        if (!values->AddObject(value.Get()))
            return nullptr;
    }
    return values;
}

void Dictionary::ForEach(const std::function<void(Object* key, Object* value)>& visit) const
{
    // visit must not add or remove entries, because the loop holds an iterator into them.
    for (const auto& [key, value] : entries)
        visit(key.Get(), value.Get());
}

bool Dictionary::IsEqual(const Object* other) const
{
    const Dictionary* dictionary = As<Dictionary>(other);
    if (!dictionary || dictionary->entries.size() != entries.size())
        return false;
    // With equal sizes, checking one direction is enough: keys a and b against a and c fail when b
    // is not found.
    for (const auto& [key, value] : entries) {
        Object* theirs = dictionary->ObjectForKey(key.Get());
        if (!theirs || !value->IsEqual(theirs))
            return false;
    }
    return true;
}

} // namespace foundation

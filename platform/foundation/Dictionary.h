// Dictionary: a mutable map from keys to objects.
//
// Keys are objects compared with IsEqual and Hash: strings as a rule, numbers
// and dates work too. Use immutable keys only (a MutableData key changed
// later can no longer be found). Lookups are exact (byte-wise for strings;
// no case folding). The dictionary holds one reference to each key and each
// value; null keys and values are refused. The order of AllKeys, AllValues
// and ForEach is unspecified. Borrowed results stay valid while the entry
// stays. Not synchronised; do not change the dictionary inside ForEach.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace foundation {

class Array;

class FOUNDATION_API Dictionary final : public Object {
    FOUNDATION_CLASS(Dictionary)

    static Ref<Dictionary> Make();

    size_t Count() const { return entries.size(); }

    Object* ObjectForKey(const Object* key) const;
    Object* ObjectForKey(std::string_view key) const; // a string key

    // Replaces the value of an equal key (keeping the stored key). False when
    // the key or the value is null, or memory runs out.
    bool SetObjectForKey(Object* value, Object* key);
    bool SetObjectForKey(Object* value, std::string_view key);

    void RemoveObjectForKey(const Object* key);
    void RemoveObjectForKey(std::string_view key);
    void RemoveAllObjects() { entries.clear(); }

    Ref<Array> AllKeys() const;
    Ref<Array> AllValues() const;
    void ForEach(const std::function<void(Object* key, Object* value)>& visit) const;

    // Same keys with IsEqual values.
    bool IsEqual(const Object* other) const override;
    size_t Hash() const override { return entries.size(); }

private:
    Dictionary() = default;

    // Keys are looked up either by object or by string text.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const Ref<Object>& key) const { return key->Hash(); }
        size_t operator()(const Object* key) const { return key->Hash(); }
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Ref<Object>& a, const Ref<Object>& b) const { return a->IsEqual(b.Get()); }
        bool operator()(const Object* a, const Ref<Object>& b) const { return b->IsEqual(a); }
        bool operator()(const Ref<Object>& a, const Object* b) const { return a->IsEqual(b); }
        bool operator()(std::string_view a, const Ref<Object>& b) const { return IsText(b, a); }
        bool operator()(const Ref<Object>& a, std::string_view b) const { return IsText(a, b); }
        static bool IsText(const Ref<Object>& key, std::string_view text)
        {
            const String* string = As<String>(key.Get());
            return string && string->View() == text;
        }
    };
    std::unordered_map<Ref<Object>, Ref<Object>, KeyHash, KeyEqual> entries;
};

} // namespace foundation

/*
 * Builds immutable String objects and joins path text. The makers funnel into the string_view
 * overload, which copies the bytes, and the appending methods build a new object because the text
 * is const. Functions that answer a Ref turn bad_alloc into a null handle, whether the text or the
 * object failed to allocate.
 */
#include "foundation/String.h"

#include <functional>
#include <new>

namespace foundation {

const Class* String::StaticClass()
{
    static const Class type("String", Object::StaticClass(), {});
    return &type;
}

Ref<String> String::Make(const char* utf8)
{
    if (!utf8)
        return nullptr;
    return Make(std::string_view(utf8));
}

Ref<String> String::Make(const char* bytes, size_t length)
{
    // Null with length 0 makes an empty string, while null with length 3 answers null.
    if (!bytes && length > 0)
        return nullptr;
    return Make(length ? std::string_view(bytes, length) : std::string_view());
}

Ref<String> String::Make(std::string_view text)
{
    try {
        return AdoptRef(new String(std::string(text)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<String> String::ByAppending(std::string_view suffix) const
{
    try {
        return AdoptRef(new String(text + std::string(suffix)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::string PathByAppendingComponent(std::string_view base, std::string_view component)
{
    while (component.size() > 1 && component.front() == '/')
        component.remove_prefix(1);
    if (base.empty())
        return std::string(component);
    while (base.size() > 1 && base.back() == '/')
        base.remove_suffix(1);
    std::string joined(base);
    // A component such as "//" has shrunk to "/" by now and adds nothing. A base of "/" already
    // ends in a slash, so "/" and "b" give "/b".
    if (!component.empty() && component != "/") {
        if (joined.back() != '/')
            joined += '/';
        joined += component;
    }
    while (joined.size() > 1 && joined.back() == '/')
        joined.pop_back();
    return joined;
}

Ref<String> String::ByAppendingPathComponent(std::string_view component) const
{
    try {
        return AdoptRef(new String(PathByAppendingComponent(text, component)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int String::Compare(const String* other) const
{
    // A null `other` sorts like an empty string, so an empty receiver answers 0 for it.
    int order = text.compare(other ? std::string_view(other->text) : std::string_view());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool String::IsEqual(const Object* other) const
{
    const String* string = As<String>(other);
    return string && string->text == text;
}

// Hashes the same bytes that IsEqual compares, so equal strings get equal hashes, as dictionary
// keys require.
size_t String::Hash() const
{
    return std::hash<std::string_view>()(text);
}

} // namespace foundation

// String: an immutable text object holding UTF-8 bytes.
//
// The bytes are kept exactly as given (no validation, embedded NULs kept), with
// a NUL after them, so UTF8String() is always a C string and Length() the
// exact byte count. Strings are immutable: copying one is retaining it, and
// they may be shared between threads. Equality and hashing compare bytes, so
// strings serve as dictionary keys.
#pragma once

#include "foundation/Export.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

class FOUNDATION_API String final : public Object {
    FOUNDATION_CLASS(String)

    // A null C string answers null; every maker answers null when memory runs out.
    static Ref<String> Make(const char* utf8);
    static Ref<String> Make(const char* bytes, size_t length);
    static Ref<String> Make(std::string_view text);

    // The bytes, NUL-terminated; valid while the string lives.
    const char* UTF8String() const { return text.c_str(); }
    // Length in bytes (not characters).
    size_t Length() const { return text.size(); }
    std::string_view View() const { return text; }

    Ref<String> ByAppending(std::string_view suffix) const;
    // Joins a path component with one "/" between them ("a/" + "/b" is "a/b");
    // an empty receiver answers the component.
    Ref<String> ByAppendingPathComponent(std::string_view component) const;

    bool IsEqualToString(std::string_view other) const { return text == other; }
    // Byte-wise order: negative, zero or positive.
    int Compare(const String* other) const;

    bool IsEqual(const Object* other) const override;
    size_t Hash() const override;

private:
    explicit String(std::string text) : text(std::move(text)) {}
    const std::string text;
};

// Path joining on plain text, as ByAppendingPathComponent does.
FOUNDATION_API std::string PathByAppendingComponent(std::string_view base, std::string_view component);

} // namespace foundation

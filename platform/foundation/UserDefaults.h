// UserDefaults: the user's typed settings, kept in one property-list file.
//
// The standard defaults live in ConfigDirectory()/"com.morvane.penolith.plist"
// (StandardDirectories.h); UseStandardFile points them at another file (tests
// use a private one). The file is read once when the defaults are opened and
// written through at every change (atomically, XML form), so Synchronize has
// nothing left to do but rewrite it. A missing file is an empty store; an
// unreadable one is logged to standard error and treated as empty (the next
// change replaces it).
//
// Reading a stored value follows the platform's coercions: BoolForKey answers
// a number's truth, YES for the strings "YES", "true" and "y" (any case) or a
// string starting with a non-zero integer, NO otherwise; IntegerForKey,
// FloatForKey and DoubleForKey answer a number's value or a string's leading
// numeric value; anything missing or of another type reads as 0 or NO. A
// value registered with RegisterDefaults answers when nothing is stored under
// its key; registered values are never written.
//
// Ownership: setters copy nothing but keep a reference to the value (pass
// immutable values, or stop changing them). Answers are the stored objects,
// shared with the store: read them, do not change them. Thread-safe.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/Export.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "foundation/String.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace foundation {

class Array;

class FOUNDATION_API UserDefaults {
public:
    // The process's standard defaults, opened on first use.
    static UserDefaults* Standard();
    // Reopens the standard defaults on `path`; an empty path returns to the
    // default file. Earlier answers of Standard() stay valid.
    static void UseStandardFile(const std::string& path);

    // Defaults kept in `path` (the file need not exist yet). Null only when
    // memory runs out.
    static std::unique_ptr<UserDefaults> Open(const std::string& path);

    const std::string& Path() const { return path; }

    Ref<Object> ObjectForKey(std::string_view key) const; // null when missing
    Ref<String> StringForKey(std::string_view key) const; // null unless a string
    Ref<Array> ArrayForKey(std::string_view key) const;
    Ref<Dictionary> DictionaryForKey(std::string_view key) const;
    bool BoolForKey(std::string_view key) const;
    long long IntegerForKey(std::string_view key) const;
    float FloatForKey(std::string_view key) const;
    double DoubleForKey(std::string_view key) const;

    // Each stores the value and writes the file; false (and the store keeps
    // its previous value) when the value cannot go into a property list or
    // the file cannot be written. A null object removes the key.
    bool SetObjectForKey(Object* value, std::string_view key);
    bool SetBoolForKey(bool value, std::string_view key);
    bool SetIntegerForKey(long long value, std::string_view key);
    bool SetFloatForKey(float value, std::string_view key);
    bool SetDoubleForKey(double value, std::string_view key);
    bool RemoveObjectForKey(std::string_view key);

    // Values answered for keys that hold nothing; borrowed entries are kept.
    void RegisterDefaults(const Dictionary* defaults);

    // Rewrites the file; false when it cannot be written.
    bool Synchronize();

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    ~UserDefaults();

private:
    UserDefaults() = default;
    Ref<Object> Lookup(std::string_view key) const;
    bool WriteLocked(std::string* error);

    std::string path;
    Ref<Dictionary> values;
    Ref<Dictionary> registered;
    mutable std::mutex lock;
};

} // namespace foundation

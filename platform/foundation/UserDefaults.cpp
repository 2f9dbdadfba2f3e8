/*
 * Keeps settings in two dictionaries: `values`, loaded from a property-list file and written back
 * on every change, and `registered`, fallbacks held in memory only. The typed getters go through
 * Lookup, which tries `values` first, and the typed setters go through SetObjectForKey, which
 * changes `values`, writes the file and undoes the change if the write fails. A store's own lock
 * covers its dictionaries, while a separate global lock covers which store is the standard one.
 */
#include "foundation/UserDefaults.h"

#include "foundation/Array.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace foundation {

namespace {

const char StandardFileName[] = "com.morvane.penolith.plist";

// Guards standardDefaults and the RetiredStores list. It does not cover the contents of a store,
// which have their own lock.
std::mutex standardLock;
UserDefaults* standardDefaults = nullptr;
// Every store Standard() ever answered stays alive, so a pointer kept by a
// caller never dangles after UseStandardFile.
std::vector<std::unique_ptr<UserDefaults>>& RetiredStores()
{
    static std::vector<std::unique_ptr<UserDefaults>> stores;
    return stores;
}

std::string DefaultStandardPath()
{
    return PathByAppendingComponent(ConfigDirectory(), StandardFileName);
}

bool FileExists(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

// Makes the folders above `path` (mode 0700 for ones we create).
void MakeParentFolders(const std::string& path)
{
    // For "/a/b/c.plist" this makes "/a" and then "/a/b". The search starts at index 1 to skip the
    // root slash, and the last component has no slash after it, so it is never made as a folder.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

// Ignores case for the words; other text counts by its leading decimal number, so "1" and "2x" are
// true while "0" and "no" are false. The copy supplies the NUL that the C functions need and a
// string_view lacks.
bool StringIsTrue(std::string_view text)
{
    std::string value(text);
    if (strcasecmp(value.c_str(), "yes") == 0 || strcasecmp(value.c_str(), "true") == 0 ||
        strcasecmp(value.c_str(), "y") == 0)
        return true;
    return std::strtoll(value.c_str(), nullptr, 10) != 0;
}

} // namespace

UserDefaults* UserDefaults::Standard()
{
    std::lock_guard<std::mutex> guard(standardLock);
    if (!standardDefaults) {
        // The list owns the store; standardDefaults only borrows it, so the raw pointer handed out
        // stays valid after another store takes over.
        std::unique_ptr<UserDefaults> store = Open(DefaultStandardPath());
        standardDefaults = store.get();
        RetiredStores().push_back(std::move(store));
    }
    return standardDefaults;
}

void UserDefaults::UseStandardFile(const std::string& path)
{
    // The file is read before standardLock is taken, so a slow read does not hold up callers of
    // Standard(). Pointers obtained earlier keep using their old store and its path.
    std::unique_ptr<UserDefaults> store = Open(path.empty() ? DefaultStandardPath() : path);
    std::lock_guard<std::mutex> guard(standardLock);
    standardDefaults = store.get();
    RetiredStores().push_back(std::move(store));
}

// A missing file gives an empty store, and an unusable one is reported on stderr and also gives an
// empty store. Null comes back only when the store or one of its dictionaries could not be made.
std::unique_ptr<UserDefaults> UserDefaults::Open(const std::string& path)
{
    std::unique_ptr<UserDefaults> store(new (std::nothrow) UserDefaults());
    if (!store)
        return nullptr;
    store->path = path;
    store->registered = Dictionary::Make();
    if (FileExists(path)) {
        std::string error;
        Ref<Object> root = PropertyList_ReadFile(path.c_str(), &error);
        if (Dictionary* dictionary = As<Dictionary>(root.Get()))
            store->values = RetainRef(dictionary);
        else
            std::fprintf(stderr, "UserDefaults: ignoring %s: %s\n", path.c_str(),
                         root ? "the root is not a dictionary" : error.c_str());
    }
    if (!store->values)
        store->values = Dictionary::Make();
    if (!store->values || !store->registered)
        return nullptr;
    return store;
}

UserDefaults::~UserDefaults() = default;

// Retains the value while the lock is still held, because the dictionary's pointer is borrowed and
// another thread could replace the entry once the lock is released.
Ref<Object> UserDefaults::Lookup(std::string_view key) const
{
    std::lock_guard<std::mutex> guard(lock);
    if (Object* value = values->ObjectForKey(key))
        return RetainRef(value);
    return RetainRef(registered->ObjectForKey(key));
}

Ref<Object> UserDefaults::ObjectForKey(std::string_view key) const { return Lookup(key); }

Ref<String> UserDefaults::StringForKey(std::string_view key) const
{
    Ref<Object> value = Lookup(key);
    // No conversion takes place: a number stored under the key answers null here, although the
    // numeric getters do parse strings.
    return RetainRef(As<String>(value.Get()));
}

Ref<Array> UserDefaults::ArrayForKey(std::string_view key) const
{
    Ref<Object> value = Lookup(key);
    return RetainRef(As<Array>(value.Get()));
}

Ref<Dictionary> UserDefaults::DictionaryForKey(std::string_view key) const
{
    Ref<Object> value = Lookup(key);
    return RetainRef(As<Dictionary>(value.Get()));
}

bool UserDefaults::BoolForKey(std::string_view key) const
{
    Ref<Object> value = Lookup(key);
    if (const Number* number = As<Number>(value.Get()))
        return number->BoolValue();
    if (const String* text = As<String>(value.Get()))
        return StringIsTrue(text->View());
    return false;
}

long long UserDefaults::IntegerForKey(std::string_view key) const
{
    Ref<Object> value = Lookup(key);
    if (const Number* number = As<Number>(value.Get()))
        return number->LongLongValue();
    // Parsing stops at the first character that does not fit, so "42px" reads as 42 and "abc" as
    // 0, the same answer as for an absent key.
    if (const String* text = As<String>(value.Get()))
        return std::strtoll(text->UTF8String(), nullptr, 10);
    return 0;
}

double UserDefaults::DoubleForKey(std::string_view key) const
{
    Ref<Object> value = Lookup(key);
    if (const Number* number = As<Number>(value.Get()))
        return number->DoubleValue();
    if (const String* text = As<String>(value.Get()))
        return std::strtod(text->UTF8String(), nullptr);
    return 0.0;
}

float UserDefaults::FloatForKey(std::string_view key) const { return static_cast<float>(DoubleForKey(key)); }

// The caller must hold `lock`. The whole of `values` is written each time, and `registered` is
// left out, so fallbacks do not end up in the file.
bool UserDefaults::WriteLocked(std::string* error)
{
    MakeParentFolders(path);
    return PropertyList_WriteXMLFile(values.Get(), path.c_str(), error);
}

bool UserDefaults::SetObjectForKey(Object* value, std::string_view key)
{
    std::lock_guard<std::mutex> guard(lock);
    // Holds its own reference, so the old value survives being replaced and can be put back if the
    // write fails. It comes from `values` alone; a registered fallback does not count as a
    // previous value.
    Ref<Object> previous = RetainRef(values->ObjectForKey(key));
    if (value) {
        if (!values->SetObjectForKey(value, key))
            return false;
    } else {
        // Removing a key that was not stored changes nothing, so the file is left alone and the
        // call succeeds.
        if (!previous)
            return true;
        values->RemoveObjectForKey(key);
    }
    std::string error;
    if (WriteLocked(&error))
        return true;
    std::fprintf(stderr, "UserDefaults: cannot store \"%.*s\" in %s: %s\n", static_cast<int>(key.size()),
                 key.data(), path.c_str(), error.c_str());
    // Restores the state from before the call, so memory does not keep a change that the caller is
    // told was not stored.
    if (previous)
        values->SetObjectForKey(previous.Get(), key);
    else
        values->RemoveObjectForKey(key);
    return false;
}

bool UserDefaults::SetBoolForKey(bool value, std::string_view key)
{
    Ref<Number> number = Number::MakeBool(value);
    return number && SetObjectForKey(number.Get(), key);
}

bool UserDefaults::SetIntegerForKey(long long value, std::string_view key)
{
    Ref<Number> number = Number::MakeLongLong(value);
    return number && SetObjectForKey(number.Get(), key);
}

bool UserDefaults::SetFloatForKey(float value, std::string_view key)
{
    Ref<Number> number = Number::MakeFloat(value);
    return number && SetObjectForKey(number.Get(), key);
}

bool UserDefaults::SetDoubleForKey(double value, std::string_view key)
{
    Ref<Number> number = Number::MakeDouble(value);
    return number && SetObjectForKey(number.Get(), key);
}

// Removes only the stored value; a registered fallback for the same key becomes visible again.
bool UserDefaults::RemoveObjectForKey(std::string_view key) { return SetObjectForKey(nullptr, key); }

void UserDefaults::RegisterDefaults(const Dictionary* defaults)
{
    if (!defaults)
        return;
    std::lock_guard<std::mutex> guard(lock);
    // Merges into the fallbacks already registered instead of replacing the whole set. Stored
    // values still win in Lookup, whether they were set before or after this call.
    defaults->ForEach([this](Object* key, Object* value) { registered->SetObjectForKey(value, key); });
}

bool UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> guard(lock);
    std::string error;
    return WriteLocked(&error);
}

} // namespace foundation

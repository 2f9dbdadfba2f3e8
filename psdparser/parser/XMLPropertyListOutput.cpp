/*
 * Builds a foundation dictionary or array in memory and writes it as XML in one final step.
 * Nothing reaches the disk until the container is complete, so a failed allocation or insertion
 * returns false without a write. Those early failures are silent; only a failed write is logged.
 * Text that XML cannot hold does not fail either method: the Unicode name is left out, and an
 * array entry becomes empty.
 */
#include "psdparser/parser/XMLPropertyListOutput.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"

#include "foundation/ConsoleLog.h"

namespace psdparser {

using foundation::Ref;

namespace {

bool SetInteger(foundation::Dictionary* dictionary, const char* key, int64_t value)
{
    Ref<foundation::Number> number = foundation::Number::MakeLongLong(value);
    return number && dictionary->SetObjectForKey(number.Get(), key);
}

bool Write(const foundation::Object* root, const std::string& path)
{
    // Used only for the log line; the caller learns no more than false.
    std::string error;
    if (foundation::PropertyList_WriteXMLFile(root, path.c_str(), &error))
        return true;
    foundation::ConsoleLog("cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace

bool XMLPropertyListOutput::write_layer_properties(const std::string& path, const LayerProperties& p)
{
    Ref<foundation::Dictionary> dictionary = foundation::Dictionary::Make();
    if (!dictionary)
        return false;
    // The chain stops at the first failure, and `ok` then stays false to the end, so a dictionary
    // lacking one of these keys is never written.
    bool ok = SetInteger(dictionary.Get(), "x", p.x) && SetInteger(dictionary.Get(), "y", p.y) &&
              SetInteger(dictionary.Get(), "width", p.width) && SetInteger(dictionary.Get(), "height", p.height) &&
              SetInteger(dictionary.Get(), "opacity", p.opacity) &&
              SetInteger(dictionary.Get(), "transparency protected", p.transparency_protected) &&
              SetInteger(dictionary.Get(), "visible", p.visible);
    Ref<foundation::String> blend = foundation::String::Make(p.blend_mode);
    Ref<foundation::Number> plain = foundation::Number::MakeBool(p.plain);
    // `ok` comes first so that nothing is added after a failure, and both objects are tested
    // before they are used.
    ok = ok && blend && plain && dictionary->SetObjectForKey(blend.Get(), "blend mode") &&
         dictionary->SetObjectForKey(plain.Get(), "plain");
    // A name XML cannot hold is left out, like one that does not decode.
    if (ok && p.has_unicode_name && foundation::PropertyList_CanWriteString(p.unicode_name)) {
        // From here on a failure counts: a writable name that cannot be stored fails the whole
        // call instead of dropping the key.
        Ref<foundation::String> name = foundation::String::Make(p.unicode_name);
        ok = name && dictionary->SetObjectForKey(name.Get(), "unicode name");
    }
    return ok && Write(dictionary.Get(), path);
}

bool XMLPropertyListOutput::write_string_array(const std::string& path, const std::vector<std::string>& strings)
{
    Ref<foundation::Array> array = foundation::Array::Make();
    if (!array)
        return false;
    // Each input adds exactly one entry, so the array keeps the count and order of `strings`.
    for (const std::string& text : strings) {
        // One entry XML cannot hold is written empty rather than losing the list.
        Ref<foundation::String> string =
            foundation::String::Make(foundation::PropertyList_CanWriteString(text) ? text : std::string());
        if (!string || !array->AddObject(string.Get()))
            return false;
    }
    return Write(array.Get(), path);
}

PropertyListOutput* XMLPropertyListOutput_Shared()
{
    // Built on the first call and kept until the process ends; callers borrow the pointer and must
    // not delete it.
    static XMLPropertyListOutput shared;
    return &shared;
}

} // namespace psdparser

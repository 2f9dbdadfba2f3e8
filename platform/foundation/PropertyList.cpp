/*
 * Turns property list bytes into foundation objects and foundation objects back into XML, with
 * libplist doing the parsing and printing. Reading passes the bytes through PropertyListGuard
 * first, lets libplist build a node tree, then converts that tree by the mutual recursion of
 * ObjectFromNode, ArrayFromNode and DictionaryFromNode. Writing runs the other way: NodeFromObject
 * and its helpers build a node tree, which is printed once it is complete. The code keeps no state
 * between calls. A failed conversion comes back as null and is passed up, so the step that detects
 * it words the reason.
 */
#include "foundation/PropertyList.h"

#include "foundation/Array.h"
#include "foundation/Date.h"
#include "foundation/Dictionary.h"
#include "foundation/MutableData.h"
#include "foundation/Number.h"
#include "foundation/PropertyListGuard.h"
#include "foundation/String.h"

#include <plist/plist.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace foundation {
namespace {

constexpr const char* kUIDKey = "CF$UID";

// A null error is allowed and drops the reason; success or failure still shows in the return
// value.
void SetError(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

// Owns a libplist tree.
struct PlistDeleter {
    // plist_free releases a node together with its children, so one holder on the root covers the
    // whole tree.
    void operator()(void* node) const { plist_free(node); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

// ---- reading ---------------------------------------------------------------

Ref<Object> ObjectFromNode(plist_t node, size_t depth, std::string* error);

// Converts the elements in order, one level deeper than the array itself. The first failure
// abandons the array, so a caller gets the whole of it or null.
Ref<Object> ArrayFromNode(plist_t node, size_t depth, std::string* error)
{
    Ref<Array> array = Array::Make();
    if (!array) {
        SetError(error, "property list: out of memory");
        return nullptr;
    }
    uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        Ref<Object> element = ObjectFromNode(plist_array_get_item(node, i), depth + 1, error);
        if (!element || !array->AddObject(element.Get())) {
            // A null element means ObjectFromNode has already written its reason, which must not
            // be overwritten. Only a failed AddObject is reported here.
            if (element)
                SetError(error, "property list: out of memory");
            return nullptr;
        }
    }
    return array;
}

Ref<Object> DictionaryFromNode(plist_t node, size_t depth, std::string* error)
{
    Ref<Dictionary> dictionary = Dictionary::Make();
    if (!dictionary) {
        SetError(error, "property list: out of memory");
        return nullptr;
    }
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    if (!iterator) {
        SetError(error, "property list: out of memory");
        return nullptr;
    }
    bool ok = true;
    while (ok) {
        char* key = nullptr;
        plist_t value = nullptr;
        // libplist returns the key as a heap copy that has to be freed here, while the value still
        // belongs to the node. A null value marks the end of the dictionary.
        plist_dict_next_item(node, iterator, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        Ref<String> keyObject = String::Make(key ? key : "");
        std::free(key);
        Ref<Object> valueObject = ObjectFromNode(value, depth + 1, error);
        if (!valueObject) {
            ok = false;
        } else if (!keyObject || !dictionary->SetObjectForKey(valueObject.Get(), keyObject.Get())) {
            SetError(error, "property list: out of memory");
            ok = false;
        }
    }
    // The loop has no return inside it, so that success and failure both reach this line and the
    // iterator is released either way.
    std::free(iterator);
    return ok ? Ref<Object>(dictionary) : nullptr;
}

// Containers return directly from the switch because their helpers word their own errors. Leaves
// leave their object in result and share the null check at the end.
Ref<Object> ObjectFromNode(plist_t node, size_t depth, std::string* error)
{
    // The guard has bounded the depth already; this keeps the recursion safe
    // on its own.
    if (depth > kPropertyListMaximumDepth) {
        SetError(error, "property list: nested deeper than " + std::to_string(kPropertyListMaximumDepth));
        return nullptr;
    }
    Ref<Object> result;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        return DictionaryFromNode(node, depth, error);
    case PLIST_ARRAY:
        return ArrayFromNode(node, depth, error);
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        result = String::Make(text ? text : "", text ? static_cast<size_t>(length) : 0);
        break;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        result = Number::MakeBool(value != 0);
        break;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast keeps the 64 bits and reinterprets the sign: 18446744073709551615, which is
        // 2^64 - 1, becomes -1.
        result = Number::MakeLongLong(static_cast<long long>(value));
        break;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        result = Number::MakeDouble(value);
        break;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Joins the two integer parts into fractional seconds: 10 seconds and 250000 microseconds
        // become 10.25.
        result = Date::MakeWithTimeIntervalSinceReferenceDate(seconds + microseconds / 1e6);
        break;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        result = Data::Make(bytes, bytes ? static_cast<size_t>(length) : 0);
        break;
    }
    case PLIST_UID: {
        // Kept in the form an XML property list gives it.
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        Ref<Dictionary> uid = Dictionary::Make();
        Ref<Number> number = Number::MakeLongLong(static_cast<long long>(value));
        // If the dictionary, the number or the insertion fails, result stays null and the check
        // after the switch reports it.
        if (uid && number && uid->SetObjectForKey(number.Get(), kUIDKey))
            result = uid;
        break;
    }
    default:
        SetError(error, "property list: unsupported node type");
        return nullptr;
    }
    if (!result)
        SetError(error, "property list: out of memory");
    return result;
}

// ---- writing ---------------------------------------------------------------

// True when `text` is valid UTF-8 holding only characters XML 1.0 can carry.
bool IsXMLText(std::string_view text, std::string* reason)
{
    // Decodes one character per round and tests the decoded code, since the XML limits apply to
    // characters and not to bytes. An empty text passes.
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t code;
        int extra;
        uint32_t minimum;
        // The lead byte fixes three things: how many bytes follow, which of its own bits belong to
        // the code, and the smallest code that needs this length. For E2 82 AC that is two more
        // bytes, a starting code of 2 and a minimum of 0x800. Stray continuation bytes and leads
        // from 0xF8 up match no branch and are refused.
        if (lead < 0x80)
            extra = 0, code = lead, minimum = 0;
        else if ((lead & 0xE0) == 0xC0)
            extra = 1, code = lead & 0x1F, minimum = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, code = lead & 0x0F, minimum = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        else {
            *reason = "is not valid UTF-8";
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap. Without this test a sequence
        // cut off at the end of the text would make the next loop read past it.
        if (text.size() - i - 1 < static_cast<size_t>(extra)) {
            *reason = "is not valid UTF-8";
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                *reason = "is not valid UTF-8";
                return false;
            }
            // Each following byte adds six bits: from 2, the bytes 82 and AC give 0x82 and then
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and codes past the Unicode range. C0 80, for example,
        // decodes to 0, which is below the minimum of 0x80 for two bytes.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            *reason = "is not valid UTF-8";
            return false;
        }
        if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF) {
            *reason = "holds a character XML cannot carry";
            return false;
        }
        i += 1 + extra;
    }
    return true;
}

plist_t NodeFromObject(const Object* object, size_t depth, std::string* error);

// The argument named what only serves the error message. IsXMLText also refuses NUL, so the C
// string handed to libplist is not cut short at an embedded one.
plist_t StringNode(const String* string, const char* what, std::string* error)
{
    std::string reason;
    if (!IsXMLText(string->View(), &reason)) {
        SetError(error, std::string("property list: a ") + what + " " + reason);
        return nullptr;
    }
    plist_t node = plist_new_string(string->UTF8String());
    if (!node)
        SetError(error, "property list: out of memory");
    return node;
}

plist_t DateNode(const Date* date, std::string* error)
{
    double seconds = date->TimeIntervalSinceReferenceDate();
    // Rounding down, not toward zero, keeps the fraction non-negative for dates before 2001: -0.25
    // becomes -1 second and 750000 microseconds.
    double whole = std::floor(seconds);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. It must come before the cast to int32_t, which is undefined for values out of
    // range.
    if (!(whole >= INT32_MIN && whole <= INT32_MAX)) {
        SetError(error, "property list: a date lies outside 1932-12-13 .. 2069-01-19");
        return nullptr;
    }
    int32_t microseconds = static_cast<int32_t>(std::lround((seconds - whole) * 1e6));
    // Rounding can reach a full second: 0.9999997 gives 1000000 microseconds, which carries to
    // second 1 with 0 microseconds. At the last representable second there is no room to carry, so
    // the fraction stops at 999999.
    if (microseconds >= 1000000) {
        if (whole == INT32_MAX)
            microseconds = 999999;
        else
            whole += 1, microseconds -= 1000000;
    }
    return plist_new_date(static_cast<int32_t>(whole), microseconds);
}

plist_t NumberNode(const Number* number)
{
    if (number->IsBool())
        return plist_new_bool(number->BoolValue() ? 1 : 0);
    if (number->IsReal())
        return plist_new_real(number->DoubleValue());
    // Stored as the two's complement bits; the writer prints them signed.
    return plist_new_uint(static_cast<uint64_t>(number->LongLongValue()));
}

// The holder owns the partly built array, so an early return frees it along with the children
// already appended.
plist_t ArrayNode(const Array* array, size_t depth, std::string* error)
{
    PlistHolder node(plist_new_array());
    if (!node) {
        SetError(error, "property list: out of memory");
        return nullptr;
    }
    for (const Ref<Object>& element : *array) {
        plist_t child = NodeFromObject(element.Get(), depth + 1, error);
        if (!child)
            return nullptr;
        // From here on the array owns the child, which is why the child needs no holder of its
        // own.
        plist_array_append_item(node.get(), child);
    }
    return node.release();
}

plist_t DictionaryNode(const Dictionary* dictionary, size_t depth, std::string* error)
{
    // Keys in byte order, so that equal dictionaries make equal files.
    std::vector<std::pair<const String*, const Object*>> entries;
    // The callback returns nothing and cannot end the walk, so a key of another type is noted here
    // and reported afterwards.
    bool keysAreStrings = true;
    dictionary->ForEach([&](Object* key, Object* value) {
        const String* text = As<String>(key);
        if (!text)
            keysAreStrings = false;
        else
            entries.emplace_back(text, value);
    });
    if (!keysAreStrings) {
        SetError(error, "property list: a dictionary key is not a string");
        return nullptr;
    }
    // string_view compares char as unsigned bytes, so a key starting with z (0x7A) sorts before
    // one starting with a two-byte UTF-8 character (0xC3, say). The entries only borrow their
    // pointers, so the dictionary must stay unchanged until the loop below is done.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first->View() < b.first->View(); });

    PlistHolder node(plist_new_dict());
    if (!node) {
        SetError(error, "property list: out of memory");
        return nullptr;
    }
    for (const auto& [key, value] : entries) {
        std::string reason;
        // Keys go through the same test as string values, because they are also passed on as C
        // strings and printed as XML text.
        if (!IsXMLText(key->View(), &reason)) {
            SetError(error, "property list: a dictionary key " + reason);
            return nullptr;
        }
        plist_t child = NodeFromObject(value, depth + 1, error);
        if (!child)
            return nullptr;
        // The dictionary node takes over the child but makes its own copy of the key.
        plist_dict_set_item(node.get(), key->UTF8String(), child);
    }
    return node.release();
}

// Picks the node type from the class of the object and returns a node the caller owns, or null
// with the reason set. The depth test comes before all else because it is what ends the recursion
// when a container holds itself.
plist_t NodeFromObject(const Object* object, size_t depth, std::string* error)
{
    if (depth > kPropertyListMaximumDepth) {
        SetError(error, "property list: nested deeper than " + std::to_string(kPropertyListMaximumDepth) +
                            " (or a container holds itself)");
        return nullptr;
    }
    plist_t node = nullptr;
    if (!object) {
        SetError(error, "property list: no object");
        return nullptr;
    } else if (const Dictionary* dictionary = As<Dictionary>(object)) {
        return DictionaryNode(dictionary, depth, error);
    } else if (const Array* array = As<Array>(object)) {
        return ArrayNode(array, depth, error);
    } else if (const String* string = As<String>(object)) {
        return StringNode(string, "string", error);
    } else if (const Date* date = As<Date>(object)) {
        return DateNode(date, error);
    } else if (const Number* number = As<Number>(object)) {
        node = NumberNode(number);
    } else if (const Data* data = As<Data>(object)) {
        // Data without bytes is passed as an empty string of length 0, so plist_new_data gets a
        // valid pointer in that case too.
        const char* bytes = data->Bytes() ? reinterpret_cast<const char*>(data->Bytes()) : "";
        node = plist_new_data(bytes, data->Length());
    } else {
        SetError(error, std::string("property list: cannot hold an object of class ") + object->GetClass()->Name());
        return nullptr;
    }
    if (!node)
        SetError(error, "property list: out of memory");
    return node;
}

} // namespace

Ref<Object> PropertyList_Read(const void* bytes, size_t length, std::string* error)
{
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    if (!input || length == 0) {
        SetError(error, "property list: empty input");
        return nullptr;
    }
    // The signature alone picks both the check and the parser. The check has to finish before
    // libplist sees the bytes, since libplist is called only on input the guard accepted.
    bool binary = PropertyListGuard_IsBinary(input, length);
    bool safe = binary ? PropertyListGuard_CheckBinary(input, length, error)
                       : PropertyListGuard_CheckXML(input, length, error);
    if (!safe)
        return nullptr;

    plist_t root = nullptr;
    const char* text = reinterpret_cast<const char*>(input);
    // The 32-bit casts lose nothing as long as kPropertyListMaximumInputSize, which the guard has
    // enforced, stays below 2^32.
    if (binary)
        plist_from_bin(text, static_cast<uint32_t>(length), &root);
    else
        plist_from_xml(text, static_cast<uint32_t>(length), &root);
    if (!root) {
        SetError(error, binary ? "binary property list: malformed" : "XML property list: malformed");
        return nullptr;
    }
    // Frees the libplist tree once the conversion has returned, whether it succeeded or not. The
    // root counts as depth 1, as it does when writing.
    PlistHolder holder(root);
    return ObjectFromNode(root, 1, error);
}

Ref<Object> PropertyList_ReadData(const Data* data, std::string* error)
{
    if (!data) {
        SetError(error, "property list: no data");
        return nullptr;
    }
    return PropertyList_Read(data->Bytes(), data->Length(), error);
}

Ref<Object> PropertyList_ReadFile(const char* path, std::string* error)
{
    // Look at the size before reading an oversized file whole.
    struct stat status;
    // A failed stat is not reported here: the read below fails on a missing file and words the
    // error. Only regular files are measured, as st_size says nothing useful about a pipe or a
    // device. The guard tests the length again on the bytes actually read.
    if (path && ::stat(path, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<uint64_t>(status.st_size) > kPropertyListMaximumInputSize) {
        SetError(error, std::string("property list: ") + path + " is larger than " +
                            std::to_string(kPropertyListMaximumInputSize) + " bytes");
        return nullptr;
    }
    Ref<Data> data = path ? Data::MakeWithContentsOfFile(path) : nullptr;
    if (!data) {
        SetError(error, std::string("property list: cannot read ") + (path ? path : "(no path)"));
        return nullptr;
    }
    return PropertyList_ReadData(data.Get(), error);
}

Ref<Data> PropertyList_WriteXML(const Object* root, std::string* error)
{
    // The complete tree exists before any printing starts, so a refused value deep inside yields
    // null and no partial XML.
    PlistHolder node(NodeFromObject(root, 1, error));
    if (!node)
        return nullptr;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    if (!xml) {
        SetError(error, "property list: the XML writer failed");
        return nullptr;
    }
    Ref<Data> data = Data::Make(xml, length);
    // The buffer was allocated by libplist and goes back through its own function, after Data has
    // been made from it and before the null check, so that it is freed on both outcomes.
    plist_to_xml_free(xml);
    if (!data)
        SetError(error, "property list: out of memory");
    return data;
}

// Runs the very test that StringNode and DictionaryNode apply, so the answer here agrees with what
// a later write accepts. The reason is discarded.
bool PropertyList_CanWriteString(std::string_view text)
{
    std::string reason;
    return IsXMLText(text, &reason);
}

bool PropertyList_WriteXMLFile(const Object* root, const char* path, std::string* error)
{
    // The document is built in memory first; a refused value therefore returns before the path is
    // touched.
    Ref<Data> data = PropertyList_WriteXML(root, error);
    if (!data)
        return false;
    if (!path || !data->WriteToFile(path, true)) {
        SetError(error, std::string("property list: cannot write ") + (path ? path : "(no path)"));
        return false;
    }
    return true;
}

} // namespace foundation

/*
 * Turns two tab-separated files into lookup tables and answers questions about a help page from
 * them: its type's page ids, its texts and its picture. Text flows from ReadText, which refuses
 * oversized or badly encoded files, through ForEachRecord, which cuts it into trimmed field pairs,
 * to one of the two parsers. The bundle's tables are parsed on first use and shared from then on,
 * while callers that want to change a table get a copy. Page ids are checked before they become
 * part of a file path.
 */
#include "shell/PenolithHelpTables.h"

#include "panels/tools/PenolithImageResource.h"

#include "foundation/Bundle.h"
#include "foundation/ConsoleLog.h"
#include "foundation/LocalizedString.h"
#include "foundation/String.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

using foundation::Array;
using foundation::Dictionary;
using foundation::Ref;

namespace {

// The length of a newline character ending at `end` (exclusive), 0 if none.
size_t NewlineBefore(std::string_view text, size_t end)
{
    // Looks backwards from the end, so each multi-byte newline is recognised by its last byte
    // first and then confirmed by the bytes before it. The size tests keep the lookups inside the
    // text.
    if (end >= 1) {
        unsigned char c = static_cast<unsigned char>(text[end - 1]);
        if (c >= 0x0A && c <= 0x0D)
            return 1;
        if (end >= 2 && c == 0x85 && static_cast<unsigned char>(text[end - 2]) == 0xC2)
            return 2; // U+0085
        if (end >= 3 && (c == 0xA8 || c == 0xA9) && static_cast<unsigned char>(text[end - 2]) == 0x80 &&
            static_cast<unsigned char>(text[end - 3]) == 0xE2)
            return 3; // U+2028, U+2029
    }
    return 0;
}

// The length of a newline character starting at `start`, 0 if none.
size_t NewlineAt(std::string_view text, size_t start)
{
    if (start < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[start]);
        if (c >= 0x0A && c <= 0x0D)
            return 1;
        if (c == 0xC2 && start + 1 < text.size() && static_cast<unsigned char>(text[start + 1]) == 0x85)
            return 2;
        if (c == 0xE2 && start + 2 < text.size() && static_cast<unsigned char>(text[start + 1]) == 0x80) {
            unsigned char last = static_cast<unsigned char>(text[start + 2]);
            if (last == 0xA8 || last == 0xA9)
                return 3;
        }
    }
    return 0;
}

std::string_view TrimNewlines(std::string_view field)
{
    // Trims the front first, then the back down to `start`. A field made of newlines only ends
    // with start equal to end and gives an empty view. The result points into `field`, nothing is
    // copied.
    size_t start = 0;
    while (size_t length = NewlineAt(field, start))
        start += length;
    size_t end = field.size();
    while (end > start) {
        size_t length = NewlineBefore(field, end);
        if (length == 0 || end - length < start)
            break;
        end -= length;
    }
    return field.substr(start, end - start);
}

// The first two fields of each line that has a tab, trimmed.
void ForEachRecord(std::string_view text, const std::function<void(std::string_view, std::string_view)>& record)
{
    // The views handed to `record` point into `text`, so a callback that keeps a field must copy
    // it. A text that ends in a line feed yields one more, empty line, which has no tab and is
    // skipped.
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        size_t tab = line.find('\t');
        if (tab != std::string_view::npos) {
            std::string_view rest = line.substr(tab + 1);
            // Without a second tab, find gives npos and the whole rest of the line is the field.
            std::string_view second = rest.substr(0, rest.find('\t'));
            record(TrimNewlines(line.substr(0, tab)), TrimNewlines(second));
        }
        lineStart = lineEnd + 1;
    }
}

bool IsValidUTF8(std::string_view text)
{
    // Decodes each sequence into its code point, because the byte pattern alone does not show
    // overlong forms or surrogates.
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra;
        uint32_t point;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte would lie past the end: the text stops in the middle of a
        // character.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past the last are no UTF-8.
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, below the two-byte minimum 0x80, and ED A0 80 decodes
        // to 0xD800, a surrogate; both are refused.
        if (point < minimum[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The file's text; none when it cannot be read as UTF-8 text.
std::optional<std::string> ReadText(const std::string& path)
{
    // Binary mode keeps the measured size equal to the bytes read. An empty file gives an empty
    // text, not nullopt, though both end up as an empty table.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    if (size < 0)
        return std::nullopt;
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(size) > PenolithHelpTablesMaximumFileSize) {
        foundation::ConsoleLog("%s : %s is too large (%lld bytes), not read", __func__, path.c_str(),
                               static_cast<long long>(size));
        return std::nullopt;
    }
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !file.read(text.data(), size))
        return std::nullopt;
    if (!IsValidUTF8(text))
        return std::nullopt;
    return text;
}

Ref<Dictionary> CopyTable(const Dictionary* table)
{
    // Arrays are rebuilt so that adding or removing page ids in the copy leaves the cached list
    // alone; their elements are handed over as they are.
    Ref<Dictionary> copy = Dictionary::Make();
    table->ForEach([&](foundation::Object* key, foundation::Object* value) {
        if (auto* list = foundation::As<Array>(value)) {
            Ref<Array> listCopy = Array::Make();
            for (const auto& element : *list)
                listCopy->AddObject(element.Get());
            copy->SetObjectForKey(listCopy.Get(), key);
        } else {
            copy->SetObjectForKey(value, key);
        }
    });
    return copy;
}

std::string BundleTablePath(const char* name) { return foundation::Bundle_ResourcesDirectory() + "/help/" + name; }

} // namespace

Ref<Dictionary> PenolithHelpTables_ParseKeys(std::string_view text)
{
    Ref<Dictionary> keys = Dictionary::Make();
    std::string currentType;
    Ref<Array> currentList;
    ForEachRecord(text, [&](std::string_view first, std::string_view second) {
        if (!first.empty()) {
            // A list is stored only when the next type starts or the text ends. So "a<TAB>x",
            // "b<TAB>y", "a<TAB>z" leaves a -> [z]: the second list for a replaces the first, they
            // are not merged.
            if (currentList)
                keys->SetObjectForKey(currentList.Get(), currentType);
            currentType = std::string(first);
            currentList = Array::Make();
        }
        if (!second.empty() && currentList)
            currentList->AddObject(foundation::String::Make(second).Get());
    });
    if (currentList)
        keys->SetObjectForKey(currentList.Get(), currentType);
    return keys;
}

Ref<Dictionary> PenolithHelpTables_ParseTexts(std::string_view text)
{
    Ref<Dictionary> texts = Dictionary::Make();
    ForEachRecord(text, [&](std::string_view first, std::string_view second) {
        // A line with just one field filled is ignored, so it cannot blank out a text stored
        // earlier.
        if (!first.empty() && !second.empty())
            texts->SetObjectForKey(foundation::String::Make(second).Get(), first);
    });
    return texts;
}

Ref<Dictionary> PenolithHelpTables_KeysAtPath(const std::string& path)
{
    std::optional<std::string> text = ReadText(path);
    return text ? PenolithHelpTables_ParseKeys(*text) : Dictionary::Make();
}

Ref<Dictionary> PenolithHelpTables_TextsAtPath(const std::string& path)
{
    std::optional<std::string> text = ReadText(path);
    return text ? PenolithHelpTables_ParseTexts(*text) : Dictionary::Make();
}

Dictionary* PenolithHelpTables_HelpKeys()
{
    static std::once_flag once;
    static Ref<Dictionary> keys;
    // The outcome is kept even when the file could not be read: the empty table then serves until
    // the process ends.
    std::call_once(once, [] { keys = PenolithHelpTables_KeysAtPath(BundleTablePath("keys.tsv")); });
    return keys.Get();
}

Dictionary* PenolithHelpTables_HelpTexts()
{
    static std::once_flag once;
    static Ref<Dictionary> texts;
    std::call_once(once, [] { texts = PenolithHelpTables_TextsAtPath(BundleTablePath("strings.tsv")); });
    return texts.Get();
}

Ref<Dictionary> PenolithHelpTables_Keys() { return CopyTable(PenolithHelpTables_HelpKeys()); }
Ref<Dictionary> PenolithHelpTables_Texts() { return CopyTable(PenolithHelpTables_HelpTexts()); }

Ref<Array> PenolithHelpTables_PagesForType(const Dictionary* keys, std::string_view helpType)
{
    Ref<Array> pages = Array::Make();
    // A null table, an unknown type and a value that is not an array all lead to the same empty
    // result; elements that are not strings are left out.
    const Array* list = keys ? foundation::As<Array>(keys->ObjectForKey(helpType)) : nullptr;
    if (list)
        for (const auto& element : *list)
            if (foundation::As<foundation::String>(element.Get()))
                pages->AddObject(element.Get());
    return pages;
}

std::string PenolithHelpTables_TextId(std::string_view pageId, PenolithHelpTextField field)
{
    // Indexed by the enum's value, so the order must match PenolithHelpTextField: Title adds
    // nothing, Text makes "p1" into "p1.text".
    static const char* const suffixes[] = {"", ".text", ".subtext", ".subtext1", ".subtext2", ".subtext3"};
    return std::string(pageId) + suffixes[static_cast<int>(field)];
}

std::string PenolithHelpTables_PageText(const Dictionary* texts, std::string_view textId)
{
    const foundation::String* stored =
        texts ? foundation::As<foundation::String>(texts->ObjectForKey(textId)) : nullptr;
    if (!stored || stored->Length() == 0)
        return {};
    std::string text;
    std::string_view source = stored->View();
    for (size_t i = 0; i < source.size(); ++i) {
        // Both characters are consumed and one line break is written. A backslash before anything
        // else, or at the very end, is copied as it stands.
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += source[i];
        }
    }
    // The lookup happens after the replacement, so the string table's keys must contain real line
    // breaks, not backslash-n.
    return foundation::LocalizedString(text);
}

std::string PenolithHelpTables_BackgroundFileName(std::string_view pageId, double backingScale)
{
    std::string name(pageId);
    const std::string_view prefix = "help.";
    // The search resumes at the place of the cut, where the following text has moved up, so
    // "help.help.x" becomes "x" and "draw.help.1" becomes "draw.1".
    for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
        name.erase(at, prefix.size());
    if (backingScale > 1.0)
        name += "@2x";
    return name + ".png";
}

bool PenolithHelpTables_IsPlainPageId(std::string_view pageId)
{
    if (pageId.empty() || pageId == "." || pageId == "..")
        return false;
    // The length is given because the set contains a NUL, which would otherwise end the literal
    // and drop out of the search.
    return pageId.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Ref<kit::Image> PenolithHelpTables_BackgroundImage(std::string_view pageId, double backingScale)
{
    // The id becomes part of a file name: one that could name a file
    // outside the pictures' folders is refused.
    if (!PenolithHelpTables_IsPlainPageId(pageId)) {
        // The precision is needed since a string_view need not end in NUL.
        foundation::ConsoleLog("%s : page id \"%.*s\" is no plain name, no picture read", __func__,
                               static_cast<int>(pageId.size()), pageId.data());
        return nullptr;
    }
    // The application image is looked up by the full id, "help." included; only the file name has
    // it removed.
    if (Ref<kit::Image> named = PenolithImageResource_Named(pageId))
        return named;
    std::string path =
        foundation::Bundle_ResourcesDirectory() + "/help/bg/" + PenolithHelpTables_BackgroundFileName(pageId, backingScale);
    return kit::Image::MakeFromFile(path);
}

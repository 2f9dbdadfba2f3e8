// Pasteboard: the general pasteboard (the desktop's clipboard) as a list of
// items, each offering its contents under one or more types.
//
// Types are the platform's type names: PasteboardTypeString (UTF-8 text),
// PasteboardTypeFileURL (a "file://" link as text), PasteboardTypeURL (any
// other link), PasteboardTypePNG, PasteboardTypeJPEG, PasteboardTypeTIFF
// (encoded image bytes). Pasteboard_TypeIsImage tells the image types, and
// Pasteboard_ImageTypeForPathExtension the image type of a file name
// extension ("png", "JPG"; empty when it is no image the toolkit reads).
//
// With a display the general pasteboard reads and writes the toolkit's
// clipboard: the links of the clipboard come first, one item each, then an
// item with its image (as PNG) when it holds one, then one with its text when
// it holds text but no links. Without a display the pasteboard keeps the
// items written to it. ChangeCount grows with every write or clear.
//
// Ownership: the pasteboard retains its items; items retain their data.
// Main thread only.
#pragma once

#include "foundation/Data.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

extern const char* const PasteboardTypeString;  // "public.utf8-plain-text"
extern const char* const PasteboardTypeFileURL; // "public.file-url"
extern const char* const PasteboardTypeURL;     // "public.url"
extern const char* const PasteboardTypePNG;     // "public.png"
extern const char* const PasteboardTypeJPEG;    // "public.jpeg"
extern const char* const PasteboardTypeTIFF;    // "public.tiff"

bool Pasteboard_TypeIsImage(std::string_view type);
std::string Pasteboard_ImageTypeForPathExtension(std::string_view extension);
// The path of a "file://" link (percent escapes decoded); empty when the
// link is no file link.
std::string Pasteboard_PathOfFileURL(std::string_view url);

class PasteboardItem final : public foundation::Object {
    FOUNDATION_CLASS(PasteboardItem)

    // Null when memory runs out.
    static foundation::Ref<PasteboardItem> Make();

    // In the order they were set; setting a type again replaces its value.
    std::vector<std::string> Types() const;
    bool HasType(std::string_view type) const;
    // The first of `types` this item offers; empty when none.
    std::string AvailableType(const std::vector<std::string>& types) const;
    void SetDataForType(foundation::Data* data, std::string_view type);
    void SetStringForType(std::string_view text, std::string_view type);
    foundation::Data* DataForType(std::string_view type) const; // null when absent
    // The value as text; false when absent.
    bool StringForType(std::string_view type, std::string* text) const;
    // Whether any of the item's types is an image type.
    bool HasImageType() const;
    // The first image type's data; null when none.
    foundation::Data* ImageData() const;

private:
    PasteboardItem() = default;
    std::vector<std::pair<std::string, foundation::Ref<foundation::Data>>> entries;
};

class Pasteboard final : public foundation::Object {
    FOUNDATION_CLASS(Pasteboard)

    static Pasteboard* General();

    std::vector<foundation::Ref<PasteboardItem>> Items() const;
    void ClearContents();
    // Replaces the contents with `items`.
    void WriteItems(const std::vector<foundation::Ref<PasteboardItem>>& items);
    long ChangeCount() const { return changeCount; }
    // The items this process wrote last (none after ClearContents), whatever
    // the desktop's clipboard holds by now: other programs on the display
    // may have replaced it since.
    const std::vector<foundation::Ref<PasteboardItem>>& WrittenItems() const { return items; }

private:
    Pasteboard() = default;
    std::vector<foundation::Ref<PasteboardItem>> items;
    long changeCount = 0;
};

} // namespace kit

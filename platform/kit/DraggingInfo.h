// DraggingInfo: what a drag onto a view carries: its items in order, each
// offering a file URL, image data, or both, or a colour; and where the
// pointer is, in the receiving view's coordinates (y up).
//
// A colour item comes from the toolkit's colour data or from dragged text
// that is exactly a colour's "#rrggbb" form (DraggingInfo_ColorFromText);
// it offers that form, normalized to lower case.
//
// A view takes drops once it has registered for dragged types
// (View::RegisterForDraggedTypes); its peer then turns the toolkit's drag
// into a DraggingInfo and asks View::DraggingEntered (the answer decides
// whether the drop is offered) and, at the drop, View::PerformDragOperation.
// Immutable; the image data is copied in.
//
// Drags between the application's own views also carry a pasteboard item
// (Pasteboard.h) of named text types, and the pointer's place in the
// destination window; views registered for type names
// (View::RegisterForDraggedTypeNames) read those. A drag from elsewhere
// carries its text formats in that item too (each format's bytes, at most
// DraggingInfoMaximumTextLength of them, non-text formats left out).
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/Pasteboard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace kit {

// The platform's pasteboard types a view can register for (a mask).
constexpr uint32_t DraggedTypeImage = 1;    // public image
constexpr uint32_t DraggedTypeFileName = 2; // file names (file URLs)
constexpr uint32_t DraggedTypeColor = 4;    // colours (and their "#rrggbb" text)

enum class DragOperation { None = 0, Copy = 1 };
// The platform's drag operation mask bits (DragOperation's Copy is the first).
constexpr int DragOperationMaskNone = 0;
constexpr int DragOperationMaskCopy = 1;
constexpr int DragOperationMaskMove = 16;

// The longest text one format of a foreign drag may bring in.
constexpr size_t DraggingInfoMaximumTextLength = 64 * 1024;

struct DragItem {
    std::string fileURL;            // "file:///..." when the item offers one, else empty
    std::vector<uint8_t> imageData; // encoded image bytes when the item offers an image
    std::string colorText;          // "#rrggbb" when the item offers a colour, else empty
    bool OffersURL() const { return !fileURL.empty(); }
    bool OffersImage() const { return !imageData.empty(); }
    bool OffersColor() const { return !colorText.empty(); }
};

class DraggingInfo final : public foundation::Object {
    FOUNDATION_CLASS(DraggingInfo)

    // Null when memory runs out.
    static foundation::Ref<DraggingInfo> Make(std::vector<DragItem> items, Point location = Point{});
    // The items of a toolkit drag: each local file URL, then the image (the
    // toolkit's image data, or the first "image/..." format's bytes), then
    // the colour (the toolkit's colour data, else the text when it is a
    // colour's form). Text formats become the pasteboard item;
    // `locationInWindow` the place.
    static foundation::Ref<DraggingInfo> MakeFromMimeData(const QMimeData* data, Point locationInWindow = Point{});

    // A drag of named types: the pasteboard item (retained; null gives an
    // empty one) and the pointer in the destination window's coordinates.
    static foundation::Ref<DraggingInfo> MakeWithPasteboard(PasteboardItem* item, Point locationInWindow);

    const std::vector<DragItem>& Items() const { return items; }
    // Never null.
    PasteboardItem* DraggingPasteboard() const { return pasteboard.Get(); }
    Point DraggingLocation() const { return location; }
    // The text under `type`; false when the drag carries none.
    bool StringForType(std::string_view type, std::string* text) const;

private:
    DraggingInfo(std::vector<DragItem> items, Point location) : items(std::move(items)), location(location) {}
    const std::vector<DragItem> items;
    foundation::Ref<PasteboardItem> pasteboard;
    Point location;
};

// The colour of "#rrggbb" (six hex digits, either case; blanks around it
// allowed; opaque sRGB). False, with `color` untouched, for anything else,
// including text longer than 64 bytes.
bool DraggingInfo_ColorFromText(std::string_view text, Color* color);
// The first item's colour offering, read as above; false when none.
bool DraggingInfo_FirstColor(const DraggingInfo* info, Color* color);

// The local path of a "file:" URL; empty for other URLs.
std::string DraggingInfo_PathFromFileURL(const std::string& url);

} // namespace kit

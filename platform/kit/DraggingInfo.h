// DraggingInfo: what a drag onto a view carries: its items in order, each
// offering a file URL, image data, or both.
//
// A view takes drops once it has registered for dragged types
// (View::RegisterForDraggedTypes); its peer then turns the toolkit's drag
// into a DraggingInfo and asks View::DraggingEntered (the answer decides
// whether the drop is offered) and, at the drop, View::PerformDragOperation.
// Immutable; the image data is copied in.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class QMimeData;

namespace kit {

// The platform's pasteboard types a view can register for (a mask).
constexpr uint32_t DraggedTypeImage = 1;    // public image
constexpr uint32_t DraggedTypeFileName = 2; // file names (file URLs)

enum class DragOperation { None = 0, Copy = 1 };

struct DragItem {
    std::string fileURL;            // "file:///..." when the item offers one, else empty
    std::vector<uint8_t> imageData; // encoded image bytes when the item offers an image
    bool OffersURL() const { return !fileURL.empty(); }
    bool OffersImage() const { return !imageData.empty(); }
};

class DraggingInfo final : public foundation::Object {
    FOUNDATION_CLASS(DraggingInfo)

    // Null when memory runs out.
    static foundation::Ref<DraggingInfo> Make(std::vector<DragItem> items);
    // The items of a toolkit drag: each local file URL, then the image (the
    // toolkit's image data, or the first "image/..." format's bytes).
    static foundation::Ref<DraggingInfo> MakeFromMimeData(const QMimeData* data);

    const std::vector<DragItem>& Items() const { return items; }

private:
    explicit DraggingInfo(std::vector<DragItem> items) : items(std::move(items)) {}
    const std::vector<DragItem> items;
};

// The local path of a "file:" URL; empty for other URLs.
std::string DraggingInfo_PathFromFileURL(const std::string& url);

} // namespace kit

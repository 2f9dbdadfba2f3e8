// Cursor: a pointer picture and its hot spot.
//
// The hot spot is in points from the picture's top-left corner, as the
// platform counts it. The arrow, drag-copy and resize-up-down cursors are
// the system's. A
// cursor is immutable;
// its toolkit form is made on first use (needs a display).
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/Image.h"

#include <QCursor>

namespace kit {

class Cursor final : public foundation::Object {
    FOUNDATION_CLASS(Cursor)

    // Null without an image or when memory runs out.
    static foundation::Ref<Cursor> Make(Image* image, Point hotSpot);
    // The shared arrow cursor (borrowed, lives for the process).
    static Cursor* Arrow();
    // The system's drag-copy cursor (an arrow with a plus), shared the same
    // way.
    static Cursor* DragCopy();
    // The system's resize-up-down cursor (a vertical double arrow), shared
    // the same way.
    static Cursor* ResizeUpDown();

    Image* GetImage() const { return image.Get(); } // null for a system cursor
    Point HotSpot() const { return hotSpot; }
    bool IsArrow() const { return !image && !dragCopy && !resizeUpDown; }
    bool IsDragCopy() const { return dragCopy; }
    bool IsResizeUpDown() const { return resizeUpDown; }
    // The toolkit's cursor; the picture is scaled to its size in points.
    QCursor ToQCursor() const;

private:
    Cursor(foundation::Ref<Image> image, Point hotSpot, bool dragCopy = false, bool resizeUpDown = false)
        : image(std::move(image)), hotSpot(hotSpot), dragCopy(dragCopy), resizeUpDown(resizeUpDown)
    {
    }
    const foundation::Ref<Image> image;
    const Point hotSpot;
    const bool dragCopy;
    const bool resizeUpDown;
};

} // namespace kit

/*
 * Describes a pointer as a picture with a hot spot or as one of three system shapes, and builds a
 * matching QCursor at each call.
 */
#include "kit/Cursor.h"

#include <QPixmap>

#include <cmath>
#include <new>

namespace kit {

const foundation::Class* Cursor::StaticClass()
{
    static const foundation::Class type("Cursor", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<Cursor> Cursor::Make(Image* image, Point hotSpot)
{
    if (!image)
        return nullptr;
    return foundation::Ref<Cursor>::Adopt(new (std::nothrow) Cursor(foundation::RetainRef(image), hotSpot));
}

Cursor* Cursor::Arrow()
{
    static Cursor* arrow = new Cursor(nullptr, Point{});
    return arrow;
}

Cursor* Cursor::DragCopy()
{
    static Cursor* dragCopy = new Cursor(nullptr, Point{}, true);
    return dragCopy;
}

Cursor* Cursor::ResizeUpDown()
{
    static Cursor* resize = new Cursor(nullptr, Point{}, false, true);
    return resize;
}

QCursor Cursor::ToQCursor() const
{
    // The system shapes have no picture, so their flags are tested before the missing image, which
    // would make them all arrows.
    if (resizeUpDown)
        return QCursor(Qt::SizeVerCursor);
    if (dragCopy)
        return QCursor(Qt::DragCopyCursor);
    if (!image)
        return QCursor(Qt::ArrowCursor);
    const QImage& pixels = image->Pixels();
    Size size = image->GetSize();
    // A 2x picture keeps its pixels and tells the toolkit its ratio.
    QPixmap pixmap = QPixmap::fromImage(pixels);
    // Pixels per point, from the width alone: a picture 64 pixels wide and 32 points across gives
    // 2.
    double ratio = pixels.width() / size.width;
    pixmap.setDevicePixelRatio(ratio);
    return QCursor(pixmap, static_cast<int>(std::lround(hotSpot.x)), static_cast<int>(std::lround(hotSpot.y)));
}

} // namespace kit

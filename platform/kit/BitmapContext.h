// BitmapContext: an sRGB bitmap to draw into with the platform's y-up
// semantics (8 bits per component, RGBA, premultiplied alpha), over a QImage.
//
// Made transparent. Draw through Context() (GraphicsContext.h); PixelAt reads
// a pixel with y counted upwards from the bottom row, as drawing does.
// MakeImage ends nothing: it copies the pixels drawn so far into an Image of
// the given size in points. The context owns its image and painter.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/GraphicsContext.h"
#include "kit/Image.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace kit {

class BitmapContext {
public:
    // Null for a size that is not positive or too large (more than 16384
    // pixels a side), or when memory runs out.
    static std::unique_ptr<BitmapContext> Make(int pixelsWide, int pixelsHigh);
    ~BitmapContext();

    int Width() const { return image.width(); }
    int Height() const { return image.height(); }
    GraphicsContext* Context() { return context.get(); }
    // Unpremultiplied; transparent outside the bitmap.
    Color PixelAt(int x, int yFromBottom);
    // A copy of the pixels; a zero size is the pixel size.
    foundation::Ref<Image> MakeImage(Size size = Size{});

private:
    BitmapContext() = default;
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<GraphicsContext> context;
};

} // namespace kit

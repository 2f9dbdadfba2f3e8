/*
 * Paints the colour picker's button pictures into bitmaps made on the spot. Each picture starts
 * from a canvas scaled so that drawing code can count in points, draws with the kit's context, or
 * with its painter for text, and ends by wrapping the pixels in an image of the size in points. A
 * canvas that cannot be made ends the call with null before anything is drawn.
 */
#include "panels/color-layers/PenolithColorPickerImages.h"

#include "kit/BitmapContext.h"
#include "kit/Font.h"
#include "kit/TextLayout.h"

#include <QPainter>

#include <cmath>
#include <memory>

namespace {

constexpr double GlyphSide = 20.0;
// Pictures are drawn at twice their size in points, sharp on either scale.
constexpr double PixelsPerPoint = 2.0;

std::unique_ptr<kit::BitmapContext> Canvas(kit::Size size)
{
    // Rounded up so that a fractional size loses no edge: 20 points give 40 pixels, 10.3 points
    // give 21.
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(std::ceil(size.width * PixelsPerPoint)),
                                 static_cast<int>(std::ceil(size.height * PixelsPerPoint)));
    if (bitmap)
        bitmap->Context()->Painter()->scale(PixelsPerPoint, PixelsPerPoint);
    return bitmap;
}

kit::Color GlyphColor() { return kit::Color_MakeWhite(0.35); }

} // namespace

kit::Color PenolithColorPickerImages_OKColor()
{
    // The float literals matter: 0.89f widens to about 0.88999999, so a plain 0.89 would be a
    // slightly different colour.
    return kit::Color_MakeSRGB(static_cast<double>(0.89f), static_cast<double>(0.24f), static_cast<double>(0.14f),
                               1.0);
}

foundation::Ref<kit::Image> PenolithColorPickerImages_OKButton(kit::Size size, const std::string& title)
{
    std::unique_ptr<kit::BitmapContext> bitmap = Canvas(size);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->SetFillColor(PenolithColorPickerImages_OKColor());
    context->AppendRoundedRect(kit::RectMake(0, 0, size.width, size.height), 3.0, 3.0);
    context->FillPath();
    kit::Font font = kit::Font_System(13.0);
    kit::Size text = kit::TextLayout_NaturalSize(title, font);
    QPainter* painter = context->Painter();
    painter->save();
    // The text layout counts y downwards from the box's top: undo the flip.
    painter->translate(0.0, size.height - (size.height - text.height) / 2.0);
    // With a button 30 points high and text 16 high, the origin moves to 30 - 7 = 23 and the text
    // then runs down to 7, which leaves 7 points above and below. The save and restore around it
    // keep the flip out of later drawing.
    painter->scale(1.0, -1.0);
    kit::TextLayout_Draw(painter, title, font, kit::Color_MakeWhite(1.0), size.width);
    painter->restore();
    return bitmap->MakeImage(size);
}

foundation::Ref<kit::Image> PenolithColorPickerImages_Close()
{
    kit::Size size{GlyphSide, GlyphSide};
    std::unique_ptr<kit::BitmapContext> bitmap = Canvas(size);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->SetStrokeColor(GlyphColor());
    context->SetLineWidth(2.0);
    context->SetLineCapRound(true);
    context->MoveTo(kit::PointMake(5, 5));
    context->LineTo(kit::PointMake(15, 15));
    context->MoveTo(kit::PointMake(5, 15));
    context->LineTo(kit::PointMake(15, 5));
    context->StrokePath();
    return bitmap->MakeImage(size);
}

foundation::Ref<kit::Image> PenolithColorPickerImages_Reset()
{
    kit::Size size{GlyphSide, GlyphSide};
    std::unique_ptr<kit::BitmapContext> bitmap = Canvas(size);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    // Three quarters of a circle, turning back towards its start, and an
    // arrow head at its open end.
    context->SetStrokeColor(GlyphColor());
    context->SetLineWidth(2.0);
    context->SetLineCapRound(true);
    const double cx = 10.0, cy = 10.0, r = 6.0;
    const double pi = std::acos(-1.0);
    // Nineteen points, 15 degrees apart, from 90 to 360 degrees: the line starts at (10, 16),
    // passes the left and the bottom and ends at (16, 10).
    for (int step = 0; step <= 18; step++) {
        double angle = pi / 2.0 + step * (1.5 * pi / 18.0);
        kit::Point p = kit::PointMake(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (step == 0)
            context->MoveTo(p);
        else
            context->LineTo(p);
    }
    context->StrokePath();
    context->SetFillColor(GlyphColor());
    // The head sits on the arc's end at (16, 10): its base runs from (12.5, 9) to (19.5, 9) and
    // its tip is at (16, 14).
    context->MoveTo(kit::PointMake(cx + r - 3.5, cy - 1.0));
    context->LineTo(kit::PointMake(cx + r + 3.5, cy - 1.0));
    context->LineTo(kit::PointMake(cx + r, cy + 4.0));
    context->ClosePath();
    context->FillPath();
    return bitmap->MakeImage(size);
}

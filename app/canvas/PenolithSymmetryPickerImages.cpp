/*
 * Draws the picker's pictures on request and keeps them in a process-wide table keyed by name. A
 * lookup that finds a stored picture returns it at once; otherwise the name selects one of two
 * drawing helpers and a successful result is stored. The pointer handed out is borrowed: the table
 * holds the reference.
 */
#include "canvas/PenolithSymmetryPickerImages.h"

#include "kit/BitmapContext.h"

#include <cmath>
#include <map>
#include <numbers>

using foundation::Ref;

namespace {

constexpr int IconSide = 32;
constexpr int TipSide = 40;

Ref<kit::Image> DrawSymmetryIcon(int axes)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(IconSide, IconSide);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    const double center = IconSide / 2.0;
    context->SetStrokeColor(kit::Color_MakeWhite(0.2));
    context->SetLineWidth(1.5);
    context->StrokeEllipseInRect(kit::RectMake(3, 3, IconSide - 6, IconSide - 6));
    // The mirror lines, as the axes view draws them: 2n images, n lines.
    for (int i = 0; i < axes; ++i) {
        // The lines are spread over half a turn, as each one runs both ways from the centre. With
        // axes = 2 the angles are 90 and 180 degrees: one upright line, one level. Each reaches 16
        // - 2 = 14 points out, just past the circle's radius of 13.
        double angle = std::numbers::pi / 2 + std::numbers::pi * i / axes;
        double dx = std::cos(angle) * (center - 2);
        double dy = std::sin(angle) * (center - 2);
        context->MoveTo(kit::PointMake(center - dx, center - dy));
        context->LineTo(kit::PointMake(center + dx, center + dy));
        context->StrokePath();
    }
    return bitmap->MakeImage();
}

Ref<kit::Image> DrawSelectedTip()
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(TipSide, TipSide);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->SetFillColor(kit::Color_MakeSRGB(0.26, 0.42, 0.96, 0.35));
    context->FillRect(kit::RectMake(0, 0, TipSide, TipSide));
    return bitmap->MakeImage();
}

} // namespace

kit::Image* PenolithSymmetryPickerImages_Named(const std::string& name)
{
    // Never deleted and never emptied, so returned pointers stay valid even during static
    // destruction.
    static std::map<std::string, Ref<kit::Image>>* drawn = new std::map<std::string, Ref<kit::Image>>();
    auto found = drawn->find(name);
    if (found != drawn->end())
        return found->second.Get();
    Ref<kit::Image> image;
    if (name == "pn20.symmetry.2")
        image = DrawSymmetryIcon(1);
    else if (name == "pn20.symmetry.4")
        image = DrawSymmetryIcon(2);
    else if (name == "pn20.symmetry.6")
        image = DrawSymmetryIcon(3);
    else if (name == "pn20.symmetry.8")
        image = DrawSymmetryIcon(4);
    else if (name == "pnm20.tip.selected")
        image = DrawSelectedTip();
    else
        return nullptr;
    // A failed drawing is not stored, so the next call for that name tries again.
    if (image)
        (*drawn)[name] = image;
    return image.Get();
}

/*
 * Draws the ruler picker's icons and row highlight on first request and keeps them in a map local
 * to PenolithRulerPatternImages_Named. For an icon, DrawIcon prepares a bitmap and the pen, then
 * calls the painter for that name; DrawHighlight fills a bitmap of its own. Callers borrow the
 * pictures, which the map holds.
 */
#include "panels/tools/PenolithRulerPatternImages.h"

#include "kit/BitmapContext.h"

#include <map>
#include <memory>

using foundation::Ref;

namespace {

constexpr int IconSide = 32;
constexpr int HighlightWidth = 200;
constexpr int HighlightHeight = 50;
const kit::Color IconColor = kit::Color_MakeWhite(0.2);

void StrokeLine(kit::GraphicsContext* context, kit::Point from, kit::Point to)
{
    context->MoveTo(from);
    context->LineTo(to);
    context->StrokePath();
}

void DrawSymmetry(kit::GraphicsContext* context)
{
    context->StrokeEllipseInRect(kit::RectMake(4, 4, IconSide - 8, IconSide - 8));
    // With a side of 32 the line runs at x 16 from y 1 to 31, three points past the disc at each
    // end.
    StrokeLine(context, kit::PointMake(IconSide / 2.0, 1), kit::PointMake(IconSide / 2.0, IconSide - 1));
    // The left half filled: the mirror copies it to the right.
    context->SetFillColor(kit::Color_MakeWhite(0.2, 0.35));
    // Spans x 9 to 15 and y 9 to 23. The mirror line, 2 points wide around x 16, begins at 15, so
    // the two meet without overlapping.
    context->FillEllipseInRect(kit::RectMake(9, 9, 6, IconSide - 18));
}

void DrawStraightLine(kit::GraphicsContext* context)
{
    // The line's ends are the centres of the dots: 3 + 4 = 7, and 21 + 4 = 25.
    StrokeLine(context, kit::PointMake(7, 7), kit::PointMake(IconSide - 7, IconSide - 7));
    context->SetFillColor(IconColor);
    context->FillEllipseInRect(kit::RectMake(3, 3, 8, 8));
    context->FillEllipseInRect(kit::RectMake(IconSide - 11, IconSide - 11, 8, 8));
}

void DrawGrid(kit::GraphicsContext* context)
{
    constexpr double low = 4;
    constexpr double high = IconSide - 4;
    // (28 - 4) / 3 = 8, so the lines fall at 4, 12, 20 and 28. Three cells need four lines, hence
    // the `<=` in the loop.
    constexpr double step = (high - low) / 3;
    for (int line = 0; line <= 3; ++line) {
        const double at = low + step * line;
        StrokeLine(context, kit::PointMake(at, low), kit::PointMake(at, high));
        StrokeLine(context, kit::PointMake(low, at), kit::PointMake(high, at));
    }
}

void DrawHelp(kit::GraphicsContext* context)
{
    context->StrokeEllipseInRect(kit::RectMake(2, 2, IconSide - 4, IconSide - 4));
    // A question mark of strokes: the hook, the stem and the dot (y up).
    context->MoveTo(kit::PointMake(11, 21));
    // Three curves go up the left side, over the top at y 26 and back in to (16, 15), where the
    // stem starts. The dot is centred on x 16 as well: 14.25 + 1.75.
    context->QuadCurveTo(kit::PointMake(11, 26), kit::PointMake(16, 26));
    context->QuadCurveTo(kit::PointMake(21, 26), kit::PointMake(21, 21));
    context->QuadCurveTo(kit::PointMake(21, 17), kit::PointMake(16, 15));
    context->LineTo(kit::PointMake(16, 12));
    context->StrokePath();
    context->SetFillColor(IconColor);
    context->FillEllipseInRect(kit::RectMake(14.25, 6, 3.5, 3.5));
}

// Sets the stroke colour, width and round caps before calling `draw`, so painters rely on them and
// set only a fill colour where they fill.
Ref<kit::Image> DrawIcon(void (*draw)(kit::GraphicsContext*))
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(IconSide, IconSide);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->SetStrokeColor(IconColor);
    context->SetLineWidth(2.0);
    context->SetLineCapRound(true);
    draw(context);
    return bitmap->MakeImage();
}

Ref<kit::Image> DrawHighlight()
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(HighlightWidth, HighlightHeight);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->SetFillColor(kit::Color_MakeSRGB(0.26, 0.42, 0.96, 0.3));
    // Two points stay transparent on every side, leaving a band of 196 x 46.
    context->AppendRoundedRect(kit::RectMake(2, 2, HighlightWidth - 4, HighlightHeight - 4), 8, 8);
    context->FillPath();
    return bitmap->MakeImage();
}

} // namespace

kit::Image* PenolithRulerPatternImages_Named(const std::string& name)
{
    // Allocated once and not deleted, so the pictures handed out stay valid until the process
    // ends.
    static std::map<std::string, Ref<kit::Image>>* drawn = new std::map<std::string, Ref<kit::Image>>();
    auto found = drawn->find(name);
    if (found != drawn->end())
        return found->second.Get();
    Ref<kit::Image> image;
    if (name == "pn20.symmetry")
        image = DrawIcon(DrawSymmetry);
    else if (name == "pn20.straight.line")
        image = DrawIcon(DrawStraightLine);
    else if (name == "pn20.grid")
        image = DrawIcon(DrawGrid);
    else if (name == "pn20.help")
        image = DrawIcon(DrawHelp);
    else if (name == "pnm20.background.selected")
        image = DrawHighlight();
    else
        return nullptr;
    // A picture that could not be made is not kept, so a later call tries again.
    if (image)
        (*drawn)[name] = image;
    return image.Get();
}

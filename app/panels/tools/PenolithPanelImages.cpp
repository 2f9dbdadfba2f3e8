/*
 * Draws the panels' control pictures in code when they are first asked for and hands out the kept
 * picture afterwards. PenolithPanelImages_Named looks in the map behind Kept; on a miss DrawNamed
 * picks a bitmap size and a painter for the name, Draw runs that painter over a new bitmap, and
 * the result goes into the map. PenolithPanelImages_SetNamed writes to the same map, so a
 * replacement is found before anything is drawn. The map is shared without a lock, and the
 * pointers handed out rest on the references it holds.
 */
#include "panels/tools/PenolithPanelImages.h"

#include "kit/BitmapContext.h"

#include <functional>
#include <map>
#include <memory>

using foundation::Ref;

namespace {

// The 20-point painters use literal coordinates (the plus is centred on 10, 10), so changing this
// alone would crop or shift the icons rather than scale them.
constexpr int IconSide = 20;
const kit::Color Ink = kit::Color_MakeWhite(0.25);

// Calls `paint` once, before returning, over a new bitmap of that size. When no bitmap can be made
// the answer is null and `paint` is not run.
Ref<kit::Image> Draw(int width, int height, const std::function<void(kit::GraphicsContext*)>& paint)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(width, height);
    if (!bitmap)
        return nullptr;
    paint(bitmap->Context());
    return bitmap->MakeImage();
}

// The disc spans 1 to 15 in a 16-point bitmap; the margin of one point leaves room for the
// outline, which straddles the disc's edge.
void DrawKnob(kit::GraphicsContext* context)
{
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillEllipseInRect(kit::RectMake(1, 1, 14, 14));
    context->SetStrokeColor(kit::Color_MakeWhite(0.0, 0.25));
    context->StrokeEllipseInRect(kit::RectMake(1, 1, 14, 14));
}

// The lids are two quadratic curves meeting at (3, 10) and (17, 10). Such a curve goes only
// halfway to its control point, so controls at y 18 and 2 give lids that reach y 14 and 6. The
// pupil, 5 points wide from 7.5, is centred on (10, 10).
void DrawEye(kit::GraphicsContext* context, bool open)
{
    context->SetStrokeColor(Ink);
    context->SetLineWidth(1.5);
    context->MoveTo(kit::PointMake(3, 10));
    context->QuadCurveTo(kit::PointMake(10, 18), kit::PointMake(17, 10));
    context->QuadCurveTo(kit::PointMake(10, 2), kit::PointMake(3, 10));
    context->StrokePath();
    if (open) {
        context->SetFillColor(Ink);
        context->FillEllipseInRect(kit::RectMake(7.5, 7.5, 5, 5));
    } else {
        context->MoveTo(kit::PointMake(4, 4));
        context->LineTo(kit::PointMake(16, 16));
        context->StrokePath();
    }
}

// Two overlapping discs; the overlap tells the mode: plain (normal), light
// (screen, "brighten") or dark (multiply, "darken").
void DrawBlending(kit::GraphicsContext* context, double overlapWhite, double overlapAlpha)
{
    context->SetStrokeColor(Ink);
    context->SetLineWidth(1.5);
    context->StrokeEllipseInRect(kit::RectMake(2, 5, 10, 10));
    context->StrokeEllipseInRect(kit::RectMake(8, 5, 10, 10));
    // An alpha of 0 means no overlap mark, and `overlapWhite` is then ignored. The discs share x 8
    // to 12; the mark spans 8.5 to 11.5.
    if (overlapAlpha > 0.0) {
        context->SetFillColor(kit::Color_MakeWhite(overlapWhite, overlapAlpha));
        context->FillEllipseInRect(kit::RectMake(8.5, 6.5, 3, 7));
    }
}

void DrawLock(kit::GraphicsContext* context, bool locked)
{
    context->SetStrokeColor(Ink);
    context->SetLineWidth(1.5);
    context->MoveTo(kit::PointMake(7, 10));
    context->LineTo(kit::PointMake(7, 14));
    context->QuadCurveTo(kit::PointMake(10, 18), kit::PointMake(13, 14));
    // The body's top is at y 11 (3 + 8). A closed shackle's right leg runs down to 10, into the
    // body; an open one stops at 14, leaving a gap of 3 points.
    if (locked)
        context->LineTo(kit::PointMake(13, 10));
    context->StrokePath();
    if (locked) {
        context->SetFillColor(Ink);
        context->FillRect(kit::RectMake(5, 3, 10, 8));
    } else {
        context->AppendRoundedRect(kit::RectMake(5, 3, 10, 8), 1, 1);
        context->StrokePath();
    }
}

// A soft dark border that fades outwards, drawn as nested translucent
// rectangles.
void DrawShadow(kit::GraphicsContext* context)
{
    // Each rectangle is one point further in on every side, so the coats add up: the outermost
    // ring gets one coat of 0.03, while the area inside the tenth rectangle gets ten, about 0.26
    // in all (1 - 0.97^10).
    for (int step = 0; step < 10; ++step) {
        context->SetFillColor(kit::Color_MakeWhite(0.0, 0.03));
        context->FillRect(kit::RectMake(step, step, 212 - 2 * step, 164 - 2 * step));
    }
}

// A white ring inside the swatch's edge.
void DrawSwatchSelected(kit::GraphicsContext* context)
{
    context->SetStrokeColor(kit::Color_MakeWhite(1.0));
    context->SetLineWidth(2.0);
    // The half point centres the ring in the 41-point height: (41 - 32) / 2 = 4.5. The 2-point
    // line straddles this rectangle, so it reaches one point beyond it.
    context->AppendRoundedRect(kit::RectMake(4, 4.5, 32, 32), 3, 3);
    context->StrokePath();
}

// A white minus in a white circle.
void DrawSwatchRemove(kit::GraphicsContext* context)
{
    context->SetStrokeColor(kit::Color_MakeWhite(1.0));
    context->SetLineWidth(2.0);
    // Centred on (20, 20.5), the middle of the 40 x 41 bitmap; the minus runs 6 points to each
    // side of that centre.
    context->StrokeEllipseInRect(kit::RectMake(10, 10.5, 20, 20));
    context->MoveTo(kit::PointMake(14, 20.5));
    context->LineTo(kit::PointMake(26, 20.5));
    context->StrokePath();
}

// White goes down first and grey covers two diagonally opposite cells, so the colours still
// alternate across the seams when the picture is tiled.
void DrawEraserPattern(kit::GraphicsContext* context)
{
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillRect(kit::RectMake(0, 0, 16, 16));
    context->SetFillColor(kit::Color_MakeWhite(0.85));
    context->FillRect(kit::RectMake(0, 0, 8, 8));
    context->FillRect(kit::RectMake(8, 8, 8, 8));
}

// The colour palette's add and remove buttons, and the remove button's
// look while remove mode is on.
void DrawPlus(kit::GraphicsContext* context)
{
    context->SetStrokeColor(Ink);
    context->SetLineWidth(2.0);
    context->MoveTo(kit::PointMake(10, 4));
    context->LineTo(kit::PointMake(10, 16));
    context->MoveTo(kit::PointMake(4, 10));
    context->LineTo(kit::PointMake(16, 10));
    context->StrokePath();
}

// A palette's close cross; under the pointer it sits on a light disc.
void DrawClose(kit::GraphicsContext* context, bool hover)
{
    // The disc must be filled before the cross is stroked, or it would cover it.
    if (hover) {
        context->SetFillColor(kit::Color_MakeWhite(0.85));
        context->FillEllipseInRect(kit::RectMake(1, 1, 18, 18));
    }
    context->SetStrokeColor(hover ? Ink : kit::Color_MakeWhite(0.5));
    context->SetLineWidth(1.5);
    context->MoveTo(kit::PointMake(6, 6));
    context->LineTo(kit::PointMake(14, 14));
    context->MoveTo(kit::PointMake(6, 14));
    context->LineTo(kit::PointMake(14, 6));
    context->StrokePath();
}

void DrawMinus(kit::GraphicsContext* context)
{
    context->SetStrokeColor(Ink);
    context->SetLineWidth(2.0);
    context->MoveTo(kit::PointMake(4, 10));
    context->LineTo(kit::PointMake(16, 10));
    context->StrokePath();
}

// With y counted upwards, the stroke drops to its lowest point at (8, 5) and then rises to (16,
// 15).
void DrawCheckmark(kit::GraphicsContext* context)
{
    context->SetStrokeColor(Ink);
    context->SetLineWidth(2.0);
    context->MoveTo(kit::PointMake(4, 10));
    context->LineTo(kit::PointMake(8, 5));
    context->LineTo(kit::PointMake(16, 15));
    context->StrokePath();
}

// Names are compared exactly, including case. The size given to Draw has to fit the literal
// coordinates of its painter. Null means either an unknown name or a bitmap that could not be
// made.
Ref<kit::Image> DrawNamed(const std::string& name)
{
    if (name == "pn20.plus")
        return Draw(IconSide, IconSide, DrawPlus);
    if (name == "pn20.minus")
        return Draw(IconSide, IconSide, DrawMinus);
    if (name == "pn20.checkmark")
        return Draw(IconSide, IconSide, DrawCheckmark);
    if (name == "pn20.close" || name == "pn20.close.hover") {
        const bool hover = name == "pn20.close.hover";
        return Draw(IconSide, IconSide, [hover](kit::GraphicsContext* context) { DrawClose(context, hover); });
    }
    if (name == "Color.Selected")
        return Draw(40, 41, DrawSwatchSelected);
    if (name == "Color.Remove")
        return Draw(40, 41, DrawSwatchRemove);
    if (name == "color.eraser")
        return Draw(16, 16, DrawEraserPattern);
    if (name == "pnm20-slider")
        return Draw(16, 16, DrawKnob);
    if (name == "pn20.eye.open" || name == "pn20.eye.closed") {
        bool open = name == "pn20.eye.open";
        return Draw(IconSide, IconSide, [open](kit::GraphicsContext* c) { DrawEye(c, open); });
    }
    if (name == "pn20.blending.normal")
        return Draw(IconSide, IconSide, [](kit::GraphicsContext* c) { DrawBlending(c, 0.0, 0.0); });
    if (name == "pn20.blending.brighten")
        return Draw(IconSide, IconSide, [](kit::GraphicsContext* c) { DrawBlending(c, 1.0, 0.9); });
    if (name == "pn20.blending.darken")
        return Draw(IconSide, IconSide, [](kit::GraphicsContext* c) { DrawBlending(c, 0.1, 0.9); });
    if (name == "bt.lock.transparence.on" || name == "bt.lock.transparence.off") {
        bool locked = name == "bt.lock.transparence.on";
        return Draw(IconSide, IconSide, [locked](kit::GraphicsContext* c) { DrawLock(c, locked); });
    }
    if (name == "Shadow")
        return Draw(212, 164, DrawShadow);
    return nullptr;
}

// The map is made on first use and not deleted, so no static destructor releases the pictures
// while the process exits.
std::map<std::string, Ref<kit::Image>>& Kept()
{
    static std::map<std::string, Ref<kit::Image>>* kept = new std::map<std::string, Ref<kit::Image>>();
    return *kept;
}

} // namespace

kit::Image* PenolithPanelImages_Named(const std::string& name)
{
    // A picture set from outside is returned here, even under a name that DrawNamed does not know.
    auto found = Kept().find(name);
    if (found != Kept().end())
        return found->second.Get();
    Ref<kit::Image> image = DrawNamed(name);
    // A failure is not stored, so the next request tries to draw again.
    if (!image)
        return nullptr;
    // The map's reference keeps the picture alive once the local one ends, which is what makes the
    // returned bare pointer usable.
    Kept()[name] = image;
    return image.Get();
}

// Replacing or removing a picture drops the map's reference to the old one, so a pointer obtained
// earlier stays valid only if something else retains that picture.
void PenolithPanelImages_SetNamed(const std::string& name, kit::Image* image)
{
    if (image)
        Kept()[name] = foundation::RetainRef(image);
    else
        Kept().erase(name);
}

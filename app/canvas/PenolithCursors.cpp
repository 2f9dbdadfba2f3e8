#include "canvas/PenolithCursors.h"

#include "kit/BitmapContext.h"
#include "kit/Cursor.h"

#include <map>
#include <memory>

const char* const PenolithCursorMove = "Cursor.Penolith.move";
const char* const PenolithCursorMagnifier = "Cursor.Penolith.Magnifier";
const char* const PenolithCursorMagnifierPlus = "Cursor.Penolith.Magnifier+";
const char* const PenolithCursorMagnifierMinus = "Cursor.Penolith.Magnifier-";
const char* const PenolithCursorSmall = "Cursor.Penolith.small";

namespace {

constexpr int PictureSide = 32;

// Coordinates below count from the top, as hot spots do; the context counts
// from the bottom.
kit::Point Top(double x, double y) { return kit::PointMake(x, PictureSide - y); }

void Segment(kit::GraphicsContext* context, kit::Point from, kit::Point to)
{
    context->MoveTo(Top(from.x, from.y));
    context->LineTo(Top(to.x, to.y));
    context->StrokePath();
}

// Each shape is stroked twice: a wide light rim, then the dark line.
template <class Shape>
void StrokeWithRim(kit::GraphicsContext* context, double width, Shape shape)
{
    context->SetStrokeColor(kit::Color_MakeWhite(1.0, 0.9));
    context->SetLineWidth(width + 2.0);
    shape();
    context->SetStrokeColor(kit::Color_MakeWhite(0.1, 1.0));
    context->SetLineWidth(width);
    shape();
}

// Four arrows from the centre; the top one's tip is the hot spot (16, 0).
void DrawMove(kit::GraphicsContext* context)
{
    StrokeWithRim(context, 2.0, [context] {
        Segment(context, {16, 2}, {16, 30});
        Segment(context, {2, 16}, {30, 16});
        const double arrows[4][6] = {
            {16, 1, 11, 6, 21, 6}, {16, 31, 11, 26, 21, 26}, {1, 16, 6, 11, 6, 21}, {31, 16, 26, 11, 26, 21}};
        for (const auto& a : arrows) {
            Segment(context, {a[0], a[1]}, {a[2], a[3]});
            Segment(context, {a[0], a[1]}, {a[4], a[5]});
        }
    });
}

// A lens centred on the hot spot (13, 13) with a handle to the bottom right,
// and a sign inside: 0 none, 1 plus, -1 minus.
void DrawMagnifier(kit::GraphicsContext* context, int sign)
{
    StrokeWithRim(context, 2.0, [context, sign] {
        context->StrokeEllipseInRect(kit::RectMake(4, PictureSide - 22, 18, 18));
        if (sign != 0)
            Segment(context, {8.5, 13}, {17.5, 13});
        if (sign > 0)
            Segment(context, {13, 8.5}, {13, 17.5});
    });
    StrokeWithRim(context, 4.0, [context] { Segment(context, {20, 20}, {29, 29}); });
}

// A small ring about the centre (16, 16) with a dot in it, for brushes too
// small to outline.
void DrawSmall(kit::GraphicsContext* context)
{
    StrokeWithRim(context, 1.0, [context] { context->StrokeEllipseInRect(kit::RectMake(14, 14, 4, 4)); });
    context->SetFillColor(kit::Color_MakeWhite(0.1, 1.0));
    context->FillEllipseInRect(kit::RectMake(15.5, 15.5, 1, 1));
}

foundation::Ref<kit::Image> Picture(const std::string& name)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(PictureSide, PictureSide);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    if (name == PenolithCursorMove)
        DrawMove(context);
    else if (name == PenolithCursorMagnifier)
        DrawMagnifier(context, 0);
    else if (name == PenolithCursorMagnifierPlus)
        DrawMagnifier(context, 1);
    else if (name == PenolithCursorMagnifierMinus)
        DrawMagnifier(context, -1);
    else if (name == PenolithCursorSmall)
        DrawSmall(context);
    else
        return nullptr;
    return bitmap->MakeImage(kit::SizeMake(PictureSide, PictureSide));
}

} // namespace

kit::Cursor* PenolithCursors_Named(const std::string& name, kit::Point hotSpot)
{
    // Kept for the process: cursors are made once.
    static std::map<std::string, foundation::Ref<kit::Cursor>>* cursors =
        new std::map<std::string, foundation::Ref<kit::Cursor>>();
    auto found = cursors->find(name);
    if (found != cursors->end())
        return found->second.Get();
    foundation::Ref<kit::Image> picture = Picture(name);
    foundation::Ref<kit::Cursor> cursor = picture ? kit::Cursor::Make(picture.Get(), hotSpot) : nullptr;
    if (!cursor)
        return nullptr;
    kit::Cursor* made = cursor.Get();
    (*cursors)[name] = std::move(cursor);
    return made;
}

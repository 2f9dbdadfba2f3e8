/*
 * Paints a pop-up button from its selected menu item, which the steps that need it look up afresh
 * from the view, so nothing about the item is kept between calls. DrawWithFrame fixes the order:
 * the background goes first because it fills the whole frame, then come either the separator alone
 * or the parts of the item. The steps find their target through GraphicsContext_Current, so a
 * context must be pushed before they run; without one they draw nothing. Coordinates are y up.
 */
#include "kit/PopUpButtonCell.h"

#include "kit/GraphicsContext.h"
#include "kit/MenuItem.h"
#include "kit/PopUpButton.h"
#include "kit/TextLayout.h"

#include <new>

namespace kit {

namespace {

// Leaves room at the left for the check mark, whose points lie 4 to 13 from the frame's edge, so
// the title starts clear of it.
constexpr double TitleInset = 18.0;
constexpr double EdgeInset = 8.0;

MenuItem* SelectedItemOf(const PopUpButton* view) { return view ? view->SelectedItem() : nullptr; }

// `text` in black, one line centred on the frame's height, starting at `x`.
void DrawLine(GraphicsContext* context, const std::string& text, const Font& font, double x, Rect frame)
{
    const Size size = TextLayout_NaturalSize(text, font);
    // With y up, the top edge lies above the middle: a frame at y 0 of height 24 and text of
    // height 16 give 20, and the rectangle then starts at 20 - 16 = 4, leaving 4 points above and
    // below.
    const double top = frame.origin.y + (frame.size.height + size.height) / 2.0;
    TextLayout_DrawInContext(context, text, font, Color_MakeWhite(0.0),
                             RectMake(x, top - size.height, size.width, size.height));
}

} // namespace

const foundation::Class* PopUpButtonCell::StaticClass()
{
    static const foundation::Class type("PopUpButtonCell", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PopUpButtonCell> PopUpButtonCell::Make()
{
    return foundation::Ref<PopUpButtonCell>::Adopt(new (std::nothrow) PopUpButtonCell());
}

std::string PopUpButtonCell::TitleOf(const PopUpButton* view)
{
    MenuItem* item = SelectedItemOf(view);
    return item ? item->Title() : std::string();
}

void PopUpButtonCell::DrawWithFrame(Rect frame, PopUpButton* view)
{
    DrawBorderAndBackgroundWithFrame(frame, view);
    MenuItem* item = SelectedItemOf(view);
    if (item && item->IsSeparatorItem()) {
        DrawSeparatorItemWithFrame(frame, view);
        return;
    }
    DrawStateImageWithFrame(frame, view);
    DrawImageWithFrame(frame, view);
    DrawTitleWithFrame(frame, view);
    DrawKeyEquivalentWithFrame(frame, view);
}

void PopUpButtonCell::DrawBorderAndBackgroundWithFrame(Rect frame, PopUpButton*)
{
    GraphicsContext* context = GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(Color_MakeWhite(1.0));
    context->FillRect(frame);
    // Half a point in on each side keeps the 1-point stroke inside the frame: with the frame at x
    // 0 the left line is centred on 0.5 and covers 0 to 1.
    const Rect border = RectMake(frame.origin.x + 0.5, frame.origin.y + 0.5, frame.size.width - 1.0,
                                 frame.size.height - 1.0);
    context->MoveTo(border.origin);
    context->LineTo(PointMake(RectMaxX(border), border.origin.y));
    context->LineTo(PointMake(RectMaxX(border), RectMaxY(border)));
    context->LineTo(PointMake(border.origin.x, RectMaxY(border)));
    context->ClosePath();
    context->SetStrokeColor(Color_MakeWhite(0.5));
    context->SetLineWidth(1.0);
    context->StrokePath();
}

void PopUpButtonCell::DrawStateImageWithFrame(Rect frame, PopUpButton* view)
{
    GraphicsContext* context = GraphicsContext_Current();
    MenuItem* item = SelectedItemOf(view);
    if (!context || !item || item->State() != ControlState::On)
        return;
    const double x = frame.origin.x + 4.0;
    const double middle = frame.origin.y + frame.size.height / 2.0;
    context->MoveTo(PointMake(x, middle));
    // With y up, the mark first dips 3 points below the middle and then climbs to 4 above it.
    context->LineTo(PointMake(x + 3.0, middle - 3.0));
    context->LineTo(PointMake(x + 9.0, middle + 4.0));
    context->SetStrokeColor(Color_MakeWhite(0.0));
    context->SetLineWidth(1.5);
    context->StrokePath();
}

void PopUpButtonCell::DrawImageWithFrame(Rect, PopUpButton*) {}

void PopUpButtonCell::DrawTitleWithFrame(Rect frame, PopUpButton* view)
{
    GraphicsContext* context = GraphicsContext_Current();
    const std::string title = TitleOf(view);
    if (context && !title.empty())
        DrawLine(context, title, font, frame.origin.x + TitleInset, frame);
}

void PopUpButtonCell::DrawKeyEquivalentWithFrame(Rect frame, PopUpButton* view)
{
    GraphicsContext* context = GraphicsContext_Current();
    MenuItem* item = SelectedItemOf(view);
    if (!context || !item || item->KeyEquivalent().empty())
        return;
    // Measured first so that the text can end at the inset: with the right edge at 100 and a width
    // of 10 it starts at 100 - 8 - 10 = 82.
    const double width = TextLayout_NaturalSize(item->KeyEquivalent(), font).width;
    DrawLine(context, item->KeyEquivalent(), font, RectMaxX(frame) - EdgeInset - width, frame);
}

void PopUpButtonCell::DrawSeparatorItemWithFrame(Rect frame, PopUpButton*)
{
    GraphicsContext* context = GraphicsContext_Current();
    if (!context)
        return;
    const double middle = frame.origin.y + frame.size.height / 2.0;
    context->MoveTo(PointMake(frame.origin.x + EdgeInset, middle));
    context->LineTo(PointMake(RectMaxX(frame) - EdgeInset, middle));
    context->SetStrokeColor(Color_MakeWhite(0.5));
    context->SetLineWidth(1.0);
    context->StrokePath();
}

} // namespace kit

#include "panels/tools/PenolithPopUpButtonCell.h"

#include "kit/GraphicsContext.h"
#include "kit/PopUpButton.h"
#include "kit/TextLayout.h"

#include <QPainter>

#include <new>
#include <string>

namespace {

constexpr double FieldHeight = 22.0;

} // namespace

const foundation::Class* PenolithPopUpButtonCell::StaticClass()
{
    static const foundation::Class type("PenolithPopUpButtonCell", kit::PopUpButtonCell::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithPopUpButtonCell> PenolithPopUpButtonCell::make()
{
    return foundation::Ref<PenolithPopUpButtonCell>::Adopt(new (std::nothrow) PenolithPopUpButtonCell());
}

kit::Rect PenolithPopUpButtonCell::fieldRectForFrame(kit::Rect frame)
{
    return kit::RectMake(frame.origin.x, frame.size.height - FieldHeight, frame.size.width, FieldHeight);
}

void PenolithPopUpButtonCell::DrawBorderAndBackgroundWithFrame(kit::Rect frame, kit::PopUpButton*)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect field = fieldRectForFrame(frame);
    context->SetFillColor(kit::Color_MakeWhite(230.0 / 255.0));
    context->AppendRoundedRect(field, 4.0, 4.0);
    context->FillPath();
    // Two chevrons in one path: the lower one points down, the upper one up.
    double d = frame.origin.x + frame.size.width - 14.0;
    double y = field.origin.y;
    context->MoveTo(kit::PointMake(d, y + 8));
    context->LineTo(kit::PointMake(d + 2.5, y + 5.5));
    context->LineTo(kit::PointMake(d + 5, y + 8));
    context->MoveTo(kit::PointMake(d, y + 13));
    context->LineTo(kit::PointMake(d + 2.5, y + 15.5));
    context->LineTo(kit::PointMake(d + 5, y + 13));
    context->SetStrokeColor(kit::Color_MakeSRGB(67 / 255.0, 75 / 255.0, 77 / 255.0));
    context->SetLineWidth(1.0);
    context->SetLineCapRound(true);
    context->StrokePath();
    context->SetLineCapRound(false);
}

void PenolithPopUpButtonCell::DrawTitleWithFrame(kit::Rect frame, kit::PopUpButton* view)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    const std::string title = TitleOf(view);
    if (!context || title.empty())
        return;
    // The title's box stands 2 points below the field's top, as in a
    // flipped control view; our views count y upwards, so the box is moved
    // down rather than up, else the glyphs would touch the field's top edge
    // and lose their tops beyond it.
    const kit::Rect field = fieldRectForFrame(frame);
    kit::Rect box = kit::RectMake(frame.origin.x + 8, field.origin.y - 2, frame.size.width, FieldHeight);
    QPainter* painter = context->Painter();
    painter->save();
    // The text layout counts y down from the box's top left: undo the
    // context's flip about the box.
    painter->translate(box.origin.x, kit::RectMaxY(box));
    painter->scale(1.0, -1.0);
    // Unbounded: the title starts at the box's left edge rather than centred.
    kit::TextLayout_Draw(painter, title, GetFont(), kit::Color_MakeWhite(0.0), -1.0);
    painter->restore();
}

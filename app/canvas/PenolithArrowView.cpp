/*
 * Builds a text callout sized to its label and paints its shape. arrowViewWithText makes and
 * measures the label first, derives the frame from that size, then hands the label over as a
 * subview. DrawRect fills the tip and then the body, both with the one colour set before them.
 */
#include "canvas/PenolithArrowView.h"

#include "kit/GraphicsContext.h"

#include <new>

using foundation::Ref;

namespace {

constexpr double LabelFontSize = 16.0;
constexpr double CornerWidth = 20.0;
constexpr double LabelX = 40.0;
constexpr double LabelY = 15.0;

} // namespace

kit::Color PenolithArrowView_Color() { return kit::Color_MakeSRGB(67.0 / 255.0, 106.0 / 255.0, 245.0 / 255.0, 1.0); }

const foundation::Class* PenolithArrowView::StaticClass()
{
    static const foundation::Class type("PenolithArrowView", kit::View::StaticClass(), {});
    return &type;
}

Ref<PenolithArrowView> PenolithArrowView::arrowViewWithText(const std::string& text)
{
    Ref<kit::Label> label = kit::Label::Make(text, LabelFontSize);
    if (!label)
        return nullptr;
    label->SetTextColor(kit::Color_MakeWhite(1.0));
    label->SizeToFit();
    kit::Size fitted = label->Frame().size;
    // The body starts CornerWidth in, so the width is the label plus both LabelX insets less one
    // CornerWidth. A label of 50 x 19 gives 50 + 80 - 20 = 110 by 19 + 30 = 49; it ends at x = 90,
    // 20 short of the right edge.
    Ref<PenolithArrowView> arrow = Ref<PenolithArrowView>::Adopt(new (std::nothrow) PenolithArrowView(
        kit::RectMake(0, 0, fitted.width + 2 * LabelX - CornerWidth, fitted.height + 2 * LabelY)));
    if (!arrow)
        return nullptr;
    label->SetFrameOrigin(kit::PointMake(LabelX, LabelY));
    arrow->AddSubview(label.Get());
    arrow->label_ = label.Get();
    return arrow;
}

void PenolithArrowView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    double w = dirtyRect.size.width;
    double h = dirtyRect.size.height;
    context->SetFillColor(PenolithArrowView_Color());
    context->MoveTo(kit::PointMake(0, h));
    context->LineTo(kit::PointMake(CornerWidth, h));
    context->LineTo(kit::PointMake(CornerWidth, h - CornerWidth));
    context->ClosePath();
    context->FillPath();
    context->FillRect(kit::RectMake(CornerWidth, 0, w - CornerWidth, h));
}

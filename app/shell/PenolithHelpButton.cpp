/*
 * Draws two kinds of help button from their own settings, the highlighted state and the alpha of
 * the views around them. For the text button, appearance works out shapes and colours without a
 * graphics context, and DrawRect then applies the combined alpha and paints the result. The arrow
 * button likewise gets its points from chevron before it strokes them. Because the combined alpha
 * is read at draw time, a fade of a parent shows up only when the button is redrawn.
 */
#include "shell/PenolithHelpButton.h"

#include "kit/GraphicsContext.h"
#include "kit/TextLayout.h"

#include <QPainter>

#include <new>

namespace {

kit::Color WithAlpha(kit::Color color, double factor)
{
    // The factor scales the colour's own alpha: 0.5 at a factor of 0.4 becomes 0.2.
    color.alpha *= factor;
    return color;
}

} // namespace

double PenolithHelpButton_EffectiveAlpha(const kit::View* view)
{
    double alpha = 1.0;
    // The walk starts at the view itself. A button at 1.0 inside a panel at 0.5 inside a root at
    // 0.8 gives 0.4; a null view gives 1.
    for (const kit::View* v = view; v; v = v->Superview())
        alpha *= v->AlphaValue();
    return alpha;
}

// --- PenolithHelpButton ---------------------------------------------------------

const foundation::Class* PenolithHelpButton::StaticClass()
{
    static const foundation::Class type("PenolithHelpButton", PenolithButton::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithHelpButton> PenolithHelpButton::make(kit::Rect frame)
{
    return foundation::Ref<PenolithHelpButton>::Adopt(new (std::nothrow) PenolithHelpButton(frame));
}

kit::Font PenolithHelpButton::effectiveFont() const
{
    return font_.value_or(kit::Font_System(PenolithHelpButtonDefaultFontSize));
}

// Measuring uses the same font as drawing, so a button sized from this matches its text.
kit::Size PenolithHelpButton::fittingSize() const { return kit::TextLayout_NaturalSize(stringValue_, effectiveFont()); }

PenolithHelpButton::Appearance PenolithHelpButton::appearance() const
{
    Appearance look;
    kit::Rect bounds = Bounds();
    // The inset is taken from both sides: bounds of 100 by 30 at the origin give a shape of 96 by
    // 26 at (2, 2).
    look.shape = kit::RectMake(bounds.origin.x + PenolithHelpButtonInset, bounds.origin.y + PenolithHelpButtonInset,
                               bounds.size.width - 2 * PenolithHelpButtonInset,
                               bounds.size.height - 2 * PenolithHelpButtonInset);
    look.radius = cornerRadius_ > 0 ? cornerRadius_ : PenolithHelpButtonDefaultCornerRadius;
    look.line = borderColor_.value_or(kit::Color_MakeWhite(1.0));
    if (isHighlighted())
        look.line.alpha = 0.5;
    look.filled = !bordered_;
    // The line colour already carries the highlight here, so bordered text dims along with its
    // outline. This must stay after the highlight step.
    look.text = bordered_ ? look.line : kit::Color_MakeWhite(0.0, isHighlighted() ? 0.5 : 1.0);
    // A fixed sample with a tall and a descending letter keeps titles at the same height whatever
    // they say. With a line height of 20 in a shape 26 high at y 2, the text starts at 2 + 6 / 2 =
    // 5.
    const double lineHeight = kit::TextLayout_NaturalSize("hy", effectiveFont()).height;
    look.textRect = kit::RectMake(look.shape.origin.x, look.shape.origin.y + (look.shape.size.height - lineHeight) / 2,
                                  look.shape.size.width, lineHeight);
    return look;
}

void PenolithHelpButton::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    const Appearance look = appearance();
    const double alpha = PenolithHelpButton_EffectiveAlpha(this);
    context->SetLineWidth(1.0);
    context->SetStrokeColor(WithAlpha(look.line, alpha));
    context->AppendRoundedRect(look.shape, look.radius, look.radius);
    context->StrokePath();
    // The fill goes over the stroke in the same colour, and the text is drawn last so that the
    // fill does not cover it.
    if (look.filled) {
        context->SetFillColor(WithAlpha(look.line, alpha));
        context->AppendRoundedRect(look.shape, look.radius, look.radius);
        context->FillPath();
    }
    kit::TextLayout_DrawInContext(context, stringValue_, effectiveFont(), WithAlpha(look.text, alpha), look.textRect);
}

// --- PenolithArrowButton --------------------------------------------------------

const foundation::Class* PenolithArrowButton::StaticClass()
{
    static const foundation::Class type("PenolithArrowButton", PenolithButton::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithArrowButton> PenolithArrowButton::make(kit::Rect frame)
{
    return foundation::Ref<PenolithArrowButton>::Adopt(new (std::nothrow) PenolithArrowButton(frame));
}

std::vector<kit::Point> PenolithArrowButton::chevron(int32_t direction, kit::Point c)
{
    // The middle point is the tip. About (50, 50), direction 0 gives (60, 30), (40, 50), (60, 70).
    // Directions 2 and 3 swap the extents, making the chevron 40 wide and 20 high.
    switch (direction) {
    case 0:
        return {{c.x + 10, c.y - 20}, {c.x - 10, c.y}, {c.x + 10, c.y + 20}};
    case 1:
        return {{c.x - 10, c.y - 20}, {c.x + 10, c.y}, {c.x - 10, c.y + 20}};
    case 2:
        return {{c.x - 20, c.y + 10}, {c.x, c.y - 10}, {c.x + 20, c.y + 10}};
    case 3:
        return {{c.x - 20, c.y - 10}, {c.x, c.y + 10}, {c.x + 20, c.y - 10}};
    default:
        return {};
    }
}

void PenolithArrowButton::DrawRect(kit::Rect dirtyRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    std::vector<kit::Point> points =
        chevron(direction_, kit::PointMake(kit::RectMidX(dirtyRect), kit::RectMidY(dirtyRect)));
    // The check for no points protects the access to the first point below, since an unknown
    // direction yields an empty list.
    if (!context || points.empty())
        return;
    context->SetLineWidth(1.0);
    // The highlight and the combined alpha multiply: a pressed arrow in a panel at 0.4 is stroked
    // at 0.2.
    context->SetStrokeColor(kit::Color_MakeWhite(1.0, (isHighlighted() ? 0.5 : 1.0) * PenolithHelpButton_EffectiveAlpha(this)));
    context->MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        context->LineTo(points[i]);
    context->StrokePath();
}

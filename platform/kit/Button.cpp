/*
 * Turns presses, key equivalents and direct calls into one action call, and draws the button from
 * its stored settings. MouseDown and MouseUp share the tracking flag; a release inside and a
 * matching key both end in PerformClick, which updates the state before running the action, while
 * SendAction leaves the state alone. The setters that affect drawing ask for a redraw, and
 * DrawRect lays background, border, image and title over what View draws, in that order.
 */
#include "kit/Button.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <QBrush>
#include <QPainter>

#include <new>

namespace kit {

namespace {
// The gap at the left of a left-placed image, and between it and the title.
constexpr double ImageInset = 8.0;
} // namespace

const foundation::Class* Button::StaticClass()
{
    static const foundation::Class type("Button", View::StaticClass(), {});
    return &type;
}

foundation::Ref<Button> Button::Make(Rect frame)
{
    return foundation::Ref<Button>::Adopt(new (std::nothrow) Button(frame));
}

void Button::SetImage(Image* value)
{
    image = foundation::RetainRef(value);
    SetNeedsDisplay(true);
}

void Button::SetAlternateImage(Image* value)
{
    alternateImage = foundation::RetainRef(value);
    SetNeedsDisplay(true);
}

void Button::SetState(ControlState value)
{
    state = value;
    SetNeedsDisplay(true);
}

void Button::SetBordered(bool value)
{
    bordered = value;
    SetNeedsDisplay(true);
}

void Button::SetBackgroundColor(Color color)
{
    backgroundColor = color;
    // DrawRect prefers a pattern to a colour, so an old pattern has to go or the new colour would
    // not show. Setting a null pattern, in turn, brings back the colour kept here.
    backgroundPattern = nullptr;
    SetNeedsDisplay(true);
}

void Button::SetBackgroundPattern(Image* pattern)
{
    backgroundPattern = foundation::RetainRef(pattern);
    SetNeedsDisplay(true);
}

void Button::SetCornerRadius(double value)
{
    cornerRadius = value < 0.0 ? 0.0 : value;
    SetNeedsDisplay(true);
}

void Button::SetTitle(const std::string& value)
{
    title = value;
    SetNeedsDisplay(true);
}

void Button::SetTitleColor(Color value)
{
    titleColor = value;
    SetNeedsDisplay(true);
}

void Button::SetTitleFont(const Font& value)
{
    titleFont = value;
    SetNeedsDisplay(true);
}

void Button::SetImagePosition(ImagePosition value)
{
    imagePosition = value;
    SetNeedsDisplay(true);
}

void Button::PerformClick()
{
    if (type == ButtonType::Toggle)
        SetState(state == ControlState::On ? ControlState::Off : ControlState::On);
    // Kept for the call: the action may drop the last other reference.
    foundation::Ref<Button> keep = foundation::RetainRef(this);
    if (action)
        action(this);
}

bool Button::PerformKeyEquivalent(Event* event)
{
    if (keyEquivalent.empty() || !event || event->Type() != EventType::KeyDown || IsHiddenOrHasHiddenAncestor())
        return View::PerformKeyEquivalent(event);
    // Modifiers outside this mask do not block the key.
    const uint32_t chords = EventModifierFlagCommand | EventModifierFlagControl | EventModifierFlagOption;
    const char32_t key = Event_FirstCharacter(keyEquivalent);
    const char32_t pressed = event->FirstCharacter();
    // Works one way only: a button set to Return also takes Enter, but one set to Enter does not
    // take Return.
    const bool matches = pressed == key || (key == CarriageReturnCharacter && pressed == EnterCharacter);
    if ((event->ModifierFlags() & chords) || !matches)
        return View::PerformKeyEquivalent(event);
    PerformClick();
    // The key counts as handled even when no action is set.
    return true;
}

bool Button::SendAction()
{
    if (!action)
        return false;
    foundation::Ref<Button> keep = foundation::RetainRef(this);
    // Called through a copy, so that the action may replace itself through SetAction without
    // destroying the function that is running.
    std::function<void(Button*)> block = action;
    block(this);
    return true;
}

void Button::MouseDown(Event* event) { tracking = event != nullptr; }

void Button::MouseUp(Event* event)
{
    // Cleared before the click, so each release needs a press of its own, even one that arrives
    // while the action runs.
    bool wasTracking = tracking;
    tracking = false;
    if (!wasTracking || !event)
        return;
    Point local = ConvertPointFromView(event->LocationInWindow(), nullptr);
    if (RectContainsPoint(Bounds(), local))
        PerformClick();
}

void Button::DrawRect(Rect dirtyRect)
{
    View::DrawRect(dirtyRect);
    GraphicsContext* context = GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return;
    Rect bounds = Bounds();
    QRectF area(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    // Bounds the pen, brush, antialiasing and flip set below, so the title starts from the
    // painter's original transform.
    painter->save();
    if (backgroundPattern) {
        // The pattern's rows count down: tiled upright under the y-up painter.
        QImage flipped = backgroundPattern->Pixels().mirrored(false, true);
        painter->fillRect(area, QBrush(flipped));
    } else if (backgroundColor.alpha > 0.0 && cornerRadius > 0.0) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Color_ToQColor(backgroundColor));
        painter->drawRoundedRect(area, cornerRadius, cornerRadius);
    } else if (backgroundColor.alpha > 0.0) {
        painter->fillRect(area, Color_ToQColor(backgroundColor));
    }
    if (bordered) {
        painter->setPen(QPen(Color_ToQColor(Color_MakeWhite(0.5)), 1.0));
        painter->setBrush(Qt::NoBrush);
        // A 1-point pen straddles its path, so the path runs half a point inside: in bounds 100
        // wide, from 0.5 to 99.5, which keeps the line within 0 to 100.
        painter->drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    Image* shown = state == ControlState::On && alternateImage ? alternateImage.Get() : image.Get();
    if (shown) {
        Size size = shown->GetSize();
        const double left = imagePosition == ImagePosition::Left ? bounds.origin.x + ImageInset
                                                                 : bounds.origin.x + (bounds.size.width - size.width) / 2;
        QRectF target(left,
                      bounds.origin.y + (bounds.size.height - size.height) / 2, size.width, size.height);
        // Drawn flipped back upright under the y-up painter.
        painter->translate(0.0, target.y() * 2 + target.height());
        // Together with the shift above, this maps y to 2 * target.y + height - y, which mirrors
        // the image about its own middle: with y 10 and height 20, 10 and 30 change places.
        painter->scale(1.0, -1.0);
        painter->drawImage(target, shown->Pixels());
    }
    painter->restore();
    if (!title.empty()) {
        painter->save();
        // Drawn upright: the text's own coordinates count downwards.
        painter->translate(0.0, bounds.origin.y * 2 + bounds.size.height);
        painter->scale(1.0, -1.0);
        painter->setFont(Font_ToQFont(titleFont));
        painter->setPen(Color_ToQColor(titleColor));
        if (imagePosition == ImagePosition::Left) {
            const double imageWidth = image ? image->GetSize().width : 0.0;
            // With an image 16 wide the title starts at 8 + 16 + 8 = 32; without one it starts at
            // 8, as the second gap is left out.
            const double textLeft = ImageInset + imageWidth + (imageWidth > 0.0 ? ImageInset : 0.0);
            painter->drawText(area.adjusted(textLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QString::fromStdString(title));
        } else {
            painter->drawText(area, Qt::AlignCenter, QString::fromStdString(title));
        }
        painter->restore();
    }
}

} // namespace kit

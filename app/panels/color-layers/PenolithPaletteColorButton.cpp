/*
 * Paints a swatch's pictures ahead of time and runs its own press handling on top of a kit button.
 * Setting a colour or pattern composes the pictures in rebuildImages, and setRemoveMode then
 * installs the ones for the current mode. A press records the starting state and may schedule a
 * long press; drags and the release go through pointerTest, which updates either the highlight or
 * the on/off state that MouseUp then reads. Once the long press has fired, longPressed makes the
 * rest of that press do nothing until the next MouseDown clears it.
 */
#include "panels/color-layers/PenolithPaletteColorButton.h"

#include "panels/tools/PenolithPanelImages.h"

#include "kit/BitmapContext.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"

#include <QBrush>
#include <QPainter>

#include <cmath>
#include <new>

using foundation::Ref;

namespace {

constexpr double CancelDistance = 5.0;
constexpr double LightLevel = 0.9;
// The same name registers the method in StaticClass, schedules it and cancels it, so the three
// have to agree.
constexpr const char* LongPressSelector = "longPress";

// The swatch's fill at the button's size, the overlay (may be null) on it.
Ref<kit::Image> Compose(kit::Size size, kit::Color color, kit::Image* pattern, kit::Image* overlay)
{
    // Rounded up so that a fractional size is fully covered: a width of 39.5 gets 40 pixels, while
    // the finished image is still given the size 39.5.
    int width = static_cast<int>(std::ceil(size.width));
    int height = static_cast<int>(std::ceil(size.height));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(width, height);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    if (pattern) {
        // Tiled upright: the painter counts y upwards, the picture's rows down.
        context->Painter()->fillRect(QRectF(0, 0, width, height), QBrush(pattern->Pixels().mirrored(false, true)));
    } else {
        context->SetFillColor(color);
        context->FillRect(kit::RectMake(0, 0, width, height));
    }
    if (overlay) {
        // Drawn from the origin at its own size, not stretched to the swatch.
        kit::Size own = overlay->GetSize();
        context->DrawImage(overlay, kit::RectMake(0, 0, own.width, own.height));
    }
    return bitmap->MakeImage(size);
}

} // namespace

const foundation::Class* PenolithPaletteColorButton::StaticClass()
{
    static const foundation::Class type("PenolithPaletteColorButton", kit::Button::StaticClass(),
                                        {
                                            foundation::Method(LongPressSelector,
                                                               &PenolithPaletteColorButton::longPressSelector),
                                        });
    return &type;
}

Ref<PenolithPaletteColorButton> PenolithPaletteColorButton::make(kit::Rect frame)
{
    Ref<PenolithPaletteColorButton> button =
        Ref<PenolithPaletteColorButton>::Adopt(new (std::nothrow) PenolithPaletteColorButton(frame));
    if (button) {
        button->SetBordered(false);
        button->SetButtonType(kit::ButtonType::Toggle);
    }
    return button;
}

PenolithPaletteColorButton::~PenolithPaletteColorButton() = default;

Ref<kit::Image> PenolithPaletteColorButton::tintedImage(kit::Image* image)
{
    if (!image)
        return nullptr;
    const QImage& pixels = image->Pixels();
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(pixels.width(), pixels.height());
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    context->DrawImage(image, kit::RectMake(0, 0, pixels.width(), pixels.height()));
    QPainter* painter = context->Painter();
    painter->save();
    // SourceIn keeps the alpha already in the bitmap and takes the colour from the fill, so a
    // half-transparent pixel becomes half-transparent black. The restore below puts the former
    // mode back.
    painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter->fillRect(QRectF(0, 0, pixels.width(), pixels.height()), Qt::black);
    painter->restore();
    return bitmap->MakeImage(image->GetSize());
}

bool PenolithPaletteColorButton::isLightColor(kit::Color color, bool isPattern)
{
    if (isPattern)
        return true;
    // All three must exceed the level: white passes, but yellow (1, 1, 0) does not, and neither
    // does exactly 0.9.
    return color.red > LightLevel && color.green > LightLevel && color.blue > LightLevel;
}

void PenolithPaletteColorButton::setColor(kit::Color color)
{
    color_ = color;
    // Cleared before the rebuild, because Compose prefers a pattern to the colour.
    pattern.Reset();
    rebuildImages();
    // Called with the unchanged mode just to install the new pictures, since the button still
    // holds the old ones.
    setRemoveMode(removeMode_);
}

void PenolithPaletteColorButton::setPatternColor(kit::Image* picture)
{
    pattern = foundation::RetainRef(picture);
    rebuildImages();
    setRemoveMode(removeMode_);
}

void PenolithPaletteColorButton::rebuildImages()
{
    // The pictures take the size at this moment; a later resize shows in them only after the
    // colour or pattern is set again.
    kit::Size size = Bounds().size;
    if (size.width <= 0 || size.height <= 0)
        size = intrinsicContentSize();
    bool light = isLightColor(color_, pattern.Get() != nullptr);
    auto overlay = [light](const char* name) -> Ref<kit::Image> {
        kit::Image* picture = PenolithPanelImages_Named(name);
        return light ? tintedImage(picture) : foundation::RetainRef(picture);
    };
    normalImage_ = Compose(size, color_, pattern.Get(), nullptr);
    // The temporary Ref from overlay lives until the end of the full statement, so the raw pointer
    // stays valid throughout Compose.
    selectedImage_ = Compose(size, color_, pattern.Get(), overlay("Color.Selected").Get());
    removeImage_ = Compose(size, color_, pattern.Get(), overlay("Color.Remove").Get());
}

void PenolithPaletteColorButton::setRemoveMode(bool on)
{
    removeMode_ = on;
    if (on) {
        SetButtonType(kit::ButtonType::MomentaryPushIn);
        SetState(kit::ControlState::Off);
        SetImage(removeImage_.Get());
        SetAlternateImage(nullptr);
    } else {
        SetImage(normalImage_.Get());
        SetAlternateImage(selectedImage_.Get());
        SetButtonType(kit::ButtonType::Toggle);
    }
}

void PenolithPaletteColorButton::send(const Action& block)
{
    if (!block)
        return;
    // The block may drop the last outside reference to this button, so one is held during the
    // call. It may also call setAction, which would destroy the function while it runs; hence the
    // copy.
    Ref<PenolithPaletteColorButton> keep = foundation::RetainRef(this);
    Action copy = block;
    copy(this);
}

void PenolithPaletteColorButton::cancelLongPress()
{
    kit::RunLoop_CancelPreviousPerformRequests(this, LongPressSelector, nullptr);
    longPressPending = false;
}

void PenolithPaletteColorButton::pointerTest(kit::Event* event)
{
    bool inside = kit::RectContainsPoint(Bounds(), ConvertPointFromView(event->LocationInWindow(), nullptr));
    if (removeMode_) {
        highlighted = inside;
        SetNeedsDisplay(true);
        return;
    }
    // A swatch that was already on at the press stays on wherever the pointer goes, so its release
    // sends the action again.
    if (stateAtMouseDown == kit::ControlState::Off)
        SetState(inside ? kit::ControlState::On : kit::ControlState::Off);
}

void PenolithPaletteColorButton::MouseDown(kit::Event* event)
{
    if (!event)
        return;
    longPressed = false;
    longPressPending = false;
    if (!removeMode_) {
        longPressPending = true;
        kit::RunLoop_PerformAfterDelay(this, LongPressSelector, nullptr, LongPressDelay);
    }
    // Read before pointerTest, which may switch the state on.
    stateAtMouseDown = State();
    dragDistance = kit::Point{};
    lastLocation = event->LocationInWindow();
    pointerTest(event);
}

void PenolithPaletteColorButton::MouseDragged(kit::Event* event)
{
    if (!event || longPressed)
        return;
    // The kit's events carry locations: the motion is the change since the
    // press's previous event.
    kit::Point location = event->LocationInWindow();
    // Signed steps add up to the net offset from the press: 4 points right and 4 back give 0,
    // while 6 right cancels the long press. An offset of (5, 5) does not, as each axis is compared
    // separately.
    dragDistance.x += location.x - lastLocation.x;
    dragDistance.y += location.y - lastLocation.y;
    lastLocation = location;
    if (longPressPending &&
        (std::fabs(dragDistance.x) > CancelDistance || std::fabs(dragDistance.y) > CancelDistance))
        cancelLongPress();
    pointerTest(event);
}

void PenolithPaletteColorButton::MouseUp(kit::Event* event)
{
    if (!event || longPressed)
        return;
    // The action may rebuild the strip and so release this swatch, which
    // still clears its highlight afterwards.
    Ref<PenolithPaletteColorButton> keep = foundation::RetainRef(this);
    if (longPressPending)
        cancelLongPress();
    // Tests the release point itself, so letting go outside after the last drag is noticed before
    // the decision below.
    pointerTest(event);
    if (removeMode_) {
        if (highlighted) {
            send(action);
            // Cleared after the action, which therefore still sees isHighlighted() as true.
            highlighted = false;
            SetNeedsDisplay(true);
        }
    } else if (State() == kit::ControlState::On) {
        send(action);
    }
}

void PenolithPaletteColorButton::longPressSelector(foundation::Object*) { longPress(); }

void PenolithPaletteColorButton::longPress()
{
    // Set before the actions run, so that drag or release events arriving meanwhile are already
    // ignored.
    longPressed = true;
    longPressPending = false;
    // send holds the button only for its own call; this reference spans both, because the first
    // action may release the swatch while longPressAction is still to be read from it.
    Ref<PenolithPaletteColorButton> keep = foundation::RetainRef(this);
    send(action);
    send(longPressAction);
}

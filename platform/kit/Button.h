// Button: a clickable picture, the platform's button with an image, a tag,
// an on/off state and a cell background.
//
// A press inside starts tracking; the release inside the bounds "clicks":
// a toggle button flips its state first, then the action is called with the
// button. A release outside does nothing. Drawing: the cell background (a
// colour, or a picture tiled as a pattern colour, clear by default) over the
// bounds, a 1-point grey border when bordered, then the image (the
// alternate image while on, when there is one) centred at its own size,
// then the title (when set) centred in its colour and font; with the image
// placed left, the image sits 8 points from the left edge, vertically
// centred, and the title follows 8 points after it, left-aligned.
// A key equivalent ("\r" for a sheet's default button, "\x1b" for its
// cancel button, or one character) clicks the button when that key is
// pressed in its window without Command, Control or Option, while the
// button is not hidden; Return also answers the keypad's Enter.
// Main thread only. The action is the target's; whoever sets
// it keeps what it captures alive while the button can be clicked.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Image.h"
#include "kit/View.h"

#include <functional>
#include <string>

namespace kit {

enum class ButtonType { MomentaryPushIn, Toggle };
enum class ControlState { Off = 0, On = 1 };
// Where the image stands: centred under the title (the start), or at the
// left edge with the title beside it, left-aligned.
enum class ImagePosition { Centered, Left };

class Button : public View {
    FOUNDATION_CLASS(Button)

    // Null when memory runs out.
    static foundation::Ref<Button> Make(Rect frame = Rect{});

    long Tag() const { return tag; }
    void SetTag(long value) { tag = value; }
    Image* GetImage() const { return image.Get(); }
    void SetImage(Image* value);
    // Drawn instead of the image while the state is on (null: the image).
    Image* AlternateImage() const { return alternateImage.Get(); }
    void SetAlternateImage(Image* value);
    ButtonType Type() const { return type; }
    void SetButtonType(ButtonType value) { type = value; }
    ControlState State() const { return state; }
    void SetState(ControlState value);
    bool IsBordered() const { return bordered; }
    void SetBordered(bool value);
    // The cell background: a colour, or a pattern picture (null: the colour).
    Color BackgroundColor() const { return backgroundColor; }
    Image* BackgroundPattern() const { return backgroundPattern.Get(); }
    void SetBackgroundColor(Color color);
    void SetBackgroundPattern(Image* pattern);
    // Rounds the corners of a colour background (0: square, the start).
    double CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(double value);
    // The title drawn over the image (empty: none), black in the system font
    // unless set.
    const std::string& Title() const { return title; }
    void SetTitle(const std::string& value);
    Color TitleColor() const { return titleColor; }
    void SetTitleColor(Color value);
    Font TitleFont() const { return titleFont; }
    void SetTitleFont(const Font& value);
    ImagePosition GetImagePosition() const { return imagePosition; }
    void SetImagePosition(ImagePosition value);

    const std::string& KeyEquivalent() const { return keyEquivalent; }
    void SetKeyEquivalent(const std::string& key) { keyEquivalent = key; }

    void SetAction(std::function<void(Button* sender)> action) { this->action = std::move(action); }
    // As a click does: a toggle flips, then the action runs.
    void PerformClick();
    // Runs the action alone (no state change), as buttons that track the
    // mouse themselves send it; false when none is set.
    bool SendAction();

    void MouseDown(Event* event) override;
    void MouseDragged(Event* event) override {}
    void MouseUp(Event* event) override;
    bool PerformKeyEquivalent(Event* event) override;
    void DrawRect(Rect dirtyRect) override;

protected:
    // For buttons of the application that carry settings of their own.
    explicit Button(Rect frame) : View(frame) {}

private:
    long tag = 0;
    foundation::Ref<Image> image;
    foundation::Ref<Image> alternateImage;
    ButtonType type = ButtonType::MomentaryPushIn;
    ControlState state = ControlState::Off;
    bool bordered = true;
    Color backgroundColor = Color_Clear();
    foundation::Ref<Image> backgroundPattern;
    double cornerRadius = 0.0;
    std::string title;
    Color titleColor = Color_MakeWhite(0.0);
    Font titleFont = Font_System(13.0);
    ImagePosition imagePosition = ImagePosition::Centered;
    std::string keyEquivalent;
    std::function<void(Button*)> action;
    bool tracking = false;
};

} // namespace kit

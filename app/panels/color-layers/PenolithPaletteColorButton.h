// PenolithPaletteColorButton: one square swatch of the colour palette strip
// (and the colour mixer's two end colours): a button filled with its colour
// that a click selects, a long press (0.1 s) asks to replace, and in remove
// mode a click deletes.
//
// The colour is an sRGB colour or a pattern picture (the eraser swatch);
// setting either rebuilds three pictures of the button's size: normal (the
// fill), selected (the fill under "Color.Selected") and remove (the fill
// under "Color.Remove"); on light colours the overlays are blackened
// (tintedImage). Out of remove mode the swatch is a toggle showing the
// selected picture while on; in remove mode it is momentary, shows the
// remove picture and is highlighted while the pressed pointer is inside.
//
// Press: outside remove mode a long press is scheduled 0.1 s later; moving
// more than 5 points on either axis before that cancels it. When it fires
// the action and then the long-press action run, and the rest of the press
// is ignored. Otherwise the release acts: in remove mode, when highlighted,
// the action runs (and the highlight goes); outside it, when the state is
// on. The state follows the pointer only when the swatch was off at the
// press. The button's own tracking is not used.
//
// Intrinsic size 40 x 40 points; no border. The tag is the entry's index.
// Actions are blocks standing for the target's methods; whoever sets them
// keeps what they capture alive. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Image.h"

#include <functional>

class PenolithPaletteColorButton final : public kit::Button {
    FOUNDATION_CLASS(PenolithPaletteColorButton)

    static constexpr double LongPressDelay = 0.1;
    using Action = std::function<void(PenolithPaletteColorButton* sender)>;

    // Null when memory runs out.
    static foundation::Ref<PenolithPaletteColorButton> make(kit::Rect frame = kit::Rect{});
    ~PenolithPaletteColorButton() override;

    kit::Color color() const { return color_; }
    kit::Image* patternImage() const { return pattern.Get(); }
    void setColor(kit::Color color);
    // A pattern colour: the picture tiles the swatch (retained).
    void setPatternColor(kit::Image* pattern);
    bool removeMode() const { return removeMode_; }
    void setRemoveMode(bool on);

    void setAction(Action block) { action = std::move(block); }
    bool hasAction() const { return static_cast<bool>(action); }
    // Whether two swatches share one action (the strip's colour action).
    const Action& actionBlock() const { return action; }
    void setLongPressAction(Action block) { longPressAction = std::move(block); }
    bool isLongPressed() const { return longPressed; }
    bool isHighlighted() const { return highlighted; }

    kit::Size intrinsicContentSize() const { return kit::SizeMake(40, 40); }
    kit::Image* normalImage() const { return normalImage_.Get(); }
    kit::Image* selectedImage() const { return selectedImage_.Get(); }
    kit::Image* removeImage() const { return removeImage_.Get(); }

    // A copy of `image` painted black wherever it covers (coverage kept);
    // null for null.
    static foundation::Ref<kit::Image> tintedImage(kit::Image* image);
    // Light: a pattern colour always; otherwise red, green and blue all
    // above 0.9 (a grey's white level above 0.9).
    static bool isLightColor(kit::Color color, bool isPattern = false);

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void longPress();

private:
    explicit PenolithPaletteColorButton(kit::Rect frame) : kit::Button(frame) {}
    void rebuildImages();
    void pointerTest(kit::Event* event);
    void send(const Action& block);
    void cancelLongPress();
    void longPressSelector(foundation::Object*);

    kit::Color color_;
    foundation::Ref<kit::Image> pattern;
    bool removeMode_ = false;
    bool highlighted = false;
    bool longPressed = false;
    bool longPressPending = false;
    kit::ControlState stateAtMouseDown = kit::ControlState::Off;
    kit::Point dragDistance;
    kit::Point lastLocation;
    Action action;
    Action longPressAction;
    foundation::Ref<kit::Image> normalImage_;
    foundation::Ref<kit::Image> selectedImage_;
    foundation::Ref<kit::Image> removeImage_;
};

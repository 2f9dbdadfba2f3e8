// PenolithColorMixerOverlayView: the round overlay the colour mixer shows
// while the person sets the mix: the colour from before the gesture
// (`previousColor`) in its left half and the new mixed colour
// (`nextColor`) in its right half, inside the ellipse inscribed in its
// bounds, drawn at the view's `overlayAlpha` (the mixer fades it).
//
// The class keeps a borrowed reference to the most recently made overlay
// (`currentView`), cleared when that overlay is freed; the mixer reaches the
// overlay only through it. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/View.h"

class PenolithColorMixerOverlayView final : public kit::View {
    FOUNDATION_CLASS(PenolithColorMixerOverlayView)

    // Null when memory runs out; the new overlay becomes the current one.
    static foundation::Ref<PenolithColorMixerOverlayView> make(kit::Rect frame = kit::Rect{});
    // The most recently made overlay still alive; null when none.
    static PenolithColorMixerOverlayView* currentView();
    ~PenolithColorMixerOverlayView() override;

    kit::Color previousColor() const { return previousColor_; }
    void setPreviousColor(kit::Color color) { previousColor_ = color; }
    kit::Color nextColor() const { return nextColor_; }
    void setNextColor(kit::Color color) { nextColor_ = color; }
    // 0 transparent .. 1 opaque; limited to that.
    double overlayAlpha() const { return alpha; }
    void setOverlayAlpha(double value);

    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithColorMixerOverlayView(kit::Rect frame) : kit::View(frame) {}
    kit::Color previousColor_ = kit::Color_Clear();
    kit::Color nextColor_ = kit::Color_Clear();
    double alpha = 1.0;
};

// PenolithMixColorView: the colour mixer's vertical strip: a gradient from
// `color0` at the top to `color1` at the bottom with a white marker line at
// the selected position, and the mixed colour there (`interpolatedColor`).
//
// Positions run from 0 (pure color0, the top row) to 120 (pure color1, the
// bottom row): 121 positions. The mixed colour of positions 1 to 119 is read
// from a 1 x 121 RGBA lookup bitmap (row p = position p, counted from the
// top) holding the same gradient the strip draws, so the mix follows what
// the person sees; positions 0 and 120 give the end colours exactly. The
// gradient runs from color1 at y = 1 to color0 at y = height - 2 and extends
// beyond both, so rows 0 and 1 of the bitmap are pure color0 and row 119
// holds 99.6 % of color1.
//
// Input: a press, drags and the release set the position from the pointer's
// height (setUserPosition); vertical scroll gestures move it from the
// marker's place (a line-based wheel step moves a whole height, so each
// notch goes to an end). The delegate hears, for one change by the person:
// interpolatedColorChanged, positionChanged, then userDidSetPosition (only
// the last when the position stayed); gestures are bracketed by
// userDidBeginSettingPosition / userDidFinishSettingPosition.
//
// Until both end colours are set there is no bitmap: positions are kept,
// drawn and reported, but no colour is computed or reported. Setting an end
// colour equal to the current one does nothing (colours are values here).
// The delegate is borrowed (weak); the bitmap is owned, made once. Main
// thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/BitmapContext.h"
#include "kit/Color.h"
#include "kit/GraphicsContext.h"
#include "kit/View.h"

#include <cstdint>
#include <memory>
#include <optional>

class PenolithMixColorView;

// Every method is optional (the defaults do nothing).
class PenolithMixColorViewDelegate {
public:
    virtual ~PenolithMixColorViewDelegate() = default;
    // mixColorView:interpolatedColorChanged:
    virtual void mixColorViewInterpolatedColorChanged(PenolithMixColorView* view, int64_t position) {}
    // mixColorView:positionChanged:
    virtual void mixColorViewPositionChanged(PenolithMixColorView* view, int64_t position) {}
    virtual void mixColorViewUserDidBeginSettingPosition(PenolithMixColorView* view) {}
    // mixColorView:userDidSetPosition:
    virtual void mixColorViewUserDidSetPosition(PenolithMixColorView* view, int64_t position) {}
    virtual void mixColorViewUserDidFinishSettingPosition(PenolithMixColorView* view) {}
};

class PenolithMixColorView final : public kit::View {
    FOUNDATION_CLASS(PenolithMixColorView)

    static int64_t positionMinimum() { return 0; }
    static int64_t positionMaximum() { return 120; }

    // Null when memory runs out.
    static foundation::Ref<PenolithMixColorView> make(kit::Rect frame = kit::Rect{});

    PenolithMixColorViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithMixColorViewDelegate* delegate) { delegate_ = delegate; }

    std::optional<kit::Color> color0() const { return color0_; }
    std::optional<kit::Color> color1() const { return color1_; }
    void setColor0(kit::Color color);
    void setColor1(kit::Color color);
    // None until both end colours are set.
    std::optional<kit::Color> interpolatedColor() const { return interpolatedColor_; }
    int64_t position() const { return position_; }
    bool isTracking() const { return tracking; }

    // Limited to 0..120; the current position again does nothing.
    void setPosition(int64_t position);
    // The position for a height in view points (the top row gives 0, the
    // bottom row 120), then userDidSetPosition.
    void setUserPosition(double y);
    // Redraws the lookup bitmap and recomputes the mixed colour.
    void setPixels();
    void setInterpolatedColor();
    // The strip's gradient over `rect` (color1 at the bottom, color0 at the
    // top); nothing until both colours are set.
    void drawGradientInContext(kit::GraphicsContext* context, kit::Rect rect);

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void ScrollWheel(kit::Event* event) override;
    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithMixColorView(kit::Rect frame) : kit::View(frame) {}
    double EventY(kit::Event* event) const;

    PenolithMixColorViewDelegate* delegate_ = nullptr;
    bool tracking = false;
    double y = 0.0;
    std::optional<kit::Color> color0_;
    std::optional<kit::Color> color1_;
    std::optional<kit::Color> interpolatedColor_;
    int64_t position_ = 0;
    std::unique_ptr<kit::BitmapContext> pixels;
};

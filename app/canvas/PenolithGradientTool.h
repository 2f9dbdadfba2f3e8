// PenolithGradientTool: the fill tool's gradient mode inside a draw handler.
//
// While the engine wrapper's gradient is active, a stroke of the draw
// handler draws a gradient instead of sending touches: the press point
// (`gradientStartPosition`) and the current point (`gradientEndPosition`),
// both backing pixels with y from the top, define it. The tool renders it
// itself (PenolithGradientRenderer) into an RGBA buffer and hands the pixels
// to the engine's render layer (PESetRenderLayerWithRawData): during the
// drag a preview at most 1024 pixels on its longer side (square drawings are
// not reduced), at the release the drawing at full size, which the draw
// handler then has the engine commit (PEApplyRenderLayer).
//
// Gradient kinds by the wrapper's `gradientIndex`, with a = `fillingOpacity`:
//   0  linear     `gradientColor` at a at the current point, fading to 0 at
//                 the press point
//   1  radial     `gradientColor` at a at the press point, fading to 0 at
//                 the distance of the current point
//   2  linear     `gradientStartColor` at the current point to
//                 `gradientEndColor` at the press point, both at a
//   3  radial     the same two colours, the start colour at the press point
//   4  dot screen halftone dots of `gradientColor` at a, fading from full at
//                 the press point to none at the current point; the dots are
//                 (`fillingScale` − 0.2) × 28 ÷ 1.3 + 4 points apart
//   any other index draws as 0.
// The alpha lock sent is the brush picker's (`isAlphaLocked`), not the
// layer's. A colour the mixer has not set yet draws nothing (logged).
//
// Buffers: `initGradient` makes the preview buffer for the canvas's drawable
// size (kept while the size stays, remade when it changes);
// `deallocGradient` drops it. The full-size buffer of a release with a
// reduced preview lives for that one drawing; the engine keeps what it was
// given. A drawable size that is empty, or more than 16384 pixels a side,
// gets no buffer and draws nothing.
//
// The draw handler owns one tool (PenolithViewEventHandlerDraw::
// gradientTool). `PenolithGradientTool_InstallServices` fills the draw
// handler's gradient entries (PenolithDrawHandlerServices) against an
// engine wrapper, which it borrows for the process. Main thread only.
#pragma once

#include "foundation/MutableData.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <optional>

class PenolithEngineWrapper;
class PenolithView;
struct PenolithDrawHandlerServices;

// The wrapper's settings that a gradient drawing reads.
struct PenolithGradientSettings {
    double opacity = 0.0; // fillingOpacity, 0..1
    std::optional<kit::Color> startColor;
    std::optional<kit::Color> endColor;
    std::optional<kit::Color> color;
    int64_t index = 0;
    double fillingScale = 0.0;
    bool alphaLocked = false;
};

PenolithGradientSettings PenolithGradientSettings_FromWrapper(const PenolithEngineWrapper* wrapper);

// The preview's pixel size for a drawable size (truncated to whole pixels).
kit::Size PenolithGradientTool_PreviewSize(kit::Size drawableSize);
// The dot screen's dot width in points for a fill scale.
double PenolithGradientTool_DotWidth(double fillingScale);

class PenolithGradientTool {
public:
    void initGradient(PenolithView* view);
    void deallocGradient();
    void initGradientIfNeeded(PenolithView* view, bool gradientActive);
    // Renders the gradient between the two positions and queues it for the
    // engine's render layer; `final` at full size.
    void drawGradient(PenolithView* view, const PenolithGradientSettings& settings, bool final);

    // The stroke's steps: both positions at the start, the end position at
    // each move and at the release (final).
    void begin(PenolithView* view, const PenolithGradientSettings& settings, kit::Point position);
    void move(PenolithView* view, const PenolithGradientSettings& settings, kit::Point position);
    void end(PenolithView* view, const PenolithGradientSettings& settings, kit::Point position);

    // The preview buffer (borrowed), null when there is none; its size in
    // pixels (0 × 0 without one).
    foundation::MutableData* gradientData() const { return gradientData_.Get(); }
    int previewWidth() const { return previewWidth_; }
    int previewHeight() const { return previewHeight_; }
    kit::Point gradientStartPosition() const { return start_; }
    void setGradientStartPosition(kit::Point position) { start_ = position; }
    kit::Point gradientEndPosition() const { return end_; }
    void setGradientEndPosition(kit::Point position) { end_ = position; }

private:
    foundation::Ref<foundation::MutableData> gradientData_;
    int previewWidth_ = 0;
    int previewHeight_ = 0;
    kit::Point start_;
    kit::Point end_;
};

// Sets `isGradientActive`, `initGradientIfNeeded`, `gradientBegin`,
// `gradientMove` and `gradientEnd` to the tool of each draw handler, reading
// the gradient state and settings from `wrapper` (borrowed for the process).
void PenolithGradientTool_InstallServices(PenolithDrawHandlerServices* services, PenolithEngineWrapper* wrapper);

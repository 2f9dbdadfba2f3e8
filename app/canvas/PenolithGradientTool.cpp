/*
 * Turns a two-point drag into gradient pixels and hands them to the engine's render layer. The
 * stroke steps store the two positions and go through drawGradient, which picks a target buffer,
 * maps the positions from the view's current frame into that buffer's pixels, chooses the gradient
 * kind and renders. The preview buffer and its size are shared state: initGradient must have made
 * them before a drag can show anything, while a final drawing can do without. The installed
 * service closures read the wrapper's settings afresh at each step, so a setting changed in
 * mid-drag takes effect at the next one.
 */
#include "canvas/PenolithGradientTool.h"

#include "canvas/PenolithDrawHandlerServices.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithGradientRenderer.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double PreviewSide = 1024.0;
// Larger sides are not drawn (nor can the engine's textures hold them).
constexpr double MaximumSide = 16384.0;
constexpr double DotSharpness = 0.95;

// Whole pixels of a drawable size; 0 × 0 when it is empty, not a number or
// too large.
bool PixelSize(kit::Size size, int* width, int* height)
{
    double w = std::trunc(size.width);
    double h = std::trunc(size.height);
    // The negated form also refuses NaN, for which every comparison is false, and the check
    // precedes the casts because converting an out-of-range double to int is undefined. A side of
    // 0.9 truncates to 0 and fails; 16384.7 truncates to 16384 and passes. On failure the outputs
    // are left untouched.
    if (!(w >= 1 && h >= 1 && w <= MaximumSide && h <= MaximumSide))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

kit::Color WithAlpha(kit::Color color, double alpha)
{
    color.alpha = alpha;
    return color;
}

// The two colours of the drawing; false when the mixer has not given one.
bool GradientColors(const PenolithGradientSettings& settings, kit::Color* c0, kit::Color* c1)
{
    // std::clamp would let NaN through, so an opacity that is not finite counts as 0. The result
    // replaces whatever alpha the mixer's colours carry.
    double a = std::isfinite(settings.opacity) ? std::clamp(settings.opacity, 0.0, 1.0) : 0.0;
    if (settings.index == 2 || settings.index == 3) {
        if (!settings.startColor || !settings.endColor)
            return false;
        *c0 = WithAlpha(*settings.startColor, a);
        *c1 = WithAlpha(*settings.endColor, a);
        return true;
    }
    // Both ends share the same red, green and blue and differ in alpha alone, so the fade does not
    // drift towards another colour.
    if (!settings.color)
        return false;
    *c0 = WithAlpha(*settings.color, a);
    *c1 = WithAlpha(*settings.color, 0.0);
    return true;
}

} // namespace

PenolithGradientSettings PenolithGradientSettings_FromWrapper(const PenolithEngineWrapper* wrapper)
{
    PenolithGradientSettings settings;
    // The defaults hold index 0 and no colours, so GradientColors refuses them and nothing is
    // drawn.
    if (!wrapper)
        return settings;
    settings.opacity = wrapper->fillingOpacity();
    settings.startColor = wrapper->gradientStartColor();
    settings.endColor = wrapper->gradientEndColor();
    settings.color = wrapper->gradientColor();
    settings.index = wrapper->gradientIndex();
    settings.fillingScale = wrapper->fillingScale();
    settings.alphaLocked = wrapper->isAlphaLocked();
    return settings;
}

kit::Size PenolithGradientTool_PreviewSize(kit::Size drawableSize)
{
    int w = 0;
    int h = 0;
    if (!PixelSize(drawableSize, &w, &h))
        return kit::Size{};
    double width = w;
    double height = h;
    // The longer side becomes 1024 and the other follows in proportion: 4000 × 3000 gives 3000 ×
    // 1024 ÷ 4000 = 768. The strict comparison between the sides lets a square pass both branches
    // unchanged. For 16384 × 4 the short side comes to 0.25 and rounds to 0, which the final
    // maximum lifts to 1.
    if (width > PreviewSide && width > height) {
        height = static_cast<double>(std::lround(height * PreviewSide / width));
        width = PreviewSide;
    } else if (height > PreviewSide && height > width) {
        width = static_cast<double>(std::lround(width * PreviewSide / height));
        height = PreviewSide;
    }
    // A very thin drawing keeps at least one pixel across.
    return kit::SizeMake(std::max(width, 1.0), std::max(height, 1.0));
}

// A scale of 0.2 gives 4 points and 1.5 gives 32, linear in between.
double PenolithGradientTool_DotWidth(double fillingScale) { return (fillingScale - 0.2) * 28.0 / 1.3 + 4.0; }

void PenolithGradientTool::deallocGradient()
{
    gradientData_ = nullptr;
    previewWidth_ = 0;
    previewHeight_ = 0;
}

void PenolithGradientTool::initGradient(PenolithView* view)
{
    kit::Size size = PenolithGradientTool_PreviewSize(view ? view->drawableSize() : kit::Size{});
    int width = static_cast<int>(size.width);
    int height = static_cast<int>(size.height);
    // A buffer of the right size is kept with its pixels, so repeated calls cost nothing.
    if (gradientData_ && width == previewWidth_ && height == previewHeight_)
        return;
    // Dropping the old buffer first means that a refused size or a failed allocation leaves no
    // buffer and a size of 0 × 0, never a stale pair.
    deallocGradient();
    if (width <= 0 || height <= 0)
        return;
    gradientData_ = foundation::MutableData::Make(static_cast<size_t>(width) * height * 4);
    if (!gradientData_) {
        foundation::ConsoleLog("%s : no memory for a %d x %d gradient preview", __PRETTY_FUNCTION__, width, height);
        return;
    }
    previewWidth_ = width;
    previewHeight_ = height;
}

void PenolithGradientTool::initGradientIfNeeded(PenolithView* view, bool gradientActive)
{
    if (gradientActive)
        initGradient(view);
    else
        deallocGradient();
}

void PenolithGradientTool::drawGradient(PenolithView* view, const PenolithGradientSettings& settings, bool final)
{
    int W = 0;
    int H = 0;
    if (!view || !PixelSize(view->drawableSize(), &W, &H))
        return;
    kit::Color c0;
    kit::Color c1;
    if (!GradientColors(settings, &c0, &c1)) {
        foundation::ConsoleLog("%s : no gradient colour for index %lld", __PRETTY_FUNCTION__,
                               static_cast<long long>(settings.index));
        return;
    }

    // The target: the preview when it has the drawing's size, a buffer of
    // the drawing's size for a final drawing, else the reduced preview.
    foundation::Ref<foundation::MutableData> target;
    int width = W;
    int height = H;
    double sx = 1.0;
    double sy = 1.0;
    // A preview passes its buffer's size along with the pixels; a final drawing passes 0 × 0, even
    // when it was rendered into the preview buffer.
    bool sendSize = !final;
    if (gradientData_ && previewWidth_ == W && previewHeight_ == H) {
        target = gradientData_;
    } else if (final) {
        target = foundation::MutableData::Make(static_cast<size_t>(W) * H * 4);
        if (!target) {
            foundation::ConsoleLog("%s : no memory for a %d x %d gradient", __PRETTY_FUNCTION__, W, H);
            return;
        }
    } else if (gradientData_) {
        target = gradientData_;
        width = previewWidth_;
        height = previewHeight_;
        // The factors are kept per axis because the short side was rounded: 3000 × 1000 previews
        // at 1024 × 341, so sx is about 0.3413 and sy is 0.341.
        sx = static_cast<double>(width) / W;
        sy = static_cast<double>(height) / H;
    } else {
        return; // no preview buffer: nothing to show until the release
    }

    kit::Rect frame = view->currentFrame();
    // The mapping divides by these sides; the negated tests also stop NaN.
    if (!(frame.size.width > 0) || !(frame.size.height > 0))
        return;
    // Positions are taken relative to the frame, scaled to the drawing and then to the target.
    // With a frame starting at 100 and 500 wide, a drawing 2048 wide and sx 0.5, x = 350 gives 250
    // × 2048 ÷ 500 × 0.5 = 512, the middle of a 1024 pixel preview.
    auto map = [&](kit::Point p) {
        return kit::PointMake((p.x - frame.origin.x) * W / frame.size.width * sx,
                              (p.y - frame.origin.y) * H / frame.size.height * sy);
    };
    kit::Point q0 = map(start_);
    kit::Point q1 = map(end_);

    PenolithGradientDrawing drawing;
    drawing.c0 = c0;
    drawing.c1 = c1;
    // This choice has to agree with GradientColors, which supplies two separate colours for 2 and
    // 3 and one fading colour for the rest.
    switch (settings.index) {
    case 1:
    case 3:
        drawing.kind = PenolithGradientKind::Radial;
        drawing.from = q0;
        drawing.to = q1;
        break;
    case 4: {
        drawing.kind = PenolithGradientKind::DotScreen;
        drawing.from = q0;
        drawing.to = q1;
        drawing.dotCenter = kit::PointMake((q0.x + q1.x) / 2, (q0.y + q1.y) / 2);
        drawing.dotAngle = std::atan2(q1.y - q0.y, q1.x - q0.x);
        double points = PenolithGradientTool_DotWidth(settings.fillingScale);
        // The width goes from points to backing pixels and then shrinks with the preview, so the
        // dots keep their proportion to the drawing. The smaller factor serves because a dot has a
        // single width.
        drawing.dotWidth = view->ConvertSizeToBacking(kit::SizeMake(points, points)).width * std::min(sx, sy);
        drawing.dotSharpness = DotSharpness;
        break;
    }
    default:
        // Linear from the current point (c0) to the press point (c1).
        drawing.kind = PenolithGradientKind::Linear;
        drawing.from = q1;
        drawing.to = q0;
        break;
    }
    PenolithGradient_Render(target->MutableBytes(), width, height, drawing);
    // The pixels must be complete before this call. The local reference keeps a full-size buffer
    // alive until the function returns.
    PESetRenderLayerWithRawData(target.Get(), settings.alphaLocked, nullptr, sendSize ? width : 0,
                                sendSize ? height : 0);
}

void PenolithGradientTool::begin(PenolithView* view, const PenolithGradientSettings& settings, kit::Point position)
{
    // Both positions are reset so that the end of the previous stroke cannot shape the first
    // preview.
    start_ = position;
    end_ = position;
    drawGradient(view, settings, false);
}

void PenolithGradientTool::move(PenolithView* view, const PenolithGradientSettings& settings, kit::Point position)
{
    end_ = position;
    drawGradient(view, settings, false);
}

void PenolithGradientTool::end(PenolithView* view, const PenolithGradientSettings& settings, kit::Point position)
{
    end_ = position;
    drawGradient(view, settings, true);
}

void PenolithGradientTool_InstallServices(PenolithDrawHandlerServices* services, PenolithEngineWrapper* wrapper)
{
    if (!services)
        return;
    // The closures hold the raw wrapper pointer, so the wrapper must outlive the services. A null
    // wrapper reads as no active gradient.
    services->isGradientActive = [wrapper] { return wrapper && wrapper->isGradientActive(); };
    services->initGradientIfNeeded = [wrapper](PenolithViewEventHandlerDraw* handler) {
        // The tool is null without a handler or when it could not be allocated; the step is then
        // skipped.
        if (PenolithGradientTool* tool = handler ? handler->gradientTool() : nullptr)
            tool->initGradientIfNeeded(handler->penolithView(), wrapper && wrapper->isGradientActive());
    };
    services->gradientBegin = [wrapper](PenolithViewEventHandlerDraw* handler, kit::Point position) {
        if (PenolithGradientTool* tool = handler ? handler->gradientTool() : nullptr)
            tool->begin(handler->penolithView(), PenolithGradientSettings_FromWrapper(wrapper), position);
    };
    services->gradientMove = [wrapper](PenolithViewEventHandlerDraw* handler, kit::Point position) {
        if (PenolithGradientTool* tool = handler ? handler->gradientTool() : nullptr)
            tool->move(handler->penolithView(), PenolithGradientSettings_FromWrapper(wrapper), position);
    };
    services->gradientEnd = [wrapper](PenolithViewEventHandlerDraw* handler, kit::Point position) {
        if (PenolithGradientTool* tool = handler ? handler->gradientTool() : nullptr)
            tool->end(handler->penolithView(), PenolithGradientSettings_FromWrapper(wrapper), position);
    };
}

// The draw handler's own tool, made at its first use.
PenolithGradientTool* PenolithViewEventHandlerDraw::gradientTool()
{
    // A failed allocation leaves the pointer null, so the next call tries again.
    if (!gradientTool_)
        gradientTool_.reset(new (std::nothrow) PenolithGradientTool());
    return gradientTool_.get();
}

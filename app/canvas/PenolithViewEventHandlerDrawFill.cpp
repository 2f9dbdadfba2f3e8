// The draw handler's area tools: the fill tool's lasso and bucket fill, the
// cutter's lasso and tap, the engine's tessellation request and layer reads,
// and the fill animation tick.
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "canvas/PenolithBezierPath.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithFillRing.h"
#include "canvas/PenolithFillSettings.h"
#include "canvas/PenolithLassoPaths.h"
#include "canvas/PenolithLayerPixels.h"
#include "canvas/PenolithSymmetryAxesView.h"
#include "canvas/PenolithTesselationAnswer.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewScreenScale.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "kit/RunLoop.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

using foundation::Ref;

namespace {

constexpr double AnimationInterval = 1.0 / 60.0;

PenolithFillSettings FillSettings()
{
    const PenolithDrawHandlerServices& services = PenolithViewEventHandlerDraw::services();
    PenolithEngineWrapper* wrapper =
        services.fillSettingsWrapper ? services.fillSettingsWrapper() : PenolithEngineWrapper::sharedInstance();
    return PenolithFillSettings_Read(wrapper);
}

// The engine waits for exactly one answer to its request: this sends it
// once, and sends the empty answer when the handling left without one (an
// early return, or an exception on its way out of the callback).
class AnswerOnce {
public:
    explicit AnswerOnce(PenolithFillSettings settings) : settings(std::move(settings)) {}
    ~AnswerOnce()
    {
        if (!sent)
            Send(PenolithTesselationAnswer_MakeEmpty(settings));
    }
    AnswerOnce(const AnswerOnce&) = delete;
    AnswerOnce& operator=(const AnswerOnce&) = delete;

    void Send(const PenolithTesselationAnswer& answer)
    {
        if (sent)
            return;
        sent = true;
        PenolithTesselationAnswer_Send(answer);
    }
    const PenolithFillSettings& Settings() const { return settings; }

private:
    PenolithFillSettings settings;
    bool sent = false;
};

// The outline and, with the canvas's symmetry on, its mirror images.
std::vector<PenolithLassoPath> LassoPaths(PenolithView* view, PenolithLassoPath outline)
{
    const PenolithDrawHandlerServices& services = PenolithViewEventHandlerDraw::services();
    if (!view || !view->symmetry())
        return {std::move(outline)};
    if (services.symmetricFillPaths)
        return services.symmetricFillPaths(view, outline);
    return PenolithSymmetryAxesView_FillPathsForCanvas(view, outline);
}

// A size of the canvas as whole pixels for the engine; 0 for what is no
// positive number.
long WholePixels(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return 0;
    return value > 1e9 ? 1000000000L : static_cast<long>(value);
}

// Engine calls from the run loop need the canvas's GL context current.
template <class Work>
void WithContext(PenolithView* view, Work work)
{
    if (view)
        view->PerformWithContext(work);
    else
        work();
}

} // namespace

// --- The engine's lasso request ------------------------------------------

void PenolithViewEventHandlerDraw::onTesselationNeeded(foundation::Object* arguments)
{
    AnswerOnce answer(FillSettings());
    // Nothing may leave this callback unanswered or escape into the
    // engine's frame: a failure answers the empty answer and is logged.
    try {
        [&] {
            auto* list = foundation::As<foundation::Array>(arguments);
            auto* outlineData = list ? foundation::As<foundation::Data>(list->ObjectAtIndex(0)) : nullptr;
            PenolithLassoPath outline = PenolithLassoPaths_PointsFromData(outlineData);
            if (outline.empty()) {
                answer.Send(PenolithTesselationAnswer_MakeEmpty(answer.Settings()));
                return;
            }
            bool cutting = currentToolName() == "cutter";
            foundation::ConsoleDebugLog("Fill with cutting: %d", cutting ? 1 : 0);
            PenolithView* view = penolithView();
            PenolithLassoPaths paths = PenolithLassoPaths_Make(LassoPaths(view, std::move(outline)));
            if (!cutting) {
                answer.Send(PenolithTesselationAnswer_MakeFill(answer.Settings(), std::move(paths)));
                return;
            }

            answer.Send(PenolithTesselationAnswer_MakeCut(answer.Settings()));
            // Nothing enclosed, nothing to cut: no sticker will come to outline.
            if (paths.pathCount == 0)
                return;
            long layer = PEGetLayerIndex();
            PEEraseLayerWithPaths(layer, paths.pathCount, paths.points.Get(), paths.infos.Get());
            if (!view)
                return;
            createMarchingAntsFromSticker_ = true;
            kit::Size size = view->drawableSize();
            PEGetLayerCurrentRawData(layer, this, WholePixels(size.width), WholePixels(size.height), false);
        }();
    } catch (const std::exception& error) {
        foundation::ConsoleLog("Lasso: %s; nothing is filled", error.what());
    }
}

// --- Layer reads ----------------------------------------------------------

void PenolithViewEventHandlerDraw::onLayerRawDataReady(foundation::Object* arguments)
{
    auto* list = foundation::As<foundation::Array>(arguments);
    // The outline needs only the answer, not the pixels: a layer left empty
    // (an image imported onto an empty layer, a cut of all its ink) is
    // answered with the null marker and still has a sticker to outline.
    if (list && createMarchingAntsFromSticker_) {
        outlineSticker();
        createMarchingAntsFromSticker_ = false;
        return;
    }
    auto* pixels = list ? foundation::As<foundation::Data>(list->ObjectAtIndex(1)) : nullptr;
    if (!pixels)
        return;
    liftLayer(pixels);
}

void PenolithViewEventHandlerDraw::outlineSticker()
{
    PenolithView* view = penolithView();
    if (!view)
        return;
    PEPoint p = PEGetStickerPosition();
    PESize q = PEGetStickerSize();
    kit::Rect frame = view->currentFrame();
    float zoom = static_cast<float>(frame.size.width / view->drawableSize().width);
    if (!(zoom > 0) || !std::isfinite(zoom)) {
        foundation::ConsoleLog("Sticker outline: the canvas shows no drawing; no outline");
        return;
    }
    double k = view->scale();
    double centreX = (k * p.x - frame.origin.x) / zoom;
    double centreY = (k * p.y - frame.origin.y) / zoom;
    double width = k * q.width;
    double height = k * q.height;
    Ref<PenolithBezierPath> outline =
        PenolithBezierPath::MakeRect(kit::RectMake(centreX - width / 2, centreY - height / 2, width, height));
    view->addMarchingAntsWithPath(outline.Get());
}

void PenolithViewEventHandlerDraw::liftLayer(const foundation::Data* data)
{
    PenolithView* view = penolithView();
    if (!view)
        return;
    kit::Size size = view->drawableSize();
    PenolithLayerPixels pixels{data->Bytes(), data->Length(), WholePixels(size.width), WholePixels(size.height)};
    if (!PenolithLayerPixels_IsValid(pixels)) {
        foundation::ConsoleLog("Layer to sticker: %zu bytes are no layer of %ld x %ld pixels; nothing is lifted",
                               data->Length(), pixels.width, pixels.height);
        return;
    }
    kit::Rect box;
    if (!PenolithLayerPixels_VisibleBox(pixels, &box))
        return; // nothing visible: no selection, no sticker
    Ref<kit::Image> selection = PenolithLayerPixels_ImageOfBox(pixels, box);
    view->setSelection(selection.Get());
    Ref<PenolithBezierPath> outline = PenolithBezierPath::MakeRect(box);
    view->addMarchingAntsWithPath(outline.Get());
    PECreateStickerFromLayer(PEGetLayerIndex());
}

// --- Taps -----------------------------------------------------------------

void PenolithViewEventHandlerDraw::cutterTap(kit::Point)
{
    if (PEStickerExists())
        return;
    PenolithView* view = penolithView();
    kit::Size size = view ? view->drawableSize() : kit::Size{};
    long layer = PEGetLayerIndex();
    const PenolithDrawHandlerServices& services = PenolithViewEventHandlerDraw::services();
    if (services.readLayerRawData) {
        services.readLayerRawData(layer, size, this, false);
        return;
    }
    PEGetLayerCurrentRawData(layer, this, WholePixels(size.width), WholePixels(size.height), false);
    if (view)
        view->performDrawRect();
}

void PenolithViewEventHandlerDraw::fillTap(kit::Point position)
{
    PenolithView* view = penolithView();
    double s = PenolithView_ScreenBackingScale(view);
    double backingHeight = view ? view->backingSize().height : 0.0;
    kit::Point tap = kit::PointMake(position.x / s, (backingHeight - 1 - position.y) / s);
    Ref<PenolithViewEventHandlerDraw> self = foundation::RetainRef(this);
    PenolithFillRing_Play(view, tap, s, [self, position] { self->fillAtPosition(position); });
}

void PenolithViewEventHandlerDraw::fillAtPosition(kit::Point position)
{
    PenolithView* view = penolithView();
    // The canvas went while the ring played: no document to fill, and no
    // context to fill it in.
    if (!view)
        return;
    PenolithFillSettings settings = FillSettings();
    HostObject names[PenolithFillGrains::Count + 1];
    PenolithFillGrains_NameObjects(settings.grains, names);
    float x = static_cast<float>(position.x);
    float y = static_cast<float>(position.y);
    view->PerformWithContext([&] {
        PERecordNewAnimation(x, y);
        PEFillLayerWithColorAtPosition(PEGetLayerIndex(), x, y, settings.opacity, settings.angle, settings.scale,
                                       names, settings.grains.factors, settings.grains.modes);
        PEStopRecordCurrentAnimation();
        animate(nullptr);
    });
    view->markLayerDirty();
}

void PenolithViewEventHandlerDraw::animate(foundation::Object*)
{
    PenolithView* view = penolithView();
    if (view)
        view->SetNeedsDisplay(true);
    bool animating = false;
    WithContext(view, [&] { animating = PEIsAnimating(); });
    if (animating)
        kit::RunLoop_PerformAfterDelay(this, "animate", nullptr, AnimationInterval);
}

// The engine wrapper's drying of wet paint, its delayed drying and the
// engine's default point-filter time constant.
#include "canvas/PenolithEngineWrapper.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/RunLoop.h"

namespace {

const char* const DryIfNeededSelector = "dryIfNeeded";

} // namespace

void PenolithEngineWrapper::setDefaultTimeConstant(float seconds)
{
    timeConstant = seconds;
    if (foundation::UserDefaults* defaults = foundation::UserDefaults::Standard())
        defaults->SetFloatForKey(seconds, PenolithDefaultTimeConstantKey);
    PESetDefaultTimeConstant(seconds);
}

void PenolithEngineWrapper::dryIfNeeded()
{
    if (PEIsMainLayerWet()) {
        if (PEDryMainLayerUsesEdgeDarkening())
            displayActivityIndicatorAndRun([this] { dryMainLayer(); });
        else
            dryMainLayer();
    } else if (PEStickerExists()) {
        applyPendingSticker();
    }
}

void PenolithEngineWrapper::dryMainLayer()
{
    PEDryMainLayer();
    redraw();
    // The immediate draw runs the queued drying; the document then learns
    // that the layer changed.
    if (canvas) {
        canvas->markLayerDirty();
        canvas->rebuildCursorRects();
    }
}

void PenolithEngineWrapper::applyPendingSticker()
{
    redraw();
    PEApplySticker();
    if (canvas) {
        canvas->markLayerDirty();
        canvas->rebuildCursorRects();
    }
}

void PenolithEngineWrapper::scheduleDry()
{
    if (!PEIsMainLayerWet())
        return;
    // The delay of the preset loaded now, read each time.
    float delay = PEGetAutoDryTimer();
    if (delay > 0.0f)
        kit::RunLoop_PerformAfterDelay(this, DryIfNeededSelector, nullptr, delay);
}

void PenolithEngineWrapper::cancelScheduledDry()
{
    kit::RunLoop_CancelPreviousPerformRequests(this, DryIfNeededSelector, nullptr);
}

void PenolithEngineWrapper::performDryIfNeeded(foundation::Object* argument)
{
    dryIfNeeded();
}

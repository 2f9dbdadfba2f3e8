#include "renderer/FrameInput.h"

#include "renderer/RendererKind.h"

#include "renderer/StrokeCommit.h"
#include "renderer/StickerCommit.h"
#include "renderer/StickerFrame.h"
#include "renderer/StrokePipeline.h"
#include "renderer/TouchInput.h"
#include "renderer/TouchState.h"

namespace {

// The flushed-dry flag of the stroke that ended in this frame, for its commit.
bool strokeFlushedDry = false;

void ReleasePen()
{
    usePressure = false;
    usePencil = false;
}

// Moves the dragged sticker or text object and keeps the drag's flags in
// step so that it always ends.
void AdvanceDrag()
{
    if (stickerTouched)
        DrawingRenderer_AdvanceStickerDrag(touchBegan, touchEnded);
    else if (textTouched)
        DrawingRenderer_AdvanceTextDrag(touchBegan, touchEnded);
    if (touchBegan)
        touchBegan = false;
    if (touchEnded) {
        touchEnded = false;
        stickerTouched = false;
        textTouched = false;
        ReleasePen();
    }
}

// The CPU renderers write their layer's pixels without a dirty rectangle.
bool RendererTellsNothing()
{
    return RendererKind_CurrentSmudge() || RendererKind_CurrentPixelator();
}

} // namespace

FrameInputResult FrameInput_Advance(JNIEnv* env, Rect* dirty)
{
    if (stickerTouched || textTouched) {
        AdvanceDrag();
        return FrameInputResult{true, false, true};
    }
    if (allPoints) {
        // A stroke never paints under a floating sticker.
        DrawingRenderer_ApplyStickerIfExists();
        bool flushedDry = false;
        bool ended = StrokePipeline_AdvanceStroke(env, dirty, &flushedDry);
        strokeFlushedDry = ended && flushedDry;
        return FrameInputResult{true, ended, RendererTellsNothing()};
    }
    if (tap) {
        DrawingRenderer_ApplyStickerIfExists();
        strokeFlushedDry = false;
        StrokePipeline_RenderTap(env, dirty);
        return FrameInputResult{true, true, RendererTellsNothing()};
    }
    return FrameInputResult{false, false, false};
}

void FrameInput_Commit(JNIEnv*)
{
    // The stroke or tap now lies in the render layer (`curveArea` says
    // where).
    DrawingRenderer_CommitStroke(strokeFlushedDry);
    strokeFlushedDry = false;
}

bool FrameInput_Pending()
{
    return stickerTouched || textTouched || allPoints || tap;
}

void FrameInput_EndStrokeForFlush()
{
    if (!allPoints)
        return;
    touchEnded = true;
    timestamp += 1;
}

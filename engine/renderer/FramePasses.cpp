/*
 * Calls the pass at least once and repeats it while a flush has events left and no input is
 * pending, up to a fixed cap.
 */
#include "renderer/FramePasses.h"

#include "api/HostCallback.h"
#include "renderer/DrawingRendererEvent.h"
#include "runtime/Log.h"

int32_t FramePasses_Run(JNIEnv* env, bool flushAllEvents, FramePassFunction pass, void* context)
{
    int32_t passes = 0;
    for (;;) {
        FramePassResult result = pass(env, context);
        ++passes;
        if (!flushAllEvents || !DrawingRenderer_HasQueuedEvents() || result.inputPending)
            break;
        // Tested last, so a final allowed pass that empties the queue logs nothing.
        if (passes == FramePasses_MaxPasses) {
            Log(0, DrawingRendererTag, "Flush: events still queued after %d passes wait for the next frame.\n",
                passes);
            break;
        }
    }
    return passes;
}

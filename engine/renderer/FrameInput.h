// FrameInput: what one frame pass does with pending touch input.
//
// A pass advances exactly one of a sticker or text drag, a stroke or a tap;
// only when none is pending does it drain the event queue. A drag begun
// and ended (a tap on the sticker is one of length zero) is released within
// one pass. A finished stroke or tap is marked for the commit, which then
// clears the input flags and the pen state.
//
// Engine lock held (inside the frame).
#pragma once

#include "runtime/Geometry.h"
#include "runtime/HostBridge.h"

struct FrameInputResult {
    bool handled; // a drag, stroke or tap took the pass: do not drain
    bool commit;  // a stroke or tap finished in this pass
    bool untold;  // it changed what *dirty cannot say: take the whole
};

// Advances the pending input, adding what it drew to *dirty: a stroke or
// tap of a stamping renderer adds each stamp's box (nothing when no stamp
// fell in the pass). A drag moves a whole sticker or text object, and the
// smudge and the pixelator rewrite pixels without telling where: those are
// `untold`.
FrameInputResult FrameInput_Advance(JNIEnv* env, Rect* dirty);
// The end of a finished stroke or tap: clears the input flags and the pen
// state. Its commit into the main layer is to run here, before them (the
// commit module's call site).
void FrameInput_Commit(JNIEnv* env);
// True while a drag, stroke or tap still waits for a pass.
bool FrameInput_Pending();
// A requested flush ends a live stroke at the next frame: the end is taken
// one millisecond after the last sample.
void FrameInput_EndStrokeForFlush();

// FramePasses: how many passes one frame runs.
//
// A frame runs one pass, and more only while a flush is requested
// (`flushAllEvents`) and events wait: the pass that ends a live stroke
// cannot drain, so the next pass drains what was queued. A further pass is
// run only when it can make progress: not while a sticker or text drag (or
// any other input) is still pending, since such a pass advances the drag
// and drains nothing, and a requested flush would repeat it forever. The
// passes are also capped at FramePasses_MaxPasses, for a host that queues a
// new request from every callback of every drain.
#pragma once

#include "runtime/HostBridge.h"

#include <cstdint>

constexpr int32_t FramePasses_MaxPasses = 8;

// What one pass left behind.
struct FramePassResult {
    bool inputPending; // a sticker or text drag, stroke or tap still waits
};

using FramePassFunction = FramePassResult (*)(JNIEnv* env, void* context);

// Runs pass once, then again while flushAllEvents is set, events wait and
// the last pass left no input pending, at most FramePasses_MaxPasses times.
// Answers the number of passes run.
int32_t FramePasses_Run(JNIEnv* env, bool flushAllEvents, FramePassFunction pass, void* context);

// PNGDecodeQueue: PNG images decoded on worker threads ahead of the frame
// that uses them (the layers of an opened document arrive together and each
// would otherwise be decoded in turn inside the frame).
//
// `PNGDecodeQueue_Start` takes the PNG bytes (owned by the job from then on)
// and queues their decode for targets that take no side above
// `maximumSide`; it answers the job, or null when memory runs out (the
// bytes then stay the caller's).
// `PNGDecodeQueue_Take` waits for the job's image, decoding it on the
// calling thread when no worker has started it, frees the job and answers
// the image (PNGCodec.h; the caller releases it) and, in `messages`, the lines
// the decode would have logged, for the caller to log. Jobs start in the order
// they were queued, and no more are decoded ahead than the workers, so that
// a few decoded images wait at a time whatever the number of layers.
//
// Start and Take may be called from any thread; a job is taken once. The
// workers stay for the life of the process and are stopped at exit.
#pragma once

#include "runtime/PNGCodec.h"

#include <cstdint>
#include <string>

struct PNGDecodeJob;

PNGDecodeJob* PNGDecodeQueue_Start(uint8_t* bytes, int32_t length, uint32_t maximumSide);
RawImageData PNGDecodeQueue_Take(PNGDecodeJob* job, std::string* messages);

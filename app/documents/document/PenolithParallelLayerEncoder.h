// PenolithParallelLayerEncoder: the layer images of a save encoded as PNG on
// worker threads while the main thread reads the next layer from the engine.
//
// `add` hands over one layer's image (premultiplied RGBA, as the engine's
// read-back makes it) and starts its encode; when `workers` encodes are
// already running it first waits for the oldest, so that at most that many
// images of the document's size are held at once. `finish` waits for every
// encode and answers the bytes by layer index, or false with the index of a
// layer that failed (the others are then dropped: a save writes all its
// layers or none). The destructor waits for whatever still runs.
//
// The images stay owned on the main thread, which alone retains and releases
// them; the workers only read their pixels. The encoder is called on the
// worker threads and must be safe to call from several at once. Main thread
// only.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <vector>

using PenolithLayerPNGEncoder = std::function<bool(const uint8_t* premultiplied, int64_t width, int64_t height,
                                                   size_t bytesPerRow, std::vector<uint8_t>* png)>;

class PenolithParallelLayerEncoder {
public:
    // A null encoder is the save's own (PenolithLayerPNG.h at its level).
    PenolithParallelLayerEncoder(PenolithLayerPNGEncoder encoder, size_t workers);
    ~PenolithParallelLayerEncoder();
    PenolithParallelLayerEncoder(const PenolithParallelLayerEncoder&) = delete;
    PenolithParallelLayerEncoder& operator=(const PenolithParallelLayerEncoder&) = delete;

    void add(uint64_t index, foundation::Ref<kit::Image> image);
    bool finish(std::map<uint64_t, foundation::Ref<foundation::Data>>* encoded, uint64_t* failedIndex);

    // Worker threads for a save on this machine: a few, not more than its
    // cores less the main thread.
    static size_t defaultWorkers();

private:
    struct Job {
        uint64_t index;
        foundation::Ref<kit::Image> image;
        QImage pixels; // the image's pixels in the encoder's format
        std::future<bool> done;
        std::vector<uint8_t> png;
    };
    // Waits for the oldest running job and files its result.
    void collectOldest();

    PenolithLayerPNGEncoder encoder;
    size_t workers;
    std::vector<Job*> running; // oldest first
    std::map<uint64_t, foundation::Ref<foundation::Data>> results;
    bool failed = false;
    uint64_t failedIndex = 0;
};

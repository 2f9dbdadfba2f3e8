/*
 * Encodes layer images to PNG on a limited number of threads while the caller goes on producing
 * images. `add` queues a job, `collectOldest` takes results in the order added, and `finish`
 * drains the queue and hands over all results or none. Apart from the encoding itself, the state
 * is touched on the calling thread alone.
 */
#include "documents/document/PenolithParallelLayerEncoder.h"

#include "documents/PenolithLayerPNG.h"

#include <algorithm>
#include <thread>

// At least one worker is needed: with 0, the loop in `add` would collect from an empty queue.
PenolithParallelLayerEncoder::PenolithParallelLayerEncoder(PenolithLayerPNGEncoder encoder, size_t workers)
    : encoder(std::move(encoder)), workers(std::max<size_t>(workers, 1))
{
    // `this->` is required, as the parameter of the same name has been moved from.
    if (!this->encoder)
        this->encoder = [](const uint8_t* pixels, int64_t width, int64_t height, size_t bytesPerRow,
                           std::vector<uint8_t>* png) {
            return PenolithLayerPNG_Encode(pixels, width, height, bytesPerRow, PenolithLayerPNGLevel,
                                           PenolithLayerPNGSaveFilter, png);
        };
}

PenolithParallelLayerEncoder::~PenolithParallelLayerEncoder()
{
    // Workers use this object's encoder and the job's buffers, so neither may go before they end.
    for (Job* job : running) {
        if (job->done.valid())
            job->done.wait();
        delete job;
    }
}

size_t PenolithParallelLayerEncoder::defaultWorkers()
{
    // hardware_concurrency may return 0 when unknown, giving 1 worker; 4 cores give 3, and 16 give
    // 4.
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

void PenolithParallelLayerEncoder::add(uint64_t index, foundation::Ref<kit::Image> image)
{
    // Blocks when full, which bounds how many images are held at once.
    while (running.size() >= workers)
        collectOldest();
    auto* job = new Job{index, std::move(image), {}, {}, {}};
    // The conversion shares the buffer when the format is already the one
    // encoded, as it is for the engine's read-back.
    job->pixels = job->image ? job->image->Pixels().convertToFormat(QImage::Format_RGBA8888_Premultiplied) : QImage();
    try {
        job->done = std::async(std::launch::async, [this, job] {
            if (job->pixels.isNull())
                return false;
            return encoder(job->pixels.constBits(), job->pixels.width(), job->pixels.height(),
                           static_cast<size_t>(job->pixels.bytesPerLine()), &job->png);
        });
    } catch (const std::system_error&) {
        // No thread to be had: encode here.
        std::promise<bool> here;
        here.set_value(!job->pixels.isNull() &&
                       encoder(job->pixels.constBits(), job->pixels.width(), job->pixels.height(),
                               static_cast<size_t>(job->pixels.bytesPerLine()), &job->png));
        job->done = here.get_future();
    }
    running.push_back(job);
}

void PenolithParallelLayerEncoder::collectOldest()
{
    Job* job = running.front();
    running.erase(running.begin());
    bool encoded = job->done.get();
    foundation::Ref<foundation::Data> bytes;
    if (encoded && !job->png.empty())
        bytes = foundation::Data::Make(job->png.data(), job->png.size());
    // An empty PNG counts as a failure. Jobs are collected in order, so the index kept is that of
    // the earliest failed layer added.
    if (!bytes && !failed) {
        failed = true;
        failedIndex = job->index;
    }
    if (bytes)
        results[job->index] = bytes;
    delete job;
}

bool PenolithParallelLayerEncoder::finish(std::map<uint64_t, foundation::Ref<foundation::Data>>* encoded,
                                          uint64_t* failedLayer)
{
    while (!running.empty())
        collectOldest();
    if (failed) {
        if (failedLayer)
            *failedLayer = failedIndex;
        results.clear();
        return false;
    }
    *encoded = std::move(results);
    results.clear();
    return true;
}

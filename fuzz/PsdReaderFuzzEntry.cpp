/*
 * Loads one input as a PSD, builds the layer tree and premultiplies each leaf layer in place. The
 * conversion touches every pixel a layer claims to hold, so a count larger than its buffer shows
 * under the sanitizers. A failed load returns before the parser runs.
 */
#include "PsdReaderFuzzEntry.h"

#include "psdparser/parser/Layer.h"
#include "psdparser/parser/PsdParser.h"
#include "psdparser/reader/PsdImage.h"

using namespace psdparser;

namespace {

void ConvertLayers(LayerGroup* group)
{
    // next_child takes no argument, so the group itself keeps the position; the recursion walks a
    // different group and leaves this loop's position alone.
    for (Record* child = group->first_child(); child; child = group->next_child()) {
        if (child->is_group()) {
            ConvertLayers(static_cast<LayerGroup*>(child));
        } else {
            Layer* layer = static_cast<Layer*>(child);
            Pixels_Premultiply(const_cast<uint32_t*>(layer->image_data()), layer->pixel_count());
        }
    }
}

} // namespace

int PsdReaderFuzz_Run(const uint8_t* data, size_t size)
{
    PsdLimits limits;
    // 64 shifted by 20 is 67108864 bytes, or 64 MiB.
    limits.pixel_budget_bytes = uint64_t(64) << 20;
    PsdImage image;
    PsdStatus status = PsdImage_LoadMemory(data, size, &image, limits);
    if (status != PsdStatusOK)
        return status;
    PsdParser parser("fuzz input");
    int parsed = 0;
    std::unique_ptr<Document> document = parser.parse_image(image, &parsed);
    if (document)
        ConvertLayers(document.get());
    return parsed;
}

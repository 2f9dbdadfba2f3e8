/*
 * Feeds layers in list order to the PSD writer and returns the file it builds. Layers without
 * usable pixels are passed over, and a writer error or a failed allocation becomes a log line and
 * an empty result.
 */
#include "documents/PenolithPSDData.h"

#include "documents/PSDBlendTable.h"
#include "documents/Strataform.h"

#include "foundation/ConsoleLog.h"

#include <cmath>
#include <string>

float PenolithPSDData_Opacity(double percent)
{
    // NaN and infinity count as fully opaque.
    if (!std::isfinite(percent))
        return 1.0f;
    return static_cast<float>(std::round(percent)) / 100.0f;
}

std::optional<std::vector<uint8_t>> PenolithPSDData_Make(int64_t width, int64_t height,
                                                         const std::vector<PenolithPSDDataLayer>& layers)
{
    try {
        Strataform writer(static_cast<double>(width), static_cast<double>(height));
        writer.setShouldUnpremultiplyLayerData(true);
        // The index also counts skipped layers, so with layer 1 empty the names are "Layer 0" and
        // "Layer 2".
        for (size_t i = 0; i < layers.size(); ++i) {
            const PenolithPSDDataLayer& layer = layers[i];
            if (!layer.image)
                continue;
            const QImage& pixels = layer.image->Pixels();
            if (pixels.isNull() || pixels.format() != QImage::Format_RGBA8888_Premultiplied)
                continue;
            // constBits points into the QImage without copying, so the layer's image has to stay
            // alive and unchanged while the writer uses the bitmap.
            PSDBitmap bitmap;
            bitmap.pixels = pixels.constBits();
            bitmap.width = pixels.width();
            bitmap.height = pixels.height();
            bitmap.stride = static_cast<size_t>(pixels.bytesPerLine());
            writer.addLayerWithImage(bitmap, "Layer " + std::to_string(i), PenolithPSDData_Opacity(layer.opacity),
                                     !layer.hidden, PSDBlendTable_IndexForMode(layer.compositingMode), 0, 0);
        }
        return writer.createPSDData();
    } catch (const StrataformError& error) {
        foundation::ConsoleLog("PSD export: %s", error.what());
    } catch (const std::bad_alloc&) {
        foundation::ConsoleLog("PSD export: %s", "out of memory");
    }
    return std::nullopt;
}

/*
 * Builds in memory the bytes for document types stored as one file: a flat picture, a layered PSD
 * or a zipped package. The first two cut the document size to whole pixels, have an exporter read
 * the canvas and hand the result to an encoder. The zip route reads no pixels here; it depends on
 * the caller's writer to fill a temporary folder, which is then archived. Each route answers null
 * on failure.
 */
#include "documents/document/PenolithDocumentData.h"

#include "documents/PenolithFlatImageData.h"
#include "documents/PenolithPSDData.h"
#include "documents/PenolithTemporaryPackage.h"
#include "documents/PenolithZipFile.h"

#include "canvas/LayersExporter.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PreviewExporter.h"

#include "foundation/Array.h"

#include <cmath>
#include <vector>

void PenolithDocumentData_PixelSize(kit::Size size, int64_t* width, int64_t* height)
{
    auto whole = [](double side) -> int64_t {
        // NaN would pass the comparison with 0, and converting NaN or infinity to an integer is
        // undefined, so finiteness is tested first. A side of -3 or 0 gives 0.
        if (!std::isfinite(side) || side <= 0)
            return 0;
        // The cap is applied before the cast, so the value always fits: 2e12 gives 1000000000.
        return side >= 1e9 ? static_cast<int64_t>(1e9) : static_cast<int64_t>(side);
    };
    *width = whole(size.width);
    *height = whole(size.height);
}

foundation::Ref<foundation::Data> PenolithDocumentData_FlatImage(const PenolithDocumentDataSource& source,
                                                                 const std::string& type, int32_t* loadedFormat,
                                                                 kit::Error* error)
{
    PenolithEngineWrapper* wrapper = source.wrapper ? source.wrapper : PenolithEngineWrapper::sharedInstance();
    // This updates the caller's value before the picture is read, so the change stays even when
    // null is returned below.
    if (loadedFormat)
        *loadedFormat = PenolithFlatImageData_LoadedFormatAfterWrite(*loadedFormat, wrapper->numberOfLayers());
    int64_t width = 0, height = 0;
    PenolithDocumentData_PixelSize(source.documentSize, &width, &height);
    foundation::Ref<PreviewExporter> exporter = PreviewExporter::exporterWithCanvas(source.canvas, width, height);
    kit::Image* image = exporter ? exporter->resultImage() : nullptr;
    foundation::Ref<foundation::Data> bytes = PenolithFlatImageData_Encode(image, type);
    // A single test covers both a missing picture and a failed encoding, so they report the same
    // error.
    if (!bytes)
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, 2, PenolithZipFileMissingPreviewText));
    return bytes;
}

PenolithDocumentEngineLayers PenolithDocumentData_EngineLayers(const PenolithDocumentDataSource& source)
{
    PenolithEngineWrapper* wrapper = source.wrapper ? source.wrapper : PenolithEngineWrapper::sharedInstance();
    PenolithDocumentEngineLayers read;
    PenolithDocumentData_PixelSize(source.documentSize, &read.width, &read.height);
    foundation::Ref<LayersExporter> exporter =
        LayersExporter::exporterWithCanvas(source.canvas, read.width, read.height, wrapper);
    foundation::Array* images = exporter ? exporter->resultImages() : nullptr;
    for (uint64_t i = 0; i < wrapper->numberOfLayers(); ++i) {
        PenolithLayerImage layer;
        // The wrapper's count drives the loop, not the number of images, so without an image array
        // every layer is still listed with a null image and its place still matches the engine
        // index.
        layer.image = images ? foundation::As<kit::Image>(images->ObjectAtIndex(static_cast<size_t>(i))) : nullptr;
        layer.compositingMode = wrapper->layerBlendModeAtIndex(i);
        layer.opacity = wrapper->layerOpacityAtIndex(i);
        layer.hidden = wrapper->isLayerHiddenAtIndex(i);
        read.layers.push_back(layer);
    }
    read.owner = exporter;
    return read;
}

foundation::Ref<foundation::Data> PenolithDocumentData_PSD(const PenolithDocumentDataSource& source)
{
    // Keep this record in a local: its owner holds the images while the PSD is made.
    PenolithDocumentEngineLayers read = PenolithDocumentData_EngineLayers(source);
    std::optional<std::vector<uint8_t>> file = PenolithPSDData_Make(read.width, read.height, read.layers);
    if (!file)
        return nullptr;
    return foundation::Data::Make(file->data(), file->size());
}

foundation::Ref<foundation::Data> PenolithDocumentData_Zipped(const foundation::Data* thumbnail,
                                                              const PenolithDocumentPackageWriter& writePackage,
                                                              kit::Error* error)
{
    if (!thumbnail) {
        kit::Error_Set(error, kit::Error_Make(PenolithZipFileErrorDomain, 2, PenolithZipFileMissingPreviewText));
        return nullptr;
    }
    std::string reason;
    // Clearing comes before the writer runs, so that leftovers of an earlier package do not get
    // archived with this one.
    if (!PenolithTemporaryPackage_Clear(&reason)) {
        kit::Error_Set(error, kit::Error_Make("POSIX", -1, reason));
        return nullptr;
    }
    std::string path = PenolithTemporaryPackage_Path();
    // Calling an empty std::function would throw, so it is tested first; that case answers null
    // and sets no error here.
    if (!writePackage || !writePackage(path, error))
        return nullptr;
    return PenolithZipFile_DataFromPackage(thumbnail, path, error);
}

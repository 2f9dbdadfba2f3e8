/*
 * Writes a document's exports to a path as one picture, a folder of layers or ready-made bytes.
 * Picture and layers are read from the engine at the document's pixel size. The picture then goes
 * through the same final write as ready-made bytes, while the layer folder has a writer of its
 * own.
 */
#include "documents/document/PenolithDocumentExports.h"

#include "documents/PenolithFlatImageData.h"
#include "documents/PenolithImageData.h"
#include "documents/PenolithLayerFolder.h"

#include "canvas/LayersExporter.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PreviewExporter.h"

#include "foundation/Array.h"

#include <vector>

bool PenolithDocumentExports_SaveFlattenedImage(const PenolithDocumentDataSource& source, const std::string& path,
                                                const std::string& type)
{
    int64_t width = 0, height = 0;
    PenolithDocumentData_PixelSize(source.documentSize, &width, &height);
    foundation::Ref<PreviewExporter> exporter = PreviewExporter::exporterWithCanvas(source.canvas, width, height);
    kit::Image* image = exporter ? exporter->resultImage() : nullptr;
    if (!image)
        return false;
    // Every type other than JPEG is written as PNG, whatever the path's extension says.
    foundation::Ref<foundation::Data> bytes =
        type == PenolithImageTypeJPEG ? PenolithImageData_JPEG(image, PenolithFlatImageJPEGCompressionFactor)
                                      : PenolithImageData_PNG(image);
    return PenolithDocumentExports_SaveData(bytes.Get(), path);
}

bool PenolithDocumentExports_SaveLayers(const PenolithDocumentDataSource& source, const std::string& path,
                                        std::string* error)
{
    PenolithDocumentEngineLayers read = PenolithDocumentData_EngineLayers(source);
    return PenolithLayerFolder_Write(path, read.width, read.height, read.layers, error);
}

bool PenolithDocumentExports_SaveData(const foundation::Data* data, const std::string& path)
{
    // Null data answers false before the path is touched, which also covers an encoder above that
    // gave nothing.
    return data && data->WriteToFile(path.c_str(), true);
}

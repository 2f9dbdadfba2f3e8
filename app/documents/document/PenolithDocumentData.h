// PenolithDocumentData: the single block of bytes a document's data step
// makes for the types that are not a package folder:
//   - a flattened image (PNG, JPEG 0.6, TIFF for any other image type) of
//     the visible layers, read from the engine at the document size
//     (PreviewExporter, not halved; PenolithFlatImageData.h);
//   - a layered PSD file, one PSD layer per engine layer with the wrapper's
//     blend mode, opacity and visibility (LayersExporter;
//     PenolithPSDData.h);
//   - the zipped single-file form: the package, assembled in the temporary
//     package folder (PenolithTemporaryPackage.h) by a writer the caller
//     hands in, then archived behind the header and thumbnail
//     (PenolithZipFile.h).
// The engine is read synchronously through forced frames of the canvas.
//
// Sizes: each side of `documentSize` truncated to whole pixels.
// Errors: the flat image without a picture from the engine fails with
// domain "Penolith", code 2 ("...because a preview is missing..."); a PSD
// the writer cannot make gives none without an error. The zipped form's
// errors are PenolithZipFile's, or the package writer's own.
//
// Ownership: the canvas and the wrapper are borrowed for the call (a null
// wrapper is the shared one; a null canvas forces no frame, so the engine
// answers later or never). Main thread only.
#pragma once

#include "kit/Error.h"

#include "documents/PenolithLayerImage.h"

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PenolithEngineWrapper;
class PenolithEngineWrapperCanvas;

struct PenolithDocumentDataSource {
    PenolithEngineWrapperCanvas* canvas = nullptr; // borrowed
    PenolithEngineWrapper* wrapper = nullptr;      // borrowed; null: the shared one
    kit::Size documentSize;
};

// Whole pixels of a document size: each side truncated (800.7 gives 800).
void PenolithDocumentData_PixelSize(kit::Size size, int64_t* width, int64_t* height);

// Every engine layer read back at the document's pixel size, bottom first,
// with the wrapper's blend mode, opacity and visibility (LayersExporter).
// The record keeps the exporter, which owns the images the layers borrow.
struct PenolithDocumentEngineLayers {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<PenolithLayerImage> layers;
    foundation::Ref<foundation::Object> owner;
};
PenolithDocumentEngineLayers PenolithDocumentData_EngineLayers(const PenolithDocumentDataSource& source);

// The flat image for `type`. `loadedFormat` (may be null) is lowered to 0
// first when the layer count says the document is no longer the image it
// was read from (PenolithFlatImageData_LoadedFormatAfterWrite).
foundation::Ref<foundation::Data> PenolithDocumentData_FlatImage(const PenolithDocumentDataSource& source,
                                                                 const std::string& type, int32_t* loadedFormat,
                                                                 kit::Error* error);

foundation::Ref<foundation::Data> PenolithDocumentData_PSD(const PenolithDocumentDataSource& source);

// Writes the document's package folder at the path it is given.
using PenolithDocumentPackageWriter = std::function<bool(const std::string& path, kit::Error* error)>;

// The zipped form: fails with code 2 when `thumbnail` is null (before the
// package is assembled), else clears the temporary package path, has
// `writePackage` write the package there and archives it.
foundation::Ref<foundation::Data> PenolithDocumentData_Zipped(const foundation::Data* thumbnail,
                                                              const PenolithDocumentPackageWriter& writePackage,
                                                              kit::Error* error);

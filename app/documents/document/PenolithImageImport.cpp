/*
 * Turns the bytes of one flat image into the containers of a layered document. The bytes are
 * probed for their size, decoded and encoded again as PNG, which goes into the image dictionary
 * under a layer file name, while a small table in the metadata maps that name to its layer index.
 * The wrapper's layer count is set last, once everything that can fail has succeeded.
 */
#include "documents/document/PenolithImageImport.h"

#include "documents/document/PenolithDocumentType.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/PenolithImageData.h"
#include "documents/PenolithPackage.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/Image.h"

using foundation::Ref;

namespace {

// The image as sRGB pixels, or null (logged) when it is not one the
// document can hold.
Ref<kit::Image> DecodeImage(const foundation::Data* bytes, std::string_view type)
{
    int width = 0;
    int height = 0;
    // A few formats (TGA) are known only by their type, not by their bytes;
    // the bytes decide when they do not match the type.
    std::string format = kit::Image::ExtensionForType(type);
    // A failed probe drops the type's extension, so the second probe and the decoding below both
    // go by the bytes alone. When the first probe succeeds, the second repeats it with the same
    // extension.
    if (bytes && !kit::Image::PixelSizeOfData(bytes->Bytes(), bytes->Length(), &width, &height, format.c_str()))
        format.clear();
    if (!bytes || !kit::Image::PixelSizeOfData(bytes->Bytes(), bytes->Length(), &width, &height, format.c_str())) {
        foundation::ConsoleLog("Image import: the file is no image that can be read");
        return nullptr;
    }
    // The probed size is checked before the decoding call is reached, so an oversized image is
    // refused early. One side too long is enough; a side equal to the maximum passes.
    if (width > PenolithPackageMaximumSide || height > PenolithPackageMaximumSide) {
        foundation::ConsoleLog("Image import: an image of %d x %d pixels is larger than a document can be", width,
                               height);
        return nullptr;
    }
    // Decoding converts the pixels into sRGB (kit::Image keeps them so).
    Ref<kit::Image> image = kit::Image::MakeFromData(bytes->Bytes(), bytes->Length(), kit::Size{}, format.c_str());
    if (!image)
        foundation::ConsoleLog("Image import: the image could not be decoded");
    return image;
}

} // namespace

PenolithImageImportResult PenolithImageImport_Read(const foundation::Data* bytes, std::string_view type,
                                                   PenolithDocumentFiles files, PenolithEngineWrapper* wrapper,
                                                   kit::Error* error)
{
    PenolithImageImportResult result;
    result.loadedFormat = 1;
    files.imageNamesDict->RemoveAllObjects();
    files.metaDataDict->RemoveAllObjects();
    files.modifiedLayers->RemoveAllObjects();

    Ref<kit::Image> image = DecodeImage(bytes, type);
    Ref<foundation::Data> png = PenolithImageData_PNG(image.Get());
    if (!png) {
        PenolithDocumentError_Set(error, 7, PenolithErrorUnreadableImageText);
        return result;
    }

    bool jpeg = PenolithDocumentType_Equal(type, PenolithDocumentJPEGType);
    result.loadedFormat = jpeg ? 2 : 1;
    // The index is one below the layer count, so the image lies on the last layer: 0 of 1 for a
    // JPEG, 1 of 2 otherwise.
    int64_t layerIndex = jpeg ? 0 : 1;
    uint64_t numberOfLayers = jpeg ? 1 : 2;
    std::string name = PenolithPackage_LayerFileName(layerIndex);

    Ref<foundation::Dictionary> table = foundation::Dictionary::Make();
    Ref<foundation::Number> index = foundation::Number::MakeLongLong(layerIndex);
    // The chain stops at the first failure, which may come after the metadata already took the
    // table; both dictionaries are therefore emptied again below.
    if (!table || !index || !table->SetObjectForKey(index.Get(), name) ||
        !files.metaDataDict->SetObjectForKey(table.Get(), PenolithPackageLayerIndexesKey) ||
        !files.imageNamesDict->SetObjectForKey(png.Get(), name)) {
        PenolithDocumentError_Set(error, 7, PenolithErrorUnreadableImageText);
        files.metaDataDict->RemoveAllObjects();
        files.imageNamesDict->RemoveAllObjects();
        return result;
    }
    wrapper->configureNumberOfLayers(numberOfLayers);
    result.documentSize = kit::Size{static_cast<double>(image->Pixels().width()),
                                    static_cast<double>(image->Pixels().height())};
    result.success = true;
    return result;
}

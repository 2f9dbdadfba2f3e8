/*
 * Chooses an encoder for the flattened image by type string, and separately works out which loaded
 * format a document keeps after such a write.
 */
#include "documents/PenolithFlatImageData.h"

#include "documents/PenolithImageData.h"
#include "documents/PenolithTIFFData.h"

const char* const PenolithImageTypeJPEG = "public.jpeg";
const char* const PenolithImageTypePNG = "public.png";
const char* const PenolithImageTypePSD = "com.adobe.photoshop-image";

foundation::Ref<foundation::Data> PenolithFlatImageData_Encode(const kit::Image* image, const std::string& type)
{
    if (!image)
        return nullptr;
    if (type == PenolithImageTypeJPEG)
        return PenolithImageData_JPEG(image, PenolithFlatImageJPEGCompressionFactor);
    if (type == PenolithImageTypePNG)
        return PenolithImageData_PNG(image);
    // The PSD type has no branch of its own and ends here too.
    return PenolithTIFFData_Make(image);
}

int32_t PenolithFlatImageData_LoadedFormatAfterWrite(int32_t loadedFormat, uint64_t numberOfLayers)
{
    // With two layers, format 1 stays 1 while format 2 becomes 0; a third layer resets format 1 as
    // well.
    if (loadedFormat == 1 && numberOfLayers >= 3)
        return 0;
    if (loadedFormat == 2 && numberOfLayers >= 2)
        return 0;
    return loadedFormat;
}

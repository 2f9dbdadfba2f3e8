// PenolithTIFFData: an image (kit/Image.h) encoded as a baseline TIFF file,
// for the flattened-image export of types other than PNG and JPEG.
//
// Little-endian, one uncompressed strip of 8-bit RGBA rows, top row first,
// with the alpha declared as unassociated (straight: the image's
// premultiplied pixels are un-premultiplied on the way out) and a resolution
// of 72 pixels per inch.
//
// Answers new bytes owned by the caller, or null when there is no image or
// memory runs out. The image is borrowed.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

foundation::Ref<foundation::Data> PenolithTIFFData_Make(const kit::Image* image);

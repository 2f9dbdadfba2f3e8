// PenolithImageData: encoded bytes of an image (kit/Image.h) for the files
// of a document: PNG with straight alpha (the pixels are un-premultiplied on
// the way out), JPEG with a compression factor from 0 (smallest) to 1 (best),
// without alpha: transparent pixels are laid over white.
//
// Each answers new bytes owned by the caller, or null when there is no image
// or encoding fails. The image is borrowed.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

foundation::Ref<foundation::Data> PenolithImageData_PNG(const kit::Image* image);
foundation::Ref<foundation::Data> PenolithImageData_JPEG(const kit::Image* image, double compressionFactor);

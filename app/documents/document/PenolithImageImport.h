// PenolithImageImport: a flat image file opened as a document.
//
// A JPEG ("public.jpeg") becomes a document of one layer, the image on layer
// 0 (loaded format 2); any other image a document of two layers, the image
// on layer 1 and layer 0 empty (loaded format 1). The image is decoded,
// copied into sRGB and stored as PNG bytes under its layer's file name
// ("Layer~0.png" or "Layer~1.png"); the metadata holds nothing but the
// legacy layer table naming that one file, which loading reads
// (PenolithDocumentLoader.h) and the next save replaces with a "Layers"
// array. The engine wrapper gets the layer count; the engine itself is not
// touched.
//
// Refusals: bytes that are no image the platform decodes, an image whose
// header announces a side above PenolithPackageMaximumSide, and an image
// that cannot be encoded again answer false with error 7. The document's
// containers are emptied first in every case, as a new read starts over.
//
// Ownership: the bytes and containers are borrowed; the PNG bytes stored
// are new. Main thread only (the wrapper is main-thread only).
#pragma once

#include "documents/document/PenolithDocumentError.h"
#include "documents/document/PenolithDocumentFiles.h"

#include "foundation/Data.h"
#include "kit/Geometry.h"

#include <string_view>

class PenolithEngineWrapper;

struct PenolithImageImportResult {
    bool success = false;
    int loadedFormat = 1;        // 1 two layers, 2 a JPEG on one layer
    kit::Size documentSize;      // the image's pixel size; zero on refusal
};

PenolithImageImportResult PenolithImageImport_Read(const foundation::Data* bytes, std::string_view type,
                                                   PenolithDocumentFiles files, PenolithEngineWrapper* wrapper,
                                                   kit::Error* error);

// PenolithDocumentFiles: the containers of a document that its files fill,
// as the saving, opening and loading steps see them.
//
//   metaDataDict    the content of Properties.plist (keys: PenolithPackage.h)
//   imageNamesDict  file name (String) -> encoded bytes (Data): the layer
//                   images and the previews read or written
//   modifiedLayers  layer indices (Number) changed since the last read or
//                   save; the engine wrapper adds to it
//
// The document owns the three containers for its whole life; the steps only
// change their contents (they never replace a container), so a reference the
// engine wrapper keeps to `modifiedLayers` stays valid. All three are
// borrowed and must not be null.
#pragma once

#include "foundation/Array.h"
#include "foundation/Dictionary.h"

struct PenolithDocumentFiles {
    foundation::Dictionary* metaDataDict = nullptr;
    foundation::Dictionary* imageNamesDict = nullptr;
    foundation::Array* modifiedLayers = nullptr;
};

// PenolithDocumentExports: the writers behind the document's export
// commands, which leave the document itself unchanged:
//   - `SaveFlattenedImage`: the visible layers flattened (PreviewExporter at
//     the document size, not halved) as JPEG at compression factor 0.6
//     ("public.jpeg") or PNG ("public.png"), written atomically; with no
//     picture from the engine nothing is written;
//   - `SaveLayers`: the layer folder (PenolithLayerFolder.h): every engine
//     layer read at the document size (LayersExporter), named by index, the
//     wrapper's blend mode, opacity and visibility;
//   - `SaveData`: bytes made elsewhere (the document's PSD data), written
//     atomically when there are any.
// Only the layer folder reports its failure (false and the reason); the
// caller shows it. The others answer whether a file was written.
//
// Ownership: as PenolithDocumentData.h (the source's canvas and wrapper are
// borrowed). Main thread only.
#pragma once

#include "documents/document/PenolithDocumentData.h"

#include "foundation/Data.h"

#include <string>

bool PenolithDocumentExports_SaveFlattenedImage(const PenolithDocumentDataSource& source, const std::string& path,
                                                const std::string& type);
bool PenolithDocumentExports_SaveLayers(const PenolithDocumentDataSource& source, const std::string& path,
                                        std::string* error);
bool PenolithDocumentExports_SaveData(const foundation::Data* data, const std::string& path);

// PenolithPackageSave: a document saved as a package, in two steps.
//
// `PenolithPackageSave_Prepare` gets everything ready in memory:
//   1. dries wet paint (the wrapper's dryIfNeeded);
//   2. adds to the modified layers every layer without stored bytes, so
//      that it is read from the engine;
//   3. rebuilds "Layers" from the wrapper's layer information (Opacity in
//      percent, Hidden, CompositingMode, AlphaLocked), and writes Colors,
//      Color0 / Color1 (only those the document has; a colour read from the
//      file is kept otherwise), Version "1.0", Orientation 1, Paper (the
//      given name, else the one read from the file, else "Plain"),
//      PaperColor (the given colour as four integers 0 .. 255, else the one
//      read, else white) and LayerIndex, keeping every other
//      key of the metadata;
//   4. when no layer changed and both previews are stored, reuses the
//      stored bytes: nothing is read from the engine;
//   5. otherwise reads back exactly the modified layers below the layer
//      count (LayerExporter at the document size, truncated to whole
//      pixels), each encoded on a worker thread while the next is read
//      (PenolithParallelLayerEncoder.h), and renders both previews (PreviewExporter, halved:
//      Preview.jpg from the canvas's drawable size at JPEG 0.6,
//      Thumbnail.png from 512 x round(H * 512 / W)); a layer the engine
//      answers without pixels (an empty layer) loses its stored bytes;
//   6. fills `parts`: one file per layer that has bytes, in layer order,
//      named "Layer~<i>.png" (its "Layers" entry gets File), and the
//      QuickLook folder with whichever previews are stored;
//   7. empties the modified layers.
// A layer that fails to encode refuses the save with error 1, nothing
// stored changed. The engine holds reads back while a stroke's end or a touch is drawn;
// each read waits a few forced frames for its answer. A read that still has
// no answer refuses the save with error 1 and nothing stored changes:
// writing on would drop that layer as if it were empty.
//
// `PenolithPackageSave_Assemble` makes the package from the prepared parts:
// the layer files, QuickLook and Properties.plist (the legacy layer table
// removed). Metadata that cannot be serialised logs "Could not create
// metadata plist data: %s" and refuses with error 3.
//
// Ownership: everything is borrowed; the parts and contents share the
// stored bytes (Refs). Main thread only: the exporters force canvas frames.
#pragma once

#include "documents/document/PenolithDocumentCanvas.h"
#include "documents/document/PenolithDocumentError.h"
#include "documents/document/PenolithDocumentFiles.h"
#include "documents/document/PenolithParallelLayerEncoder.h"

#include "documents/PenolithPackageFolder.h"

#include "foundation/Array.h"
#include "kit/Color.h"
#include "kit/Geometry.h"

#include <optional>
#include <string>
#include <vector>

class PenolithEngineWrapper;

struct PenolithPackageSaveSources {
    PenolithEngineWrapper* wrapper = nullptr;
    PenolithDocumentCanvas* canvas = nullptr;
    kit::Size documentSize;
    // The document's palette and current colours (sRGB); null or none when
    // it has none.
    const foundation::Array* colors = nullptr;
    std::optional<kit::Color> color0;
    std::optional<kit::Color> color1;
    // The paper chosen for the document (a new document's choice in the
    // new-document sheet); none keeps the paper of the metadata read from
    // the file, and writes "Plain" and white when that has none.
    std::optional<std::string> paperName;
    std::optional<kit::Color> paperColor;
    // The layer encoder (called on worker threads); null is the save's own.
    PenolithLayerPNGEncoder layerEncoder;
    // Set by the save itself: the metadata before this save's keys.
    const foundation::Dictionary* readProperties = nullptr;
};

// The pieces of the package being built (the document's image file
// wrappers and QuickLook folder).
struct PenolithPackageParts {
    std::vector<PenolithPackageFile> imageFiles;
    bool hasQuickLook = false;
    std::vector<PenolithPackageFile> quickLookFiles;
};

bool PenolithPackageSave_Prepare(PenolithDocumentFiles files, const PenolithPackageSaveSources& sources,
                                 PenolithPackageParts* parts, kit::Error* error);

bool PenolithPackageSave_Assemble(foundation::Dictionary* metaDataDict, const PenolithPackageParts& parts,
                                  PenolithPackageContents* contents, kit::Error* error);
// The Properties.plist bytes alone (the legacy layer table removed); null,
// logged, with error 3 when the metadata cannot be serialised.
foundation::Ref<foundation::Data> PenolithPackageSave_Properties(foundation::Dictionary* metaDataDict,
                                                                 kit::Error* error);

// PenolithDocumentLoader: an opened document handed to the engine, once its
// window's canvas is up.
//
// `PenolithDocumentLoader_LoadImages`, in this order:
//   1. sizes the canvas to the document and forces a frame (on a canvas that
//      has not drawn yet, the engine makes its document there);
//   2. brings the engine from its two first layers to the wrapper's layer
//      count (PEAddLayer without undo, count - 2 times);
//   3. sends the paper of the metadata (PaperNameKey, else Paper; the legacy
//      "Paper 11 smooth.png" is "finegrain") through the wrapper, in its
//      PaperColor (white when that is missing); without a name the engine
//      keeps its paper;
//   4. hands the colours of the metadata to `colorsLoaded` (Colors; Color0
//      and Color1 of four numbers, none clearing the document's colour);
//   5. queues each layer image (PESetLayerBasePNG with `handler`): from the
//      legacy layer table when there is one (an index beyond the layer count
//      or a missing file is logged and dropped from the table), else from
//      "Layers": every entry with a File gets a call, with the bytes found
//      under that name or none (the engine then erases the layer), and so
//      does entry 0 without a File, since its answer applies the settings;
//      a stray file under the canonical name of a layer without a File is
//      dropped from the table (it is no image of that layer); the
//      bytes are filed again under the canonical "Layer~<i>.png", the old
//      names removed, and the entry's File follows (removed when there were
//      no bytes), so the next save finds every layer under its own name;
//   6. sizes the canvas again and forces the frame in which the engine adds
//      the layers and loads the images, answering each on `handler`;
//   7. forces one more frame, in which the settings queued by the answer for
//      layer 0 run, and then empties the modified layers: a wrapper that is
//      still the engine's undo-stack handler (from an earlier document)
//      hears those settings as edits of every layer, which they are not.
// The caller then counts the document as loaded.
//
// `PenolithDocumentLoader_LayerBasePNGSet` is the handler's answer
// (`onLayerBasePNGSet:`). Only the answer for layer 0 does anything, and
// only when the metadata has "Layers": it applies every entry's opacity,
// visibility, blend mode and alpha lock through the wrapper (no canvas
// refresh), empties the engine's undo stack (PEInitUndoManager), empties the
// modified layers and selects the stored current layer (LayerIndex, 0 when
// missing; when the wrapper already holds that index from the document
// before, the engine, whose new document starts on layer 0, is told
// directly). The engine sends it as soon as layer 0's image is in place, so
// every later answer finds the settings applied.
//
// Ownership: everything is borrowed for the call; the engine retains the
// handler until it has answered. Main thread only.
#pragma once

#include "documents/document/PenolithDocumentCanvas.h"
#include "documents/document/PenolithDocumentFiles.h"

#include "foundation/Array.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"

#include <functional>
#include <optional>

class PenolithEngineWrapper;

// The colours an opened document brings.
struct PenolithDocumentColors {
    foundation::Ref<foundation::Array> colors; // the palette entries; null keeps the document's palette
    std::optional<kit::Color> color0;          // none clears the document's colour
    std::optional<kit::Color> color1;
};

struct PenolithDocumentLoad {
    PenolithDocumentFiles files;
    kit::Size documentSize;
    PenolithDocumentCanvas* canvas = nullptr;
    PenolithEngineWrapper* wrapper = nullptr;
    // Gets `onLayerBasePNGSet:` for each image (the document).
    foundation::Object* handler = nullptr;
    // Takes the colours and tells the colour panels (may be empty).
    std::function<void(const PenolithDocumentColors& colors)> colorsLoaded;
};

void PenolithDocumentLoader_LoadImages(const PenolithDocumentLoad& load);
void PenolithDocumentLoader_LayerBasePNGSet(foundation::Object* arguments, PenolithDocumentFiles files,
                                            PenolithEngineWrapper* wrapper);

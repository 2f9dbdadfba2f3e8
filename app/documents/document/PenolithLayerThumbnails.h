// PenolithLayerThumbnails: reads of layer pixels for whoever shows or lifts
// them (the layer panel's thumbnails, the cutter taking a selection), and
// the layer panel's refresh rules.
//
// A read queues PEGetLayerCurrentRawData with the caller's handler and then
// forces one frame of the canvas, in which the engine answers the handler's
// `onLayerRawDataReady:` with [layer index, pixels or the null marker]; so
// the answer has normally come when the call returns (not while a stroke,
// tap or sticker touch is pending: then at the first frame after it). Sizes
// are truncated to whole pixels.
//   - every layer: only once the wrapper is ready (before, nothing is asked
//     and no frame drawn); one read per layer, bottom first, not wet, with
//     the layer count asked again after each read;
//   - one layer: always queued, with the caller's wet flag.
//
// The layer panel (PenolithLayerPanelViewController) is reached through
// `PenolithLayerPanelHooks`; every empty entry answers as a panel that is not
// there would: not visible, no rows, nothing refreshed (NO).
//
// Ownership: canvas, wrapper and handler are borrowed for the call (the
// engine retains the handler until it has answered). Main thread only.
#pragma once

#include "foundation/Object.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <functional>

class PenolithEngineWrapper;
class PenolithEngineWrapperCanvas;

struct PenolithLayerPanelHooks {
    // Whether the layer panel's window is on screen.
    std::function<bool()> isWindowVisible;
    // The panel's number of thumbnail rows.
    std::function<uint64_t()> thumbnailCount;
    // Rebuilds every row from the engine's layers.
    std::function<void()> populateScrollView;
    // Matches the rows to the layer count and rereads every thumbnail.
    std::function<void()> refreshThumbnails;
    // Rereads one row's thumbnail; NO when the index has no row.
    std::function<bool(uint64_t index)> refreshThumbnailAtIndex;
};

void PenolithLayerThumbnails_ReadAllLayers(PenolithEngineWrapperCanvas* canvas, PenolithEngineWrapper* wrapper,
                                           kit::Size size, foundation::Object* handler);
void PenolithLayerThumbnails_ReadLayer(PenolithEngineWrapperCanvas* canvas, int64_t index, kit::Size size,
                                       foundation::Object* handler, bool wet);

// When the panel is visible and has no rows: populate it.
void PenolithLayerThumbnails_LoadLayerPaletteIfNeeded(const PenolithLayerPanelHooks& panel);
// When the panel is visible: refresh every row.
void PenolithLayerThumbnails_RefreshLayerPaletteIfNeeded(const PenolithLayerPanelHooks& panel);
// Refresh when the panel has rows, else load.
void PenolithLayerThumbnails_RefreshLayerPaletteThumbnails(const PenolithLayerPanelHooks& panel);
// The panel's row of the wrapper's current layer; the panel's answer.
bool PenolithLayerThumbnails_RefreshThumbnailForCurrentLayer(const PenolithLayerPanelHooks& panel,
                                                             PenolithEngineWrapper* wrapper);
// Erases the wrapper's current layer, then refreshes its row.
void PenolithLayerThumbnails_EraseCurrentLayer(const PenolithLayerPanelHooks& panel, PenolithEngineWrapper* wrapper);

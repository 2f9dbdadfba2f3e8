// PenolithDrawHandlerServices: what the draw handler asks of modules built
// beside or above it: the engine wrapper's drying and gradient state, the
// developer tuning panel's thresholds, the fill pattern picker's mode, the
// window controller's ruler palette, and the tool gestures that extend the
// handler (fill and cutter taps, gradient preview, text and sticker presses).
//
// The idle-touch settings come from the current tool's preset file, named by
// `currentToolPath` (the engine wrapper's): a path relative to the working
// directory, else to the "assets" folder of the resources.
//
// The application fills it once at start-up (PenolithViewEventHandlerDraw::
// setServices); tests fill what they need. An empty entry means the module
// is not there, with these answers:
//   fillPatternMode                  0 (the fill tool fills at a tap)
//   brushLineMoveDistanceThreshold   1 backing pixel
//   brushLineTimeThreshold           1 second
//   isGradientActive                 NO
//   fillTap, cutterTap               the handler's own taps (fillTap,
//                                    cutterTap of the draw handler)
//   symmetricFillPaths               the canvas's symmetry axes
//                                    (PenolithSymmetryAxesView_
//                                    FillPathsForCanvas: the path alone
//                                    without an axes overlay)
//   readLayerRawData                 the handler queues the read itself and
//                                    draws the canvas at once, as the
//                                    document does
//   fillSettingsWrapper              the process's engine wrapper
//   every other action               nothing is done
// A text press without `textPress` is taken and draws nothing; a sticker
// check without `stickerPressAllows` allows the press. Without
// `showTextEditorAt` (no current view controller) a text press opens
// nothing.
#pragma once

#include "kit/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace foundation {
class Object;
}
namespace kit {
class Event;
}
class PenolithEngineWrapper;
class PenolithView;
class PenolithViewEventHandlerDraw;

struct PenolithDrawHandlerServices {
    // The engine wrapper: the current tool's preset file, drying and the
    // gradient tool's state.
    std::function<std::string()> currentToolPath;
    std::function<bool()> isGradientActive;
    std::function<void()> cancelScheduledDry;
    std::function<void()> scheduleDry;
    std::function<void()> dryIfNeeded;
    // The developer tuning panel, when it exists.
    std::function<double()> brushLineMoveDistanceThreshold;
    std::function<double()> brushLineTimeThreshold;
    // The fill pattern picker: 0 fill, 1 draw, 2 area.
    std::function<int()> fillPatternMode;
    // The current window controller.
    std::function<void()> hideRulerPalette;
    // Gestures of the tools (positions: backing pixels, y from the top).
    std::function<void(PenolithViewEventHandlerDraw*, kit::Event*)> textPress;
    std::function<bool(PenolithViewEventHandlerDraw*, kit::Event*)> stickerPressAllows;
    std::function<void(PenolithViewEventHandlerDraw*)> stampStickerCopy;
    std::function<void(PenolithViewEventHandlerDraw*, kit::Point)> fillTap;
    std::function<void(PenolithViewEventHandlerDraw*, kit::Point)> cutterTap;
    std::function<void(PenolithViewEventHandlerDraw*)> initGradientIfNeeded;
    std::function<void(PenolithViewEventHandlerDraw*, kit::Point)> gradientBegin;
    std::function<void(PenolithViewEventHandlerDraw*, kit::Point)> gradientMove;
    std::function<void(PenolithViewEventHandlerDraw*, kit::Point)> gradientEnd;
    // The text tool: the current view controller opens the text editor at
    // a canvas point (points, y up).
    std::function<void(kit::Point)> showTextEditorAt;

    // The fill and the cutter. Mirror images of a closed lasso path, in
    // engine positions, the path first, in place of the symmetry axes'
    // (modifyFillPathPoints:); asked only while the canvas's symmetry is on.
    std::function<std::vector<std::vector<kit::Point>>(PenolithView*, const std::vector<kit::Point>&)>
        symmetricFillPaths;
    // The current document's read of one layer for a handler
    // (layerRawDataThumbnailForLayerIndex:atSize:withHandler:wet:): queues
    // the engine read and draws the canvas, so the handler has its answer
    // when the call returns.
    std::function<void(long layerIndex, kit::Size size, foundation::Object* handler, bool wet)> readLayerRawData;
    // The engine wrapper whose fill settings the fill and the cutter read.
    std::function<PenolithEngineWrapper*()> fillSettingsWrapper;
};

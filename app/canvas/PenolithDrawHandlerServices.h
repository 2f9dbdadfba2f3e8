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
//   every action                     nothing is done
// A text press without `textPress` is taken and draws nothing; a sticker
// check without `stickerPressAllows` allows the press. Without
// `showTextEditorAt` (no current view controller) a text press opens
// nothing.
#pragma once

#include "kit/Geometry.h"

#include <functional>
#include <string>

namespace kit {
class Event;
}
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
};

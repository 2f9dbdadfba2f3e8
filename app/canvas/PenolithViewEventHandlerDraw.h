// PenolithViewEventHandlerDraw: the input handler of the draw modes (0 and
// 4): turns presses, drags and releases into the engine's touch and stylus
// calls.
//
// The road of a stroke: the press records its event and position and asks
// the delegate whether the layer may be drawn on; the first drag at least a
// threshold away (the canvas's backing scale, three times that for the lasso
// tools "cutter" and "fill") begins the engine stroke at the press position
// and time and sends its own move; later drags send moves; the release ends
// the stroke, draws a frame at once (markLayerDirty) and, after a wet preset,
// schedules the drying. A release without a begun stroke is a tap. Times go
// to the engine as milliseconds of the kit clock (plus the offset of injected
// idle touches), positions as backing pixels with y from the top. Pen
// pressure is mapped through StylusPressureSettings.
//
// During a stroke a tick runs every 1/60 s (a delayed perform of
// "display:" on the main run loop): it passes the stroke speed to the engine,
// injects idle touches while the pointer rests (after `lastTouchTimeThreshold`
// seconds, `fakeIdleTouchCount` touches `fakeTouchTimeInterval` apart) and
// turns a stroke that paused longer than the line time threshold into a
// straight line. Straight lines (`drawLine`) and the eight-direction lock
// with its grid (`updateDirectionWithLocation`) change where points go.
//
// Ownership: the canvas holds its handler; the newest draw handler is also
// held process-wide and is the engine's filling handler until a newer one
// replaces it. The delegate is borrowed. Main thread only.
#pragma once

#include "canvas/PenolithDrawHandlerServices.h"
#include "canvas/PenolithViewEventHandler.h"

#include "kit/Event.h"
#include "kit/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace foundation {
class Data;
}
class PenolithBrushNameXMLParserDelegate;
class PenolithGradientTool;
class PenolithViewEventHandlerDrawDelegate;
struct StylusPressureSettings;

class PenolithViewEventHandlerDraw : public PenolithViewEventHandler {
    FOUNDATION_CLASS(PenolithViewEventHandlerDraw)

    // initWithPenolithView: registers the new handler as the engine's
    // filling handler and the process's newest draw handler.
    static foundation::Ref<PenolithViewEventHandlerDraw> make(PenolithView* view);
    // The newest draw handler (borrowed), or null.
    static PenolithViewEventHandlerDraw* newest();
    // Drops the process's reference to the newest handler when it belongs to
    // `view` (the canvas going away) and unregisters it from the engine.
    static void forgetView(PenolithView* view);

    static void setServices(PenolithDrawHandlerServices services);
    static const PenolithDrawHandlerServices& services();

    // The pen pressure mapped through the settings, always within 0..1; a
    // minimum not below the maximum maps every pressure to 1.
    static float mappedPressure(float eventPressure, const StylusPressureSettings& settings);

    bool mouseDown(kit::Event* event) override;
    bool mouseDragged(kit::Event* event) override;
    bool mouseUp(kit::Event* event) override;
    bool isDrawHandler() const override { return true; }
    // Return and Escape with a floating sticker or a wet layer; see
    // PenolithViewEventHandlerDrawTextAndStickers.h.
    bool performReturnAction() override;
    bool performEscapeAction() override;

    // The stroke tick; `final` (a number, or null for NO) runs a last tick
    // without posting the next.
    void display(foundation::Object* final);
    void tick(bool final);

    // Direction lock and straight lines.
    float gridSize() const;
    float gridTolerance() const;
    void updateDirectionWithLocation(kit::Point location);
    void drawLine(double time);

    kit::Event* mouseDownEvent() const { return mouseDownEvent_.Get(); }
    void setMouseDownEvent(kit::Event* event) { mouseDownEvent_ = foundation::RetainRef(event); }
    PenolithViewEventHandlerDrawDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithViewEventHandlerDrawDelegate* delegate) { delegate_ = delegate; }

    // The idle-touch settings of the current preset; defaults (1000000 s, 0,
    // 0) switch idle touches off.
    void setIdleSettings(double lastTouchTimeThreshold, int fakeIdleTouchCount, double fakeTouchTimeInterval);
    double lastTouchTimeThreshold() const { return lastTouchTimeThreshold_; }
    int fakeIdleTouchCount() const { return fakeIdleTouchCount_; }
    double fakeTouchTimeInterval() const { return fakeTouchTimeInterval_; }
    // Reads them again from the current tool's preset file (the defaults
    // when it cannot be read); done at creation and at every preset load.
    void loadIdleSettings();
    // The engine's preset-loaded arguments are not used: the settings are
    // read from the file.
    void onPresetLoaded(foundation::Object* arguments) override { loadIdleSettings(); }

    // The summary of the current tool's preset file, parsed anew at every
    // call; null (and a logged reason) when there is no path, no file or
    // the file is malformed.
    static foundation::Ref<PenolithBrushNameXMLParserDelegate> brushParserDelegate();

    kit::Point currentLocation() const { return currentLocation_; }
    kit::Point lineStartPosition() const { return lineStartPosition_; }
    int direction() const { return direction_; }
    bool directionNeedsUpdate() const { return directionNeedsUpdate_; }
    bool isAllowed() const { return isAllowed_; }
    bool isDrawLineTriggered() const { return drawLineTriggered_; }
    bool usesPressure() const { return usePressure_; }
    float currentPressure() const { return currentPressure_; }

    // For the tool gestures that extend the handler: the event's position
    // (backing pixels, y from the top) and the tool's name now.
    kit::Point locationOfEvent(kit::Event* event) const;
    static std::string currentToolName();

    // The gradient mode's buffers and positions (PenolithGradientTool.h),
    // made on first use and owned by the handler; null only when memory
    // runs out.
    PenolithGradientTool* gradientTool();

    // The current preset's tip and the cursor of the draw modes
    // (PenolithBrushCursor.h): the summary's brush name, the tip image's ink
    // extent (1 for a procedural tip), and the brush outline or a system
    // cursor.
    static std::optional<std::string> brushName();
    static double brushMultiplier();
    static kit::Cursor* cursor(PenolithView* view);
    kit::Cursor* classCursor(PenolithView* view) const override { return cursor(view); }

    // --- Fill, cutter and tessellation (PenolithViewEventHandlerDrawFill.cpp)
    // The engine's lasso request, from inside its frame: an array whose
    // first element holds the closed outline as float pairs. Answered with
    // PETesselationHandlerReturn exactly once before it returns, whatever
    // the arguments: the fill tool's area fill answers the paths to fill;
    // the cutter answers none, then cuts the paths out of the current layer
    // into a floating sticker and asks for the layer to outline the sticker.
    // With the canvas's symmetry on, the paths are the outline and its
    // mirror images (the symmetry axes' modifyFillPathPoints:).
    void onTesselationNeeded(foundation::Object* arguments);
    // The engine's answer to a layer read: [layer index, RGBA data or the
    // null marker]. With createMarchingAntsFromSticker set it outlines the
    // floating sticker (and clears the flag); otherwise it lifts the whole
    // layer: its visible pixels become the canvas's selection, their box the
    // canvas's waiting outline, and the layer the floating sticker. Anything
    // but data (or data shorter than the canvas's drawable size) is ignored.
    void onLayerRawDataReady(foundation::Object* arguments);
    bool createMarchingAntsFromSticker() const { return createMarchingAntsFromSticker_; }
    void setCreateMarchingAntsFromSticker(bool value) { createMarchingAntsFromSticker_ = value; }
    // The fill animation tick: redraws, and again after 1/60 s while the
    // engine animates (a delayed perform: a press or release stops it).
    void animate(foundation::Object* unused = nullptr);
    // The fill tool's tap (release position: backing pixels, y from the
    // top): the ring, and 0.5 s later the bucket fill with its animation.
    void fillTap(kit::Point position);
    // The cutter's tap: without a floating sticker, the current layer is
    // read for this handler at once and lifted whole.
    void cutterTap(kit::Point position);

protected:
    ~PenolithViewEventHandlerDraw() override;

private:
    explicit PenolithViewEventHandlerDraw(PenolithView* view);

    bool beginStroke(kit::Event* event, kit::Point position, bool shift);
    long strokeMilliseconds(double seconds);
    void sendMove(double time, kit::Point location);
    void updatePressure(kit::Event* event);
    void scheduleTick();
    void tickWithContext(bool final);

    kit::Point currentLocation_;
    kit::Point displayedLocation_;
    kit::Point lineStartPosition_;
    kit::Point lastFilteredTouchMovedPosition_;
    double lastFilteredTouchMovedTimeStamp_ = 0.0;
    double lastMovedTimestamp_ = 0.0;
    double touchTimeOffset_ = 0.0;
    // The last time handed to the engine in this stroke (milliseconds):
    // the engine takes one point per millisecond, and events queued behind
    // a slow frame are stamped within one, so each is given a later one.
    long lastStrokeMilliseconds_ = 0;
    float currentPressure_ = 0.0f;
    bool usePressure_ = false;
    bool isAllowed_ = false;
    foundation::Ref<kit::Event> mouseDownEvent_;
    bool drawLineTriggered_ = false;
    bool disableDrawLineTrigger_ = false;
    bool isDirectionLocked_ = false;
    bool directionNeedsUpdate_ = false;
    int direction_ = 0;
    kit::Point trueLocation_;
    double lastTouchTimeThreshold_ = 1000000.0;
    int fakeIdleTouchCount_ = 0;
    double fakeTouchTimeInterval_ = 0.0;
    PenolithViewEventHandlerDrawDelegate* delegate_ = nullptr;
    std::unique_ptr<PenolithGradientTool> gradientTool_;

    // Fill and cutter.
    void fillAtPosition(kit::Point position);
    void outlineSticker();
    void liftLayer(const foundation::Data* pixels);
    bool createMarchingAntsFromSticker_ = false;
};

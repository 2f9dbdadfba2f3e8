// PenolithView: the one drawing canvas of the application, an OpenGL view
// that every document window shows in turn.
//
// Surface and frames. The canvas owns the engine's surface: `reset` has the
// engine drop the previous document (PEOnSurfaceCreated) with the GL context
// current and reloads the stylus settings; until the canvas is ready, every
// draw repeats the surface set-up (PEOnSurfaceChanged with the document
// size); every draw checks the screen (PESetScreenSize when the whole-number
// parts of the view's backing size or of the backing scale change, and on
// the first draw after each set-up); the canvas becomes ready, and tells its
// delegate `engineReady`, at the first draw at which the delegate answers
// YES to `isDocumentSetup` (at once without a delegate). Every draw is
// exactly one engine frame (PEOnDrawFrame, then a GL flush), after which the
// wet state is reported and the stroke flags fall. Nothing at all is drawn
// while `configuredDrawableSize` is zero, nor, when there is a display, while
// the canvas has no GL context yet (it is not on screen). `performDrawRect` draws
// synchronously: the engine's queued work (layer edits, reads, undo) is done
// and its callbacks have arrived when it returns.
//
// Geometry. `currentFrame` is where the drawing lies in the view, in backing
// pixels with the origin at the top left and y downwards (as the engine
// counts); it changes only through `setCurrentFrame`, which keeps part of
// the drawing in view, derives the zoom factor (0.1 .. 8) and hands the frame
// to the engine (PESetDrawingFrame). A centre for zoom is a view point in
// backing pixels with y turned downwards: (x, backing height - 1 - y).
//
// Input. The mode (PenolithViewMode.h) chooses the one input handler
// (PenolithViewEventHandler.h) that gets the mouse, pen and trackpad-touch
// events; held modifier keys choose the mode (PenolithViewModifierMode.h),
// the space bar holds the move mode, Tab toggles the palettes, Return, Enter
// and Escape go to an open colour picker or else to the handler. A trackpad
// touch draws while the Function key is held. `drawing` is set at a press
// (mouse or touch) and falls, with `mouseUp`, at the first frame after the
// release.
//
// Ownership. The class keeps the shared canvas for the process
// (`currentView`). The canvas holds its handler, its selection image and its
// kept touch event; it borrows its delegate, its zoom marquee view and the
// symmetry brush handler (their owners clear them before they go). Main
// thread only.
#pragma once

#include "canvas/PenolithBezierPath.h"
#include "canvas/PenolithMarchingAntsView.h"
#include "canvas/PenolithViewEnvironment.h"
#include "canvas/PenolithViewEventHandler.h"
#include "canvas/PenolithViewMode.h"

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Event.h"
#include "kit/Image.h"
#include "kit/OpenGLView.h"
#include "kit/RunLoop.h"

#include <atomic>
#include <string>

class PenolithSymmetryAxesView;
class PenolithViewDelegate;

extern const char* const PenolithPressureDisabledKey; // "PN_DRAW_HANDLER_PRESSURE_DISABLED_KEY"

// Whether an appearance name asks for the dark background: it contains
// "dark" in any case.
bool PenolithView_AppearanceIsDark(const std::string& appearanceName);

class PenolithView : public kit::OpenGLView {
    FOUNDATION_CLASS(PenolithView)

    // The shared canvas, made when `create` is set and there is none (as
    // loading it does: awakeFromNib runs, and it observes the application's
    // appearance); reset first when it existed and `reset` is set. Borrowed;
    // null when there is none and `create` is not set.
    static PenolithView* currentViewAfterCreate(bool create, bool reset);
    static PenolithView* currentViewAfterReset(bool reset);
    // Creates the canvas or resets it (every new document window).
    static PenolithView* currentView();

    // A canvas as loading makes one (awakeFromNib has run), not the shared
    // one. Null when memory runs out.
    static foundation::Ref<PenolithView> make(kit::Rect frame = kit::Rect{});

    static void setEnvironment(PenolithViewEnvironment environment);
    static const PenolithViewEnvironment& environment();

    // --- Surface and frames -------------------------------------------
    void reset();
    void awakeFromNib();
    // The GL context goes (the canvas leaves its window): the engine frees
    // the document's GL objects in it, and the next draw sets the surface up
    // again in the new context.
    void OpenGLContextWillBeDestroyed() override;
    void DrawRect(kit::Rect dirtyRect) override;
    // Draws now (lock focus, draw the bounds, unlock focus); false when a
    // draw is already running (the canvas is then marked instead).
    bool performDrawRect();
    // A synchronous draw, then the delegate's layerWasEdited /
    // documentWasEdited.
    void markLayerDirty();
    void markDocumentDirty();

    bool isReady() const { return ready; }
    bool canDry() const { return canDry_; }
    kit::Size drawableSize() const { return drawableSize_; }
    kit::Size backingSize() const { return backingSize_; }
    kit::Rect defaultFrame() const { return defaultFrame_; }
    kit::Rect currentFrame() const { return currentFrame_; }
    double currentZoomFactor() const { return currentZoomFactor_; }
    kit::Size configuredDrawableSize() const { return configuredDrawableSize_; }
    void setConfiguredDrawableSize(kit::Size size) { configuredDrawableSize_ = size; }
    double scale() const { return scale_; }
    void setScale(double value) { scale_ = value; }

    // The brush colour (sRGB); the engine gets each component rounded to
    // 1/255, without alpha.
    kit::Color color() const { return color_; }
    void setColor(kit::Color color);

    bool symmetry() const { return symmetry_; }
    void setSymmetry(bool on);
    int symmetryAxesNumber() const { return symmetryAxesNumber_; }
    void setSymmetryAxesNumber(int number);
    // The symmetry axes overlay, the engine's brush handler while symmetry
    // is on; none before the overlay exists. Borrowed.
    foundation::Object* symmetryBrushHandler() const { return symmetryBrushHandler_; }
    void setSymmetryBrushHandler(foundation::Object* handler) { symmetryBrushHandler_ = handler; }
    // The symmetry overlay, made at the first draw with symmetry on and kept
    // (shown, or hidden while a stroke is drawn or symmetry is off); null
    // before. Owned by the canvas (a subview).
    PenolithSymmetryAxesView* symmetryAxes() const;

    kit::Image* selection() const { return selection_.Get(); }
    void setSelection(kit::Image* image) { selection_ = foundation::RetainRef(image); }
    PenolithViewDelegate* delegate() const { return delegate_; }
    // The draw handler in use draws for the new delegate from now on.
    void setDelegate(PenolithViewDelegate* delegate);
    kit::View* zoomMarqueeView() const { return zoomMarqueeView_; }
    void setZoomMarqueeView(kit::View* view) { zoomMarqueeView_ = view; }
    PenolithViewEventHandler* eventHandler() const { return eventHandler_.Get(); }
    void setEventHandler(PenolithViewEventHandler* handler) { eventHandler_ = foundation::RetainRef(handler); }

    // The application's appearance changed: the engine background follows.
    void appearanceDidChange();
    bool selectDefaultTool() { return false; }

    // --- Input routing and modes --------------------------------------
    int mode() const { return mode_; }
    void setMode(int mode);

    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void MouseEntered(kit::Event* event) override;
    void TouchesBeganWithEvent(kit::Event* event) override;
    void TouchesMovedWithEvent(kit::Event* event) override;
    void TouchesEndedWithEvent(kit::Event* event) override;
    void FlagsChanged(kit::Event* event) override;
    void KeyDown(kit::Event* event) override;
    void KeyUp(kit::Event* event) override;
    bool PerformKeyEquivalent(kit::Event* event) override;
    kit::View* HitTest(kit::Point pointInSuperview) override;
    bool AcceptsFirstResponder() override;
    void ResetCursorRects() override;

    void updateUsePressureWithEvent(kit::Event* event);
    // Hands the engine's preset-loaded arguments to the handler.
    void onPresetLoaded(foundation::Object* arguments);

    bool isMouseUp() const { return mouseUp_; }
    void setMouseUp(bool value) { mouseUp_ = value; }
    bool isDrawing() const { return drawing_; }
    void setDrawing(bool value) { drawing_ = value; }
    bool isDirectionLocked() const { return directionLocked_; }
    void setDirectionLocked(bool value) { directionLocked_ = value; }
    bool drawLine() const { return drawLine_; }
    void setDrawLine(bool value) { drawLine_ = value; }
    bool usePressure() const { return usePressure_; }
    bool usingTouch() const { return usingTouch_; }
    bool functionDown() const { return functionDown_; }
    bool absoluteCoordinates() const { return absoluteCoordinates_; }
    bool shiftKeyIsDown() const { return shiftKeyIsDown_; }
    kit::Event* lastTouchEvent() const { return lastTouchEvent_.Get(); }
    // The 1/60 s timer that runs from a press to its release; null between.
    kit::Timer* idleTimer() const { return idleTimer_.Get(); }

    // --- Pan and zoom -------------------------------------------------
    void setCurrentFrame(kit::Rect frame);
    kit::Rect constrainFrameWithinBoundaries(kit::Rect frame) const;
    double constrainedZoomFactor(double factor) const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    bool zoomIn();
    bool zoomOut();
    void zoomAtScale(double scale);
    void zoomAtScale(double scale, kit::Point center);
    kit::Rect zoomedFrameForScale(double scale, kit::Point center, bool translate) const;
    kit::Point viewCenterForZoom() const;
    void zoomToFit();
    void zoom100Percent();
    void resetDrawFrame();
    // `rect` in view points (the zoom marquee's rectangle).
    void zoomOnRect(kit::Rect rect);
    void ScrollWheel(kit::Event* event) override;
    void MagnifyWithEvent(kit::Event* event) override;
    // A view point (y up) as a centre for zoom.
    kit::Point centerForZoomFromViewPoint(kit::Point point) const;
    kit::Point centerForZoomFromEvent(kit::Event* event) const;

    // --- Selection outline of a floating sticker -----------------------
    // The outline view while a sticker is outlined (none before); whoever
    // shows the outline sets it and clears it when the sticker is gone.
    PenolithMarchingAntsView* marchingAnts() const { return marchingAnts_.Get(); }
    void setMarchingAnts(PenolithMarchingAntsView* view);
    // An outline waiting to be shown, in drawing pixels (y downwards).
    PenolithBezierPath* marchingAntsPath() const { return marchingAntsPath_.Get(); }
    void setMarchingAntsPath(PenolithBezierPath* path);
    // addMarchingAntsWithPath: stores the path as the waiting outline when
    // no outline view exists; ignored while one does.
    void addMarchingAntsWithPath(PenolithBezierPath* path);

    ~PenolithView() override;

protected:
    explicit PenolithView(kit::Rect frame);

private:
    void setUpSurface();
    void checkScreen();
    void reportWetState();
    void updateBackgroundColor();
    void updateBrushHandler();
    // Shows, updates or hides the symmetry overlay after a frame.
    void updateSymmetryAxes();
    void startIdleTimer();
    void stopIdleTimer();
    // The event a mouse event is replaced by (the kept touch while Caps Lock
    // was on when it began).
    kit::Event* substitutedEvent(kit::Event* event) const;
    void sendTouchPressToHandler(kit::Event* event);
    void sendTouchReleaseToHandler(kit::Event* event);
    void invalidateCursorRects();

    bool ready = false;
    bool canDry_ = false;
    bool screenSizeSent = false;
    kit::Size drawableSize_;
    kit::Size backingSize_;
    kit::Rect defaultFrame_;
    kit::Rect currentFrame_;
    double currentZoomFactor_ = 1.0;
    double scale_ = 0.0;
    kit::Size configuredDrawableSize_;
    int mode_ = PenolithViewModeNone;
    foundation::Ref<PenolithViewEventHandler> eventHandler_;
    PenolithViewDelegate* delegate_ = nullptr;
    kit::View* zoomMarqueeView_ = nullptr;
    kit::Color color_ = kit::Color_MakeWhite(0.0);
    foundation::Ref<kit::Image> selection_;
    bool symmetry_ = false;
    int symmetryAxesNumber_ = 1;
    foundation::Object* symmetryBrushHandler_ = nullptr;
    foundation::Ref<kit::View> symmetryAxes_;

    foundation::Ref<PenolithMarchingAntsView> marchingAnts_;
    foundation::Ref<PenolithBezierPath> marchingAntsPath_;

    bool usePressure_ = false;
    // Polled from another thread while a shortcut waits for the stroke to end.
    std::atomic<bool> drawing_{false};
    bool mouseUp_ = false;
    bool directionLocked_ = false;
    bool drawLine_ = false;
    bool usingTouch_ = false;
    // The handler has been sent a press from a trackpad touch and not yet
    // its release: the one release it gets is the touch's end or, when the
    // Function key goes up first, that key's release.
    bool touchPressSent = false;
    bool functionDown_ = false;
    bool absoluteCoordinates_ = false;
    bool shiftKeyIsDown_ = false;
    foundation::Ref<kit::Event> lastTouchEvent_;
    foundation::Ref<kit::Timer> idleTimer_;

    // --- Image import and stickers (PenolithViewStickers.cpp) ----------
    //
    // An imported image (dropped, pasted, or a photo) becomes the engine's
    // floating sticker, trimmed to its visible pixels; the current layer can
    // be lifted into a sticker for resizing. Dropped and pasted bytes come
    // from outside: anything that does not decode, is fully transparent, or
    // announces more than ImportMaximumSide pixels a side or
    // ImportMaximumPixels in all is refused with a log line, and nothing
    // changes.
public:
    static constexpr int ImportMaximumSide = 16384;
    static constexpr double ImportMaximumPixels = 8192.0 * 8192.0;

    // Dries a wet layer, trims the image and has the engine make it the
    // sticker (drawn at once), then returns to mode 0 and has the draw
    // handler outline the new sticker. False, with nothing changed, for no
    // image, one too large, or one without a visible pixel.
    bool startImportWithImage(kit::Image* image);
    // The image cut to the box of its pixels with non-zero alpha, one point
    // per pixel; null when no pixel is visible.
    static foundation::Ref<kit::Image> autocroppedImage(const kit::Image* image);
    // Whether a picture of this pixel size may be imported.
    static bool importSizeIsAllowed(double pixelsWide, double pixelsHigh);
    // Lifts the current layer into a sticker through the draw handler (it
    // answers the layer's pixels within this call).
    void createStickerFromCurrentLayer();
    // Drops: the first item that offers a file URL or image data decides.
    int DraggingEntered(kit::DraggingInfo* info) override;
    bool PerformDragOperation(kit::DraggingInfo* info) override;

    // The sticker's outline, at the end of every frame: made from the
    // waiting path (marchingAntsPath) at the first frame with a sticker,
    // then moved, scaled and turned with the sticker relative to where it
    // was when the outline was made, hidden while the handler is triggered
    // (the sticker is being touched), and removed, with the selection, at
    // the first frame without a sticker.
    void updateStickerOutline();
    // Where the sticker was when its outline was made: the drawing's frame
    // (backing pixels, y down), the sticker's position (screen points, y
    // down) and its scale.
    kit::Rect marchingAntsFrame() const { return marchingAntsFrame_; }
    kit::Point marchingAntsPositionOffset() const { return marchingAntsPositionOffset_; }
    kit::Size marchingAntsStartScale() const { return marchingAntsStartScale_; }

private:
    // Has the draw handler outline the sticker just made (it answers the
    // layer read at the next frame with the sticker's rectangle).
    void outlineNewSticker();
    // A rectangle in backing pixels, y down, in view points, y up.
    kit::Rect viewRectFromBackingRect(kit::Rect rect) const;
    void removeStickerOutline();

    kit::Rect marchingAntsFrame_;
    kit::Point marchingAntsPositionOffset_;
    kit::Size marchingAntsStartScale_ = kit::Size{1.0, 1.0};
};

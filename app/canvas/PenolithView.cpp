/*
 * Hosts the drawing engine in an OpenGL view: it feeds the engine input, draws its frames and
 * keeps the pan and zoom. Each DrawRect sets the surface up while the canvas is not ready, checks
 * the screen, lets the engine draw, and then brings the wet state, the overlays and the stroke
 * flags up to date. Mouse, touch and key events go to the current event handler, which setMode
 * replaces unless that handler is busy. Pan and zoom pass through setCurrentFrame, which
 * constrains the frame and sends it to the engine. A reset makes the engine drop its document, so
 * the next frame starts with the setup again.
 */
#include "canvas/PenolithView.h"

#include "canvas/PenolithSymmetryAxesView.h"
#include "canvas/PenolithViewDelegate.h"
#include "canvas/PenolithViewEventHandlerColorEyedropper.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewEventHandlerDrawDelegate.h"
#include "canvas/PenolithViewEventHandlerMove.h"
#include "canvas/PenolithViewEventHandlerZoom.h"
#include "canvas/PenolithViewFrameGeometry.h"
#include "canvas/PenolithViewModifierMode.h"
#include "canvas/StylusPressureSettings.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Cursor.h"
#include "kit/DraggingInfo.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <new>
#include <string>

using foundation::Ref;

// User default read by updateUsePressureWithEvent: when it is true, pressure stays off even for
// tablet events.
const char* const PenolithPressureDisabledKey = "PN_DRAW_HANDLER_PRESSURE_DISABLED_KEY";

namespace {

constexpr double IdleInterval = 1.0 / 60.0;

PenolithViewEnvironment& Environment()
{
    // Allocated once and not freed, so code that runs during process exit can still read it.
    static PenolithViewEnvironment* environment = new PenolithViewEnvironment();
    return *environment;
}

// The shared canvas, kept for the process.
PenolithView*& SharedCanvas()
{
    static PenolithView* shared = nullptr;
    return shared;
}

// The canvas whose GL context the last reset made current: the next reset
// makes it current again, so the engine frees the previous document's GL
// objects in the context that made them.
PenolithView* contextCanvas = nullptr;

// Both sides must be exactly zero: 0 by 600 does not count as a zero size.
bool SizeIsZero(kit::Size size) { return size.width == 0.0 && size.height == 0.0; }

// Whole-number parts, as the screen check compares them.
long long WholePart(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The clamp keeps the cast within the range of long long; an out-of-range conversion would be
    // undefined. 2880.2 and 2880.9 both give 2880, so a fraction of a pixel is no change.
    return static_cast<long long>(std::trunc(std::clamp(value, -1e15, 1e15)));
}

// Snaps a component to the nearest of 256 levels: 0.5 * 255 is 127.5, which rounds to 128 and
// gives about 0.502.
float RoundedComponent(double component) { return static_cast<float>(std::round(component * 255.0) / 255.0); }

bool IsAnyEnter(char32_t character)
{
    return character == kit::EnterCharacter || character == kit::NewlineCharacter ||
           character == kit::CarriageReturnCharacter;
}

} // namespace

bool PenolithView_AppearanceIsDark(const std::string& appearanceName)
{
    std::string name = appearanceName;
    // Lower-casing makes the search ignore case, so "DarkAqua" matches. The unsigned char cast is
    // needed because tolower is undefined for negative values other than EOF.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("dark") != std::string::npos;
}

const foundation::Class* PenolithView::StaticClass()
{
    static const foundation::Class type("PenolithView", kit::OpenGLView::StaticClass(), {});
    return &type;
}

PenolithView::PenolithView(kit::Rect frame) : kit::OpenGLView(frame) {}

// Cuts the links through which longer-lived objects could still reach this canvas: the shared
// pointer, the context pointer, the handler's back pointer and the timers. A new link of that kind
// needs its own line here.
PenolithView::~PenolithView()
{
    // The appearance observer belongs to the shared canvas, so another canvas being destroyed must
    // leave it installed.
    if (SharedCanvas() == this) {
        SharedCanvas() = nullptr;
        kit::Application_SetAppearanceObserver(nullptr);
    }
    if (contextCanvas == this)
        contextCanvas = nullptr;
    // The handler may outlive the canvas (a timer keeps it): it must not
    // talk to a canvas that is gone.
    if (eventHandler_)
        eventHandler_->setPenolithView(nullptr);
    PenolithViewEventHandlerDraw::forgetView(this);
    stopIdleTimer();
    // The outline's timer holds the outline view.
    if (marchingAnts_)
        marchingAnts_->stopAnimating();
}

// Returns null when the allocation fails. A canvas built in code is not loaded from a nib, so
// awakeFromNib is called by hand; it also does the first reset.
Ref<PenolithView> PenolithView::make(kit::Rect frame)
{
    Ref<PenolithView> view = Ref<PenolithView>::Adopt(new (std::nothrow) PenolithView(frame));
    if (view)
        view->awakeFromNib();
    return view;
}

// Returns the shared canvas and makes it on demand. `reset` matters only for a canvas that exists
// already, since a new one has been reset by make. The result is null when there is no canvas and
// `create` is false, or when the allocation fails.
PenolithView* PenolithView::currentViewAfterCreate(bool create, bool reset)
{
    PenolithView*& shared = SharedCanvas();
    if (shared) {
        if (reset)
            shared->reset();
        return shared;
    }
    if (!create)
        return nullptr;
    Ref<PenolithView> made = make();
    if (!made)
        return nullptr;
    shared = made.Detach(); // kept for the process
    // The observer captures nothing and looks the canvas up on each call, so it holds no pointer
    // that could go stale.
    kit::Application_SetAppearanceObserver([] {
        if (PenolithView* canvas = SharedCanvas())
            canvas->appearanceDidChange();
    });
    return shared;
}

PenolithView* PenolithView::currentViewAfterReset(bool reset) { return currentViewAfterCreate(true, reset); }

// Not a plain getter: it makes a missing canvas and resets an existing one, which costs the engine
// its document. Pass false to currentViewAfterReset to reach the canvas without that.
PenolithView* PenolithView::currentView() { return currentViewAfterReset(true); }

void PenolithView::setEnvironment(PenolithViewEnvironment environment) { Environment() = std::move(environment); }

const PenolithViewEnvironment& PenolithView::environment() { return Environment(); }

// --- Surface and frames ------------------------------------------------

void PenolithView::reset()
{
    // With ready cleared, the next DrawRect runs the surface setup again and reports engineReady
    // once more when the document is set up.
    ready = false;
    if (contextCanvas)
        contextCanvas->MakeCurrentContext();
    foundation::ConsoleDebugLog("PenolithView.RESET: %s", DescribeCurrentContext().c_str());
    PEOnSurfaceCreated();
    contextCanvas = this;
    MakeCurrentContext();
    foundation::ConsoleDebugLog("PenolithView.RESET: %s", DescribeCurrentContext().c_str());
    StylusPressureSettings_Load(foundation::UserDefaults::Standard());
    usePressure_ = false;
    drawLine_ = false;
    // Stored directly: the engine's brush handler is left as it is.
    symmetryAxesNumber_ = 1;
}

// The engine must free its GL objects while their context still exists. Clearing ready makes a
// later draw set the surface up again.
void PenolithView::OpenGLContextWillBeDestroyed()
{
    foundation::ConsoleDebugLog("PenolithView: the GL context goes, the engine frees its document");
    PEOnSurfaceCreated();
    ready = false;
}

void PenolithView::awakeFromNib()
{
    reset();
    RegisterForDraggedTypes(kit::DraggedTypeImage | kit::DraggedTypeFileName);
    // Stored directly, without setMode: no handler is made and no delegate is called. The first
    // setMode with a real mode then differs from this value and builds its handler.
    mode_ = PenolithViewModeNone;
    SetNeedsDisplay(true);
}

// The order matters: the surface setup comes before the screen check, both come before
// engineReady, and the overlays are placed after the engine has drawn. Without a configured
// drawable size nothing is drawn.
void PenolithView::DrawRect(kit::Rect)
{
    if (SizeIsZero(configuredDrawableSize_))
        return;
    // With a display the engine draws only into the canvas's own context:
    // until the canvas is on screen there is none, and the frame waits.
    if (kit::Application_HasDisplay() && !Context()) {
        // Asks for another draw, so the skipped frame is made up for once the context exists.
        SetNeedsDisplay(true);
        return;
    }
    kit::Window* window = GetWindow();
    if (window && window->GetColorSpace() != kit::ColorSpace::SRGB)
        window->SetColorSpace(kit::ColorSpace::SRGB);
    // This runs on each frame until the document is set up, so such frames start from the default
    // pan and zoom every time.
    if (!ready)
        setUpSurface();
    checkScreen();
    if (!ready && (!delegate_ || delegate_->isDocumentSetup())) {
        // Set before the delegate is told: a draw started from inside engineReady must neither set
        // the surface up again nor report readiness a second time.
        ready = true;
        if (delegate_)
            delegate_->engineReady();
    }
    PEOnDrawFrame();
    FlushBuffer();
    reportWetState();
    updateStickerOutline();
    updateSymmetryAxes();
    // The stroke counts as running until a frame has been drawn after the release. The symmetry
    // axes were updated just above while drawing_ was still true, so they come back one frame
    // later.
    if (mouseUp_) {
        drawing_ = false;
        mouseUp_ = false;
    }
}

// Works out the sizes and frames from the window, its screen and the document's chosen size, then
// tells the engine. It puts currentFrame_ back to the whole drawing, so an earlier pan or zoom is
// lost.
void PenolithView::setUpSurface()
{
    kit::Window* window = GetWindow();
    kit::Size windowSize = window ? window->Frame().size : kit::Size{};
    SetFrame(kit::Rect{kit::Point{}, windowSize});
    Ref<kit::Screen> screen = window ? window->GetScreen() : nullptr;
    scale_ = screen ? screen->BackingScaleFactor() : 0.0;
    if (Environment().documentUserSelectedSize)
        configuredDrawableSize_ = Environment().documentUserSelectedSize();
    kit::Size screenPixels;
    // Screen points become pixels: 1440 by 900 points at scale 2 are 2880 by 1800. This size also
    // serves as the drawing size when none is configured.
    if (screen)
        screenPixels = kit::SizeMake(screen->Frame().size.width * scale_, screen->Frame().size.height * scale_);
    drawableSize_ = SizeIsZero(configuredDrawableSize_) ? screenPixels : configuredDrawableSize_;
    defaultFrame_ = kit::Rect{kit::Point{}, drawableSize_};
    currentFrame_ = defaultFrame_;
    backingSize_ = screenPixels;
    // The screen size and the centred frame go to the engine at the next
    // screen check even when the view is as large as its screen.
    screenSizeSent = false;
    PEOnSurfaceChanged(PenolithViewFrameGeometry_EngineInteger(drawableSize_.width),
                       PenolithViewFrameGeometry_EngineInteger(drawableSize_.height), static_cast<float>(scale_),
                       static_cast<float>(scale_));
    updateBackgroundColor();
}

// Tells the engine when the view's pixel size or the screen scale has changed, or when
// setUpSurface has asked for it through screenSizeSent. Otherwise it returns early, which matters
// because it runs on each drawn frame.
void PenolithView::checkScreen()
{
    kit::Window* window = GetWindow();
    Ref<kit::Screen> screen = window ? window->GetScreen() : nullptr;
    double screenScale = screen ? screen->BackingScaleFactor() : 0.0;
    kit::Size backing = ConvertSizeToBacking(Bounds().size);
    bool unchanged = WholePart(backingSize_.width) == WholePart(backing.width) &&
                     WholePart(backingSize_.height) == WholePart(backing.height) &&
                     WholePart(scale_) == WholePart(screenScale);
    if (unchanged && screenSizeSent)
        return;
    backingSize_ = backing;
    defaultFrame_ = PenolithViewFrameGeometry_Default(drawableSize_, backingSize_);
    scale_ = screenScale;
    PESetScreenSize(PenolithViewFrameGeometry_EngineInteger(backing.width),
                    PenolithViewFrameGeometry_EngineInteger(backing.height), static_cast<float>(screenScale),
                    static_cast<float>(screenScale));
    screenSizeSent = true;
    // Once ready, the user's pan and zoom are kept and only constrained to the new size. Before
    // that the drawing takes its default place.
    setCurrentFrame(ready ? currentFrame_ : defaultFrame_);
}

// Polls the engine after a frame and remembers the last answer in canDry_, so the delegate hears
// of a change from dry to wet or back, not of each frame.
void PenolithView::reportWetState()
{
    bool wet = PEIsMainLayerWet();
    if (wet && !canDry_) {
        canDry_ = true;
        if (delegate_)
            delegate_->dryWasEnabled();
    } else if (!wet && canDry_) {
        canDry_ = false;
        if (delegate_)
            delegate_->dryWasDisabled();
    }
}

void PenolithView::updateBackgroundColor()
{
    if (PenolithView_AppearanceIsDark(kit::Application_EffectiveAppearanceName()))
        PESetBackgroundColor(26.0f / 255.0f, 30.0f / 255.0f, 30.0f / 255.0f);
    else
        PESetBackgroundColor(216.0f / 255.0f, 216.0f / 255.0f, 216.0f / 255.0f);
}

void PenolithView::appearanceDidChange()
{
    updateBackgroundColor();
    // The new colour shows only once the engine draws another frame.
    SetNeedsDisplay(true);
}

// Draws at once instead of waiting for the next display pass, and returns what Display reported.
bool PenolithView::performDrawRect()
{
    // The context is current for the whole draw, also when the canvas is
    // not visible and draws without its peer.
    bool drawn = false;
    PerformWithContext([this, &drawn] { drawn = Display(); });
    return drawn;
}

// The draw comes first, so edits the engine has queued are carried out before the delegate hears
// of them. markDocumentDirty keeps the same order.
void PenolithView::markLayerDirty()
{
    performDrawRect();
    if (delegate_)
        delegate_->layerWasEdited();
}

void PenolithView::markDocumentDirty()
{
    performDrawRect();
    if (delegate_)
        delegate_->documentWasEdited();
}

void PenolithView::setColor(kit::Color color)
{
    PerformWithContext([&] {
        // The canvas keeps the exact colour; only the engine's copy is rounded to 255ths.
        color_ = color;
        PESetBrushColor(RoundedComponent(color.red), RoundedComponent(color.green), RoundedComponent(color.blue));
    });
}

// The brush handler is the axes view, which does not exist until updateSymmetryAxes has made it.
// Turning symmetry on before then hands the engine a null handler, and the later setSymmetry call
// there replaces it.
void PenolithView::setSymmetry(bool on)
{
    symmetry_ = on;
    updateBrushHandler();
}

void PenolithView::setSymmetryAxesNumber(int number)
{
    symmetryAxesNumber_ = number;
    updateBrushHandler();
}

void PenolithView::updateBrushHandler()
{
    PerformWithContext([this] { PESetBrushHandler(symmetry_ ? symmetryBrushHandler_ : nullptr); });
}

PenolithSymmetryAxesView* PenolithView::symmetryAxes() const
{
    // The cast holds because updateSymmetryAxes stores a PenolithSymmetryAxesView in this field.
    return static_cast<PenolithSymmetryAxesView*>(symmetryAxes_.Get());
}

// Shows the axes over the drawing while symmetry is on and no stroke is running. The view is made
// on the first frame that needs it; if that fails, the next frame tries again.
void PenolithView::updateSymmetryAxes()
{
    PenolithSymmetryAxesView* axes = symmetryAxes();
    if (!symmetry_ || drawing_) {
        // Hidden, but its transforms still follow the frame.
        if (axes) {
            axes->SetHidden(true);
            axes->updateAxes();
        }
        return;
    }
    // The drawing's frame, y turned upwards, in points.
    kit::Rect upward = currentFrame_;
    // The frame's y counts down from the top, the view's counts up from the bottom. With a backing
    // height of 1800, a frame height of 1000 and y 200, the result is 600.
    upward.origin.y = backingSize_.height - currentFrame_.size.height - currentFrame_.origin.y;
    kit::Rect frame = ConvertRectFromBacking(upward);
    if (axes) {
        axes->setAxes(symmetryAxesNumber_);
        axes->SetHidden(false);
        axes->SetFrame(frame);
        axes->SetNeedsDisplay(true);
        return;
    }
    Ref<PenolithSymmetryAxesView> made = PenolithSymmetryAxesView::make(frame);
    if (!made)
        return;
    made->setAxes(symmetryAxesNumber_);
    symmetryAxes_ = made;
    symmetryBrushHandler_ = made.Get();
    AddSubview(made.Get());
    // Symmetry is on already; the call is made for its side effect of handing the new view to the
    // engine as brush handler.
    setSymmetry(true);
}

// --- Input routing and modes ---------------------------------------------

void PenolithView::setDelegate(PenolithViewDelegate* delegate)
{
    delegate_ = delegate;
    // The canvas outlives the documents shown on it: the handler made for
    // the previous one must not keep its (gone) delegate.
    if (auto* draw = dynamic_cast<PenolithViewEventHandlerDraw*>(eventHandler_.Get()))
        draw->setDelegate(dynamic_cast<PenolithViewEventHandlerDrawDelegate*>(delegate));
}

// Replaces the event handler and brings the delegate's brush editor and colour picker in line with
// the mode.
void PenolithView::setMode(int mode)
{
    if (mode == mode_)
        return;
    // A handler in the middle of an action keeps its mode, and the request is dropped without
    // notice. Callers must not assume that the mode has changed.
    if (eventHandler_ && eventHandler_->isTriggered())
        return;
    const PenolithViewEnvironment& environment = Environment();
    switch (mode) {
    case PenolithViewModeDraw:
    case PenolithViewModeDrawWithColorPicker:
        if (environment.makeDrawHandler) {
            eventHandler_ = environment.makeDrawHandler(this);
        } else {
            Ref<PenolithViewEventHandlerDraw> draw = PenolithViewEventHandlerDraw::make(this);
            if (draw)
                draw->setDelegate(dynamic_cast<PenolithViewEventHandlerDrawDelegate*>(delegate_));
            eventHandler_ = draw;
        }
        break;
    case PenolithViewModeZoom:
        eventHandler_ = PenolithViewEventHandlerZoom::make(this, zoomMarqueeView_);
        break;
    case PenolithViewModeMove:
        eventHandler_ = PenolithViewEventHandlerMove::make(this);
        break;
    case PenolithViewModeBrushEditor:
    case PenolithViewModePastelEditor:
        // The editor modes have no handler, so mouse events start nothing on the canvas.
        eventHandler_ = nullptr;
        break;
    case PenolithViewModeColorEyedropper:
        if (environment.makeEyedropperHandler)
            eventHandler_ = environment.makeEyedropperHandler(this);
        else
            eventHandler_ = PenolithViewEventHandlerColorEyedropper::make(this);
        break;
    default:
        // Not a mode: the current handler stays.
        break;
    }
    // Stored after the new handler is made, so code running inside a factory still sees the old
    // mode.
    mode_ = mode;
    if (!delegate_)
        return;
    // The argument selects the editor: 0 for the brush, 1 for the pastel. Other modes close an
    // open editor.
    if (mode == PenolithViewModeBrushEditor || mode == PenolithViewModePastelEditor)
        delegate_->showBrushEditor(mode == PenolithViewModeBrushEditor ? 0 : 1);
    else if (!delegate_->isBrushEditorHidden())
        delegate_->hideBrushEditor();
    if (mode == PenolithViewModeDrawWithColorPicker) {
        // The hidden checks keep the delegate from being told to show a visible picker or hide a
        // hidden one.
        if (delegate_->isColorPickerHidden())
            delegate_->showColorPicker();
    } else if (!delegate_->isColorPickerHidden()) {
        delegate_->hideColorPicker();
    }
}

// Called on press, release and entry but not on drags, so the choice made at the press holds
// throughout the stroke. A null event or a plain mouse event turns pressure off.
void PenolithView::updateUsePressureWithEvent(kit::Event* event)
{
    if (foundation::UserDefaults::Standard()->BoolForKey(PenolithPressureDisabledKey))
        usePressure_ = false;
    else
        usePressure_ = event && event->Subtype() == kit::EventSubtype::TabletPoint;
}

void PenolithView::startIdleTimer()
{
    // Ends a timer that is still running, so a second press cannot leave one behind that nobody
    // stops.
    stopIdleTimer();
    // Its tick does nothing: it keeps the run loop turning at the frame rate
    // while a button is down.
    idleTimer_ = kit::Timer::Schedule(IdleInterval, true, [](kit::Timer*) {});
}

void PenolithView::stopIdleTimer()
{
    if (idleTimer_)
        idleTimer_->Invalidate();
    idleTimer_ = nullptr;
}

// In absolute mode, chosen with Caps Lock when a touch begins, the handler gets the latest touch
// in place of the mouse event. Without a recorded touch the mouse event is used.
kit::Event* PenolithView::substitutedEvent(kit::Event* event) const
{
    return absoluteCoordinates_ && lastTouchEvent_ ? lastTouchEvent_.Get() : event;
}

void PenolithView::MouseDown(kit::Event* event)
{
    // Engine calls outside a frame run with the canvas's context current.
    PerformWithContext([&] {
        kit::Window* window = GetWindow();
        // A press above the content area, such as y 610 with a content height of 600, is left to
        // the superclass and starts no stroke.
        if (window && event && event->LocationInWindow().y > window->ContentLayoutRect().size.height) {
            kit::OpenGLView::MouseDown(event);
            return;
        }
        // A touch stroke owns the handler; a mouse press in the meantime would start a second one.
        if (usingTouch_)
            return;
        startIdleTimer();
        updateUsePressureWithEvent(event);
        drawing_ = true;
        // The local reference keeps the handler alive if the call leads to setMode and
        // eventHandler_ is replaced. The other event methods do the same.
        Ref<PenolithViewEventHandler> handler = eventHandler_;
        if (handler && !handler->mouseDown(substitutedEvent(event)))
            kit::OpenGLView::MouseDown(event);
    });
}

void PenolithView::MouseDragged(kit::Event* event)
{
    PerformWithContext([&] {
        if (usingTouch_)
            return;
        Ref<PenolithViewEventHandler> handler = eventHandler_;
        if (handler && !handler->mouseDragged(substitutedEvent(event)))
            kit::OpenGLView::MouseDragged(event);
    });
}

void PenolithView::MouseUp(kit::Event* event)
{
    PerformWithContext([&] {
        if (usingTouch_)
            return;
        stopIdleTimer();
        updateUsePressureWithEvent(event);
        // Set before the handler runs, so a frame drawn from inside its mouseUp already ends the
        // stroke.
        mouseUp_ = true;
        Ref<PenolithViewEventHandler> handler = eventHandler_;
        if (handler && !handler->mouseUp(substitutedEvent(event)))
            kit::OpenGLView::MouseUp(event);
    });
}

void PenolithView::MouseEntered(kit::Event* event) { updateUsePressureWithEvent(event); }

// Starts a stroke on the handler directly, without passing through MouseDown, whose usingTouch_
// check would drop it. touchPressSent notes that a release is now owed.
void PenolithView::sendTouchPressToHandler(kit::Event* event)
{
    // A trackpad stroke is a stroke like a mouse one: the shortcuts held
    // back during strokes and the hidden symmetry axes depend on `drawing`.
    drawing_ = true;
    touchPressSent = true;
    if (Ref<PenolithViewEventHandler> handler = eventHandler_)
        handler->mouseDown(event);
}

void PenolithView::sendTouchReleaseToHandler(kit::Event* event)
{
    // One release per press: a touch that ended before the Function key
    // went up has already released the stroke.
    if (!touchPressSent)
        return;
    touchPressSent = false;
    mouseUp_ = true;
    if (Ref<PenolithViewEventHandler> handler = eventHandler_)
        handler->mouseUp(event);
}

void PenolithView::TouchesBeganWithEvent(kit::Event* event)
{
    PerformWithContext([&] {
        // Caps Lock is read only here, so changing it while the finger is down takes effect with
        // the next touch.
        absoluteCoordinates_ = event && (event->ModifierFlags() & kit::EventModifierFlagCapsLock);
        lastTouchEvent_ = foundation::RetainRef(event);
        // A touch draws only while Function is held, and only with a draw handler. If a stroke is
        // already running, usingTouch_ keeps its value.
        if (!drawing_ && eventHandler_ && eventHandler_->isDrawHandler())
            usingTouch_ = functionDown_;
        if (usingTouch_) {
            sendTouchPressToHandler(event);
            startIdleTimer();
        }
    });
}

void PenolithView::TouchesMovedWithEvent(kit::Event* event)
{
    PerformWithContext([&] {
        lastTouchEvent_ = foundation::RetainRef(event);
        if (!usingTouch_)
            return;
        if (Ref<PenolithViewEventHandler> handler = eventHandler_)
            handler->mouseDragged(event);
        // The timer covers only the time between the touch and its first movement.
        stopIdleTimer();
    });
}

void PenolithView::TouchesEndedWithEvent(kit::Event* event)
{
    PerformWithContext([&] {
        lastTouchEvent_ = foundation::RetainRef(event);
        // `usingTouch` stays until the Function key goes up.
        if (usingTouch_)
            sendTouchReleaseToHandler(event);
    });
}

// Turns modifier changes into ruler, mode, touch stroke and sticker changes. Each part compares
// the new flags with those remembered from the previous call.
void PenolithView::FlagsChanged(kit::Event* event)
{
    PerformWithContext([&] {
        if (!event)
            return;
        const PenolithViewEnvironment& environment = Environment();
        std::string toolName = environment.currentToolName ? environment.currentToolName() : std::string();
        uint32_t flags = event->ModifierFlags();
        bool shift = flags & kit::EventModifierFlagShift;
        bool function = flags & kit::EventModifierFlagFunction;
        bool stickerExists = PEStickerExists();

        if (shift != shiftKeyIsDown_) {
            shiftKeyIsDown_ = shift;
            if (delegate_)
                delegate_->shiftRuler(shift);
        }
        // Comes before the Function key is handled, because the tests below ask the handler that
        // belongs to the new mode.
        setMode(PenolithViewModifierMode_ForFlags(flags, stickerExists, toolName));

        if (function && !functionDown_) {
            // Function may go down after the finger: the stroke then starts from the last recorded
            // touch, and without one nothing starts.
            if (!drawing_ && eventHandler_ && eventHandler_->isDrawHandler() && lastTouchEvent_)
                usingTouch_ = true;
            if (usingTouch_)
                sendTouchPressToHandler(lastTouchEvent_.Get());
        } else if (!function && functionDown_ && usingTouch_) {
            // Cleared before the release, so mouse events are accepted again from here on. The
            // release itself does nothing if the finger had already ended the stroke.
            usingTouch_ = false;
            sendTouchReleaseToHandler(lastTouchEvent_.Get());
        }
        if (stickerExists)
            PESetStickerHomoteticScale(!shift);
        // Stored last, because the branches above need the previous value to tell a press from a
        // key that is still held.
        functionDown_ = function;
        invalidateCursorRects();
    });
}

void PenolithView::KeyDown(kit::Event* event)
{
    // A null event reads as an empty key, so the space branch runs only with an event to ask for
    // its flags.
    const std::string& key = event ? event->CharactersIgnoringModifiers() : std::string();
    if (key == " ") {
        if (!(event->ModifierFlags() & (kit::EventModifierFlagCommand | kit::EventModifierFlagOption)))
            setMode(PenolithViewModeMove);
        // Space is consumed even when Command or Option keeps it from changing the mode.
        return;
    }
    if (key == "\t") {
        if (delegate_)
            delegate_->togglePalette();
        return;
    }
    kit::OpenGLView::KeyDown(event);
}

void PenolithView::KeyUp(kit::Event* event)
{
    if (event && event->CharactersIgnoringModifiers() == " ") {
        // Releasing Space asks for the plain draw mode, not for the mode that was active before
        // the press.
        setMode(PenolithViewModeDraw);
        return;
    }
    foundation::ConsoleDebugLog("%s : calling super", "PenolithView::KeyUp");
    kit::OpenGLView::KeyUp(event);
}

// An open colour picker gets Enter and Escape first, then the current handler, and the superclass
// last.
bool PenolithView::PerformKeyEquivalent(kit::Event* event)
{
    if (!event || event->Characters().empty())
        return kit::OpenGLView::PerformKeyEquivalent(event);
    const PenolithViewEnvironment& environment = Environment();
    bool pickerOpen = environment.colorPickerIsOpen && environment.colorPickerIsOpen();
    char32_t character = event->FirstCharacter();
    if (IsAnyEnter(character)) {
        if (pickerOpen) {
            if (environment.acceptColorPicker)
                environment.acceptColorPicker();
            return true;
        }
        if (Ref<PenolithViewEventHandler> handler = eventHandler_)
            return handler->performReturnAction();
    } else if (character == kit::EscapeCharacter) {
        if (pickerOpen) {
            if (environment.closeColorPicker)
                environment.closeColorPicker();
            return true;
        }
        if (Ref<PenolithViewEventHandler> handler = eventHandler_)
            return handler->performEscapeAction();
    }
    return kit::OpenGLView::PerformKeyEquivalent(event);
}

kit::View* PenolithView::HitTest(kit::Point pointInSuperview)
{
    const PenolithViewEnvironment& environment = Environment();
    // While help is displayed, the canvas and its subviews take no clicks.
    if (environment.isHelpDisplayed && environment.isHelpDisplayed())
        return nullptr;
    return kit::OpenGLView::HitTest(pointInSuperview);
}

bool PenolithView::AcceptsFirstResponder()
{
    foundation::ConsoleDebugLog("%s: %d", "PenolithView::AcceptsFirstResponder",
                           kit::OpenGLView::AcceptsFirstResponder() ? 1 : 0);
    // The superclass's answer is only logged. The canvas has to become first responder to receive
    // its key events.
    return true;
}

void PenolithView::ResetCursorRects()
{
    kit::OpenGLView::ResetCursorRects();
    Ref<PenolithViewEventHandler> handler = eventHandler_;
    if (!handler)
        return;
    kit::Cursor* cursor = handler->classCursor(this);
    if (cursor)
        AddCursorRect(Bounds(), cursor);
    // The delegate can name an area that shows the arrow instead of the handler's cursor. Without
    // a delegate, or with an empty area, the handler's cursor covers the whole canvas.
    kit::Rect arrowArea = delegate_ ? delegate_->cursorRect() : kit::Rect{};
    if (kit::RectIsEmpty(arrowArea))
        return;
    if (cursor)
        RemoveCursorRect(arrowArea, cursor);
    AddCursorRect(arrowArea, kit::Cursor::Arrow());
}

void PenolithView::invalidateCursorRects()
{
    if (kit::Window* window = GetWindow())
        window->InvalidateCursorRectsForView(this);
}

void PenolithView::onPresetLoaded(foundation::Object* arguments)
{
    if (Ref<PenolithViewEventHandler> handler = eventHandler_)
        handler->onPresetLoaded(arguments);
}

// --- Pan and zoom ------------------------------------------------------

void PenolithView::setCurrentFrame(kit::Rect frame)
{
    PerformWithContext([&] {
        // Moving the drawing under a running stroke would shift its coordinates, so the request is
        // dropped. The zoom and move handlers are let through because changing the frame is their
        // work.
        if (mode_ != PenolithViewModeZoom && mode_ != PenolithViewModeMove && eventHandler_ &&
            eventHandler_->isTriggered())
            return;
        currentFrame_ = constrainFrameWithinBoundaries(frame);
        // The zoom is derived from the constrained frame: a width of 3000 for a drawing 2000 wide
        // gives 1.5. A drawing without width counts as 1.0, which avoids dividing by zero.
        currentZoomFactor_ = drawableSize_.width > 0 ? constrainedZoomFactor(currentFrame_.size.width / drawableSize_.width)
                                                     : constrainedZoomFactor(1.0);
        // The engine gets whole numbers while currentFrame_ keeps its fractions, so repeated small
        // moves do not pile up rounding errors.
        PESetDrawingFrame(PenolithViewFrameGeometry_EngineInteger(currentFrame_.origin.x),
                          PenolithViewFrameGeometry_EngineInteger(currentFrame_.origin.y),
                          PenolithViewFrameGeometry_EngineInteger(currentFrame_.size.width),
                          PenolithViewFrameGeometry_EngineInteger(currentFrame_.size.height));
        if (delegate_)
            delegate_->currentFrameWasEdited();
        if (eventHandler_ && eventHandler_->isDrawHandler())
            invalidateCursorRects();
    });
}

kit::Rect PenolithView::constrainFrameWithinBoundaries(kit::Rect frame) const
{
    return PenolithViewFrameGeometry_Constrain(frame, backingSize_);
}

double PenolithView::constrainedZoomFactor(double factor) const { return PenolithViewFrameGeometry_ConstrainZoom(factor); }

bool PenolithView::canZoomIn() const { return currentZoomFactor_ < PenolithViewMaximumZoom; }

bool PenolithView::canZoomOut() const { return currentZoomFactor_ > PenolithViewMinimumZoom; }

// Returns false at the maximum and changes nothing. Close below it the step is shortened by the
// limit in zoomAtScale, and the result is still true.
bool PenolithView::zoomIn()
{
    if (!canZoomIn())
        return false;
    zoomAtScale(PenolithViewZoomInStep);
    return true;
}

bool PenolithView::zoomOut()
{
    if (!canZoomOut())
        return false;
    zoomAtScale(PenolithViewZoomOutStep);
    return true;
}

void PenolithView::zoomAtScale(double scale) { zoomAtScale(scale, viewCenterForZoom()); }

void PenolithView::zoomAtScale(double scale, kit::Point center)
{
    double zoom = constrainedZoomFactor(scale * currentZoomFactor_);
    // The frame grows by the ratio the limits allow, not by the one asked for: from zoom 3 with
    // scale 2 and a limit of 4, the ratio is 4 / 3. The point at `center` stays where it is.
    setCurrentFrame(zoomedFrameForScale(zoom / currentZoomFactor_, center, false));
    performDrawRect();
}

kit::Rect PenolithView::zoomedFrameForScale(double scale, kit::Point center, bool translate) const
{
    // The last argument is where `center` ends up: in the middle of the view when `translate` is
    // true, otherwise in its old place.
    return PenolithViewFrameGeometry_Zoomed(currentFrame_, scale, center, translate ? viewCenterForZoom() : center);
}

// In backing pixels, like currentFrame_, not in view points.
kit::Point PenolithView::viewCenterForZoom() const
{
    return kit::PointMake(backingSize_.width * 0.5, backingSize_.height * 0.5);
}

void PenolithView::zoomToFit()
{
    setCurrentFrame(PenolithViewFrameGeometry_Fit(drawableSize_, backingSize_));
    performDrawRect();
}

void PenolithView::zoom100Percent()
{
    // Uses the frame that the last screen check worked out, so the drawing also returns to its
    // default position.
    setCurrentFrame(defaultFrame_);
    performDrawRect();
}

void PenolithView::resetDrawFrame() { zoom100Percent(); }

void PenolithView::zoomOnRect(kit::Rect rect)
{
    // A rectangle dragged up or to the left has negative sides; standardizing makes them positive
    // for the divisions below.
    kit::Rect r = kit::RectStandardize(rect);
    kit::Point center = centerForZoomFromViewPoint(kit::PointMake(kit::RectMidX(r), kit::RectMidY(r)));
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    kit::Size bounds = Bounds().size;
    // A side without length gives infinity and so does not limit the zoom; the other side decides.
    double kx = r.size.width > 0 ? bounds.width / r.size.width : unbounded;
    double ky = r.size.height > 0 ? bounds.height / r.size.height : unbounded;
    // The smaller ratio keeps the whole rectangle visible. With bounds of 800 by 600 and a
    // rectangle of 200 by 100 the ratios are 4 and 6, so zoom 1 becomes 4 if the limits allow it.
    double zoom = constrainedZoomFactor(std::min(kx, ky) * currentZoomFactor_);
    setCurrentFrame(zoomedFrameForScale(zoom / currentZoomFactor_, center, true));
    performDrawRect();
}

kit::Point PenolithView::centerForZoomFromViewPoint(kit::Point point) const
{
    kit::Point backing = ConvertPointToBacking(point);
    // Flips y to count from the top, in pixel rows: with a backing height of 900, row 0 becomes
    // 899 and row 899 becomes 0.
    return kit::PointMake(backing.x, backingSize_.height - 1 - backing.y);
}

kit::Point PenolithView::centerForZoomFromEvent(kit::Event* event) const
{
    // Without an event the zoom is centred on the view.
    if (!event)
        return viewCenterForZoom();
    return centerForZoomFromViewPoint(ConvertPointFromView(event->LocationInWindow(), nullptr));
}

void PenolithView::ScrollWheel(kit::Event* event)
{
    if (!event)
        return;
    kit::Size bounds = Bounds().size;
    bool precise = event->HasPreciseScrollingDeltas();
    if (mode_ == PenolithViewModeZoom) {
        double delta = event->ScrollingDeltaY();
        // Precise deltas come in points and are made a share of the view height: 80 points in a
        // view 800 high give 0.1 and a zoom factor of 1.2.
        if (precise)
            delta = bounds.height > 0 ? delta / bounds.height : 0.0;
        // One event can change the zoom by a factor of 0.5 to 1.5 at most.
        delta = std::clamp(delta, -0.25, 0.25);
        zoomAtScale(1.0 + 2.0 * delta, centerForZoomFromEvent(event));
        return;
    }
    // Coarse deltas are taken as shares of the view size, so 0.1 in a view 800 wide pans by 80.
    // Precise ones are used as they are.
    double dx = event->ScrollingDeltaX() * (precise ? 1.0 : bounds.width);
    double dy = event->ScrollingDeltaY() * (precise ? 1.0 : bounds.height);
    setCurrentFrame(kit::RectOffset(currentFrame_, dx, dy));
    // Only asks for a draw, so several scroll events can share one frame, while zooming draws at
    // once.
    SetNeedsDisplay(true);
}

void PenolithView::MagnifyWithEvent(kit::Event* event)
{
    if (!event)
        return;
    // The magnification is a relative change: 0.1 enlarges by a tenth and a negative value
    // shrinks, around the pointer's position.
    zoomAtScale(1.0 + event->Magnification(), centerForZoomFromEvent(event));
}

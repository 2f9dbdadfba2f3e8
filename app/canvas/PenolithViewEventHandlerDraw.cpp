/*
 * Turns presses, drags and releases on the canvas into engine strokes, taps, gradients and
 * straight lines. A press is kept as pending; the first drag that moves far enough starts the
 * stroke at the press location, and a release while the press is still pending is a tap. From then
 * until the release a tick runs about sixty times a second, feeding the engine extra moves while
 * the pointer rests and turning a long hold into a straight line. Drags, ticks and release share
 * the current location, the pressure and the line flag, so the order of their updates matters.
 */
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "canvas/PenolithAssetLookup.h"
#include "canvas/PenolithBrushNameXMLParserDelegate.h"
#include "canvas/PenolithGradientTool.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEventHandlerDrawDelegate.h"
#include "canvas/PenolithViewScreenScale.h"
#include "canvas/StylusPressureSettings.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

using foundation::Ref;

namespace {

// Seconds between ticks. The factor 60 in the brush speed and in the number of line moves matches
// this rate and has to change with it.
constexpr double TickInterval = 1.0 / 60.0;
// One over the square root of two: the factor that rotates coordinates by 45 degrees and back
// without changing lengths.
constexpr float Diagonal = 0.7071067811865476f;
// Cosine of about 10 degrees: a movement has to lie that close to an axis or a diagonal before a
// locked direction is chosen.
constexpr float DirectionThreshold = 0.9848f;
// A straight line is re-sent as at most this many moves (a minute of them):
// a line speed near zero must not flood the engine.
constexpr int MaximumLineMoves = 3600;
// Backing pixels per second of a straight line when the engine answers no
// usable speed (0, negative or not a number).
constexpr float DefaultMagicLineSpeed = 1000.0f;

// Created at first use and never deleted, so it stays usable during process shutdown. The
// callbacks in it may be empty; callers test them before the call.
PenolithDrawHandlerServices& Services()
{
    static PenolithDrawHandlerServices* services = new PenolithDrawHandlerServices();
    return *services;
}

// The newest draw handler, held for the process (the engine's filling
// handler).
Ref<PenolithViewEventHandlerDraw>& Newest()
{
    static Ref<PenolithViewEventHandlerDraw>* newest = new Ref<PenolithViewEventHandlerDraw>();
    return *newest;
}

// Truncates towards zero, so 1.2345 s gives 1234. A time that is not finite becomes 0, and the
// clamp keeps the cast within a 64-bit long, where an out-of-range conversion would be undefined.
long Milliseconds(double seconds)
{
    double ms = seconds * 1000.0;
    if (!std::isfinite(ms))
        return 0;
    return static_cast<long>(std::clamp(ms, -9.0e15, 9.0e15));
}

// Narrows the coordinates to float before subtracting, as they are when they go to the engine.
float Distance(kit::Point a, kit::Point b)
{
    float dx = static_cast<float>(b.x) - static_cast<float>(a.x);
    float dy = static_cast<float>(b.y) - static_cast<float>(a.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Rounds to the nearest multiple of the grid: 13 on a grid of 8 gives 16. A grid of 0, which
// gridSize returns for a canvas without width, leaves the value unchanged.
float Snap(float value, float grid) { return grid > 0 ? std::round(value / grid) * grid : value; }

// Direction codes 0 and 1 are towards smaller and larger x, 2 and 3 towards smaller and larger y.
// The longer component decides and a tie goes to y: (0.6, -0.8) gives 2.
int AxisCandidate(float ux, float uy)
{
    if (std::fabs(ux) > std::fabs(uy))
        return ux >= 0 ? 1 : 0;
    return uy >= 0 ? 3 : 2;
}

// Takes the movement in axes turned by 45 degrees, s along x + y and t along y - x. Codes 4 and 7
// are smaller and larger s, 6 and 5 smaller and larger t. A movement of (0.707, 0.707) has s = 1
// and t = 0, which gives 7.
int DiagonalCandidate(float s, float t)
{
    if (std::fabs(s) > std::fabs(t))
        return s >= 0 ? 7 : 4;
    return t >= 0 ? 5 : 6;
}

bool GradientActive()
{
    const PenolithDrawHandlerServices& services = Services();
    return services.isGradientActive && services.isGradientActive();
}

// Without a callback the mode is 0, in which the fill tool never starts a stroke and fills at the
// release.
int FillPatternMode()
{
    const PenolithDrawHandlerServices& services = Services();
    return services.fillPatternMode ? services.fillPatternMode() : 0;
}

// Preset files are a few kilobytes; anything beyond this is not one.
constexpr std::streamoff MaximumPresetBytes = 4 * 1024 * 1024;

// Opens at the end so that the first position read is the size, and checks it against the limit
// before allocating. An empty file succeeds with no bytes; the error text is written only on
// failure.
bool ReadWholeFile(const std::string& path, std::vector<char>* bytes, std::string* error)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        *error = "cannot be opened";
        return false;
    }
    std::streamoff size = file.tellg();
    if (size < 0 || size > MaximumPresetBytes) {
        *error = "is too large for a preset file";
        return false;
    }
    bytes->resize(static_cast<size_t>(size));
    file.seekg(0);
    if (size > 0 && !file.read(bytes->data(), size)) {
        *error = "cannot be read";
        return false;
    }
    return true;
}

// A path without a slash comes back whole, and one ending in a slash gives an empty string.
std::string LastPathComponent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Run(const std::function<void()>& action)
{
    if (action)
        action();
}

} // namespace

// The selectors by which the handler can be called by name. scheduleTick passes "display:" to the
// run loop, so that string has to stay the same in both places.
const foundation::Class* PenolithViewEventHandlerDraw::StaticClass()
{
    static const foundation::Class type("PenolithViewEventHandlerDraw", PenolithViewEventHandler::StaticClass(), {
        foundation::Method("display:", &PenolithViewEventHandlerDraw::display),
        foundation::Method("onTesselationNeeded:", &PenolithViewEventHandlerDraw::onTesselationNeeded),
        foundation::Method("onLayerRawDataReady:", &PenolithViewEventHandlerDraw::onLayerRawDataReady),
        foundation::Method("animate", &PenolithViewEventHandlerDraw::animate),
    });
    return &type;
}

PenolithViewEventHandlerDraw::PenolithViewEventHandlerDraw(PenolithView* view) : PenolithViewEventHandler(view) {}

PenolithViewEventHandlerDraw::~PenolithViewEventHandlerDraw() = default;

// When the allocation fails it returns before touching the newest handler or the engine's
// registration, so the previous handler stays in place. The idle settings are loaded before the
// gradient callback sees the handler.
Ref<PenolithViewEventHandlerDraw> PenolithViewEventHandlerDraw::make(PenolithView* view)
{
    Ref<PenolithViewEventHandlerDraw> handler =
        Ref<PenolithViewEventHandlerDraw>::Adopt(new (std::nothrow) PenolithViewEventHandlerDraw(view));
    if (!handler)
        return nullptr;
    Newest() = handler;
    PESetFillingHandler(handler.Get());
    handler->loadIdleSettings();
    const PenolithDrawHandlerServices& services = Services();
    if (services.initGradientIfNeeded)
        services.initGradientIfNeeded(handler.Get());
    return handler;
}

PenolithViewEventHandlerDraw* PenolithViewEventHandlerDraw::newest() { return Newest().Get(); }

// Does nothing unless the newest handler belongs to this view. Pending ticks are cancelled and the
// engine's pointer cleared before the reference is dropped, so that neither is left pointing at a
// handler that may be destroyed by the last assignment.
void PenolithViewEventHandlerDraw::forgetView(PenolithView* view)
{
    Ref<PenolithViewEventHandlerDraw>& newest = Newest();
    if (!newest || newest->penolithView() != view)
        return;
    newest->setPenolithView(nullptr);
    kit::RunLoop_CancelPreviousPerformRequests(newest.Get());
    PESetFillingHandler(nullptr);
    newest = nullptr;
}

void PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices services) { Services() = std::move(services); }

const PenolithDrawHandlerServices& PenolithViewEventHandlerDraw::services() { return Services(); }

// A negative count becomes 0, which makes the loop of idle moves in the tick send nothing.
void PenolithViewEventHandlerDraw::setIdleSettings(double threshold, int count, double interval)
{
    lastTouchTimeThreshold_ = threshold;
    fakeIdleTouchCount_ = std::max(0, count);
    fakeTouchTimeInterval_ = interval;
}

// Returns null without a log line when no tool path is known. Otherwise locating, reading and
// parsing run in that order and stop at the first failure; the error starts as "no such file"
// because a failed lookup writes no text of its own.
Ref<PenolithBrushNameXMLParserDelegate> PenolithViewEventHandlerDraw::brushParserDelegate()
{
    const PenolithDrawHandlerServices& services = Services();
    std::string path = services.currentToolPath ? services.currentToolPath() : std::string();
    if (path.empty())
        return nullptr;
    std::string located = PenolithAssetLookup_Locate(path);
    std::vector<char> bytes;
    std::string error = "no such file";
    Ref<PenolithBrushNameXMLParserDelegate> summary = PenolithBrushNameXMLParserDelegate::make();
    if (!located.empty() && ReadWholeFile(located, &bytes, &error) && summary &&
        summary->parseData(bytes.data(), bytes.size(), &error))
        return summary;
    foundation::ConsoleLog("%s: %s", LastPathComponent(path).c_str(), error.c_str());
    return nullptr;
}

void PenolithViewEventHandlerDraw::loadIdleSettings()
{
    Ref<PenolithBrushNameXMLParserDelegate> summary = brushParserDelegate();
    if (!summary) {
        // Without a readable preset the idle threshold is a million seconds, more than eleven
        // days, and the count is 0, so a resting pointer sends no extra moves.
        setIdleSettings(1000000.0, 0, 0.0);
        return;
    }
    setIdleSettings(summary->lastTouchTimeThreshold(), summary->fakeIdleTouchCount(),
                    summary->fakeTouchTimeInterval());
}

// Empty without a callback; an empty name matches none of the tool comparisons, so the press is
// handled like an ordinary brush.
std::string PenolithViewEventHandlerDraw::currentToolName()
{
    const PenolithViewEnvironment& environment = PenolithView::environment();
    return environment.currentToolName ? environment.currentToolName() : std::string();
}

// Scales the event's pressure to 0..100, limits it to the user's range and applies the gamma to
// the fraction within it. With a range of 20 to 80 and gamma 2, an event pressure of 0.5 is 50,
// halfway through the range, and gives 0.25. An empty or reversed range gives full pressure.
float PenolithViewEventHandlerDraw::mappedPressure(float eventPressure, const StylusPressureSettings& settings)
{
    float minimum = settings.minimumPressure;
    float maximum = settings.maximumPressure;
    if (!(maximum > minimum))
        return 1.0f;
    float p = eventPressure * 100.0f;
    p = std::min(maximum, p);
    if (!(p > minimum))
        p = minimum;
    float mapped = std::pow((p - minimum) / (maximum - minimum), settings.pressureGamma);
    // A gamma the user's settings made negative or not a number would send
    // the engine a pressure beyond full, an infinite one or none at all.
    if (!(mapped >= 0.0f))
        return 0.0f;
    return std::min(mapped, 1.0f);
}

// Stores the result so that moves sent by the tick, which have no event, can repeat the last
// pressure. Without an event the input is 0.
void PenolithViewEventHandlerDraw::updatePressure(kit::Event* event)
{
    currentPressure_ = mappedPressure(event ? event->Pressure() : 0.0f, *StylusPressureSettings_Shared());
}

// Goes from window to view to backing pixels and flips y within the backing height: with 600 rows,
// y = 0 becomes 599 and y = 599 becomes 0. Without a view or an event the result is the origin.
kit::Point PenolithViewEventHandlerDraw::locationOfEvent(kit::Event* event) const
{
    PenolithView* view = penolithView();
    if (!view || !event)
        return kit::Point{};
    kit::Point backing = view->ConvertPointToBacking(view->ConvertPointFromView(event->LocationInWindow(), nullptr));
    return kit::PointMake(backing.x, view->backingSize().height - 1 - backing.y);
}

// --- Press, drags, release ---------------------------------------------

bool PenolithViewEventHandlerDraw::mouseDown(kit::Event* event)
{
    PenolithViewEventHandler::mouseDown(event);
    if (PEIsAnimating())
        PEStopCurrentAnimation();
    // Both clocks start at the press: one measures how long the pointer has been silent, the other
    // how long it has stayed near one place.
    double time = event ? event->Timestamp() : kit::Clock_Now();
    lastMovedTimestamp_ = time;
    lastFilteredTouchMovedTimeStamp_ = time;

    const PenolithViewEnvironment& environment = PenolithView::environment();
    if (environment.colorPickerIsOpen && environment.colorPickerIsOpen())
        Run(environment.acceptColorPicker);
    const PenolithDrawHandlerServices& services = Services();
    Run(services.hideRulerPalette);

    // With a text already in the engine, the text tool takes the ordinary path below. In the
    // branch here, clearing the permission makes the following drags and the release return
    // without drawing.
    std::string tool = currentToolName();
    if (tool == "text" && !PETextExists()) {
        // The text editor takes the press; nothing is drawn.
        isAllowed_ = false;
        if (services.textPress)
            services.textPress(this, event);
        return true;
    }
    if (services.initGradientIfNeeded)
        services.initGradientIfNeeded(this);
    // The stored press means that no stroke has begun. beginStroke clears it, and mouseUp reads it
    // to tell a tap from a stroke.
    setMouseDownEvent(event);
    // Decided once per press, so that the begin, move and end calls of one stroke stay in the same
    // family, stylus or plain touch. It needs a tablet event and the user's setting not disabling
    // pressure.
    usePressure_ = !foundation::UserDefaults::Standard()->BoolForKey(PenolithPressureDisabledKey) && event &&
                   event->Subtype() == kit::EventSubtype::TabletPoint;
    currentLocation_ = locationOfEvent(event);
    // A handler without a delegate may draw. The sticker callback is asked only once drawing is
    // allowed, so it can refuse a press but not override the delegate.
    isAllowed_ = delegate_ ? delegate_->canDrawOnLayer() : true;
    if (isAllowed_ && services.stickerPressAllows)
        isAllowed_ = services.stickerPressAllows(this, event);
    foundation::ConsoleDebugLog("%s : canDrawOnLayer = %d", "-[PenolithViewEventHandlerDraw mouseDown:]", isAllowed_ ? 1 : 0);
    // In continuous drawing the press doubles as the first drag. beginStroke skips its distance
    // test in this mode, so the stroke can start without movement.
    if (PEContinuousDrawing())
        return mouseDragged(event);
    return true;
}

// Returns false while the press may still be a tap; the press then stays stored and the next drag
// tries again. On success the engine has a stroke that starts at the press, and the caller goes on
// to send the current position as its first move.
bool PenolithViewEventHandlerDraw::beginStroke(kit::Event* event, kit::Point position, bool shift)
{
    PenolithView* view = penolithView();
    const PenolithDrawHandlerServices& services = Services();
    std::string tool = currentToolName();
    bool gradient = GradientActive();
    bool lasso = tool == "cutter" || tool == "fill";
    if (tool == "fill" && !gradient) {
        int patternMode = FillPatternMode();
        if (patternMode == 0)
            return false; // the fill tool fills at the release, as a tap
        if (patternMode == 1)
            lasso = false;
    }
    // A floating sticker is dragged (and Option copies it) whatever the tool.
    const bool sticker = PEStickerExists();
    // This flag blocks the three ways into a straight line: the canvas setting, Shift and holding
    // still. It must be set before the line flag is derived from it further down.
    if (tool == "smudge" || tool == "cutter" || tool == "fill") {
        disableDrawLineTrigger_ = true;
    } else {
        bool wetWatercolor = tool == "watercolor" && PEIsMainLayerWet();
        disableDrawLineTrigger_ = wetWatercolor || sticker;
    }
    if (!PEContinuousDrawing()) {
        // The distance in backing pixels at which a press becomes a stroke. At a scale of 2 a
        // brush needs 2 pixels and a lasso 6; reaching the threshold exactly is enough.
        float threshold = static_cast<float>((view ? view->scale() : 1.0) * (lasso ? 3.0 : 1.0));
        if (threshold > Distance(currentLocation_, position))
            return false;
    }
    if (sticker && event && (event->ModifierFlags() & kit::EventModifierFlagOption) && services.stampStickerCopy)
        services.stampStickerCopy(this);
    if (lasso)
        PESetBrushColor(0.0f, 0.0f, 0.0f); // the lasso outline is drawn in black

    // The anchor from which a locked direction is measured. It follows the pointer, while the
    // current location follows the snapped path.
    trueLocation_ = currentLocation_;
    isDirectionLocked_ = view && view->isDirectionLocked() && !sticker;
    drawLineTriggered_ = ((view && view->drawLine()) || shift) && !disableDrawLineTrigger_;
    // Set anew for each stroke, before the engine is told of its start. drawLine switches the
    // filter off again for strokes that turn into a line later.
    PESetFilterEnabled(!(isDirectionLocked_ || drawLineTriggered_));
    if (delegate_)
        delegate_->drawingDidBeginAt(currentLocation_);
    // Seconds of artificial time added by idle moves; it starts at zero with the stroke.
    touchTimeOffset_ = 0.0;

    kit::Event* press = mouseDownEvent_.Get();
    // The stroke starts with the time of the press, although it is sent only when a later drag has
    // passed the threshold.
    long pressTime = Milliseconds(press ? press->Timestamp() : kit::Clock_Now());
    float x = static_cast<float>(currentLocation_.x);
    float y = static_cast<float>(currentLocation_.y);
    // A gradient goes to its own callbacks, and the engine receives no touch start for it.
    if (gradient) {
        if (services.gradientBegin)
            services.gradientBegin(this, currentLocation_);
    } else if (usePressure_) {
        updatePressure(press);
        PEOnStylusTouchBegan(x, y, pressTime, currentPressure_, false, 0.0f, 1.0f, 0.0f);
    } else {
        PEOnTouchBegan(x, y, pressTime);
    }
    // Kept apart from the current location, which moves on, because drawLine replays the line from
    // here each time it is called.
    lineStartPosition_ = currentLocation_;
    directionNeedsUpdate_ = true;
    // From here on the release ends a stroke instead of making a tap.
    mouseDownEvent_ = nullptr;
    lastFilteredTouchMovedTimeStamp_ = event ? event->Timestamp() : kit::Clock_Now();
    lastFilteredTouchMovedPosition_ = position;
    Run(services.cancelScheduledDry);
    return true;
}

bool PenolithViewEventHandlerDraw::mouseDragged(kit::Event* event)
{
    double time = event ? event->Timestamp() : kit::Clock_Now();
    lastMovedTimestamp_ = time;
    if (!isAllowed_)
        return false;
    bool shift = event && (event->ModifierFlags() & kit::EventModifierFlagShift);
    PenolithViewEventHandler::mouseDragged(event);
    kit::Point position = locationOfEvent(event);

    bool began = false;
    if (mouseDownEvent_) {
        if (!beginStroke(event, position, shift))
            return false;
        began = true;
    }

    const PenolithDrawHandlerServices& services = Services();
    double moveThreshold = services.brushLineMoveDistanceThreshold ? services.brushLineMoveDistanceThreshold() : 1.0;
    bool far = false;
    // Measured from the last position that counted, so slow movement adds up: with a threshold of
    // 1, positions at 0.4 and 0.8 do not count and 1.2 does. Jitter below the threshold does not
    // restart the hold time that turns a stroke into a line.
    if (Distance(lastFilteredTouchMovedPosition_, position) > moveThreshold) {
        lastFilteredTouchMovedTimeStamp_ = time;
        lastFilteredTouchMovedPosition_ = position;
        far = true;
    }
    if (isDirectionLocked_)
        updateDirectionWithLocation(position);
    else
        currentLocation_ = position;

    // With a locked direction nothing is sent until the direction is known; otherwise the first
    // moves would leave the line.
    if (!(isDirectionLocked_ && directionNeedsUpdate_)) {
        // Shift pressed in the middle of a stroke turns it into a line, and releasing Shift does
        // not turn it back: the flag stays set until the release of the pointer.
        if (!drawLineTriggered_ && shift)
            drawLineTriggered_ = !disableDrawLineTrigger_;
        // A line is replayed from its start at each update, so it is redrawn only after the
        // pointer has moved far enough.
        if (drawLineTriggered_) {
            if (far)
                drawLine(time);
        } else if (GradientActive()) {
            if (services.gradientMove)
                services.gradientMove(this, currentLocation_);
        } else {
            if (usePressure_)
                updatePressure(event);
            // The offset keeps this move later than the idle moves already sent with times ahead
            // of the clock.
            sendMove(time + touchTimeOffset_, currentLocation_);
        }
    }
    if (delegate_)
        delegate_->drawingDidUpdateAt(currentLocation_);
    // Making the displayed location equal to the current one gives the first tick a speed of 0.
    // Cancelling earlier requests leaves a single chain of ticks.
    if (began) {
        displayedLocation_ = currentLocation_;
        kit::RunLoop_CancelPreviousPerformRequests(this);
        tick(false);
    }
    return true;
}

// Also used for idle moves, which therefore carry the pressure of the last event.
void PenolithViewEventHandlerDraw::sendMove(double time, kit::Point location)
{
    float x = static_cast<float>(location.x);
    float y = static_cast<float>(location.y);
    if (usePressure_)
        PEOnStylusTouchMoved(x, y, Milliseconds(time), currentPressure_, 0.0f, 1.0f, 0.0f);
    else
        PEOnTouchMoved(x, y, Milliseconds(time));
}

bool PenolithViewEventHandlerDraw::mouseUp(kit::Event* event)
{
    double time = event ? event->Timestamp() : kit::Clock_Now();
    lastFilteredTouchMovedTimeStamp_ = time; // the last tick never starts a line
    PenolithViewEventHandler::mouseUp(event);
    if (!isAllowed_)
        return false;
    PenolithView* view = penolithView();
    const PenolithDrawHandlerServices& services = Services();
    std::string tool = currentToolName();
    kit::Point position = locationOfEvent(event);

    if (mouseDownEvent_) {
        // No stroke began: a tap.
        if (delegate_)
            delegate_->drawingDidBeginAt(position);
        if (tool == "fill") {
            if (!GradientActive())
                services.fillTap ? services.fillTap(this, position) : fillTap(position);
        } else if (tool == "cutter") {
            services.cutterTap ? services.cutterTap(this, position) : cutterTap(position);
        } else {
            PETap(static_cast<float>(position.x), static_cast<float>(position.y));
        }
        if (delegate_)
            delegate_->drawingDidEndAt(position);
        mouseDownEvent_ = nullptr;
    } else {
        bool gradient = GradientActive();
        if (tool == "fill" && !gradient && FillPatternMode() == 0)
            return false;
        if ((tool == "cutter" || tool == "fill") && view)
            view->setColor(view->color()); // the canvas colour again, after the black lasso
        if (isDirectionLocked_)
            updateDirectionWithLocation(position);
        else
            currentLocation_ = position;
        float x = static_cast<float>(currentLocation_.x);
        float y = static_cast<float>(currentLocation_.y);
        // Uses the same offset as the moves, so that the end does not precede idle moves sent
        // before it.
        long ms = Milliseconds(time + touchTimeOffset_);
        if (gradient) {
            if (services.gradientEnd)
                services.gradientEnd(this, currentLocation_);
            PEApplyRenderLayer();
        } else if (usePressure_) {
            updatePressure(event);
            // A line ends with the constant half pressure that drawLine gave its points, not with
            // the pressure of the lifting pen.
            PEOnStylusTouchEnded(x, y, ms, drawLineTriggered_ ? 0.5f : currentPressure_, 0.0f, 1.0f, 0.0f);
        } else {
            PEOnTouchEnded(x, y, ms);
        }
        if (delegate_)
            delegate_->drawingDidEndAt(currentLocation_);
        directionNeedsUpdate_ = false;
        if (PEGetAutoDryTimer() > 0 && services.scheduleDry) {
            // The queued block holds its own copy of the callback, so replacing the services
            // before it runs does not affect it.
            std::function<void()> scheduleDry = services.scheduleDry;
            kit::MainQueue_Async([scheduleDry] { scheduleDry(); });
        }
    }

    // Holds the handler to the end of the method, since cancelling its requests or the calls after
    // it may release other references.
    Ref<PenolithViewEventHandlerDraw> keep = foundation::RetainRef(this);
    kit::RunLoop_CancelPreviousPerformRequests(this);
    // A final tick updates speed and display once more and schedules no successor. The line flag
    // is cleared after it, because both the tick and the drying step below depend on it.
    tick(true);
    if (view)
        view->markLayerDirty();
    if (drawLineTriggered_)
        Run(services.dryIfNeeded);
    drawLineTriggered_ = false;
    return true;
}

// --- The tick ------------------------------------------------------------

void PenolithViewEventHandlerDraw::display(foundation::Object* final)
{
    // An argument that is missing or not a number counts as not final, so the ticking continues.
    const foundation::Number* number = foundation::As<foundation::Number>(final);
    tick(number && number->BoolValue());
}

// Books a single delayed call; the repetition comes from each tick that is not final booking the
// next one.
void PenolithViewEventHandlerDraw::scheduleTick()
{
    Ref<foundation::Number> notFinal = foundation::Number::MakeBool(false);
    kit::RunLoop_PerformAfterDelay(this, "display:", notFinal.Get(), TickInterval);
}

void PenolithViewEventHandlerDraw::tick(bool final)
{
    PenolithView* view = penolithView();
    // From the run loop, outside any event: the canvas's context current
    // for the engine.
    if (view) {
        view->PerformWithContext([this, final] { tickWithContext(final); });
        return;
    }
    tickWithContext(final);
}

void PenolithViewEventHandlerDraw::tickWithContext(bool final)
{
    PenolithView* view = penolithView();
    double now = kit::Clock_SystemUptime();
    bool gradient = GradientActive();

    bool canvasDrawsLines = view && view->drawLine();
    // A pointer at rest gets a burst of moves on the spot. With a count of 5 and an interval of
    // 0.1 they are stamped 0.1 to 0.5 s ahead, and the offset grows by 0.5 so that later moves
    // follow them. Resetting the timestamp makes the next burst wait a full threshold again; a
    // gradient only has the timestamp reset.
    if (!canvasDrawsLines && !drawLineTriggered_ && now - lastMovedTimestamp_ > lastTouchTimeThreshold_) {
        if (!gradient) {
            for (int i = 1; i <= fakeIdleTouchCount_; ++i)
                sendMove(touchTimeOffset_ + now + i * fakeTouchTimeInterval_, currentLocation_);
            touchTimeOffset_ += fakeIdleTouchCount_ * fakeTouchTimeInterval_;
        }
        lastMovedTimestamp_ = now;
    }

    const PenolithDrawHandlerServices& services = Services();
    double lineTime = services.brushLineTimeThreshold ? static_cast<float>(services.brushLineTimeThreshold()) : 1.0;
    // Holding still longer than the line time, 1 s without a callback, replaces the freehand
    // stroke with a straight line. Setting the flag first prevents a second trigger and makes
    // later drags extend the line.
    if (!disableDrawLineTrigger_ && !gradient && !drawLineTriggered_ &&
        now - lastFilteredTouchMovedTimeStamp_ > lineTime) {
        drawLineTriggered_ = true;
        drawLine(now);
    }

    // The distance covered since the last tick, times 60, is the speed in pixels per second: 5
    // pixels give 300. The displayed location has to be updated after this, not before.
    PESetBrushSpeed(Distance(displayedLocation_, currentLocation_) * 60.0f);
    displayedLocation_ = currentLocation_;
    if (view)
        view->SetNeedsDisplay(true);
    if (!final)
        scheduleTick();
}

// --- Direction lock and straight lines -------------------------------------

float PenolithViewEventHandlerDraw::gridSize() const
{
    PenolithView* view = penolithView();
    double boundsWidth = view ? view->Bounds().size.width : 0.0;
    if (!(boundsWidth > 0))
        return 0.0f;
    return static_cast<float>(view->currentFrame().size.width / boundsWidth * 8.0);
}

// Ten view points in backing pixels, the distance the pointer must cover before its direction is
// judged; independent of the zoom frame that gridSize uses.
float PenolithViewEventHandlerDraw::gridTolerance() const
{
    PenolithView* view = penolithView();
    double boundsWidth = view ? view->Bounds().size.width : 0.0;
    if (!(boundsWidth > 0))
        return 0.0f;
    return static_cast<float>(view->backingSize().width / boundsWidth * 10.0);
}

// Works in two steps: it first picks or updates the direction from the movement since the anchor,
// then moves the current location along that direction alone. Until a first direction is found the
// current location stays as it was.
void PenolithViewEventHandlerDraw::updateDirectionWithLocation(kit::Point p)
{
    double dx = p.x - trueLocation_.x;
    double dy = p.y - trueLocation_.y;
    double r = std::sqrt(dx * dx + dy * dy);
    float grid = gridSize();
    // The strict comparison also keeps r above zero when the tolerance is 0, so the divisions
    // below are defined.
    if (r > gridTolerance()) {
        float ux = static_cast<float>(dx / r);
        float uy = static_cast<float>(dy / r);
        int axis = AxisCandidate(ux, uy);
        float s = (ux + uy) * Diagonal;
        float t = (uy - ux) * Diagonal;
        int diagonal = DiagonalCandidate(s, t);
        if (!directionNeedsUpdate_) {
            // The family stays; the direction may reverse or turn.
            direction_ = direction_ < 4 ? axis : diagonal;
            trueLocation_ = p;
        } else {
            // At 5 degrees from the x axis a is 0.996 and an axis is chosen; at 20 degrees a is
            // 0.94 and b 0.91, so it stays undecided. The anchor is then left in place, and the
            // next call judges the longer movement.
            float a = std::max(std::fabs(ux), std::fabs(uy));
            float b = std::max(std::fabs(s), std::fabs(t));
            if (!(a > DirectionThreshold || b > DirectionThreshold))
                return;
            direction_ = b > a ? diagonal : axis;
            directionNeedsUpdate_ = false;
            trueLocation_ = p;
        }
    }
    if (directionNeedsUpdate_)
        return;

    float x = static_cast<float>(currentLocation_.x);
    float y = static_cast<float>(currentLocation_.y);
    float px = static_cast<float>(p.x);
    float py = static_cast<float>(p.y);
    // Taking the minimum or maximum lets the location advance but not retreat until the direction
    // itself reverses. For direction 1 on a grid of 8, a pointer at 109 moves x from 100 to 112,
    // and a step back to 105, which snaps to 104, leaves it at 112.
    switch (direction_) {
    case 0:
        x = std::min(Snap(px, grid), x);
        break;
    case 1:
        x = std::max(x, Snap(px, grid));
        break;
    case 2:
        y = std::min(Snap(py, grid), y);
        break;
    case 3:
        y = std::max(y, Snap(py, grid));
        break;
    default: {
        // Diagonals are handled in the turned axes, where one coordinate changes and the other
        // stays, so the path remains on its diagonal. Turning back restores the point: (3, 1) has
        // S = 2.83 and T = -1.41, which give 3 and 1 again.
        float S = (x + y) * Diagonal;
        float T = (y - x) * Diagonal;
        float Sp = (px + py) * Diagonal;
        float Tp = (py - px) * Diagonal;
        if (direction_ == 4)
            S = std::min(Snap(Sp, grid), S);
        else if (direction_ == 7)
            S = std::max(S, Snap(Sp, grid));
        else if (direction_ == 5)
            T = std::max(T, Snap(Tp, grid));
        else
            T = std::min(Snap(Tp, grid), T);
        x = (S - T) * Diagonal;
        y = (T + S) * Diagonal;
        break;
    }
    }
    currentLocation_ = kit::PointMake(x, y);
}

// Cancels the engine's stroke and replays it as evenly spaced moves from the line's start to the
// current location, timed to finish at the given time. It sends no end, so the stroke stays open
// for another replay or for mouseUp.
void PenolithViewEventHandlerDraw::drawLine(double time)
{
    if (GradientActive())
        return;
    PenolithView* view = penolithView();
    PECancelCurrentStroke();
    PESetFilterEnabled(false);

    float dx = static_cast<float>(currentLocation_.x - lineStartPosition_.x);
    float dy = static_cast<float>(currentLocation_.y - lineStartPosition_.y);
    float length = std::sqrt(dx * dx + dy * dy);
    // The scale of the screen the canvas is on, not of the main screen.
    double screenScale = PenolithView_ScreenBackingScale(view);
    double zoom = view && view->drawableSize().width > 0
                      ? view->currentFrame().size.width / view->drawableSize().width
                      : 1.0;
    // Divides the length by screen scale and zoom before the speed is applied. With a factor of 2,
    // a line of 2000 pixels at speed 1000 lasts 1 s, so it gets 60 steps and starts 1 s before the
    // given time. A factor of 0 or one that is not finite is ignored.
    float k = static_cast<float>(screenScale * std::pow(zoom, static_cast<double>(PEGetZoomSpeedExponent())));
    if (k > 0 && std::isfinite(k))
        length /= k;
    float speed = PEGetMagicLineSpeed();
    if (!(speed > 0) || !std::isfinite(speed))
        speed = DefaultMagicLineSpeed; // a preset without a usable speed
    double duration = static_cast<double>(length / speed);
    if (!std::isfinite(duration) || duration < 0)
        duration = 0.0;
    // At least two steps, so a line of no length still gives a valid division. The cap is applied
    // in double, before the cast, so a very long duration cannot overflow the int.
    int count = static_cast<int>(std::min(std::max(60.0 * duration, 2.0), static_cast<double>(MaximumLineMoves)));
    double start = time - duration;

    float x0 = static_cast<float>(lineStartPosition_.x);
    float y0 = static_cast<float>(lineStartPosition_.y);
    if (usePressure_)
        PEOnStylusTouchBegan(x0, y0, Milliseconds(start), 0.5f, false, 0.0f, 1.0f, 0.0f);
    else
        PEOnTouchBegan(x0, y0, Milliseconds(start));
    float stepX = dx / count;
    float stepY = dy / count;
    // Runs to count inclusive, so the first move repeats the start point and the last reaches the
    // current location at the given time.
    for (int i = 0; i <= count; ++i) {
        long ms = Milliseconds(start + i * duration / count);
        float x = x0 + i * stepX;
        float y = y0 + i * stepY;
        if (usePressure_)
            PEOnStylusTouchMoved(x, y, ms, 0.5f, 0.0f, 1.0f, 0.0f);
        else
            PEOnTouchMoved(x, y, ms);
    }
}

/*
 * Turns the toolkit's input events into the kit's and hands them on. QtEventConversion_Deliver is
 * the main path: it converts the position to window coordinates, fills a raw record with one of
 * the conversion functions, has the shared EventTranslator make an Event of it and sends that to
 * the application. Before pointer and scroll events it brings the window up to date on modifier
 * keys, using a table of the flags each window was last told. Drags bypass the translator and call
 * the view's dragging methods directly. The Boolean results say whether an event was dealt with,
 * not whether anybody wanted it.
 */
#include "kit/QtEventConversion.h"

#include "kit/Application.h"
#include "kit/DraggingInfo.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <QDropEvent>
#include <QMimeData>

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include <unordered_map>

namespace kit {

namespace {

int ButtonIndex(Qt::MouseButton button)
{
    // Anything but left and right becomes 2, including the "no button" that the toolkit reports
    // for a mouse move.
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    default:
        return 2;
    }
}

// Characters for keys without printable text; 0 when the key has text.
char32_t SpecialCharacter(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return CarriageReturnCharacter;
    case Qt::Key_Enter:
        return EnterCharacter;
    case Qt::Key_Escape:
        return EscapeCharacter;
    case Qt::Key_Tab:
        return TabCharacter;
    case Qt::Key_Backtab:
        return 25;
    // Backspace and Delete stay distinct: the first yields DeleteCharacter, the second the
    // function key character DeleteFunctionKey.
    case Qt::Key_Backspace:
        return DeleteCharacter;
    case Qt::Key_Delete:
        return DeleteFunctionKey;
    case Qt::Key_Up:
        return UpArrowFunctionKey;
    case Qt::Key_Down:
        return DownArrowFunctionKey;
    case Qt::Key_Left:
        return LeftArrowFunctionKey;
    case Qt::Key_Right:
        return RightArrowFunctionKey;
    // Space does have printable text, but listing it here makes both character fields a plain
    // space whatever modifiers are held.
    case Qt::Key_Space:
        return U' ';
    default:
        return 0;
    }
}

} // namespace

// Ctrl is reported as Command and Meta as Control. QtEventConversion_ModifierKey must use the same
// pairing, or a key's own event would disagree with the flags of later events: Ctrl with Shift
// gives Command and Shift here, and Key_Control gives Command there.
uint32_t QtEventConversion_Modifiers(Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= EventModifierFlagShift;
    if (modifiers & Qt::ControlModifier)
        flags |= EventModifierFlagCommand;
    if (modifiers & Qt::MetaModifier)
        flags |= EventModifierFlagControl;
    if (modifiers & Qt::AltModifier)
        flags |= EventModifierFlagOption;
    return flags;
}

RawModifierKey QtEventConversion_ModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return RawModifierKey::Shift;
    case Qt::Key_Control:
        return RawModifierKey::Command;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return RawModifierKey::Control;
    case Qt::Key_Alt:
        return RawModifierKey::Option;
    // Caps Lock, and AltGr below, are known only as keys; QtEventConversion_Modifiers sets no flag
    // for them.
    case Qt::Key_CapsLock:
        return RawModifierKey::CapsLock;
    case Qt::Key_AltGr:
    case Qt::Key_Mode_switch:
        return RawModifierKey::Function;
    default:
        return RawModifierKey::None;
    }
}

bool QtEventConversion_Pointer(const QEvent* event, Point location, RawPointer* raw)
{
    *raw = RawPointer{};
    // The record is reset before the type is checked, so it is cleared even when the answer is
    // false. The scroll, magnify and touch conversions leave theirs untouched in that case.
    raw->locationInWindow = location;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const QMouseEvent* mouse = static_cast<const QMouseEvent*>(event);
        // The toolkit sends a double-click event in place of the second press, so it must count as
        // a press too, or the release after it would have no partner.
        raw->phase = event->type() == QEvent::MouseMove            ? RawPointerPhase::Move
                     : event->type() == QEvent::MouseButtonRelease ? RawPointerPhase::Release
                                                                   : RawPointerPhase::Press;
        raw->doubleClick = event->type() == QEvent::MouseButtonDblClick;
        // The toolkit makes mouse events out of unaccepted tablet events, and out of touches as
        // well. Only those from a stylus are marked as coming from a tablet; the device may be
        // null, so it is tested first.
        raw->source = mouse->source() == Qt::MouseEventSynthesizedByQt &&
                              mouse->pointingDevice() &&
                              mouse->pointingDevice()->type() == QInputDevice::DeviceType::Stylus
                          ? RawPointerSource::MouseFromTablet
                          : RawPointerSource::Mouse;
        raw->button = ButtonIndex(mouse->button());
        raw->leftButtonHeld = mouse->buttons() & Qt::LeftButton;
        raw->rightButtonHeld = mouse->buttons() & Qt::RightButton;
        raw->modifierFlags = QtEventConversion_Modifiers(mouse->modifiers());
        return true;
    }
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove: {
        const QTabletEvent* tablet = static_cast<const QTabletEvent*>(event);
        raw->phase = event->type() == QEvent::TabletMove      ? RawPointerPhase::Move
                     : event->type() == QEvent::TabletRelease ? RawPointerPhase::Release
                                                              : RawPointerPhase::Press;
        raw->source = RawPointerSource::Tablet;
        // A pen event without a button counts as the left one, index 0; ButtonIndex alone would
        // make it 2.
        raw->button = ButtonIndex(tablet->button() == Qt::NoButton ? Qt::LeftButton : tablet->button());
        raw->leftButtonHeld = tablet->buttons() & Qt::LeftButton;
        raw->pressure = tablet->pressure();
        raw->xTiltDegrees = tablet->xTilt();
        raw->yTiltDegrees = tablet->yTilt();
        raw->modifierFlags = QtEventConversion_Modifiers(tablet->modifiers());
        return true;
    }
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        // Here and for enter and leave the modifier flags keep their default, which must not be
        // read as a statement about which keys are held.
        raw->phase = event->type() == QEvent::TabletEnterProximity ? RawPointerPhase::ProximityEnter
                                                                   : RawPointerPhase::ProximityLeave;
        raw->source = RawPointerSource::Tablet;
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        raw->phase = event->type() == QEvent::Enter ? RawPointerPhase::Enter : RawPointerPhase::Leave;
        return true;
    default:
        return false;
    }
}

RawKey QtEventConversion_Key(const QKeyEvent* event)
{
    RawKey raw;
    raw.press = event->type() == QEvent::KeyPress;
    raw.autoRepeat = event->isAutoRepeat();
    raw.modifierKey = QtEventConversion_ModifierKey(event->key());
    raw.modifierFlags = QtEventConversion_Modifiers(event->modifiers());
    // Only the low 16 bits of the scan code are kept.
    raw.keyCode = static_cast<uint16_t>(event->nativeScanCode());
    int key = event->key();
    // A key found here skips the event's text altogether, since that may be empty or a control
    // character.
    if (char32_t special = SpecialCharacter(key)) {
        raw.characters = Event_TextForCharacter(special);
        raw.charactersIgnoringModifiers = raw.characters;
        return raw;
    }
    raw.characters = event->text().toStdString();
    // Ignoring modifiers keeps Shift, as the platform does.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Built from the key code, because the text with Ctrl held may be a control character:
        // Key_C is 2 past Key_A, giving 'c', or 'C' with Shift.
        char letter = static_cast<char>((event->modifiers() & Qt::ShiftModifier ? 'A' : 'a') + (key - Qt::Key_A));
        raw.charactersIgnoringModifiers = std::string(1, letter);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(event->modifiers() & Qt::ShiftModifier)) {
        // A digit with Shift held is left to the text below, as the character it gives depends on
        // the keyboard layout.
        raw.charactersIgnoringModifiers = std::string(1, static_cast<char>('0' + (key - Qt::Key_0)));
    } else {
        raw.charactersIgnoringModifiers = raw.characters;
    }
    return raw;
}

bool QtEventConversion_Scroll(const QEvent* event, Point location, RawScroll* raw)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const QWheelEvent* wheel = static_cast<const QWheelEvent*>(event);
    *raw = RawScroll{};
    raw->locationInWindow = location;
    // Both kinds of delta are passed on, and this flag tells whether the pixel one is real. An
    // ordinary wheel may give angles only, in eighths of a degree, so a 15-degree notch is 120.
    raw->hasPixelDelta = !wheel->pixelDelta().isNull();
    raw->pixelDeltaX = wheel->pixelDelta().x();
    raw->pixelDeltaY = wheel->pixelDelta().y();
    raw->angleDeltaX = wheel->angleDelta().x();
    raw->angleDeltaY = wheel->angleDelta().y();
    raw->modifierFlags = QtEventConversion_Modifiers(wheel->modifiers());
    switch (wheel->phase()) {
    case Qt::ScrollBegin:
        raw->phase = EventPhase::Began;
        break;
    case Qt::ScrollUpdate:
        raw->phase = EventPhase::Changed;
        break;
    case Qt::ScrollEnd:
        raw->phase = EventPhase::Ended;
        break;
    case Qt::ScrollMomentum:
        // Momentum is recorded in its own field and leaves the ordinary phase at its default, so
        // coasting can be told from fingers still moving.
        raw->momentumPhase = EventPhase::Changed;
        break;
    case Qt::NoScrollPhase:
        break;
    }
    return true;
}

bool QtEventConversion_Magnify(const QEvent* event, Point location, RawMagnify* raw)
{
    if (event->type() != QEvent::NativeGesture)
        return false;
    const QNativeGestureEvent* gesture = static_cast<const QNativeGestureEvent*>(event);
    // Other native gestures, such as rotation, are refused here, and QtEventConversion_Deliver
    // then leaves them unaccepted.
    if (gesture->gestureType() != Qt::ZoomNativeGesture)
        return false;
    *raw = RawMagnify{};
    raw->locationInWindow = location;
    raw->delta = gesture->value();
    raw->modifierFlags = QtEventConversion_Modifiers(gesture->modifiers());
    return true;
}

bool QtEventConversion_Touch(const QEvent* event, Point location, RawTouch* raw)
{
    QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
        type != QEvent::TouchCancel)
        return false;
    *raw = RawTouch{};
    // A cancelled touch falls into the last case and ends like a lifted one, so a touch that began
    // is not left open.
    raw->phase = type == QEvent::TouchBegin    ? RawTouchPhase::Began
                 : type == QEvent::TouchUpdate ? RawTouchPhase::Moved
                                               : RawTouchPhase::Ended;
    raw->locationInWindow = location;
    raw->modifierFlags = QtEventConversion_Modifiers(static_cast<const QTouchEvent*>(event)->modifiers());
    return true;
}

Point QtEventConversion_Location(const QWidget* widget, double x, double y, const Window* window)
{
    QPointF inTop(x, y);
    const QWidget* top = window ? window->ContentPeerWidget() : nullptr;
    // mapTo needs an ancestor, so the point is mapped only when the widget lies inside the content
    // widget; otherwise it is used as it came.
    if (top && widget != top && top->isAncestorOf(widget))
        inTop = widget->mapTo(top, QPointF(x, y));
    // Flips y against the window's height, or the widget's without a window. For a widget at (10,
    // 20) in the content, the point (5, 5) maps to (15, 25) and in a window 300 high becomes (15,
    // 275).
    double height = window ? window->Frame().size.height : widget->height();
    return PointMake(inTop.x(), height - inTop.y());
}

namespace {

bool PositionOf(const QEvent* event, QPointF* position)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::Wheel:
    case QEvent::NativeGesture:
        *position = static_cast<const QSinglePointEvent*>(event)->position();
        return true;
    case QEvent::Enter:
        *position = static_cast<const QEnterEvent*>(event)->position();
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // A touch event may list no points; it then counts as positioned at the origin. With
        // several, the first one speaks for all.
        const QTouchEvent* touch = static_cast<const QTouchEvent*>(event);
        *position = touch->points().isEmpty() ? QPointF() : touch->points().first().position();
        return true;
    }
    default:
        *position = QPointF();
        // Leave and tablet proximity end up here with a zero position, which is why
        // QtEventConversion_Deliver tests for them separately.
        return false;
    }
}

// The modifier flags each window was last told of.
std::unordered_map<uint32_t, uint32_t>& FlagsTold()
{
    static std::unordered_map<uint32_t, uint32_t> told;
    return told;
}

void SendFlagsChanged(Event* event, Window* window)
{
    // Noted before sending, because a handler may let further events in: a nested pointer event
    // would otherwise find the old flags and report the same change again.
    FlagsTold()[window->WindowNumber()] = event->ModifierFlags();
    Application_SendEvent(event);
}

// A modifier key let go (or pressed) while another window had the keyboard,
// or unseen by any (the pointer's report tells): the window under the
// pointer hears of it before the pointer event, as it would have from the
// key.
void CatchUpModifiers(EventTranslator* translator, uint32_t reported, Window* window)
{
    foundation::Ref<Event> changed = translator->CatchUpModifiers(reported, window);
    auto told = FlagsTold().find(window->WindowNumber());
    // The translator may be up to date while this window is not. If Shift goes down with window A
    // in use and up in window B, A was last told Shift, so the pointer's return to A sends it the
    // current flags. A window with no entry yet is left alone.
    if (!changed && told != FlagsTold().end() && told->second != translator->CurrentModifierFlags())
        changed = translator->CurrentFlagsEvent(window);
    if (changed)
        SendFlagsChanged(changed.Get(), window);
}

} // namespace

bool QtEventConversion_Deliver(QEvent* event, QWidget* widget, Window* window)
{
    if (!window)
        return false;
    EventTranslator* translator = EventTranslator::Shared();
    QPointF position;
    bool positioned = PositionOf(event, &position);
    bool keyed = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    bool proximity = event->type() == QEvent::TabletEnterProximity || event->type() == QEvent::TabletLeaveProximity ||
                     event->type() == QEvent::Leave;
    // Turns away everything that is not input before the window is retained.
    if (!positioned && !keyed && !proximity)
        return false;
    // Only input is retained for: the toolkit's bookkeeping events (a child
    // peer leaving) also come while the window is being destroyed.
    foundation::Ref<Window> keep = foundation::RetainRef(window);
    // For a key event the position is zero and the result goes unused.
    Point location = QtEventConversion_Location(widget, position.x(), position.y(), window);
    foundation::Ref<Event> translated;
    RawPointer pointer;
    RawScroll scroll;
    RawMagnify magnify;
    RawTouch touch;
    // The conversions are tried in turn, each refusing event types that are not its own, so at
    // most one record is translated.
    if (keyed) {
        translated = translator->TranslateKey(QtEventConversion_Key(static_cast<QKeyEvent*>(event)), window);
    } else if (QtEventConversion_Pointer(event, location, &pointer)) {
        // Enter, leave and proximity records hold only default flags, and catching up on those
        // could report held keys as let go. For the other phases this must come before the
        // translation, so that the window learns of the key change first.
        if (RawPointer_ReportsModifiers(pointer.phase))
            CatchUpModifiers(translator, pointer.modifierFlags, window);
        translated = translator->TranslatePointer(pointer, window);
    } else if (QtEventConversion_Scroll(event, location, &scroll)) {
        CatchUpModifiers(translator, scroll.modifierFlags, window);
        translated = translator->TranslateScroll(scroll, window);
    } else if (QtEventConversion_Magnify(event, location, &magnify)) {
        translated = translator->TranslateMagnify(magnify, window);
    } else if (QtEventConversion_Touch(event, location, &touch)) {
        translated = translator->TranslateTouch(touch, window);
    } else {
        // Reached by native gestures other than zoom, which have a position but no conversion.
        return false;
    }
    // Accepted even if the translator made no event of it. Otherwise the toolkit would offer it to
    // the parent widget, or turn a tablet event into a mouse event, and the same input could
    // arrive twice.
    event->accept();
    // Flag changes take this route so that the table of told flags stays in step with what the
    // window heard.
    if (translated && translated->Type() == EventType::FlagsChanged)
        SendFlagsChanged(translated.Get(), window);
    else if (translated)
        Application_SendEvent(translated.Get());
    return true;
}

bool QtEventConversion_DeliverProximity(const QEvent* event)
{
    if (event->type() != QEvent::TabletEnterProximity && event->type() != QEvent::TabletLeaveProximity)
        return false;
    RawPointer raw;
    QtEventConversion_Pointer(event, Point{}, &raw);
    // Run only for what the translator learns about the pen: there is no window to address, so the
    // event it returns is dropped. The conversion's result needs no test, as the type was checked
    // above.
    EventTranslator::Shared()->TranslatePointer(raw, nullptr);
    return true;
}

namespace {

// A drag of the application's named types, for a view registered for them:
// the whole destination protocol, the pointer in window coordinates.
bool DeliverNamedDrag(QEvent* event, View* view)
{
    QEvent::Type type = event->type();
    foundation::Ref<View> keep = foundation::RetainRef(view);
    // Must come before the cast below: a leave event is not a QDropEvent and has neither data nor
    // a position, hence the null pasteboard and zero point.
    if (type == QEvent::DragLeave) {
        foundation::Ref<DraggingInfo> info = DraggingInfo::MakeWithPasteboard(nullptr, Point{});
        if (info)
            view->DraggingExited(info.Get());
        return true;
    }
    QDropEvent* drop = static_cast<QDropEvent*>(event);
    QWidget* widget = view->Peer() ? view->Peer()->Widget() : nullptr;
    // The widget's y runs down and the view's up: in a widget 200 high, a drop at 30 becomes 170.
    Point local{drop->position().x(), widget ? widget->height() - drop->position().y() : drop->position().y()};
    Point inWindow = view->ConvertPointToView(local, nullptr);
    foundation::Ref<DraggingInfo> info = DraggingInfo::MakeFromMimeData(drop->mimeData(), inWindow);
    // As on the platform, a view hears only of drags that carry one of its
    // types; the others go on to the views under it.
    if (!info || info->DraggingPasteboard()->AvailableType(view->RegisteredDraggedTypeNames()).empty()) {
        drop->ignore();
        return true;
    }
    int operation = 0;
    if (type == QEvent::DragEnter)
        operation = view->DraggingEntered(info.Get());
    else if (type == QEvent::DragMove)
        operation = view->DraggingUpdated(info.Get());
    else {
        // A view that declines in the prepare step is not asked to perform, but DraggingEnded
        // follows either way.
        bool taken = view->PrepareForDragOperation(info.Get()) && view->PerformDragOperation(info.Get());
        view->DraggingEnded(info.Get());
        operation = taken ? DragOperationMaskCopy : 0;
    }
    if (operation == 0) {
        drop->ignore();
        return true;
    }
    // Copy wins when the answer allows several operations; any other non-zero answer becomes a
    // move.
    drop->setDropAction((operation & DragOperationMaskCopy) ? Qt::CopyAction : Qt::MoveAction);
    drop->accept();
    return true;
}

} // namespace

bool QtEventConversion_DeliverDrag(QEvent* event, View* view)
{
    QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop && type != QEvent::DragLeave)
        return false;
    // The named protocol is used only when no types are registered the other way; a view with both
    // takes the simpler route below.
    if (!view->RegisteredDraggedTypeNames().empty() && !view->RegisteredDraggedTypes())
        return DeliverNamedDrag(event, view);
    // On this route the view is not told of a leave, and the event must not reach the cast below.
    if (type == QEvent::DragLeave)
        return true;
    QDropEvent* drop = static_cast<QDropEvent*>(event);
    foundation::Ref<View> keep = foundation::RetainRef(view);
    // The view's own coordinates: its peer widget's, y turned up.
    QPointF position = drop->position();
    Point location = PointMake(position.x(), view->Bounds().size.height - position.y());
    foundation::Ref<DraggingInfo> info = DraggingInfo::MakeFromMimeData(drop->mimeData(), location);
    if (!info || !view->RegisteredDraggedTypes()) {
        drop->ignore();
        return true;
    }
    // Enter and move events both ask DraggingEntered, and only an answer of exactly Copy accepts
    // the drag. A drop is performed at once, without the prepare and ended steps of the named
    // protocol.
    bool taken = type == QEvent::Drop ? view->PerformDragOperation(info.Get())
                                      : view->DraggingEntered(info.Get()) == static_cast<int>(DragOperation::Copy);
    if (taken) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    } else {
        drop->ignore();
    }
    return true;
}

} // namespace kit

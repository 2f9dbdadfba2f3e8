/*
 * Runs a window as plain state (frame, content view, sheets, responder, cursor rectangles) that
 * works with or without a toolkit widget, the peer. Ordering the window front makes the peer and
 * gives the content's views theirs; ordering it out removes them again, so setters store a value
 * first and forward it if a peer exists. Input arrives through SendEvent, which updates the
 * tracking areas and then picks a view by hit test, by the recorded press or by first responder.
 * Frame changes travel both ways between window and peer, and applyingPeerGeometry stops them from
 * echoing. Methods that call out to handlers retain the window first, since a handler may drop the
 * last reference.
 */
#include "kit/Window.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/Event.h"
#include "kit/KitLog.h"
#include "kit/Menu.h"
#include "kit/Toolbar.h"
#include "kit/TrackingArea.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"
#include "kit/WindowWidget.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <unordered_map>

namespace kit {

const foundation::Class* Window::StaticClass()
{
    static const foundation::Class type("Window", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

// The map borrows its windows: the constructor enters each one and the destructor takes it out, so
// a lookup can't return a destroyed window.
std::unordered_map<uint32_t, Window*>& LiveWindows()
{
    static std::unordered_map<uint32_t, Window*> windows;
    return windows;
}

// Counting starts at 1, which leaves 0 free to mean no window; a view's peer that goes without a
// window records 0.
uint32_t nextWindowNumber = 1;

} // namespace

// Lets late callers hold a number instead of a pointer: a widget whose view has gone finds its
// window this way, or gets null if the window was destroyed meanwhile.
Window* Window::ForNumber(uint32_t number)
{
    auto found = LiveWindows().find(number);
    return found == LiveWindows().end() ? nullptr : found->second;
}

// A plain content view is installed at once, and SetContentView ignores null, so a live window has
// a content view. Several methods here use contentView unchecked because of this.
Window::Window(Rect frame, uint32_t styleMask, bool isPanel)
    : windowNumber(nextWindowNumber++), frame(frame), styleMask(styleMask), isPanel(isPanel)
{
    LiveWindows()[windowNumber] = this;
    foundation::Ref<View> content = foundation::MakeRef<View>(RectMake(0, 0, frame.size.width, frame.size.height));
    SetContentView(content.Get());
}

Window::~Window()
{
    LiveWindows().erase(windowNumber);
    // A sheet may be retained elsewhere and outlive this window, so its back pointer is cleared
    // before the list lets go of it.
    for (Sheet& sheet : sheets)
        sheet.window->sheetParent = nullptr;
    sheets.clear();
    if (windowController && windowController->GetWindow() == this)
        windowController = nullptr;
    cursorRects.clear();
    mouseTarget.Reset();
    if (contentView) {
        // Cut loose first: the toolkit's events sent while the peers go
        // (focus moving away) must not reach, and retain, a window that is
        // being destroyed.
        contentView->SetWindowForContent(nullptr);
        contentView->RealizePeers(nullptr);
        contentView.Reset();
    }
    // The window's widget goes after the views' peers, because their widgets are its children and
    // Qt deletes children along with their parent.
    peer.reset();
    if (toolbar)
        toolbar->SetWindow(nullptr);
}

// The frame is the content area in screen coordinates. The content view is resized to match, with
// its origin kept at (0, 0), so window coordinates start at the content's corner.
void Window::SetFrame(Rect newFrame)
{
    frame = newFrame;
    if (contentView)
        contentView->SetFrame(RectMake(0, 0, frame.size.width, frame.size.height));
    cursorRectsValid = false;
    // When the change came from the peer itself, sending it back would start a loop.
    if (!applyingPeerGeometry)
        SyncPeerFrame();
}

void Window::SetBackgroundColor(Color color)
{
    backgroundColor = color;
    if (peer)
        peer->ApplyBackground();
}

void Window::SetMinSize(Size size) { minSize = size; }

void Window::SetMaxSize(Size size) { maxSize = size; }

void Window::SetStyleMask(uint32_t mask)
{
    styleMask = mask;
    if (peer)
        peer->ApplyLevel();
}

Rect Window::ContentLayoutRect() const { return RectMake(0, 0, frame.size.width, frame.size.height); }

void Window::SetLevel(WindowLevel newLevel)
{
    level = newLevel;
    if (peer)
        peer->ApplyLevel();
}

namespace {

// The toolkit marks a modified window where the title has its placeholder.
QString PeerTitle(const std::string& title) { return QString::fromStdString(title).replace("[*]", "[[*]]") + "[*]"; }

} // namespace

void Window::SetTitle(const std::string& text)
{
    title = text;
    if (peer)
        peer->setWindowTitle(PeerTitle(title));
}

void Window::SetDocumentEdited(bool edited)
{
    documentEdited = edited;
    if (peer)
        peer->setWindowModified(edited);
}

// Null and the current content view are ignored. The new view may come from another superview,
// which might hold the last reference to it, hence the extra one taken before it is removed.
void Window::SetContentView(View* view)
{
    if (!view || view == contentView.Get())
        return;
    foundation::Ref<View> keep = foundation::RetainRef(view);
    view->RemoveFromSuperview();
    if (contentView) {
        // The old peers go while their view still belongs to this window: each one records the
        // window's number as it goes, so that a pending button release can still be delivered
        // here.
        contentView->RealizePeers(nullptr);
        contentView->SetWindowForContent(nullptr);
    }
    // Both may point into the old content, which the next assignment can destroy.
    firstResponder = nullptr;
    mouseTarget.Reset();
    contentView = keep;
    contentView->SetFrame(RectMake(0, 0, frame.size.width, frame.size.height));
    contentView->SetWindowForContent(this);
    cursorRectsValid = false;
    if (peer)
        contentView->RealizePeers(peer->ContentWidget());
}

// A toolbar belongs to one window at a time, so one that is already attached elsewhere is refused
// and the present toolbar stays. Null removes the toolbar.
void Window::SetToolbar(Toolbar* newToolbar)
{
    if (newToolbar == toolbar.Get())
        return;
    if (newToolbar && newToolbar->GetWindow()) {
        KitLog("Window::SetToolbar: refused a toolbar that another window carries");
        return;
    }
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    if (toolbar)
        toolbar->SetWindow(nullptr);
    toolbar = foundation::RetainRef(newToolbar);
    if (toolbar)
        toolbar->SetWindow(this);
    if (!peer)
        return;
    // The widget lays out its strip when it is made: made afresh.
    contentView->RealizePeers(nullptr);
    WindowWidget* gone = peer.release();
    gone->Detach();
    gone->hide();
    gone->deleteLater();
    // The new widget is made from the stored title, level, colour and frame.
    if (visible)
        RealizePeer();
}

void Window::ToggleToolbarShown()
{
    if (toolbar)
        toolbar->SetVisible(!toolbar->IsVisible());
}

// A resized toolbar changes the height above the content, so the widget's outer geometry is worked
// out again from the window's frame.
void Window::ToolbarDidChange(bool resized)
{
    if (!peer)
        return;
    peer->ToolbarDidChange(resized);
    if (resized)
        SyncPeerFrame();
}

bool Window::TakesUserInput() const
{
    Window* modal = Application_ModalWindow();
    // A modal run owns the input; an attached sheet takes it.
    return (!modal || modal == this) && sheets.empty();
}

// Hooks run only for a visible window: the old controller hears will and did disappear before the
// new one is asked for its view. Passing null drops the controller but leaves its view as the
// content.
void Window::SetContentViewController(ViewController* controller)
{
    if (controller == contentViewController.Get())
        return;
    foundation::Ref<ViewController> keep = foundation::RetainRef(controller);
    if (visible && contentViewController)
        contentViewController->ViewWillDisappear();
    foundation::Ref<ViewController> old = contentViewController;
    contentViewController = keep;
    if (visible && old)
        old->ViewDidDisappear();
    if (!contentViewController)
        return;
    // Asking for the view first means that a view made here has had its ViewDidLoad before
    // ViewWillAppear. If no view comes back, the present content stays.
    View* view = contentViewController->GetView();
    if (visible)
        contentViewController->ViewWillAppear();
    if (view)
        SetContentView(view);
    if (visible)
        contentViewController->ViewDidAppear();
}

void Window::NotifyAppearance(bool appear, bool did)
{
    // This copy keeps the controller alive through its hook, which may itself install another
    // controller.
    foundation::Ref<ViewController> controller = contentViewController;
    if (!controller)
        return;
    if (appear && !did)
        controller->ViewWillAppear();
    else if (appear)
        controller->ViewDidAppear();
    else if (!did)
        controller->ViewWillDisappear();
    else
        controller->ViewDidDisappear();
}

// A pinned screen wins, then the one the widget is really on, then the one chosen from the frame,
// which also works without a peer.
foundation::Ref<Screen> Window::GetScreen() const
{
    if (pinnedScreen)
        return pinnedScreen;
    if (peer && peer->screen())
        return Screen::ForQtScreen(peer->screen());
    return Screen::ForRect(frame);
}

void Window::SetScreen(Screen* screen) { pinnedScreen = foundation::RetainRef(screen); }

double Window::BackingScaleFactor() const
{
    foundation::Ref<Screen> screen = GetScreen();
    return screen ? screen->BackingScaleFactor() : 1.0;
}

// Only the origin is added: with the frame at (100, 200), window point (10, 20) is screen point
// (110, 220).
Point Window::ConvertPointToScreen(Point p) const { return PointMake(p.x + frame.origin.x, p.y + frame.origin.y); }

Point Window::ConvertPointFromScreen(Point p) const { return PointMake(p.x - frame.origin.x, p.y - frame.origin.y); }

// Appearance hooks fire only on the change from hidden to visible; ordering a visible window front
// again just raises it. The flag is set before the application is told and the peer made, so code
// called from there sees the window as visible.
void Window::OrderFront()
{
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    bool appearing = !visible;
    if (appearing)
        NotifyAppearance(true, false);
    visible = true;
    Application_WindowDidOrderFront(this, false);
    RealizePeer();
    if (appearing)
        NotifyAppearance(true, true);
}

void Window::MakeKeyAndOrderFront()
{
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    bool appearing = !visible;
    if (appearing)
        NotifyAppearance(true, false);
    visible = true;
    Application_WindowDidOrderFront(this, true);
    RealizePeer();
    // Without a display RealizePeer makes no peer, yet the window still counts as visible and the
    // application has been told.
    if (peer)
        peer->activateWindow();
    if (appearing)
        NotifyAppearance(true, true);
}

// A window that isn't visible returns at once, so the disappear hooks run once per showing and
// Close may call this freely.
void Window::OrderOut()
{
    if (!visible)
        return;
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    NotifyAppearance(false, false);
    visible = false;
    hiddenWhileInactive = false;
    if (peer) {
        // The views' peers are removed first; their widgets would otherwise be deleted with the
        // window's widget while the views still refer to them.
        contentView->RealizePeers(nullptr);
        // Deleted by the event loop: the window may be ordered out from
        // inside one of its widget's own events (a key that answers a sheet).
        WindowWidget* gone = peer.release();
        gone->Detach();
        gone->hide();
        gone->deleteLater();
    }
    Application_WindowDidOrderOut(this);
    NotifyAppearance(false, true);
}

// Ends the window's part as a sheet, then its own sheets, then tells the window controller, and
// orders the window out last. The closing flag turns a nested Close from a completion or the
// controller into a no-op, and is reset so that the window can be shown and closed again.
void Window::Close()
{
    if (closing)
        return;
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    closing = true;
    if (sheetParent)
        sheetParent->EndSheet(this, ModalResponseAbort);
    // Sheets end from the back of the queue, so waiting ones are answered without ever being
    // shown; ending the front one first would present the next.
    while (!sheets.empty())
        EndSheet(sheets.back().window.Get(), ModalResponseAbort);
    // The temporary reference keeps the controller alive until WindowWillClose returns.
    if (windowController)
        foundation::RetainRef(windowController)->WindowWillClose();
    OrderOut();
    closing = false;
}

// Closing on request: it does nothing while a sheet is up, and lets a document refuse.
void Window::PerformClose()
{
    if (!sheets.empty() || closing)
        return;
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    foundation::Ref<WindowController> controller = foundation::RetainRef(windowController);
    foundation::Ref<Document> document = controller ? foundation::RetainRef(controller->GetDocument()) : nullptr;
    // Without a document, or when the controller says that this window's closing need not close
    // the document, there is nobody to ask.
    if (!document || !controller->ShouldCloseDocument()) {
        Close();
        return;
    }
    // Agreement closes the document rather than this window. The callback captures nothing, so it
    // doesn't depend on the window still being alive.
    document->CanCloseDocument([](Document* asked, bool shouldClose) {
        if (shouldClose && asked)
            asked->Close();
    });
}

// Sheets queue up and show one at a time. The parent is set even for a waiting sheet, so the same
// window can't be queued twice.
void Window::BeginSheet(Window* sheet, std::function<void(long returnCode)> completion)
{
    if (!sheet || sheet == this || sheet->sheetParent) {
        KitLog("Window::BeginSheet: refused a sheet that is null, this window or already a sheet");
        return;
    }
    sheet->sheetParent = this;
    sheets.push_back(Sheet{foundation::RetainRef(sheet), std::move(completion)});
    if (sheets.size() == 1)
        PresentSheet();
}

// Centres the sheet across the window and lines up their top edges, with y growing upwards. For a
// window at (100, 100) sized 800 by 600 and a sheet of 400 by 200, x is 100 + 400 * 0.5 = 300 and
// y is 100 + 600 - 200 = 500.
void Window::PresentSheet()
{
    if (sheets.empty())
        return;
    Window* sheet = sheets.front().window.Get();
    Rect placed = sheet->Frame();
    placed.origin.x = frame.origin.x + (frame.size.width - placed.size.width) * 0.5;
    placed.origin.y = frame.origin.y + frame.size.height - placed.size.height;
    sheet->SetFrame(placed);
    sheet->MakeKeyAndOrderFront();
}

// Works for the attached sheet and for one still waiting; a window that isn't in the queue is
// ignored. Only the attached one needs ordering out and a successor.
void Window::EndSheet(Window* sheet, long returnCode)
{
    auto found = std::find_if(sheets.begin(), sheets.end(), [sheet](const Sheet& entry) { return entry.window.Get() == sheet; });
    if (!sheet || found == sheets.end())
        return;
    foundation::Ref<Window> keep = foundation::RetainRef(this);
    bool wasAttached = found == sheets.begin();
    // The entry is moved out before the erase, which invalidates the iterator, so the sheet and
    // its completion live on until the end of this call.
    Sheet ended = std::move(*found);
    sheets.erase(found);
    ended.window->sheetParent = nullptr;
    if (wasAttached) {
        ended.window->OrderOut();
        // The keyboard goes back to the window, as the sheet had it.
        if (visible && sheets.empty() && !closing) {
            Application_WindowDidOrderFront(this, true);
            if (peer)
                peer->activateWindow();
        }
    }
    // By now the sheet has left the queue and has no parent, so the completion may begin another
    // sheet, even the same window again.
    if (ended.completion)
        ended.completion(returnCode);
    // A sheet begun by the completion on an empty queue was already presented by BeginSheet; the
    // visibility test keeps it from being presented twice.
    if (wasAttached && !sheets.empty() && sheets.front().window->IsVisible() == false)
        PresentSheet();
}

bool Window::IsKeyWindow() const { return Application_KeyWindow() == this; }

// Null clears the responder and succeeds. A view of another window, or one that declines, leaves
// the present responder in place.
bool Window::MakeFirstResponder(View* view)
{
    if (view && (view->GetWindow() != this || !view->AcceptsFirstResponder()))
        return false;
    firstResponder = view;
    // The toolkit's focus has to follow, so that key events reach this view's widget; a view
    // without a peer is just recorded.
    if (view && view->Peer())
        view->Peer()->Widget()->setFocus(Qt::OtherFocusReason);
    return true;
}

View* Window::TargetForPointer(Point location) const
{
    if (!contentView)
        return nullptr;
    return contentView->HitTest(location);
}

// Delivers one event. A window blocked by a sheet or by another window's modal run drops it before
// even the tracking areas are updated.
void Window::SendEvent(Event* event)
{
    if (!event || !contentView || !TakesUserInput())
        return;
    Window* modal = Application_ModalWindow();
    foundation::Ref<Window> keepWindow = foundation::RetainRef(this);
    foundation::Ref<Event> keepEvent = foundation::RetainRef(event);
    const Point location = event->LocationInWindow();
    // With no first responder, key events go to the content view.
    View* responder = firstResponder ? firstResponder : contentView.Get();
    UpdateTrackingAreas(event);
    switch (event->Type()) {
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown: {
        View* target = TargetForPointer(location);
        if (!target)
            return;
        if (target->AcceptsFirstResponder())
            MakeFirstResponder(target);
        // The pressed view is remembered and receives the drags and the release, even when the
        // pointer has left it by then.
        mouseTarget = foundation::RetainRef(target);
        if (event->Type() == EventType::LeftMouseDown)
            target->MouseDown(event);
        else
            target->RightMouseDown(event);
        return;
    }
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged: {
        // A drag without a recorded press goes to the view under the pointer. Left and right drags
        // share one handler.
        foundation::Ref<View> target = mouseTarget ? mouseTarget : foundation::RetainRef(TargetForPointer(location));
        if (target)
            target->MouseDragged(event);
        return;
    }
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp: {
        foundation::Ref<View> target = mouseTarget ? mouseTarget : foundation::RetainRef(TargetForPointer(location));
        // Cleared before the handler runs, so the press is over even if the handler starts
        // something new; the local reference keeps the view alive.
        mouseTarget.Reset();
        if (!target)
            return;
        if (event->Type() == EventType::LeftMouseUp)
            target->MouseUp(event);
        else
            target->RightMouseUp(event);
        return;
    }
    // Plain moves just update the cursor; views learn of the pointer through their tracking areas,
    // handled above.
    case EventType::MouseMoved:
        if (peer)
            peer->ApplyCursor(CursorAtPoint(location), location.x, location.y);
        return;
    case EventType::MouseEntered:
    case EventType::MouseExited: {
        foundation::Ref<View> target = foundation::RetainRef(TargetForPointer(location));
        // An exit is often reported at a point outside the content, where the hit test finds
        // nothing.
        if (!target)
            target = contentView;
        if (event->Type() == EventType::MouseEntered)
            target->MouseEntered(event);
        else
            target->MouseExited(event);
        return;
    }
    // Keys are offered in turn to the menu mnemonics, the view tree, the main menu and the
    // responder, stopping at the first taker. Command with a letter, for instance, skips the
    // mnemonics and reaches the responder only if neither the views nor the menu want it.
    case EventType::KeyDown: {
        // Alt with a menu title's letter opens that menu of the bar (the
        // toolkit's own shortcut does so only while the window is active).
        const uint32_t chords = EventModifierFlagCommand | EventModifierFlagControl | EventModifierFlagOption;
        // Option must be the sole one of the three chords held; with Control or Command added, the
        // masked value differs and the mnemonic is skipped.
        if ((event->ModifierFlags() & chords) == EventModifierFlagOption && peer &&
            peer->OpenMenuWithMnemonic(event->CharactersIgnoringModifiers()))
            return;
        char32_t first = event->FirstCharacter();
        // Enter, Return and Escape count as equivalents even without a modifier, so a view can
        // claim them ahead of the responder. Ordinary typing skips the search.
        bool equivalent = (event->ModifierFlags() & (EventModifierFlagCommand | EventModifierFlagControl)) ||
                          first == EnterCharacter || first == CarriageReturnCharacter || first == EscapeCharacter;
        if (equivalent && contentView->PerformKeyEquivalent(event))
            return;
        // During a modal run the main menu's commands stay out of reach.
        if (equivalent && !modal) {
            foundation::Ref<Menu> mainMenu = foundation::RetainRef(Application_MainMenu());
            if (mainMenu && mainMenu->PerformKeyEquivalent(event))
                return;
        }
        foundation::RetainRef(responder)->KeyDown(event);
        return;
    }
    case EventType::KeyUp:
        foundation::RetainRef(responder)->KeyUp(event);
        return;
    case EventType::FlagsChanged:
        foundation::RetainRef(responder)->FlagsChanged(event);
        return;
    // These go to the view under the pointer, whatever view has the focus or took the last press.
    case EventType::ScrollWheel:
    case EventType::Magnify:
    case EventType::TouchesBegan:
    case EventType::TouchesMoved:
    case EventType::TouchesEnded: {
        foundation::Ref<View> target = foundation::RetainRef(TargetForPointer(location));
        if (!target)
            return;
        switch (event->Type()) {
        case EventType::ScrollWheel:
            target->ScrollWheel(event);
            break;
        case EventType::Magnify:
            target->MagnifyWithEvent(event);
            break;
        case EventType::TouchesBegan:
            target->TouchesBeganWithEvent(event);
            break;
        case EventType::TouchesMoved:
            target->TouchesMovedWithEvent(event);
            break;
        default:
            target->TouchesEndedWithEvent(event);
            break;
        }
        return;
    }
    }
}

namespace {

// Retains the area, since handlers called while the list is worked through may remove it from its
// view.
struct AreaChange {
    foundation::Ref<TrackingArea> area;
    bool inside;
};

// Walks the view tree and lists the areas whose stored state differs from the pointer's place,
// changing nothing yet. Hidden views are walked too and count as outside, so an area hidden under
// the pointer gets its exit.
void CollectAreaChanges(View* view, Point location, bool pointerInWindow, bool hiddenAbove,
                        std::vector<AreaChange>* changes)
{
    bool hidden = hiddenAbove || view->IsHidden();
    for (const foundation::Ref<TrackingArea>& area : view->TrackingAreas()) {
        if (!(area->Options() & TrackingMouseEnteredAndExited))
            continue;
        Rect rect = (area->Options() & TrackingInVisibleRect) ? view->Bounds() : area->GetRect();
        bool inside = pointerInWindow && !hidden &&
                      RectContainsPoint(rect, view->ConvertPointFromView(location, nullptr));
        if (inside != area->IsPointerInside())
            changes->push_back(AreaChange{area, inside});
    }
    for (const foundation::Ref<View>& child : view->Subviews())
        CollectAreaChanges(child.Get(), location, pointerInWindow, hidden, changes);
}

} // namespace

// Collects the changes first and notifies afterwards, so handlers are free to alter the views or
// their areas without disturbing the walk.
void Window::UpdateTrackingAreas(Event* event)
{
    EventType type = event->Type();
    if (!event->IsMouseEvent() && type != EventType::MouseEntered && type != EventType::MouseExited)
        return;
    const Point location = event->LocationInWindow();
    // Beyond the content each area counts as outside, which ends those still marked inside.
    bool pointerInWindow = RectContainsPoint(ContentLayoutRect(), location);
    std::vector<AreaChange> changes;
    CollectAreaChanges(contentView.Get(), location, pointerInWindow, false, &changes);
    for (const AreaChange& change : changes) {
        // Stored before the handler is called, so that a nested pass doesn't report the same
        // change again.
        change.area->SetPointerInside(change.inside);
        View* owner = change.area->Owner();
        if (!owner)
            continue;
        EventFields fields;
        fields.type = change.inside ? EventType::MouseEntered : EventType::MouseExited;
        fields.locationInWindow = location;
        fields.modifierFlags = event->ModifierFlags();
        fields.timestamp = event->Timestamp();
        foundation::Ref<Event> notice = Event::Make(fields, this);
        foundation::Ref<View> keep = foundation::RetainRef(owner);
        if (!notice)
            continue;
        if (change.inside)
            owner->MouseEntered(notice.Get());
        else
            owner->MouseExited(notice.Get());
    }
}

// One flag covers the whole window, so a change in one view rebuilds the rectangles of all at the
// next lookup.
void Window::InvalidateCursorRectsForView(View*) { cursorRectsValid = false; }

void Window::DiscardCursorRects()
{
    cursorRects.clear();
    cursorRectsValid = false;
}

namespace {

// Parents register before their children, an order CursorAtPoint relies on. The subviews are
// copied because ResetCursorRects may change the list; a hidden view is skipped with its subtree.
void CollectCursorRects(View* view)
{
    if (view->IsHidden())
        return;
    view->ResetCursorRects();
    for (const foundation::Ref<View>& child : std::vector<foundation::Ref<View>>(view->Subviews()))
        CollectCursorRects(child.Get());
}

} // namespace

void Window::ResetCursorRects()
{
    cursorRects.clear();
    // Set before collecting, so that an invalidation made by a view during the walk isn't
    // overwritten and leads to another rebuild.
    cursorRectsValid = true;
    if (contentView)
        CollectCursorRects(contentView.Get());
}

// Searches backwards, so the rectangle added last wins: if a parent's is entry 0 and its child's
// entry 1, a point in both gets the child's cursor. Null means that no rectangle matches.
Cursor* Window::CursorAtPoint(Point location)
{
    if (!cursorRectsValid)
        ResetCursorRects();
    for (auto entry = cursorRects.rbegin(); entry != cursorRects.rend(); ++entry) {
        // A view may have been hidden since the rectangles were collected.
        if (entry->view->IsHiddenOrHasHiddenAncestor())
            continue;
        if (RectContainsPoint(entry->rectInWindow, location))
            return entry->cursor.Get();
    }
    return nullptr;
}

// Stored in window coordinates, so the entry doesn't follow a view that moves later; the
// rectangles must be invalidated then.
void Window::AddCursorRect(View* view, Rect rect, Cursor* cursor)
{
    if (!cursor || RectIsEmpty(rect))
        return;
    cursorRects.push_back(CursorRect{view, view->ConvertRectToView(rect, nullptr), foundation::RetainRef(cursor)});
}

// Compares in window coordinates, so it finds the entry only if the view still maps the rectangle
// to the same place as when it was added.
void Window::RemoveCursorRect(View* view, Rect rect, Cursor* cursor)
{
    Rect inWindow = view->ConvertRectToView(rect, nullptr);
    cursorRects.erase(std::remove_if(cursorRects.begin(), cursorRects.end(),
                                     [&](const CursorRect& entry) {
                                         return entry.view == view && entry.cursor.Get() == cursor &&
                                                RectEqual(entry.rectInWindow, inWindow);
                                     }),
                      cursorRects.end());
}

// Drops what the window remembers of views inside the one that is leaving, so that later keys,
// drags and cursor lookups don't reach them.
void Window::ViewWillDisappear(View* view)
{
    if (firstResponder && firstResponder->IsDescendantOf(view))
        firstResponder = nullptr;
    if (mouseTarget && mouseTarget->IsDescendantOf(view))
        mouseTarget.Reset();
    cursorRects.erase(std::remove_if(cursorRects.begin(), cursorRects.end(),
                                     [view](const CursorRect& entry) { return entry.view->IsDescendantOf(view); }),
                      cursorRects.end());
}

QWidget* Window::PeerWidget() const { return peer.get(); }

void Window::SetAlphaValue(double value)
{
    alphaValue = std::clamp(value, 0.0, 1.0);
    if (peer)
        peer->setWindowOpacity(alphaValue);
}

QWidget* Window::ContentPeerWidget() const { return peer ? peer->ContentWidget() : nullptr; }

// Makes the widget if there is none and shows it; an existing one is just shown and raised. Stored
// properties are applied before the first show, and the frame before the views get their peers.
void Window::RealizePeer()
{
    if (!Application_HasDisplay())
        return;
    if (!peer) {
        peer = std::make_unique<WindowWidget>(this);
        peer->setWindowTitle(PeerTitle(title));
        peer->setWindowModified(documentEdited);
        peer->ApplyLevel();
        peer->ApplyBackground();
        peer->setWindowOpacity(alphaValue);
        SyncPeerFrame();
        contentView->RealizePeers(peer->ContentWidget());
    }
    // A floating panel ordered front while the application is away gets its widget but stays
    // unshown; the flag lets ApplicationActivityDidChange show it later.
    if (IsFloatingPanel() && Application_IsAway()) {
        hiddenWhileInactive = true;
        return; // back when the program is in use again
    }
    if (IsFloatingPanel()) {
        // The latest document window owns it; the window system reads the
        // owner when the window is mapped.
        std::vector<foundation::Ref<Window>> windows = Application_Windows();
        for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
            // Calling winId makes Qt create the native window, without which there is no handle to
            // set the owner on.
            if ((*w)->OwnsFloatingWindows() && (*w)->peer && (*w)->peer->windowHandle()) {
                (void)peer->winId();
                if (peer->windowHandle())
                    peer->windowHandle()->setTransientParent((*w)->peer->windowHandle());
                break;
            }
        }
    }
    peer->show();
    peer->raise();
    if (OwnsFloatingWindows())
        AdoptFloatingWindows(this);
}

bool Window::OwnsFloatingWindows() const
{
    return !isPanel && !sheetParent && level == WindowLevel::Normal && (styleMask & WindowStyleTitled);
}

// Makes this window the owner of the existing floating panels. Panels it already owns are skipped,
// which spares them the hide and show.
void Window::AdoptFloatingWindows(Window* owner)
{
    if (!owner || !owner->peer || !owner->peer->windowHandle())
        return;
    QWindow* handle = owner->peer->windowHandle();
    for (const foundation::Ref<Window>& window : Application_Windows()) {
        QWidget* widget = window->peer.get();
        if (!window->IsFloatingPanel() || !widget || !widget->windowHandle() ||
            widget->windowHandle()->transientParent() == handle)
            continue;
        widget->windowHandle()->setTransientParent(handle);
        // Mapped again, so that the window system reads the new owner.
        if (widget->isVisible()) {
            widget->hide();
            widget->show();
        }
    }
}

// Hides a visible floating panel while the application is away and brings it back afterwards.
// Other windows merely have the flag cleared, and a repeated notice changes nothing.
void Window::ApplicationActivityDidChange(bool away)
{
    if (!IsFloatingPanel() || !visible) {
        hiddenWhileInactive = false;
        return;
    }
    if (away == hiddenWhileInactive)
        return;
    hiddenWhileInactive = away;
    if (!peer)
        return;
    if (away) {
        peer->hide();
        return;
    }
    // Back without taking the keyboard from the window the person uses.
    const bool nonactivating = peer->testAttribute(Qt::WA_ShowWithoutActivating);
    peer->setAttribute(Qt::WA_ShowWithoutActivating, true);
    peer->show();
    peer->raise();
    peer->setAttribute(Qt::WA_ShowWithoutActivating, nonactivating);
}

// Fits the content plus its decorations into the screen's visible area, shrinking first and then
// moving. With a visible area of 1000 by 800 at (0, 0), 50 above and 5 on the other sides, content
// of 400 by 900 at (900, 780) becomes 400 by 745 at (595, 5).
Rect Window::ConstrainedFrame(Rect content) const
{
    if (IsBorderless() || !peer)
        return content;
    foundation::Ref<Screen> screen = pinnedScreen ? pinnedScreen : Screen::ForRect(content);
    if (!screen)
        screen = Screen::Main();
    if (!screen)
        return content;
    const Rect visible = screen->VisibleFrame();
    // What the window takes beyond its content: the menu bar above it and
    // the window manager's frame around both (known once it is mapped).
    const QMargins margins = peer->DecorationMargins();
    const double above = peer->HeightAboveContent() + margins.top();
    const double below = margins.bottom();
    const double left = margins.left();
    const double right = margins.right();
    content.size.width = std::max(0.0, std::min(content.size.width, visible.size.width - left - right));
    content.size.height = std::max(0.0, std::min(content.size.height, visible.size.height - above - below));
    const double maxX = visible.origin.x + visible.size.width;
    const double maxY = visible.origin.y + visible.size.height;
    if (content.origin.x + content.size.width + right > maxX)
        content.origin.x = maxX - right - content.size.width;
    // The left edge, and below it the bottom edge, is checked last and so wins if the decorations
    // alone exceed the screen.
    if (content.origin.x - left < visible.origin.x)
        content.origin.x = visible.origin.x + left;
    if (content.origin.y + content.size.height + above > maxY)
        content.origin.y = maxY - above - content.size.height;
    if (content.origin.y - below < visible.origin.y)
        content.origin.y = visible.origin.y + below;
    return content;
}

// The frame margins may become known only after mapping, so a window that fitted before can need
// moving or shrinking now.
void Window::PeerDecorationDidChange()
{
    if (!peer || applyingPeerGeometry)
        return;
    Rect fitted = ConstrainedFrame(frame);
    if (!RectEqual(fitted, frame))
        SetFrame(fitted);
}

void Window::SyncPeerFrame()
{
    if (!peer)
        return;
    Rect fitted = ConstrainedFrame(frame);
    if (!RectEqual(fitted, frame)) {
        // Assigned directly, since SetFrame would call back into this method.
        frame = fitted;
        if (contentView)
            contentView->SetFrame(RectMake(0, 0, frame.size.width, frame.size.height));
    }
    foundation::Ref<Screen> primary = Screen::Main();
    double primaryHeight = primary ? primary->Frame().size.height : frame.size.height;
    // The window's y grows upwards and the toolkit's downwards, so the frame is flipped against
    // the primary screen's height. If the flipped top is 500, the height 300 and the bar 24, the
    // widget gets a top of 476 and a height of 324.
    Rect top = Screen_FlipRect(frame, primaryHeight);
    // The menu bar and the toolbar sit above the content area.
    int bar = peer->HeightAboveContent();
    top.origin.y -= bar;
    top.size.height += bar;
    // Geometry reports that the toolkit sends during setGeometry are echoes of this call, and
    // PeerDidChangeGeometry ignores them.
    applyingPeerGeometry = true;
    peer->setGeometry(static_cast<int>(top.origin.x), static_cast<int>(top.origin.y),
                      static_cast<int>(top.size.width), static_cast<int>(top.size.height));
    applyingPeerGeometry = false;
}

// Takes over a move or resize made on the toolkit's side. With the flag set, SetFrame updates the
// content but doesn't constrain the frame or push it back to the widget.
void Window::PeerDidChangeGeometry(Rect newFrame)
{
    if (applyingPeerGeometry)
        return;
    applyingPeerGeometry = true;
    SetFrame(newFrame);
    applyingPeerGeometry = false;
}

} // namespace kit

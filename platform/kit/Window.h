// Window: a top-level window or floating panel holding a tree of views.
//
// Geometry: the frame is in global coordinates (Screen.h: points, origin at
// the bottom left of the primary screen, y up) and is the content area: the
// toolkit draws any title bar outside it, so the content layout rectangle is
// the content view's bounds. On screen, a window with a frame (any but a
// borderless one) is kept within its screen's visible frame together with
// its menu bar and the window manager's decoration: a frame asked for that
// is too large is shrunk, one that reaches out is moved in (as the platform
// constrains a titled window to its screen). The backing scale is the window's screen's (1
// without a screen).
//
// Event flow (SendEvent), as the platform's window does it:
//   - a left or right press goes to the deepest view under it (HitTest from
//     the content view), which becomes first responder when it accepts; the
//     drags and the release of that press go to the same view;
//   - a key-down with Option alone and the letter of a menu title's
//     mnemonic opens that menu of the window's menu bar;
//   - a key-down with Command or Control held, or whose first character is
//     Enter (3), Return (13) or Escape (27), is first offered as a key
//     equivalent down the view tree, then (outside modal runs) to the
//     application's main menu (Application.h); otherwise, or when nobody
//     takes it, it goes to the first responder, like key-ups and flags-changed events;
//   - scroll, magnify, touches and entered/exited go to the view under the
//     pointer; moves only update the cursor.
// While a modal run is active (Application.h) other windows drop user input.
//
// Cursor rectangles are emulated: the window asks its views' ResetCursorRects
// whenever the rectangles were invalidated, and the cursor at a point is the
// one of the last rectangle added that contains it (so a rectangle added
// later inside another wins there).
//
// Content view controller (ViewController.h): the window retains it and shows
// its view as the content view; it hears ViewWillAppear/ViewDidAppear around
// the window's coming on screen and ViewWillDisappear/ViewDidDisappear around
// its going off.
//
// Floating windows (the floating level: palettes, panels): the toolkit's
// tool windows of the document window (the titled, normal-level window that
// shows the menu bar, the latest on screen), so the window manager keeps
// them above it but never above other programs, and they leave the screen
// while another program has the keyboard, coming back when this one is in
// use again (IsVisible stays true meanwhile; the platform's
// hides-on-deactivate; Application.h).
//
// Closing: Close runs the window controller's WindowWillClose (once, even
// when it is asked again meanwhile), ends an attached sheet with
// ModalResponseAbort, and orders the window out. PerformClose is the
// person's close (the title bar's button): a window whose controller closes
// its document first asks the document (Document::CanCloseDocument, which
// may ask whether to save) and closes only on its yes; other windows close
// at once. A window with a sheet attached ignores PerformClose.
//
// Sheets: BeginSheet attaches `sheet` to this window: the sheet is placed
// centred along the window's top edge and ordered front, and the window
// drops user input while it is attached. EndSheet orders the sheet out,
// detaches it and calls the completion with the code. A sheet begun while
// another is attached waits and comes up when the first ends (in order).
// The completion is called once, from EndSheet (also when the sheet's
// window closes or this window closes: ModalResponseAbort).
//
// Toolbar (Toolbar.h): shown above the content area, outside the frame like
// the menu bar (in the bar's row when there is one). Setting one while the
// window is on screen makes the window's widget afresh.
//
// Ownership: the window retains its content view and its toolbar; both point
// back without a reference. The window controller (WindowController.h) owns the window; the
// window points back to it without a reference. An attached or waiting sheet
// is retained until it ends; a sheet points back to its window without one. Application keeps every visible window alive. The Qt peer (a
// top-level widget) exists while the window is on screen and there is a
// display.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Cursor.h"
#include "kit/Geometry.h"
#include "kit/Screen.h"
#include "kit/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kit {

class Event;
class Toolbar;
class ViewController;
class WindowController;
class WindowWidget;

constexpr uint32_t WindowStyleBorderless = 0;
constexpr uint32_t WindowStyleTitled = 1;
constexpr uint32_t WindowStyleClosable = 2;
constexpr uint32_t WindowStyleMiniaturizable = 4;
constexpr uint32_t WindowStyleResizable = 8;
constexpr uint32_t WindowStyleUtility = 16; // a panel's small title bar
// A panel that does not make the application active or take the keyboard
// when clicked (the platform's bit); a floating palette's style.
constexpr uint32_t WindowStyleNonactivatingPanel = 1u << 7;

// Sheet and panel answers (the platform's modal responses).
constexpr long ModalResponseOK = 1;
constexpr long ModalResponseCancel = 0;

enum class WindowLevel { Normal = 0, Floating = 3, ModalPanel = 8 };
enum class ColorSpace { Device, SRGB };

class Window : public foundation::Object {
    FOUNDATION_CLASS(Window)

    // `frame`: the content area in global coordinates. A panel floats above
    // normal windows when SetFloatingPanel is on.
    Window(Rect frame, uint32_t styleMask, bool isPanel = false);
    ~Window() override;

    // A number unique among the windows of this process, never 0.
    uint32_t WindowNumber() const { return windowNumber; }
    // The live window with that number; null when none (main thread).
    static Window* ForNumber(uint32_t number);

    Rect Frame() const { return frame; }
    void SetFrame(Rect frame);
    Rect ContentLayoutRect() const;
    // Limits of the frame's size that the person's resizing and callers who
    // ask (palette handles) respect; SetFrame itself does not clamp.
    // Defaults: (0, 0) and no maximum (a very large size).
    Size MinSize() const { return minSize; }
    Size MaxSize() const { return maxSize; }
    void SetMinSize(Size size);
    void SetMaxSize(Size size);
    uint32_t StyleMask() const { return styleMask; }
    void SetStyleMask(uint32_t mask);
    bool IsBorderless() const { return (styleMask & ~WindowStyleNonactivatingPanel) == WindowStyleBorderless; }
    bool IsNonactivating() const { return (styleMask & WindowStyleNonactivatingPanel) != 0; }
    bool IsPanel() const { return isPanel; }
    WindowLevel Level() const { return level; }
    void SetLevel(WindowLevel level);
    bool IsFloatingPanel() const { return level == WindowLevel::Floating; }
    void SetFloatingPanel(bool floating) { SetLevel(floating ? WindowLevel::Floating : WindowLevel::Normal); }
    const std::string& Title() const { return title; }
    void SetTitle(const std::string& title);
    // A document window's unsaved changes, marked in its title bar.
    bool IsDocumentEdited() const { return documentEdited; }
    void SetDocumentEdited(bool edited);
    // The colour behind the content view; none: the toolkit's window colour.
    // A clear or translucent colour makes the window see-through where the
    // views draw nothing (rounded palettes), where the window system allows.
    const std::optional<Color>& BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color color);
    ColorSpace GetColorSpace() const { return colorSpace; }
    // The whole window's opacity, 0..1 (clamped); 1 by default. On screen
    // the toolkit's window opacity.
    double AlphaValue() const { return alphaValue; }
    void SetAlphaValue(double value);
    void SetColorSpace(ColorSpace space) { colorSpace = space; }

    // The content view fills the content area and follows its size.
    View* ContentView() const { return contentView.Get(); }
    void SetContentView(View* view);

    // Retained; its view becomes the content view (loaded now). Null drops
    // the controller and leaves the content view in place.
    ViewController* ContentViewController() const { return contentViewController.Get(); }
    void SetContentViewController(ViewController* controller);

    // Retained; null removes it (see the manual).
    Toolbar* GetToolbar() const { return toolbar.Get(); }
    void SetToolbar(Toolbar* toolbar);
    // The person's command: hides a shown toolbar, shows a hidden one.
    void ToggleToolbarShown();
    // Used by Toolbar: what it shows changed (`resized`: its strip's height
    // may differ).
    void ToolbarDidChange(bool resized);

    // The controller that owns this window; borrowed (WindowController.h).
    WindowController* GetWindowController() const { return windowController; }
    void SetWindowController(WindowController* controller) { windowController = controller; }

    // The screen holding most of the frame (or the one set), null without.
    foundation::Ref<Screen> GetScreen() const;
    // Pins the window to a screen (tests, and windows placed on a screen).
    void SetScreen(Screen* screen);
    double BackingScaleFactor() const;
    Point ConvertPointToScreen(Point pointInWindow) const;
    Point ConvertPointFromScreen(Point pointOnScreen) const;

    bool IsVisible() const { return visible; }
    void OrderFront();
    void MakeKeyAndOrderFront();
    void OrderOut();
    // Closes: ordered out and, for a modal window, the modal run is stopped
    // (see the manual for the window controller and sheets).
    void Close();
    void PerformClose();

    // Sheets (see the manual). `sheet` is retained until it ends; a null
    // sheet, or one already attached or waiting somewhere, is refused
    // (logged) and its completion is not called.
    void BeginSheet(Window* sheet, std::function<void(long returnCode)> completion);
    // Ends `sheet` (attached here or waiting here); anything else is ignored.
    void EndSheet(Window* sheet, long returnCode);
    Window* AttachedSheet() const { return sheets.empty() ? nullptr : sheets.front().window.Get(); }
    // The window a sheet is attached to (or waits for); null otherwise.
    Window* SheetParent() const { return sheetParent; }
    bool IsKeyWindow() const;

    View* FirstResponder() const { return firstResponder; }
    // False when the view does not accept (the old one stays).
    bool MakeFirstResponder(View* view);

    // Also reports the pointer's entering and leaving of the views' tracking
    // areas (TrackingArea.h) before the event itself is handled.
    void SendEvent(Event* event);
    // Whether the person's input reaches the window now: no sheet attached
    // and no other window's modal run.
    bool TakesUserInput() const;

    void InvalidateCursorRectsForView(View* view);
    void DiscardCursorRects();
    // Rebuilds the rectangles from the views now (done lazily otherwise).
    void ResetCursorRects();
    // The cursor for a point in window coordinates; null when no rectangle
    // holds it (the toolkit's default then).
    Cursor* CursorAtPoint(Point pointInWindow);

    // Used by views (View.cpp): rectangles in the view's coordinates.
    void AddCursorRect(View* view, Rect rect, Cursor* cursor);
    void RemoveCursorRect(View* view, Rect rect, Cursor* cursor);
    void ViewWillDisappear(View* view);

    // The toolkit's top-level widget while on screen; null otherwise.
    QWidget* PeerWidget() const;
    // The widget holding the views' peers: the top-level widget, or its
    // area below the menu bar (WindowWidget.h); null when not on screen.
    QWidget* ContentPeerWidget() const;
    // Called by the application when another program took the keyboard
    // (away) and when this one is in use again.
    void ApplicationActivityDidChange(bool away);
    // Whether the window is off screen because another program is in use.
    bool IsHiddenWhileInactive() const { return hiddenWhileInactive; }

    // Called by the peer when the toolkit moved or resized the window.
    void PeerDidChangeGeometry(Rect frame);
    // Called by the peer when the window manager's decoration around it
    // became known or changed: the window is fitted to its screen again.
    void PeerDecorationDidChange();

private:
    void RealizePeer();
    void PresentSheet();
    void NotifyAppearance(bool appear, bool did);
    void SyncPeerFrame();
    // Makes the floating windows on screen tool windows of `owner`.
    static void AdoptFloatingWindows(Window* owner);
    bool OwnsFloatingWindows() const;
    // `content` moved and shrunk to lie, with the menu bar and decoration,
    // within its screen's visible frame (unchanged when borderless or off
    // screen).
    Rect ConstrainedFrame(Rect content) const;
    View* TargetForPointer(Point location) const;
    void UpdateTrackingAreas(Event* event);

    struct CursorRect {
        View* view;
        Rect rectInWindow;
        foundation::Ref<Cursor> cursor;
    };

    const uint32_t windowNumber;
    Rect frame;
    uint32_t styleMask;
    bool isPanel;
    Size minSize;
    Size maxSize{1e7, 1e7};
    WindowLevel level = WindowLevel::Normal;
    std::string title;
    bool documentEdited = false;
    ColorSpace colorSpace = ColorSpace::Device;
    std::optional<Color> backgroundColor;
    double alphaValue = 1.0;
    foundation::Ref<View> contentView;
    foundation::Ref<Toolbar> toolbar;
    foundation::Ref<Screen> pinnedScreen;
    bool visible = false;
    View* firstResponder = nullptr;
    foundation::Ref<View> mouseTarget;
    std::vector<CursorRect> cursorRects;
    bool cursorRectsValid = false;
    bool applyingPeerGeometry = false;
    bool hiddenWhileInactive = false;
    std::unique_ptr<WindowWidget> peer;
    foundation::Ref<ViewController> contentViewController;
    WindowController* windowController = nullptr;
    bool closing = false;
    struct Sheet {
        foundation::Ref<Window> window;
        std::function<void(long)> completion;
    };
    std::vector<Sheet> sheets; // the first is attached, the others wait
    Window* sheetParent = nullptr;
};

} // namespace kit

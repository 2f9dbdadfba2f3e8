// WindowWidget: the toolkit's top-level widget of a kit window while the
// window is on screen. It carries the window's level (a floating panel is a
// tool window; a modal window blocks the others; a borderless
// window has no frame; a non-activating panel does not take the focus when
// shown or clicked), reports moves
// and resizes back to the window in global coordinates, sets the cursor the
// window's cursor rectangles give, and hands input that reaches it directly
// to the window. A titled window that is no panel shows the application's
// main menu as a menu bar along its top edge (MenuBarPeer.h) when there is
// one as the widget is made; a window with a toolbar shows it at the bar's
// right end, or without a bar in a strip of its own (ToolbarPeer.h); the
// window's content area (its frame) is then the area below them. Owned by the Window; the views' peers are its
// children and are dropped before it.
#pragma once

#include <QWidget>

#include <string>

class QMenuBar;

namespace kit {

class Cursor;
class ToolbarPeer;
class Window;

class WindowWidget final : public QWidget {
public:
    explicit WindowWidget(Window* window);

    // Cuts the widget loose from its window, which is going: later events
    // reach nothing.
    void Detach();
    void ApplyLevel();
    // The window's background colour (translucent when it is).
    void ApplyBackground();
    // Where the views' peers live: this widget, or the area below the menu
    // bar.
    QWidget* ContentWidget() const { return content; }
    // The height the menu bar takes above the content area (0 without one).
    int MenuBarHeight() const;
    // The height the menu bar and the shown toolbar take above it.
    int HeightAboveContent() const;
    // The window's toolbar changed: its items (`resized`: the strip is made
    // afresh and laid out again) or only its selection.
    void ToolbarDidChange(bool resized);
    // The window manager's frame around the widget (zero without one, or
    // before the window is mapped).
    QMargins DecorationMargins() const;
    // Opens the menu of the bar whose mnemonic is `letter` (one character,
    // any case); false when none is.
    bool OpenMenuWithMnemonic(const std::string& letter);
    // Sets `cursor` (null: the default) on the widget at the window point.
    void ApplyCursor(Cursor* cursor, double x, double yUp);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ReportGeometry();
    void CheckDecoration();

    void LayOutContent();
    Window* window; // borrowed: the window owns this widget; null once detached
    QMenuBar* menuBar = nullptr; // a child, or null
    ToolbarPeer* toolbarStrip = nullptr; // a child, or null
    QWidget* content = this;     // this, or a child below the menu bar
    QMargins knownDecoration;    // as last reported to the window
};

} // namespace kit

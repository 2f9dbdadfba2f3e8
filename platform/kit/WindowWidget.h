// WindowWidget: the toolkit's top-level widget of a kit window while the
// window is on screen. It carries the window's level (a floating panel stays
// on top as a tool window; a modal window blocks the others; a borderless
// window has no frame; a non-activating panel does not take the focus when
// shown or clicked), reports moves
// and resizes back to the window in global coordinates, sets the cursor the
// window's cursor rectangles give, and hands input that reaches it directly
// to the window. Owned by the Window; the views' peers are its children and
// are dropped before it.
#pragma once

#include <QWidget>

namespace kit {

class Cursor;
class Window;

class WindowWidget final : public QWidget {
public:
    explicit WindowWidget(Window* window);

    void ApplyLevel();
    // The window's background colour (translucent when it is).
    void ApplyBackground();
    // Sets `cursor` (null: the default) on the widget at the window point.
    void ApplyCursor(Cursor* cursor, double x, double yUp);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ReportGeometry();
    Window* window; // borrowed: the window owns this widget
};

} // namespace kit

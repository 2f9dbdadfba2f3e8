// ToolbarPeer: the strip that shows a window's toolbar (Toolbar.h) on
// screen. In a window with a menu bar it sits at the right end of the bar's
// own row (the bar's corner), each item its picture (14 points) beside its
// label, no taller than the bar's titles, so the content keeps its height;
// in a window without one it is a row of its own above the content, each
// item its picture (32 points) over its label. Each item is a button of the
// toolkit whose text is the item's label, on a rounded grey ground while the
// item is the toolbar's selected one (darker while pressed). A release inside an item clicks it through
// Toolbar::ClickItem. The buttons never take the keyboard focus, which stays
// with the window's views; presses on the strip between items go nowhere.
// Owned by the window's widget; the toolbar is borrowed (its window outlives
// the strip, and cuts it loose before letting the toolbar go).
#pragma once

#include <QWidget>

#include <vector>

namespace kit {

class Toolbar;

class ToolbarPeer final : public QWidget {
public:
    // `inMenuBar`: the strip is the corner of a menu bar.
    ToolbarPeer(QWidget* parent, Toolbar* toolbar, bool inMenuBar);

    // The toolbar is going: the strip shows nothing and clicks reach nothing.
    void Detach();
    // Makes the item buttons afresh from the toolbar's items.
    void Reload();
    // Redraws the items (the selection changed).
    void ShowSelection();
    // The height the strip takes while shown.
    int StripHeight() const;
    bool IsInMenuBar() const { return inMenuBar; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LayOutItems();

    Toolbar* toolbar; // borrowed; null once detached
    const bool inMenuBar;
    std::vector<QWidget*> buttons; // children
};

} // namespace kit

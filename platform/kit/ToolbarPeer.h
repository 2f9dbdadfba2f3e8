// ToolbarPeer: the strip that shows a window's toolbar (Toolbar.h) on
// screen, a child of the window's widget between its menu bar and its
// content area. Each item is a button of the toolkit whose text is the
// item's label, drawn as the item's picture (32 points square) over its
// label, on a rounded grey ground while the item is the toolbar's selected
// one (darker while pressed). A release inside an item clicks it through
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
    ToolbarPeer(QWidget* parent, Toolbar* toolbar);

    // The toolbar is going: the strip shows nothing and clicks reach nothing.
    void Detach();
    // Makes the item buttons afresh from the toolbar's items.
    void Reload();
    // Redraws the items (the selection changed).
    void ShowSelection();
    // The height the strip takes while shown.
    int StripHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LayOutItems();

    Toolbar* toolbar; // borrowed; null once detached
    std::vector<QWidget*> buttons; // children
};

} // namespace kit

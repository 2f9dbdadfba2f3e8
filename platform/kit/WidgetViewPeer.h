// WidgetViewPeer: the generic peer of a view: a plain child widget that
// paints through the view's DrawRect with a y-up GraphicsContext current and
// hands the toolkit's input to the view's window. Owned by its view.
#pragma once

#include "kit/ViewPeer.h"

#include <QWidget>

#include <memory>

namespace kit {

class View;

class WidgetViewPeer final : public ViewPeer {
public:
    explicit WidgetViewPeer(View* view);
    ~WidgetViewPeer() override;

    QWidget* Widget() override;
    void Update() override;
    bool DisplayNow() override;

private:
    class Surface;
    std::unique_ptr<Surface> surface;
};

} // namespace kit

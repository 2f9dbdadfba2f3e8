#include "kit/WidgetViewPeer.h"

#include "kit/GraphicsContext.h"
#include "kit/QtEventConversion.h"
#include "kit/View.h"

#include <QPaintEvent>
#include <QPainter>

namespace kit {

class WidgetViewPeer::Surface final : public QWidget {
public:
    explicit Surface(View* view) : view(view)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_TabletTracking, true);
        setAttribute(Qt::WA_AcceptTouchEvents, true);
        setFocusPolicy(Qt::ClickFocus);
    }

    bool event(QEvent* event) override
    {
        if (QtEventConversion_Deliver(event, this, view->GetWindow()) || QtEventConversion_DeliverDrag(event, view))
            return true;
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        GraphicsContext context(&painter, height());
        GraphicsContext_Push(&context);
        view->DrawForPeer(view->Bounds());
        GraphicsContext_Pop();
    }

    View* view; // borrowed: the view owns the peer
};

WidgetViewPeer::WidgetViewPeer(View* view) : surface(std::make_unique<Surface>(view)) {}

WidgetViewPeer::~WidgetViewPeer() = default;

QWidget* WidgetViewPeer::Widget() { return surface.get(); }

void WidgetViewPeer::Update() { surface->update(); }

bool WidgetViewPeer::DisplayNow()
{
    if (!surface->isVisible())
        return false;
    surface->repaint();
    return true;
}

} // namespace kit

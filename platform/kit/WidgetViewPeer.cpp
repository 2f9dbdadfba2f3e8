#include "kit/WidgetViewPeer.h"

#include "kit/GraphicsContext.h"
#include "kit/QtEventConversion.h"
#include "kit/View.h"
#include "kit/Window.h"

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
        if (!view) {
            // The release of the press that removed the view still reaches
            // the kit, so that the button is known to be up again.
            bool release = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TabletRelease;
            if (release && QtEventConversion_Deliver(event, this, Window::ForNumber(windowNumber)))
                return true;
            return QWidget::event(event);
        }
        if (QtEventConversion_Deliver(event, this, view->GetWindow()) || QtEventConversion_DeliverDrag(event, view))
            return true;
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!view)
            return;
        QPainter painter(this);
        double flipHeight = height();
        if (view->LetsSubviewsOut()) {
            // The widget also covers the subviews that reach out; the view
            // draws at its frame's place within it.
            Rect frame = view->Frame();
            Rect area = view->PeerFrame();
            painter.translate(frame.origin.x - area.origin.x,
                              (area.origin.y + area.size.height) - (frame.origin.y + frame.size.height));
            flipHeight = frame.size.height;
        }
        GraphicsContext context(&painter, flipHeight);
        GraphicsContext_Push(&context);
        view->DrawForPeer(view->Bounds());
        GraphicsContext_Pop();
    }

    View* view; // borrowed: the view owns the peer; null once the peer is gone
    uint32_t windowNumber = 0; // the view's window when the peer went
};

WidgetViewPeer::WidgetViewPeer(View* view) : surface(std::make_unique<Surface>(view)) {}

WidgetViewPeer::~WidgetViewPeer()
{
    // A view may leave its window from inside one of its widget's own
    // events (a click that closes what was clicked): the widget must outlive
    // that event, so it is hidden, cut loose and deleted by the event loop.
    Surface* widget = surface.release();
    Window* window = widget->view->GetWindow();
    widget->windowNumber = window ? window->WindowNumber() : 0;
    widget->view = nullptr;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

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

#include "kit/WindowWidget.h"

#include "kit/Cursor.h"
#include "kit/QtEventConversion.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <QCloseEvent>
#include <QPainter>

namespace kit {

WindowWidget::WindowWidget(Window* window) : QWidget(nullptr), window(window)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking, true);
    setFocusPolicy(Qt::StrongFocus);
}

void WindowWidget::ApplyLevel()
{
    Qt::WindowFlags flags = Qt::Window;
    if (window->IsPanel() || window->Level() == WindowLevel::Floating)
        flags = Qt::Tool;
    if (window->Level() == WindowLevel::Floating)
        flags |= Qt::WindowStaysOnTopHint;
    if (window->IsBorderless())
        flags |= Qt::FramelessWindowHint;
    // A non-activating panel is shown and clicked without taking the
    // keyboard from the document window.
    if (window->IsNonactivating())
        flags |= Qt::WindowDoesNotAcceptFocus;
    setAttribute(Qt::WA_ShowWithoutActivating, window->IsNonactivating());
    bool shown = isVisible();
    setWindowFlags(flags);
    setWindowModality(window->Level() == WindowLevel::ModalPanel ? Qt::ApplicationModal : Qt::NonModal);
    if (shown)
        show();
}

void WindowWidget::ApplyBackground()
{
    const std::optional<Color>& color = window->BackgroundColor();
    bool translucent = color && color->alpha < 1.0;
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAutoFillBackground(false);
    update();
}

void WindowWidget::paintEvent(QPaintEvent* event)
{
    const std::optional<Color>& color = window->BackgroundColor();
    if (!color) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Color_ToQColor(*color));
}

void WindowWidget::ApplyCursor(Cursor* cursor, double x, double yUp)
{
    QWidget* under = childAt(QPoint(static_cast<int>(x), static_cast<int>(height() - yUp)));
    QWidget* target = under ? under : this;
    if (cursor)
        target->setCursor(cursor->ToQCursor());
    else
        target->unsetCursor();
}

bool WindowWidget::event(QEvent* event)
{
    if (QtEventConversion_Deliver(event, this, window))
        return true;
    return QWidget::event(event);
}

void WindowWidget::ReportGeometry()
{
    foundation::Ref<Screen> primary = Screen::Main();
    QRect r = geometry();
    double primaryHeight = primary ? primary->Frame().size.height : r.height();
    window->PeerDidChangeGeometry(Screen_FlipRect(RectMake(r.x(), r.y(), r.width(), r.height()), primaryHeight));
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    ReportGeometry();
}

void WindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ReportGeometry();
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // The window decides: ordering out drops this widget later, not now.
    event->ignore();
    QMetaObject::invokeMethod(
        this, [w = foundation::RetainRef(window)]() { w->PerformClose(); }, Qt::QueuedConnection);
}

} // namespace kit

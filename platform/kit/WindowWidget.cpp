/*
 * Sits between Qt and a kit Window as its top-level widget. Input, moves, resizes and close
 * requests go from Qt to the window; level, background, cursor and toolbar changes go from the
 * window to Qt. LayOutContent places the menu bar, the toolbar strip and the content area, and
 * ReportGeometry subtracts the same HeightAboveContent, so the window hears of the content area
 * alone. Frame changes and close requests reach the window as queued calls holding a reference to
 * it.
 */
#include "kit/WindowWidget.h"

#include "kit/Cursor.h"
#include "kit/MenuBarPeer.h"
#include "kit/QtEventConversion.h"
#include "kit/Screen.h"
#include "kit/Toolbar.h"
#include "kit/ToolbarPeer.h"
#include "kit/Window.h"

#include <QAction>
#include <QCloseEvent>
#include <QRegularExpression>
#include <QPainter>
#include <QMenuBar>

namespace kit {

namespace {

// The area below a menu bar or a toolbar: input that reaches it directly
// goes to the window, as it does on the window widget.
class ContentArea final : public QWidget {
public:
    ContentArea(QWidget* parent, Window* window) : QWidget(parent), window(window)
    {
        // Without tracking Qt sends mouse moves only while a button is held.
        setMouseTracking(true);
        setAttribute(Qt::WA_TabletTracking, true);
    }

    void Detach() { window = nullptr; }

protected:
    bool event(QEvent* event) override
    {
        if (QtEventConversion_Deliver(event, this, window))
            return true;
        return QWidget::event(event);
    }

private:
    Window* window; // null once detached
};

// Asked once, in the constructor: a later change of style or level neither adds nor removes the
// bar.
bool ShowsMainMenu(const Window* window)
{
    return !window->IsPanel() && !window->SheetParent() && (window->StyleMask() & WindowStyleTitled) &&
           window->Level() == WindowLevel::Normal;
}

} // namespace

// The menu bar is made before the toolbar strip, whose place depends on whether there is a bar.
// With neither, content stays this widget itself and no layout is needed.
WindowWidget::WindowWidget(Window* window) : QWidget(nullptr), window(window)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking, true);
    setFocusPolicy(Qt::StrongFocus);
    if (ShowsMainMenu(window))
        menuBar = MenuBarPeer_Make(this);
    if (Toolbar* toolbar = window->GetToolbar()) {
        // Beside the menus when there is a bar: the content keeps its size.
        toolbarStrip = new ToolbarPeer(this, toolbar, menuBar != nullptr);
        if (menuBar)
            menuBar->setCornerWidget(toolbarStrip, Qt::TopRightCorner);
    }
    if (menuBar || toolbarStrip) {
        content = new ContentArea(this, window);
        LayOutContent();
    }
}

// The difference between the outer and inner rectangles on each side: an outer top of 70 and an
// inner top of 100 give 30. Negative differences count as 0.
QMargins WindowWidget::DecorationMargins() const
{
    if (!isVisible())
        return QMargins();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(std::max(0, inner.left() - outer.left()), std::max(0, inner.top() - outer.top()),
                    std::max(0, outer.right() - inner.right()), std::max(0, outer.bottom() - inner.bottom()));
}

void WindowWidget::CheckDecoration()
{
    if (!window)
        return;
    const QMargins now = DecorationMargins();
    if (now == knownDecoration)
        return;
    // Stored before the call is queued, so further events with the same margins do not queue it
    // again.
    knownDecoration = now;
    // Later: the window may set this widget's geometry again.
    QMetaObject::invokeMethod(
        this, [w = foundation::RetainRef(window)]() { w->PeerDecorationDidChange(); }, Qt::QueuedConnection);
}

void WindowWidget::Detach()
{
    window = nullptr;
    if (toolbarStrip)
        toolbarStrip->Detach();
    // The cast holds because the constructor sets content to nothing but a ContentArea when it is
    // not this widget.
    if (content != this)
        static_cast<ContentArea*>(content)->Detach();
}

int WindowWidget::MenuBarHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

// A strip inside the menu bar shares its row and adds nothing. With a bar of 24 the result is 24;
// without a bar, a visible strip of 40 in its own row gives 40.
int WindowWidget::HeightAboveContent() const
{
    const bool ownRow = toolbarStrip && !toolbarStrip->IsInMenuBar() && window && window->GetToolbar() &&
                        window->GetToolbar()->IsVisible();
    return MenuBarHeight() + (ownRow ? toolbarStrip->StripHeight() : 0);
}

void WindowWidget::ToolbarDidChange(bool resized)
{
    if (!toolbarStrip)
        return;
    if (!resized) {
        toolbarStrip->ShowSelection();
        return;
    }
    // The items are rebuilt first, since the layout then asks the strip for its height.
    toolbarStrip->Reload();
    LayOutContent();
}

void WindowWidget::LayOutContent()
{
    if (content == this)
        return;
    const int bar = MenuBarHeight();
    if (menuBar)
        menuBar->setGeometry(0, 0, width(), bar);
    const int above = HeightAboveContent();
    if (toolbarStrip && toolbarStrip->IsInMenuBar()) {
        // As the bar's corner widget the strip is placed by the menu bar, so only its visibility
        // is set here.
        toolbarStrip->setVisible(window && window->GetToolbar() && window->GetToolbar()->IsVisible());
        menuBar->adjustSize();
        // adjustSize shrinks the bar to its size hint, so the full width is set again.
        menuBar->setGeometry(0, 0, width(), bar);
    } else if (toolbarStrip) {
        toolbarStrip->setGeometry(0, bar, width(), above - bar);
        // A hidden toolbar adds no height, which makes above equal to bar and hides the strip.
        toolbarStrip->setVisible(above > bar);
    }
    // The height stops at 0 when the widget is shorter than the rows above the content: 50 high
    // with 64 above gives 0, not -14.
    content->setGeometry(0, above, width(), std::max(0, height() - above));
}

// Needs an attached window, as does ApplyBackground.
void WindowWidget::ApplyLevel()
{
    Qt::WindowFlags flags = Qt::Window;
    if (window->IsPanel() || window->Level() == WindowLevel::Floating)
        flags = Qt::Tool;
    // A floating window stays above the document window as its tool window
    // (Window.cpp sets that owner), never above other programs.
    if (window->IsBorderless())
        flags |= Qt::FramelessWindowHint;
    // A non-activating panel is shown and clicked without taking the
    // keyboard from the document window.
    if (window->IsNonactivating())
        flags |= Qt::WindowDoesNotAcceptFocus;
    setAttribute(Qt::WA_ShowWithoutActivating, window->IsNonactivating());
    // setWindowFlags hides the widget, so its visibility is read first and restored at the end.
    // The modality is set in between because Qt applies a change of it only when the widget is
    // next shown.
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
    if (!window) {
        QWidget::paintEvent(event);
        return;
    }
    const std::optional<Color>& color = window->BackgroundColor();
    if (!color) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Source mode replaces the pixels, alpha included, instead of blending over what is there, so
    // a translucent colour keeps its own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Color_ToQColor(*color));
}

void WindowWidget::ApplyCursor(Cursor* cursor, double x, double yUp)
{
    // yUp counts from the bottom edge and Qt from the top: at height 300, a yUp of 280 becomes 20.
    // A point over no child falls back to this widget.
    QWidget* under = childAt(QPoint(static_cast<int>(x), static_cast<int>(height() - yUp)));
    QWidget* target = under ? under : this;
    if (cursor)
        target->setCursor(cursor->ToQCursor());
    else
        target->unsetCursor();
}

bool WindowWidget::OpenMenuWithMnemonic(const std::string& letter)
{
    const QString typed = QString::fromStdString(letter).toLower();
    if (!menuBar || typed.size() != 1)
        return false;
    for (QAction* action : menuBar->actions()) {
        const QString title = action->text();
        // Finds an ampersand followed by another character. In "&File" the mark is 0 and the
        // letter after it is F, which matches a typed "f" once both are in lower case.
        const qsizetype mark = title.indexOf(QRegularExpression("&[^&]"));
        if (mark >= 0 && title.at(mark + 1).toLower() == typed.at(0) && action->isEnabled() && action->menu()) {
            menuBar->setActiveAction(action);
            return true;
        }
    }
    return false;
}

bool WindowWidget::event(QEvent* event)
{
    if (QtEventConversion_Deliver(event, this, window))
        return true;
    return QWidget::event(event);
}

void WindowWidget::ReportGeometry()
{
    if (!window)
        return;
    foundation::Ref<Screen> primary = Screen::Main();
    QRect r = geometry();
    // setTop moves the top edge and leaves the bottom, so the height shrinks too: y 100 and height
    // 600 with 24 above become y 124 and height 576.
    r.setTop(r.top() + HeightAboveContent());
    double primaryHeight = primary ? primary->Frame().size.height : r.height();
    window->PeerDidChangeGeometry(Screen_FlipRect(RectMake(r.x(), r.y(), r.width(), r.height()), primaryHeight));
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    ReportGeometry();
    CheckDecoration();
}

void WindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The children are laid out before the window is told, so its reaction finds the content area
    // already fitted.
    LayOutContent();
    ReportGeometry();
    CheckDecoration();
}

bool WindowWidget::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // The window manager frames the window by reparenting it and says how
    // thick the frame is in a property; the toolkit sends no event for
    // either, so both are watched here (X11's event codes).
    constexpr uint8_t ReparentNotify = 21;
    constexpr uint8_t PropertyNotify = 28;
    if (eventType == "xcb_generic_event_t" && message) {
        // The first byte of an X11 event is its code, and the top bit marks an event sent by
        // another client. The mask drops that bit: 156 becomes 28, a PropertyNotify.
        const uint8_t code = static_cast<const uint8_t*>(message)[0] & 0x7f;
        if (code == ReparentNotify || code == PropertyNotify)
            QMetaObject::invokeMethod(this, [this]() { CheckDecoration(); }, Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // The window decides: ordering out drops this widget later, not now.
    event->ignore();
    if (!window)
        return;
    // Runs after Qt has left this handler. The reference keeps the window alive until then, and
    // the call is dropped if this widget is destroyed first.
    QMetaObject::invokeMethod(
        this, [w = foundation::RetainRef(window)]() { w->PerformClose(); }, Qt::QueuedConnection);
}

} // namespace kit

/*
 * Shows a toolbar as a row of button widgets, one per item, in either a strip of its own or the
 * menu bar's row. Reload discards and rebuilds all buttons from the toolbar's items, while
 * ShowSelection merely repaints those present. A click travels from the button to
 * Toolbar::ClickItem, which may cause a rebuild while the button is still handling it; buttons are
 * therefore detached first and deleted later.
 */
#include "kit/ToolbarPeer.h"

#include "kit/Image.h"
#include "kit/Toolbar.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {

// In a row of its own: the picture over the label.
constexpr int ImageSide = 32;
constexpr int ItemPadding = 8;   // left and right of the wider of picture and label
constexpr int TopMargin = 4;
constexpr int LabelGap = 2;      // between picture and label
constexpr int BottomMargin = 5;
constexpr int StripMargin = 6;   // before the first item
constexpr double SelectionRadius = 5.0;
// In the menu bar's row: the picture beside the label, no taller than the
// bar's title text (its titles add their own margins), so the bar keeps its
// height.
constexpr int RowImageSide = 14;
constexpr int RowGap = 4;        // between picture and label

// Used for both the buttons' hint and the strip's height, so the two agree in the menu bar's row.
int RowHeight(const QWidget* widget) { return QFontMetrics(widget->font()).height(); }

QFont LabelFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// Holds a reference to its item, so it can still paint after the toolbar has dropped the item and
// until its deferred deletion. The toolbar is only borrowed and is cleared by Detach.
class ItemButton final : public QAbstractButton {
public:
    ItemButton(QWidget* parent, Toolbar* toolbar, ToolbarItem* item, bool inRow)
        : QAbstractButton(parent), toolbar(toolbar), item(foundation::RetainRef(item)), inRow(inRow)
    {
        // A click on the toolbar leaves the keyboard focus where it was, for instance in a text
        // being edited.
        setFocusPolicy(Qt::NoFocus);
        // The label is copied here, so a changed label appears once Reload has built a new button.
        setText(QString::fromStdString(item->Label()));
        setToolTip(text());
        connect(this, &QAbstractButton::clicked, this, [this]() {
            // The temporary reference keeps the toolbar alive until ClickItem returns, even if the
            // action makes its owner let go of it.
            if (this->toolbar)
                foundation::RetainRef(this->toolbar)->ClickItem(this->item.Get());
        });
    }

    void Detach() { toolbar = nullptr; }

    QSize sizeHint() const override
    {
        if (inRow) {
            const QFontMetrics metrics(font());
            // Picture and label stand side by side, so their widths add up: a label 40 wide gives
            // 14 + 4 + 40 + 16 = 74.
            return QSize(RowImageSide + RowGap + metrics.horizontalAdvance(text()) + 2 * ItemPadding, RowHeight(this));
        }
        const QFontMetrics metrics(LabelFont(this));
        // Picture and label are stacked, so the wider one counts: a label 40 wide gives 40 + 16 =
        // 56, one 20 wide gives 32 + 16 = 48.
        const int width = std::max(ImageSide, metrics.horizontalAdvance(text())) + 2 * ItemPadding;
        return QSize(width, TopMargin + ImageSide + LabelGap + metrics.height() + BottomMargin);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Read at paint time, so a repaint is enough to show a new selection. An empty selection
        // means none, even for an item whose identifier is empty.
        const bool selected = toolbar && !toolbar->SelectedItemIdentifier().empty() &&
                              toolbar->SelectedItemIdentifier() == item->ItemIdentifier();
        const QColor ground = palette().color(QPalette::Window);
        if (selected || isDown()) {
            painter.setPen(Qt::NoPen);
            // The pressed shade is the darker of the two and wins when the item is also selected.
            painter.setBrush(ground.darker(isDown() ? 140 : 122));
            // The one-pixel inset leaves a two-pixel gap between the grounds of neighbouring
            // buttons, which themselves touch.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), SelectionRadius, SelectionRadius);
        }
        if (inRow) {
            // The picture shrinks in a bar lower than 14 pixels, but the label's left edge stays
            // at 8 + 14 + 4 = 26, so labels do not shift.
            const int side = std::min(RowImageSide, height());
            if (Image* image = item->GetImage())
                painter.drawImage(QRectF(ItemPadding, (height() - side) / 2.0, side, side), image->Pixels());
            painter.setPen(palette().color(QPalette::WindowText));
            const int left = ItemPadding + RowImageSide + RowGap;
            painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
            return;
        }
        if (Image* image = item->GetImage()) {
            const QRectF place((width() - ImageSide) / 2.0, TopMargin, ImageSide, ImageSide);
            painter.drawImage(place, image->Pixels());
        }
        painter.setFont(LabelFont(this));
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(painter.font());
        painter.drawText(QRect(0, TopMargin + ImageSide + LabelGap, width(), metrics.height()), Qt::AlignHCenter,
                         text());
    }

private:
    Toolbar* toolbar; // borrowed; null once detached
    foundation::Ref<ToolbarItem> item;
    const bool inRow;
};

} // namespace

ToolbarPeer::ToolbarPeer(QWidget* parent, Toolbar* toolbar, bool inMenuBar)
    : QWidget(parent), toolbar(toolbar), inMenuBar(inMenuBar)
{
    Reload();
}

void ToolbarPeer::Detach()
{
    // With no toolbar, Reload removes the old buttons and builds none.
    toolbar = nullptr;
    Reload();
}

void ToolbarPeer::Reload()
{
    for (QWidget* button : buttons) {
        // A discarded button lives on until the event loop deletes it, and must not reach the
        // toolbar in the meantime. The cast holds because Reload puts only ItemButtons into the
        // list.
        static_cast<ItemButton*>(button)->Detach();
        button->hide();
        // Later: the click being handled may be this button's own.
        button->deleteLater();
    }
    buttons.clear();
    if (toolbar)
        for (const foundation::Ref<ToolbarItem>& item : toolbar->Items()) {
            auto* button = new ItemButton(this, toolbar, item.Get(), inMenuBar);
            // A child added to a parent already on screen stays hidden until it is shown
            // explicitly.
            button->show();
            buttons.push_back(button);
        }
    LayOutItems();
    // The width hint depends on the buttons, so a surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

void ToolbarPeer::ShowSelection()
{
    for (QWidget* button : buttons)
        button->update();
}

QSize ToolbarPeer::sizeHint() const
{
    // There is a margin before the first item but none after the last: buttons of 48 and 56 give 6
    // + 48 + 56 = 110.
    int width = StripMargin;
    for (QWidget* button : buttons)
        width += button->sizeHint().width();
    return QSize(width, StripHeight());
}

int ToolbarPeer::StripHeight() const
{
    if (inMenuBar)
        return RowHeight(this);
    const QFontMetrics metrics(LabelFont(this));
    // The extra pixel is the hairline's: with a label 12 high the button wants 55 and the strip
    // 56.
    return TopMargin + ImageSide + LabelGap + metrics.height() + BottomMargin + 1;
}

void ToolbarPeer::LayOutItems()
{
    int x = StripMargin;
    for (QWidget* button : buttons) {
        const QSize size = button->sizeHint();
        // In its own strip a button stops one pixel short of the bottom so it never covers the
        // hairline; a strip 40 high gives a 55-high button 39. The inner maximum prevents a
        // negative height while the strip has none.
        const int tall = inMenuBar ? height() : std::min(size.height(), std::max(0, height() - 1));
        button->setGeometry(x, 0, size.width(), tall);
        x += size.width();
    }
}

void ToolbarPeer::paintEvent(QPaintEvent*)
{
    if (inMenuBar)
        return; // on the bar's own ground
    QPainter painter(this);
    const QColor ground = palette().color(QPalette::Window);
    painter.fillRect(rect(), ground);
    // The hairline that parts the strip from the content below.
    painter.fillRect(QRect(0, height() - 1, width(), 1), ground.darker(130));
}

void ToolbarPeer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutItems();
}

// Accepting presses and releases that land between the buttons keeps them from passing on to the
// parent widget.
void ToolbarPeer::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ToolbarPeer::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

} // namespace kit

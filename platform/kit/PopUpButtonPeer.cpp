#include "kit/PopUpButtonPeer.h"

#include "kit/GraphicsContext.h"
#include "kit/PopUpButton.h"

#include <QComboBox>
#include <QPainter>

namespace kit {

class PopUpButtonPeer::Box final : public QComboBox {
public:
    explicit Box(PopUpButton* button) : button(button)
    {
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QComboBox::activated, this, [this](int index) {
            if (this->button && !syncing)
                this->button->PeerDidPickItem(index);
        });
        Sync();
    }

    void Sync()
    {
        if (!button)
            return;
        syncing = true;
        const std::vector<foundation::Ref<MenuItem>>& items = button->GetMenu()->Items();
        bool same = count() == static_cast<int>(items.size());
        for (int index = 0; same && index < count(); ++index)
            same = itemText(index) == QString::fromStdString(items[static_cast<size_t>(index)]->Title());
        if (!same) {
            clear();
            for (const foundation::Ref<MenuItem>& item : items)
                addItem(QString::fromStdString(item->Title()));
        }
        setCurrentIndex(static_cast<int>(button->IndexOfSelectedItem()));
        syncing = false;
    }

    // The titles may have changed in the menu itself (localisation).
    void showPopup() override
    {
        Sync();
        QComboBox::showPopup();
    }

    // A button with a cell is drawn by it, in the button's y-up bounds.
    void paintEvent(QPaintEvent* event) override
    {
        foundation::Ref<PopUpButtonCell> cell = button ? foundation::RetainRef(button->Cell()) : nullptr;
        if (!cell) {
            QComboBox::paintEvent(event);
            return;
        }
        QPainter painter(this);
        GraphicsContext context(&painter, height());
        GraphicsContext_Push(&context);
        cell->DrawWithFrame(button->Bounds(), button);
        GraphicsContext_Pop();
    }

    PopUpButton* button; // borrowed: the button owns the peer; null once the peer is gone
    bool syncing = false;
};

PopUpButtonPeer::PopUpButtonPeer(PopUpButton* button) : box(std::make_unique<Box>(button)) {}

PopUpButtonPeer::~PopUpButtonPeer()
{
    // A pick may remove the button from its window inside the box's own
    // signal: the widget is cut loose and deleted by the event loop.
    Box* widget = box.release();
    widget->button = nullptr;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

QWidget* PopUpButtonPeer::Widget() { return box.get(); }

void PopUpButtonPeer::Update() { box->update(); }

bool PopUpButtonPeer::DisplayNow()
{
    if (!box->isVisible())
        return false;
    box->repaint();
    return true;
}

void PopUpButtonPeer::Sync() { box->Sync(); }

} // namespace kit

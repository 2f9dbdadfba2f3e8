/*
 * Combines a toggle button with a separate cell that draws the box. The button keeps the state and
 * handles clicks; at each redraw the button paints itself first, then hands its state to the cell,
 * which paints over it.
 */
#include "panels/tools/PenolithCheckBox.h"

#include "kit/GraphicsContext.h"

#include <QPainter>

#include <new>

const foundation::Class* PenolithCheckBox::StaticClass()
{
    static const foundation::Class type("PenolithCheckBox", kit::Button::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithCheckBox> PenolithCheckBox::make(kit::Rect frame, const std::string& title)
{
    foundation::Ref<PenolithCheckBox> box =
        foundation::Ref<PenolithCheckBox>::Adopt(new (std::nothrow) PenolithCheckBox(frame));
    if (!box)
        return nullptr;
    // A box is never handed out without its cell, which is why DrawRect uses the cell unchecked.
    box->cell_ = PenolithButtonCell::make();
    if (!box->cell_)
        return nullptr;
    box->SetButtonType(kit::ButtonType::Toggle);
    box->SetBordered(false);
    box->SetImagePosition(kit::ImagePosition::Left);
    box->SetTitle(title);
    return box;
}

void PenolithCheckBox::DrawRect(kit::Rect dirtyRect)
{
    kit::Button::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter)
        return;
    // The cell counts downwards from the top, as a button's own (flipped)
    // coordinates do; our views count upwards.
    const kit::Rect bounds = Bounds();
    painter->save();
    // Together with the scale this maps y to 2 * origin + height - y: in bounds from 0 to 20, 3
    // becomes 17.
    painter->translate(0.0, bounds.origin.y * 2 + bounds.size.height);
    painter->scale(1.0, -1.0);
    cell_->setState(State());
    cell_->drawImage(nullptr, bounds, this);
    painter->restore();
}

/*
 * Configures a borderless toggle button through the base button's setters; make runs setup itself,
 * so its callers need not.
 */
#include "panels/tools/PenolithRulerButton.h"

#include <new>

const foundation::Class* PenolithRulerButton::StaticClass()
{
    static const foundation::Class type("PenolithRulerButton", kit::Button::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithRulerButton> PenolithRulerButton::make(kit::Rect frame)
{
    foundation::Ref<PenolithRulerButton> button =
        foundation::Ref<PenolithRulerButton>::Adopt(new (std::nothrow) PenolithRulerButton(frame));
    // A failed allocation skips setup and is passed on as null.
    if (button)
        button->setup();
    return button;
}

void PenolithRulerButton::setup()
{
    SetBordered(false);
    SetButtonType(kit::ButtonType::Toggle);
    SetImagePosition(kit::ImagePosition::Left);
}

// One colour applies to the whole title, so a later call replaces both.
void PenolithRulerButton::setTitle(const std::string& title, kit::Color color)
{
    SetTitleColor(color);
    SetTitle(title);
}

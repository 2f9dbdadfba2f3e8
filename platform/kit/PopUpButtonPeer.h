// PopUpButtonPeer: the on-screen peer of a PopUpButton: the toolkit's combo
// box listing the titles of the button's menu items (read again before the
// list opens) with its selected item current (none shows blank), painted by
// the button's cell when it has one. A pick from the list is reported to
// the button, which selects it and runs its action.
// Owned by its button.
#pragma once

#include "kit/ViewPeer.h"

#include <memory>

namespace kit {

class PopUpButton;

class PopUpButtonPeer final : public ViewPeer {
public:
    explicit PopUpButtonPeer(PopUpButton* button);
    ~PopUpButtonPeer() override;

    QWidget* Widget() override;
    void Update() override;
    bool DisplayNow() override;

    // The button's items and selection, shown again.
    void Sync();

private:
    class Box;
    std::unique_ptr<Box> box;
};

} // namespace kit

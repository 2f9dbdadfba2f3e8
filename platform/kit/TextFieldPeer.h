// TextFieldPeer: the on-screen peer of a TextField: a toolkit line editor
// showing the field's text, font, colour, alignment, border and background.
// While the field is editable it takes the keyboard: each typed change is
// offered to the field (a refused one is undone at once), and Return or the
// loss of the keyboard commits the editing. A field that is not editable
// shows read-only text, takes no focus and lets the mouse through. Owned by
// its field.
#pragma once

#include "kit/ViewPeer.h"

#include <memory>

namespace kit {

class TextField;

class TextFieldPeer final : public ViewPeer {
public:
    explicit TextFieldPeer(TextField* field);
    ~TextFieldPeer() override;

    QWidget* Widget() override;
    void Update() override;
    bool DisplayNow() override;

    // The field's text and looks, shown again.
    void Sync();

private:
    class Editor;
    std::unique_ptr<Editor> editor;
};

} // namespace kit

// TextViewPeer: the on-screen peer of a TextView: a toolkit rich-text
// editor set up for plain text with the kit's text layout (no frame, no
// margins, no scroll bars, a transparent background, lines centred). It
// shows the view's text, font and colour, edits while the view is editable
// (taking keys and the mouse inside it) and reports typing back to the view;
// while the view is not editable it is read-only, takes no focus and lets
// the mouse through. Owned by its view.
#pragma once

#include "kit/ViewPeer.h"

#include <memory>

namespace kit {

class TextView;

class TextViewPeer final : public ViewPeer {
public:
    explicit TextViewPeer(TextView* view);
    ~TextViewPeer() override;

    QWidget* Widget() override;
    void Update() override;
    bool DisplayNow() override;

    // The view's text, font, colour and editability, shown again.
    void Sync();
    void SelectAll();
    void InsertText(const std::string& typed);

private:
    class Editor;
    std::unique_ptr<Editor> editor;
};

} // namespace kit

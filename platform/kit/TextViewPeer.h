// TextViewPeer: the on-screen peer of a TextView: a widget over the turned
// box's bounding rectangle that paints the text turned, holding (and giving
// its focus to) a toolkit rich-text editor over the level box, shown while
// the box is level. The editor is set up for plain text with the kit's text
// layout (no frame, no margins, no scroll bars, a transparent background,
// lines centred); it shows the view's text, font and colour, edits while the
// view is editable (taking keys and the mouse inside it) and reports typing
// back to the view. While the view is not editable the peer is read-only,
// takes no focus and lets the mouse through. Owned by its view.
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
    class Surface;
    std::unique_ptr<Surface> surface;
};

} // namespace kit

// PopUpButtonCell: draws a pop-up button in place of the toolkit's combo box
// look, the platform's way: the border and background first, then the
// interior (the selected item's state image, image, title and key
// equivalent, or the separator when the selected item is one). A pop-up
// button without a cell keeps the toolkit's look; one given a cell
// (PopUpButton::SetCell) is drawn by these methods in its peer's paint,
// with `frame` the button's bounds in its own y-up coordinates and the
// paint's GraphicsContext current. The list that opens on a click, picks
// and actions are the button's whatever draws it.
//
// The plain cell draws a white field with a grey border, a check mark at
// the left while the selected item is on, the title in black in the cell's
// font (the system font of 13 points unless set) 18 points in and centred
// on the height, the key equivalent at the right, a grey line across the
// middle for a separator. The kit's items carry no image: the plain cell
// draws none. Subclasses override what they draw their own way. Text needs
// a display (TextLayout.h). Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Font.h"
#include "kit/Geometry.h"

#include <string>

namespace kit {

class PopUpButton;

class PopUpButtonCell : public foundation::Object {
    FOUNDATION_CLASS(PopUpButtonCell)

    // Null when memory runs out.
    static foundation::Ref<PopUpButtonCell> Make();
    ~PopUpButtonCell() override = default;

    Font GetFont() const { return font; }
    void SetFont(const Font& value) { font = value; }
    // The title the cell shows for `view`: its selected item's title, empty
    // with none (or without a view).
    static std::string TitleOf(const PopUpButton* view);

    // The whole button, in the order above.
    void DrawWithFrame(Rect frame, PopUpButton* view);

    virtual void DrawBorderAndBackgroundWithFrame(Rect frame, PopUpButton* view);
    virtual void DrawStateImageWithFrame(Rect frame, PopUpButton* view);
    virtual void DrawImageWithFrame(Rect frame, PopUpButton* view);
    virtual void DrawTitleWithFrame(Rect frame, PopUpButton* view);
    virtual void DrawKeyEquivalentWithFrame(Rect frame, PopUpButton* view);
    virtual void DrawSeparatorItemWithFrame(Rect frame, PopUpButton* view);

protected:
    PopUpButtonCell() = default;

private:
    Font font = Font_System(13.0);
};

} // namespace kit

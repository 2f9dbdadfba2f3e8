// Label: a line of text that cannot be edited (the platform's non-editable,
// borderless text field), drawn in the system font.
//
// SizeToFit sets the frame's size to the text's: its advance width plus the
// field's 2-point inset on either side, by the font's line height. Fonts
// are measured through the toolkit when its application runs; without one
// (logic tests without a display) a fixed estimate stands in: 0.55 of the
// point size per character and 1.2 of it per line. Drawn left-aligned,
// vertically centred, in the text colour; nothing without a context.
#pragma once

#include "kit/Color.h"
#include "kit/View.h"

#include <string>

namespace kit {

class Label : public View {
    FOUNDATION_CLASS(Label)

    // Null when memory runs out. `text` is UTF-8.
    static foundation::Ref<Label> Make(const std::string& text, double pointSize = 13.0);

    const std::string& Text() const { return text; }
    void SetText(const std::string& text);
    double PointSize() const { return pointSize; }
    void SetPointSize(double size);
    Color TextColor() const { return textColor; }
    void SetTextColor(Color color);

    // The size the text needs (see above).
    Size FittingSize() const;
    void SizeToFit() { SetFrameSize(FittingSize()); }

    void DrawRect(Rect dirtyRect) override;
    // Clicks reach what lies beneath, as the platform's non-selectable field.
    View* HitTest(Point pointInSuperview) override { return nullptr; }

private:
    Label(const std::string& text, double pointSize) : text(text), pointSize(pointSize) {}
    std::string text;
    double pointSize;
    Color textColor = Color_MakeWhite(0.0);
};

} // namespace kit

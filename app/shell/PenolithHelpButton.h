// PenolithHelpButton and PenolithArrowButton: the buttons of the help pages
// (Close, Support page, and the chevrons at each side of a page). Both are
// PenolithButtons, which track the press and send the action; these only
// draw.
//
// PenolithHelpButton: a rounded rectangle (the bounds inset by 2 points,
// corner radius `cornerRadius`, 5 when it is 0 or less) stroked at width 1
// in the line colour L = `borderColor` (white when none), at half its alpha
// while highlighted. Bordered: an outline with the text in L. Not bordered:
// the shape is also filled with L and the text is black (half transparent
// while highlighted). The text is centred, its line vertically centred by
// the height of "hy" whatever its own letters. `fittingSize` is the text's
// size in the button's font (the 17-point system font when none); callers
// add their own margins.
//
// PenolithArrowButton: an open chevron of two segments about the centre of
// the rectangle being redrawn, 20 by 40 points, stroked at width 1 in white
// (half transparent while highlighted): `direction` 0 points left, 1 right,
// 2 has its apex at the lower y, 3 at the higher y; any other value draws
// nothing.
//
// The kit keeps a view's alpha without compositing it, so both buttons
// draw at the product of their own and their ancestors' alpha (a help
// panel fades its buttons through their parent). Setters do not redraw.
// Main thread only.
#pragma once

#include "panels/tools/PenolithButton.h"

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Geometry.h"

#include <optional>
#include <string>
#include <vector>

constexpr double PenolithHelpButtonDefaultFontSize = 17.0;
constexpr double PenolithHelpButtonDefaultCornerRadius = 5.0;
constexpr double PenolithHelpButtonInset = 2.0;

// The product of the view's alpha and its ancestors'.
double PenolithHelpButton_EffectiveAlpha(const kit::View* view);

class PenolithHelpButton : public PenolithButton {
    FOUNDATION_CLASS(PenolithHelpButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithHelpButton> make(kit::Rect frame = kit::Rect{});

    const std::string& stringValue() const { return stringValue_; }
    void setStringValue(const std::string& value) { stringValue_ = value; }
    const std::optional<kit::Color>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<kit::Color> value) { borderColor_ = value; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool value) { bordered_ = value; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double value) { cornerRadius_ = value; }
    const std::optional<kit::Font>& font() const { return font_; }
    void setFont(std::optional<kit::Font> value) { font_ = value; }

    // The font the text is drawn in.
    kit::Font effectiveFont() const;
    kit::Size fittingSize() const;

    // What a draw paints, without a graphics context (also what DrawRect
    // uses): the shape, its radius, the line colour, whether it is filled,
    // the text colour and the text rectangle.
    struct Appearance {
        kit::Rect shape;
        double radius = 0;
        kit::Color line;
        bool filled = false;
        kit::Color text;
        kit::Rect textRect;
    };
    Appearance appearance() const;

    void DrawRect(kit::Rect dirtyRect) override;

protected:
    explicit PenolithHelpButton(kit::Rect frame) : PenolithButton(frame) {}

private:
    std::string stringValue_;
    std::optional<kit::Color> borderColor_;
    bool bordered_ = false;
    double cornerRadius_ = 0;
    std::optional<kit::Font> font_;
};

class PenolithArrowButton : public PenolithButton {
    FOUNDATION_CLASS(PenolithArrowButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithArrowButton> make(kit::Rect frame = kit::Rect{});

    int32_t direction() const { return direction_; }
    void setDirection(int32_t value) { direction_ = value; }

    // The chevron's three points about the centre `c`; empty for a
    // direction without one.
    static std::vector<kit::Point> chevron(int32_t direction, kit::Point c);

    void DrawRect(kit::Rect dirtyRect) override;

protected:
    explicit PenolithArrowButton(kit::Rect frame) : PenolithButton(frame) {}

private:
    int32_t direction_ = 0;
};

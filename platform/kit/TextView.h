// TextView: an editable box of plain text (the platform's text field): its
// text, font and colour, whether it may be edited, and a rotation about its
// centre. Text is laid out and drawn by TextLayout.h (lines centred, broken
// at line breaks only).
//
// Editing. While editable the view accepts first responder; on screen its
// peer (TextViewPeer.h, a toolkit text editor) then takes the keyboard and
// the mouse inside the box itself, and every change of the text comes back
// here: StringValue follows, and the delegate hears textViewDidChange. The
// keys Return (and Enter) and Escape are not typed but offered to the
// delegate as the commands "insertNewline:" and "cancelOperation:"
// (DoCommandBySelector); an unanswered "insertNewline:" ends the editing, as
// the platform's field does. Making the view non-editable ends an editing
// in progress and tells the delegate textViewDidEndEditing. While not
// editable the view takes no keys, and mouse events pass through it to its
// superview, as they do for the platform's non-editable field.
// Without a display the same model is driven by SelectAll, InsertText and
// DoCommandBySelector.
//
// Rotation. FrameCenterRotation (degrees, counter-clockwise) turns the box
// about the centre of its frame: hit testing follows it, and on screen the
// peer covers the turned box's bounding rectangle (PeerFrame) and draws the
// text turned; the toolkit's editor itself, which cannot turn, shows only
// while the box is level.
//
// Ownership: the delegate is borrowed (its owner clears it before going).
// Main thread only.
#pragma once

#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/View.h"

#include <string>

class QPainter;

namespace kit {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidChange(TextView* view) {}
    virtual void textViewDidEndEditing(TextView* view) {}
    // True when the delegate did the command itself.
    virtual bool textViewDoCommandBySelector(TextView* view, const std::string& selector) { return false; }
};

class TextView : public View {
    FOUNDATION_CLASS(TextView)

    explicit TextView(Rect frame = Rect{});
    ~TextView() override;

    const std::string& StringValue() const { return text; }
    // Replaces the text (no delegate message, as for the platform's setter).
    void SetStringValue(const std::string& value);
    Font GetFont() const { return font; }
    void SetFont(const Font& value);
    Color TextColor() const { return color; }
    void SetTextColor(Color value);

    bool IsEditable() const { return editable; }
    void SetEditable(bool value);
    // Editing: the whole text is selected (the next typing replaces it).
    void SelectAll();
    bool IsWholeTextSelected() const { return wholeSelected; }
    // Typing: replaces the selection (or inserts at the end), then tells the
    // delegate. Ignored while not editable.
    void InsertText(const std::string& typed);
    // Offers a command to the delegate; see the manual for the defaults.
    bool DoCommandBySelector(const std::string& selector);

    double FrameCenterRotation() const { return rotation; }
    void SetFrameCenterRotation(double degrees);
    // The text's natural size for unbounded space (TextLayout_NaturalSize).
    Size NaturalSize() const;
    // Draws the text as the box shows it, in the painter's coordinates taken
    // as the box's own: points, y downwards from the unrotated box's top left.
    void DrawText(QPainter* painter) const;

    TextViewDelegate* Delegate() const { return delegate; }
    void SetDelegate(TextViewDelegate* value) { delegate = value; }

    bool AcceptsFirstResponder() override { return editable; }
    Rect PeerFrame() const override;
    // While editable, presses inside the box are the editing's own (the
    // peer places the caret); otherwise they go to the superview.
    void MouseDown(Event* event) override;
    void MouseDragged(Event* event) override;
    void MouseUp(Event* event) override;
    View* HitTest(Point pointInSuperview) override;
    std::unique_ptr<ViewPeer> MakePeer() override;

    // For the peer: the toolkit editor's text changed (typing).
    void PeerTextDidChange(const std::string& value);

private:
    void NotifyChange();

    std::string text;
    Font font;
    Color color = Color_MakeWhite(0.0);
    bool editable = false;
    bool wholeSelected = false;
    double rotation = 0.0;
    TextViewDelegate* delegate = nullptr;
};

} // namespace kit

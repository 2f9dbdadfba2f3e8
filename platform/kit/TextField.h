// TextField: a one-line text control (the platform's text field): an
// editable entry box, or, not editable and without border, a label.
//
// Value. The field shows StringValue; with a formatter (Formatter.h) it
// also holds the value read from it (ObjectValue), and SetObjectValue shows
// the formatter's text for a value. IntegerValue answers a number value's
// integer, otherwise the leading integer of the text.
//
// Editing, as the platform's field does it. The first change of the text
// (typing, or TypeText without a display) begins an editing: the delegate
// is asked controlTextShouldBeginEditing, and a refusal drops the change.
// Every accepted change tells the delegate controlTextDidChange. The
// editing ends with CommitEditing (Return, or the field losing the
// keyboard, on screen): the formatter, when there is one, reads the text;
// a refusal keeps the editing going and tells the delegate
// controlDidFailToFormatString; otherwise the value is taken, the text
// becomes the formatter's text for it, the delegate hears
// controlTextDidEndEditing and the action runs with the field. Setting the
// value while editing ends the editing without asking anyone.
//
// On screen the peer (TextFieldPeer.h) is a toolkit line editor that shows
// the text, takes typing while the field is editable and reports back here.
//
// Ownership: the delegate is borrowed (its owner clears it before going);
// the formatter is retained; whoever sets the action keeps what it captures
// alive while the field lives. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Formatter.h"
#include "kit/View.h"

#include <functional>
#include <string>

namespace kit {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // False refuses the editing (the typed change is dropped).
    virtual bool controlTextShouldBeginEditing(TextField* field) { return true; }
    virtual void controlTextDidChange(TextField* field) {}
    virtual void controlTextDidEndEditing(TextField* field) {}
    // The formatter refused the text; the editing goes on.
    virtual void controlDidFailToFormatString(TextField* field, const std::string& text, const std::string& error) {}
};

enum class TextAlignment { Left, Center, Right };

class TextField : public View {
    FOUNDATION_CLASS(TextField)

    // An editable, bordered entry box. Null when memory runs out.
    static foundation::Ref<TextField> Make(Rect frame = Rect{});
    // A label: not editable, no border, no background. Null when memory runs out.
    static foundation::Ref<TextField> MakeLabel(const std::string& text, Rect frame = Rect{});
    ~TextField() override;

    const std::string& StringValue() const { return text; }
    // Replaces the text (ends an editing; no delegate message). With a
    // formatter the value is read from it quietly (null when refused).
    void SetStringValue(const std::string& value);
    foundation::Object* ObjectValue() const { return objectValue.Get(); }
    // Shows `value` through the formatter (or a Number's or String's own
    // text without one); the field keeps a reference.
    void SetObjectValue(foundation::Object* value);
    long long IntegerValue() const;
    void SetIntegerValue(long long value);

    Formatter* GetFormatter() const { return formatter.Get(); }
    void SetFormatter(Formatter* value) { formatter = foundation::RetainRef(value); }

    bool IsEditable() const { return editable; }
    void SetEditable(bool value);
    bool IsBordered() const { return bordered; }
    void SetBordered(bool value);
    bool DrawsBackground() const { return drawsBackground; }
    void SetDrawsBackground(bool value);
    Font GetFont() const { return font; }
    void SetFont(const Font& value);
    Color TextColor() const { return textColor; }
    void SetTextColor(Color value);
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value);

    TextFieldDelegate* Delegate() const { return delegate; }
    void SetDelegate(TextFieldDelegate* value) { delegate = value; }
    void SetAction(std::function<void(TextField* sender)> value) { action = std::move(value); }

    bool IsEditing() const { return editing; }
    // A change of the whole text as typing makes it (see the manual): false
    // when the field is not editable or the delegate refused the editing.
    bool TypeText(const std::string& value);
    // Ends the editing (see the manual): false when the formatter refused
    // the text. True at once when no editing is going on.
    bool CommitEditing();

    bool AcceptsFirstResponder() override { return editable; }
    std::unique_ptr<ViewPeer> MakePeer() override;

    // For the peer: the toolkit editor's text changed by typing; false when
    // the change is refused (the peer shows the field's text again).
    bool PeerTextDidChange(const std::string& value);

protected:
    explicit TextField(Rect frame) : View(frame) {}

private:
    void Sync();

    std::string text;
    foundation::Ref<foundation::Object> objectValue;
    foundation::Ref<Formatter> formatter;
    bool editable = true;
    bool bordered = true;
    bool drawsBackground = true;
    Font font = Font_System(13.0);
    Color textColor = Color_MakeWhite(0.0);
    TextAlignment alignment = TextAlignment::Left;
    TextFieldDelegate* delegate = nullptr;
    std::function<void(TextField*)> action;
    bool editing = false;
    bool committing = false;
};

} // namespace kit

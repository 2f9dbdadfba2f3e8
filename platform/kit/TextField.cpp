/*
 * Holds a field's text, value and looks, and runs the steps of an editing with or without a
 * widget. The setters store their value and call Sync, which has the peer, if there is one, show
 * the new state. Typing goes the other way: the peer or TypeText hands the whole text to
 * PeerTextDidChange, and CommitEditing later turns it into the value. The `editing` flag links the
 * two: the first accepted change sets it, and CommitEditing does nothing without it.
 */
#include "kit/TextField.h"

#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/NumberFormatter.h"
#include "kit/TextFieldPeer.h"

#include <new>

namespace kit {

const foundation::Class* TextField::StaticClass()
{
    static const foundation::Class type("TextField", View::StaticClass(), {});
    return &type;
}

foundation::Ref<TextField> TextField::Make(Rect frame)
{
    return foundation::Ref<TextField>::Adopt(new (std::nothrow) TextField(frame));
}

foundation::Ref<TextField> TextField::MakeLabel(const std::string& text, Rect frame)
{
    foundation::Ref<TextField> label = Make(frame);
    if (!label)
        return label;
    label->editable = false;
    label->bordered = false;
    label->drawsBackground = false;
    label->SetStringValue(text);
    return label;
}

TextField::~TextField() = default;

// The cast relies on MakePeer making this kind of peer; a field without a peer gives null.
static TextFieldPeer* PeerOf(const TextField* field) { return static_cast<TextFieldPeer*>(field->Peer()); }

void TextField::Sync()
{
    if (TextFieldPeer* peer = PeerOf(this))
        peer->Sync();
    SetNeedsDisplay(true);
}

void TextField::SetStringValue(const std::string& value)
{
    // Cleared first, so that a later commit from the peer, such as on loss of the keyboard, finds
    // nothing to do.
    editing = false;
    text = value;
    objectValue = nullptr;
    if (formatter)
        formatter->GetObjectValue(&objectValue, text, nullptr);
    Sync();
}

static std::string OwnText(const foundation::Object* value)
{
    if (const foundation::String* string = foundation::As<foundation::String>(value))
        return std::string(string->View());
    // A real gets six decimals from std::to_string: 2.5 becomes 2.500000, while the integer 3
    // stays 3.
    if (const foundation::Number* number = foundation::As<foundation::Number>(value))
        return number->IsReal() ? std::to_string(number->DoubleValue()) : std::to_string(number->LongLongValue());
    return std::string();
}

void TextField::SetObjectValue(foundation::Object* value)
{
    editing = false;
    objectValue = foundation::RetainRef(value);
    text = formatter ? formatter->StringForObjectValue(value) : OwnText(value);
    Sync();
}

long long TextField::IntegerValue() const
{
    // Typing does not touch objectValue: after SetIntegerValue(5), typing 12 still answers 5 until
    // the editing is committed.
    if (const foundation::Number* number = foundation::As<foundation::Number>(objectValue.Get()))
        return number->LongLongValue();
    return NumberFormatter_LeadingInteger(text);
}

void TextField::SetIntegerValue(long long value)
{
    foundation::Ref<foundation::Number> number = foundation::Number::MakeLongLong(value);
    SetObjectValue(number.Get());
}

void TextField::SetEditable(bool value)
{
    if (!value)
        editing = false;
    editable = value;
    Sync();
}

void TextField::SetBordered(bool value)
{
    bordered = value;
    Sync();
}

void TextField::SetDrawsBackground(bool value)
{
    drawsBackground = value;
    Sync();
}

void TextField::SetFont(const Font& value)
{
    font = value;
    Sync();
}

void TextField::SetTextColor(Color value)
{
    textColor = value;
    Sync();
}

void TextField::SetAlignment(TextAlignment value)
{
    alignment = value;
    Sync();
}

bool TextField::TypeText(const std::string& value)
{
    if (!PeerTextDidChange(value))
        return false;
    // The peer, if any, shows what was typed; without typing there it must
    // show it too.
    if (TextFieldPeer* peer = PeerOf(this))
        peer->Sync();
    return true;
}

bool TextField::PeerTextDidChange(const std::string& value)
{
    if (!editable)
        return false;
    // Kept for the calls: a delegate may drop the last other reference.
    foundation::Ref<TextField> keep = foundation::RetainRef(this);
    if (!editing) {
        // Asked once per accepted editing: typing 1 and then 12 asks once and reports two changes.
        // After a refusal the flag stays false, so the next change asks again.
        if (delegate && !delegate->controlTextShouldBeginEditing(this))
            return false;
        editing = true;
    }
    text = value;
    if (delegate)
        delegate->controlTextDidChange(this);
    return true;
}

bool TextField::CommitEditing()
{
    // A formatter's alert may take the keyboard away from the peer, which
    // then asks to commit again from inside this call.
    if (!editing || committing)
        return true;
    foundation::Ref<TextField> keep = foundation::RetainRef(this);
    // Set just around the formatter's call: `editing` is still true then and would not stop a
    // nested commit.
    committing = true;
    foundation::Ref<foundation::Object> value;
    std::string error;
    bool accepted = true;
    if (formatter) {
        accepted = formatter->GetObjectValue(&value, text, &error);
    } else {
        value = foundation::String::Make(text);
    }
    committing = false;
    if (!accepted) {
        if (delegate)
            delegate->controlDidFailToFormatString(this, text, error);
        // `editing` and the typed text stay as they are, so the next Return tries again.
        return false;
    }
    // Cleared before the delegate and the action run, so a commit started by either returns at
    // once.
    editing = false;
    objectValue = value;
    if (formatter)
        text = formatter->StringForObjectValue(value.Get());
    Sync();
    if (delegate)
        delegate->controlTextDidEndEditing(this);
    if (action)
        action(this);
    return true;
}

std::unique_ptr<ViewPeer> TextField::MakePeer() { return std::make_unique<TextFieldPeer>(this); }

} // namespace kit

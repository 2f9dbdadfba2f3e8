// Formatter: turns a control's text into a value and back (the platform's
// formatter). A text field with a formatter (TextField.h) asks it when an
// editing ends: GetObjectValue reads the typed text, and the field then
// shows StringForObjectValue of what was read.
//
// Ownership: the value read is handed back through `value` (a new
// reference); `error`, when not null, receives a one-line reason on refusal.
// Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <string>

namespace kit {

class Formatter : public foundation::Object {
    FOUNDATION_CLASS(Formatter)

    // The text shown for `value` (may be null: empty text).
    virtual std::string StringForObjectValue(const foundation::Object* value) const = 0;
    // True when `text` is accepted; `value` then holds what it stands for.
    // `error` may be null: the caller does not want the reason.
    virtual bool GetObjectValue(foundation::Ref<foundation::Object>* value, const std::string& text,
                                std::string* error) = 0;

protected:
    Formatter() = default;
};

} // namespace kit

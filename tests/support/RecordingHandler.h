// RecordingHandler: a host handler object on the foundation runtime that
// answers every method of the engine's handler protocols and writes each
// call it receives as one line of text.
//
// A line is the method name followed by its boxed arguments: integers and
// floats as numbers, booleans as true/false, data objects as
// "data(<length>)" (or "text(<text>)" for bytes that form a NUL-terminated
// string, as undo record names do), the null marker as "null". A test can
// act inside a callback (answer a request, call into the engine) through
// `onCall`. `Deallocated` tells whether a handler has been freed, so tests
// can see when the engine lets it go.
//
// SilentHandler answers no method at all.
#pragma once

#include "foundation/Array.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RecordingHandler : public foundation::Object {
    FOUNDATION_CLASS(RecordingHandler)

    static foundation::Ref<RecordingHandler> Make();

    // The method name without its colon, and the arguments (may be null).
    std::function<void(const std::string& method, foundation::Array* arguments)> onCall;

    std::vector<std::string> lines;
    // Shared flag that outlives the handler: set by its destructor.
    std::shared_ptr<bool> deallocated = std::make_shared<bool>(false);

    void Record(const std::string& method, foundation::Object* arguments);

protected:
    RecordingHandler() = default;
    ~RecordingHandler() override;
};

class SilentHandler : public foundation::Object {
public:
    static foundation::Ref<SilentHandler> Make();

protected:
    SilentHandler() = default;
};

// The text of one boxed argument, as RecordingHandler writes it.
std::string RecordingHandler_Describe(foundation::Object* argument);

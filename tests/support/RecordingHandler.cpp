/*
 * Registers a fixed list of selectors that all lead to RecordingHandler::Record, which turns a
 * call into one line of text and then lets the test's `onCall` react. RecordingHandler_Describe
 * supplies the text of each argument. SilentHandler registers no selectors of its own.
 */
#include "RecordingHandler.h"

#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"

#include <cstring>

using foundation::Object;

namespace {

// The selector is registered with its colon, but the recorded name loses it: "onRender:" is logged
// as "onRender". The lambda holds its own copy of the name, because it outlives this call.
foundation::MethodEntry Entry(const char* selector)
{
    std::string method(selector);
    if (!method.empty() && method.back() == ':')
        method.pop_back();
    return foundation::MethodEntry{selector, [method](Object* self, Object* arguments) -> Object* {
                                       static_cast<RecordingHandler*>(self)->Record(method, arguments);
                                       return nullptr;
                                   }};
}

} // namespace

const foundation::Class* RecordingHandler::StaticClass()
{
    // Built once, on the first call, and shared by all handlers. A callback missing from this list
    // is not recorded, so a new one needs its selector added here.
    static const foundation::Class type(
        "RecordingHandler", Object::StaticClass(),
        {Entry("onUndoStackStackEvent:"), Entry("onUndoStackUndoEvent:"), Entry("onUndoStackRedoEvent:"),
         Entry("onUndoStackUnstackEvent:"), Entry("onTesselationNeeded:"), Entry("onRenderAtPoint:"),
         Entry("pushRecord"), Entry("onAppendData:"), Entry("onRecordNeeded"), Entry("undoRecord"),
         Entry("redoRecord"), Entry("onPresetLoaded:"), Entry("onPaperSet"), Entry("onLayerBasePNGSet:"),
         Entry("onLayerBaseRawDataSet:"), Entry("onLayerPNGReady:"), Entry("onLayerRawDataReady:"),
         Entry("onPreviewPNGReady:"), Entry("onPreviewRawDataReady:"), Entry("onStickerPNGReady:"),
         Entry("onColorReady:"), Entry("onColorMapRawDataReady:"), Entry("onRender:"),
         Entry("onReplayNeeded:")});
    return &type;
}

foundation::Ref<RecordingHandler> RecordingHandler::Make()
{
    return foundation::Ref<RecordingHandler>::Adopt(new RecordingHandler());
}

RecordingHandler::~RecordingHandler()
{
    *deallocated = true;
}

void RecordingHandler::Record(const std::string& method, Object* arguments)
{
    std::string line = method;
    if (auto* list = foundation::As<foundation::Array>(arguments)) {
        for (const auto& argument : *list)
            line += " " + RecordingHandler_Describe(argument.Get());
    }
    // The line is stored before `onCall` runs, so calls that the callback provokes appear after
    // it. Arguments that are null or not an array add nothing to the line.
    lines.push_back(line);
    if (onCall)
        onCall(method, foundation::As<foundation::Array>(arguments));
}

foundation::Ref<SilentHandler> SilentHandler::Make()
{
    return foundation::Ref<SilentHandler>::Adopt(new SilentHandler());
}

std::string RecordingHandler_Describe(Object* argument)
{
    if (!argument || foundation::Is<foundation::Null>(argument))
        return "null";
    if (auto* number = foundation::As<foundation::Number>(argument)) {
        if (number->IsBool())
            return number->BoolValue() ? "true" : "false";
        if (number->IsInteger())
            return std::to_string(number->LongLongValue());
        char text[32];
        // %g keeps six significant digits: 0.1f prints as 0.1, and 1234567.0 as 1.23457e+06.
        std::snprintf(text, sizeof text, "%g", number->DoubleValue());
        return text;
    }
    if (auto* data = foundation::As<foundation::Data>(argument)) {
        const auto* bytes = reinterpret_cast<const char*>(data->Bytes());
        size_t length = data->Length();
        // The last byte is checked first, so strlen stops inside the data. The length comparison
        // rejects inner NULs: the bytes 'a', 'b', NUL give text(ab), but 'a', NUL, 'b', NUL have
        // strlen 1 instead of 3 and give data(4).
        if (length > 0 && bytes[length - 1] == '\0' && std::strlen(bytes) == length - 1)
            return "text(" + std::string(bytes) + ")";
        return "data(" + std::to_string(length) + ")";
    }
    return "object";
}

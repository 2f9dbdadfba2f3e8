/*
 * Records calls as text, hands out scripted answers and plays queued work when a frame is run. The
 * FakePECall_ functions serve the called side: they build up a request, log it, queue it or look
 * up its answer. The FakePE_ functions are the test's side: they script answers and actions and
 * read the log. Both meet in one FakeState. Answers are found by name, that of the called function
 * for a return value and that of the callback for what is sent back later. FakePECall_RunFrame
 * works through the queue in order and sends the callbacks, which are logged too.
 */
#include "fakepe/FakePE.h"

#include "fakepe/FakePECall.h"

#include "runtime/HostBridge.h"
#include "runtime/HostData.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

using foundation::Object;
using foundation::Ref;

namespace {

// The lasting answer under one name. Numbers and object are set separately, and setting one leaves
// the other as it was.
struct Answer {
    std::vector<double> numbers;
    Ref<Object> object;
};

// One piece of work for the next frame: a queued call or a scripted action.
struct FrameItem {
    // Tells which of the two fields below counts: `request` when true, `action` when false.
    bool isRequest = false;
    FakePERequest request;
    std::function<void()> action;
};

// Everything the fake remembers between calls; FakePE_Reset empties it. `onceAnswers` are used up
// front first and take precedence over the numbers in `answers`. `queue` holds requests and
// scripted actions together, so they run in the order they were added.
struct FakeState {
    std::vector<std::string> calls;
    std::map<std::string, Answer> answers;
    std::map<std::string, std::deque<std::vector<double>>> onceAnswers;
    std::map<std::string, std::function<void(const FakePERequest&)>> scripts;
    std::map<std::string, std::function<void(const FakePERequest&)>> observers;
    std::vector<FrameItem> queue;
    // Indexed by FakePEHandlerSlot cast to int, so a slot's value must stay below 4.
    Ref<Object> handlers[4];
    Ref<Object> brushHandlerAnswer;
};

FakeState& State()
{
    static FakeState state;
    return state;
}

// Raw pixel answers the fake makes up are capped, so a hostile size in a test
// cannot exhaust memory.
constexpr double MaximumMadeUpBytes = 64.0 * 1024 * 1024;

// Takes the next one-time answer if there is one, else the lasting one, else nothing. With {1} and
// {2} queued and {9} lasting, four calls give 1, 2, 9, 9. Each call can use up an answer, so read
// the numbers once and keep them.
std::vector<double> TakeNumbers(const std::string& key)
{
    FakeState& state = State();
    auto once = state.onceAnswers.find(key);
    if (once != state.onceAnswers.end() && !once->second.empty()) {
        std::vector<double> numbers = std::move(once->second.front());
        once->second.pop_front();
        return numbers;
    }
    auto standing = state.answers.find(key);
    return standing != state.answers.end() ? standing->second.numbers : std::vector<double>();
}

// A missing number counts as 0, so an unscripted answer reads as false, zero or an empty size.
double NumberAt(const std::vector<double>& numbers, size_t index)
{
    return index < numbers.size() ? numbers[index] : 0.0;
}

const char* UndoEventName(FakePEUndoEvent event)
{
    switch (event) {
    case FakePEUndoEvent::Stack:
        return "onUndoStackStackEvent";
    case FakePEUndoEvent::Undo:
        return "onUndoStackUndoEvent";
    case FakePEUndoEvent::Redo:
        return "onUndoStackRedoEvent";
    case FakePEUndoEvent::Unstack:
        return "onUndoStackUnstackEvent";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

// The object must not be null; FakePE_Describe and SendCallback rule that out first.
std::string ClassText(const Object* object)
{
    return std::string("<") + object->GetClass()->Name() + ">";
}

// Sends name with the signature to target as the engine's callbacks do: only
// when the target answers it, arguments boxed by the host bridge. Records the
// callback (or the engine's missing-method line) first, so that what the
// callee does appears after it.
template <class... Arguments>
void SendCallback(Object* target, const char* name, const char* signature, const std::string& argumentsText,
                  Arguments... arguments)
{
    // Without a target nothing is logged, unlike a target that lacks the method.
    if (!target)
        return;
    // Objects autoreleased during the send are let go when it returns, not at the end of the
    // frame.
    foundation::AutoreleasePool pool;
    HostMethod method = GetMethod(nullptr, target, name, signature);
    std::string prefix = "-> " + ClassText(target) + " ";
    if (!method) {
        FakePECall_Log(prefix + "No method \"" + name + "\" found...");
        return;
    }
    // Reads the signature's parameter list: "()V" is logged as the bare name, while "(I)V" gets a
    // colon and the arguments, as in "onLayerBasePNGSet: [3]".
    bool takesArguments = signature[0] == '(' && signature[1] != ')';
    FakePECall_Log(prefix + name + (takesArguments ? ": " + argumentsText : std::string()));
    CallMethod(nullptr, target, method, arguments...);
}

// Sends one data object (owned by the caller) after the scalars.
void SendIndexAndData(Object* target, const char* name, int index, HostData data)
{
    // The signature is in JNI notation: an int, then a byte array, returning nothing. The values
    // passed must follow it in number, order and type.
    SendCallback(target, name, "(I[B)V", "[" + std::to_string(index) + ", " + FakePE_Describe(data) + "]", index,
                 data);
}

void SendData(Object* target, const char* name, HostData data)
{
    SendCallback(target, name, "([B)V", "[" + FakePE_Describe(data) + "]", data);
}

// Counts object arguments alone: index 1 is the second object of the call, however many numbers
// stand between. Past the end it answers null.
Object* RequestObject(const FakePERequest& request, size_t index)
{
    return index < request.objects.size() ? request.objects[index].Get() : nullptr;
}

double RequestNumber(const FakePERequest& request, size_t index)
{
    return NumberAt(request.numbers, index);
}

// The scripted data for a callback; else `width` x `height` x 4 zero bytes
// when that size is usable; else none. Answers a reference the caller owns.
Ref<Object> CallbackData(const std::string& callback, double width, double height)
{
    // A scripted object is used whatever the requested size. Returning it copies the Ref, so it
    // outlives a later change of the answer.
    auto standing = State().answers.find(callback);
    if (standing != State().answers.end() && standing->second.object)
        return standing->second.object;
    // The product is taken in double, so large sizes cannot overflow before the check. 4096 x 4096
    // x 4 is exactly the 64 MiB cap and is still made; 4097 x 4096 is not. PNG callers pass 0 x 0
    // and so get null unless an object is scripted.
    if (width > 0 && height > 0 && width * height * 4 <= MaximumMadeUpBytes) {
        std::vector<uint8_t> zeros(static_cast<size_t>(width * height * 4), 0);
        return Ref<Object>::Adopt(CreateData(nullptr, zeros.data(), static_cast<int32_t>(zeros.size())));
    }
    return nullptr;
}

// Goes through long because converting a double outside int's range straight to int is undefined.
// With a 64-bit long, 4294967295.0 becomes -1.
int AsInt(double value)
{
    return static_cast<int>(static_cast<long>(value));
}

// The callback a queued request answers with, as the engine sends it.
void AnswerRequest(const FakePERequest& request)
{
    const std::string& function = request.function;
    if (function == "PELoadPreset") {
        // The scripted numbers are, in order, loaded, alpha, opacity, width, mode and dried. {1,
        // 0.5, 1, 20, 0, 0} is logged as [true, 0.5, 1, 20, 0, false]; with nothing scripted the
        // preset reports that it did not load.
        std::vector<double> values = TakeNumbers("onPresetLoaded");
        bool loaded = NumberAt(values, 0) != 0;
        float alpha = static_cast<float>(NumberAt(values, 1));
        float opacity = static_cast<float>(NumberAt(values, 2));
        float width = static_cast<float>(NumberAt(values, 3));
        int mode = AsInt(NumberAt(values, 4));
        bool dried = NumberAt(values, 5) != 0;
        std::string text = std::string("[") + (loaded ? "true" : "false") + ", " + FakePECall_Text(alpha) + ", " +
                           FakePECall_Text(opacity) + ", " + FakePECall_Text(width) + ", " +
                           std::to_string(mode) + ", " + (dried ? "true" : "false") + "]";
        // Booleans go as int and floats as double, the types that C's variadic promotion gives
        // them.
        SendCallback(RequestObject(request, 1), "onPresetLoaded", "(ZFFFIZ)V", text, static_cast<int>(loaded),
                     static_cast<double>(alpha), static_cast<double>(opacity), static_cast<double>(width), mode,
                     static_cast<int>(dried));
    } else if (function == "PESetPaper") {
        SendCallback(RequestObject(request, 3), "onPaperSet", "()V", "");
    } else if (function == "PESetLayerBasePNG" || function == "PESetLayerBaseRawData") {
        // The layer index of the request is handed back, so the handler can tell which layer is
        // done.
        int index = AsInt(RequestNumber(request, 0));
        const char* name = function == "PESetLayerBasePNG" ? "onLayerBasePNGSet" : "onLayerBaseRawDataSet";
        SendCallback(RequestObject(request, 1), name, "(I)V", "[" + std::to_string(index) + "]", index);
    } else if (function == "PEGetLayerCurrentPNG" || function == "PEGetLayerCurrentRawData") {
        Object* handler = RequestObject(request, 0);
        if (!handler)
            return;
        int index = AsInt(RequestNumber(request, 0));
        bool png = function == "PEGetLayerCurrentPNG";
        const char* name = png ? "onLayerPNGReady" : "onLayerRawDataReady";
        // For raw data, number 0 is the layer index and numbers 1 and 2 are the width and height.
        Ref<Object> data = png ? CallbackData(name, 0, 0)
                               : CallbackData(name, RequestNumber(request, 1), RequestNumber(request, 2));
        SendIndexAndData(handler, name, index, data.Get());
    } else if (function == "PEGetPreviewPNG" || function == "PEGetPreviewPNGWithOptions") {
        Object* handler = RequestObject(request, 0);
        // The temporary Ref lives until the end of the full statement, so the bare pointer stays
        // valid during the send.
        if (handler)
            SendData(handler, "onPreviewPNGReady", CallbackData("onPreviewPNGReady", 0, 0).Get());
    } else if (function == "PEGetPreviewRawData" || function == "PEGetPreviewRawDataWithOptions") {
        Object* handler = RequestObject(request, 0);
        if (handler) {
            Ref<Object> data =
                CallbackData("onPreviewRawDataReady", RequestNumber(request, 0), RequestNumber(request, 1));
            SendData(handler, "onPreviewRawDataReady", data.Get());
        }
    } else if (function == "PEGetStickerPNG") {
        Object* handler = RequestObject(request, 0);
        if (handler)
            SendData(handler, "onStickerPNGReady", CallbackData("onStickerPNGReady", 0, 0).Get());
    } else if (function == "PEGetColorMapRawData") {
        Object* handler = RequestObject(request, 0);
        // Leaves before TakeNumbers, so a request without a handler does not use up a queued
        // answer.
        if (!handler)
            return;
        std::vector<double> size = TakeNumbers("onColorMapRawDataReady");
        int width = AsInt(NumberAt(size, 0));
        int height = AsInt(NumberAt(size, 1));
        // The numbers scripted for this callback are the picture's size and also size the zero
        // bytes made up when no object is scripted.
        Ref<Object> data = CallbackData("onColorMapRawDataReady", width, height);
        SendCallback(handler, "onColorMapRawDataReady", "(II[B)V",
                     "[" + std::to_string(width) + ", " + std::to_string(height) + ", " + FakePE_Describe(data.Get()) +
                         "]",
                     width, height, data.Get());
    } else if (function == "PEGetColorAtPoint") {
        Object* handler = RequestObject(request, 0);
        if (!handler)
            return;
        std::vector<double> values = TakeNumbers("onColorReady");
        float color[4];
        // Channels missing from the script become 0: {1, 0.5} sends [1, 0.5, 0, 0].
        for (size_t i = 0; i < 4; ++i)
            color[i] = static_cast<float>(NumberAt(values, i));
        // The length is given in bytes, 16 for four floats, not as a count.
        Ref<Object> data = Ref<Object>::Adopt(CreateFloatData(nullptr, color, static_cast<int32_t>(sizeof color)));
        SendCallback(handler, "onColorReady", "([F)V",
                     "[" + FakePECall_Text(color[0]) + ", " + FakePECall_Text(color[1]) + ", " +
                         FakePECall_Text(color[2]) + ", " + FakePECall_Text(color[3]) + "]",
                     data.Get());
    }
}

// Puts a backslash before quotes and backslashes, so that the end of the text stays clear in a log
// line. Other characters, line breaks included, pass unchanged.
std::string QuotedText(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

// Recording (FakePECall.h)

std::string FakePECall_Text(float value)
{
    // Without a precision, to_chars writes the shortest text that reads back as the same float.
    // 0.1f gives 0.1 here; widened to double first it would give 0.10000000149011612, which is why
    // float has its own overload.
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string FakePECall_Text(double value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Counts the leading non-null names, at most three. A null ends the count, so {a, null, b} gives
// 1, and a null array gives 0.
size_t FakePECall_GrainCount(const HostObject* names)
{
    size_t count = 0;
    while (names && count < 3 && names[count])
        ++count;
    return count;
}

// The Append overloads each add an argument twice: as a value for scripts and callbacks, and as
// text for the log. Numbers and objects go to separate lists, so positions count within one kind.
// No separator is added between arguments.
void FakePECall_Append(FakePERequest& call, long value)
{
    call.numbers.push_back(static_cast<double>(value));
    call.text += std::to_string(value);
}

void FakePECall_Append(FakePERequest& call, int value)
{
    call.numbers.push_back(value);
    call.text += std::to_string(value);
}

void FakePECall_Append(FakePERequest& call, bool value)
{
    // Kept as 1 or 0 among the numbers, though the text says true or false.
    call.numbers.push_back(value ? 1 : 0);
    call.text += value ? "true" : "false";
}

void FakePECall_Append(FakePERequest& call, float value)
{
    call.numbers.push_back(value);
    call.text += FakePECall_Text(value);
}

void FakePECall_Append(FakePERequest& call, HostObject value)
{
    // The request holds a reference, because it may be answered a frame later, after the caller
    // has let go. A null is pushed as well, so that later objects keep their positions.
    call.objects.push_back(Ref<Object>::Retain(value));
    call.text += FakePE_Describe(value);
}

// The elements are spread into `numbers` one by one, so a list of three moves the next number's
// index on by three. A null array is written as [] and adds no numbers, whatever its count.
void FakePECall_Append(FakePERequest& call, FakePEFloatList values)
{
    call.text += '[';
    for (size_t i = 0; values.values && i < values.count; ++i) {
        call.text += (i ? ", " : "") + FakePECall_Text(values.values[i]);
        call.numbers.push_back(values.values[i]);
    }
    call.text += ']';
}

void FakePECall_Append(FakePERequest& call, FakePEIntList values)
{
    call.text += '[';
    for (size_t i = 0; values.values && i < values.count; ++i) {
        call.text += (i ? ", " : "") + std::to_string(values.values[i]);
        call.numbers.push_back(values.values[i]);
    }
    call.text += ']';
}

void FakePECall_Append(FakePERequest& call, FakePEObjectList values)
{
    call.text += '[';
    for (size_t i = 0; values.values && i < values.count; ++i) {
        call.text += (i ? ", " : "") + FakePE_Describe(values.values[i]);
        // Each element is retained for as long as the request lives, and null elements keep their
        // place.
        call.objects.push_back(Ref<Object>::Retain(values.values[i]));
    }
    call.text += ']';
}

void FakePECall_Log(const std::string& line)
{
    State().calls.push_back(line);
}

// Runs the test's observer for this function at once, within the call, whereas request scripts
// wait for the frame.
void FakePECall_Observe(const FakePERequest& call)
{
    FakeState& state = State();
    auto observer = state.observers.find(call.function);
    if (observer == state.observers.end())
        return;
    // A copy: the observer may replace itself.
    std::function<void(const FakePERequest&)> observe = observer->second;
    observe(call);
}

// Takes the request by value and moves it into the queue, so a caller that is done with it can
// move it in and avoid a copy.
void FakePECall_Queue(FakePERequest call)
{
    FrameItem item;
    item.isRequest = true;
    item.request = std::move(call);
    State().queue.push_back(std::move(item));
}

// Any number other than 0 is true. Like the other numeric answers, this uses up one queued answer
// per call.
bool FakePECall_AnswerBool(const char* function)
{
    return NumberAt(TakeNumbers(function), 0) != 0;
}

long FakePECall_AnswerLong(const char* function)
{
    return static_cast<long>(NumberAt(TakeNumbers(function), 0));
}

int FakePECall_AnswerInt(const char* function)
{
    return static_cast<int>(NumberAt(TakeNumbers(function), 0));
}

float FakePECall_AnswerFloat(const char* function)
{
    return static_cast<float>(NumberAt(TakeNumbers(function), 0));
}

PEPoint FakePECall_AnswerPoint(const char* function)
{
    std::vector<double> numbers = TakeNumbers(function);
    return PEPoint{NumberAt(numbers, 0), NumberAt(numbers, 1)};
}

PESize FakePECall_AnswerSize(const char* function)
{
    std::vector<double> numbers = TakeNumbers(function);
    return PESize{NumberAt(numbers, 0), NumberAt(numbers, 1)};
}

// Objects have no one-time queue, so the same one is answered until it is replaced. The pointer is
// borrowed and holds as long as the answer stays in place.
HostObject FakePECall_AnswerObject(const char* function)
{
    auto standing = State().answers.find(function);
    return standing != State().answers.end() ? standing->second.object.Get() : nullptr;
}

void FakePECall_SetHandler(FakePEHandlerSlot slot, HostObject handler)
{
    // Holds the new handler and drops the slot's reference to the previous one.
    State().handlers[static_cast<int>(slot)] = Ref<Object>::Retain(handler);
}

// Plays one frame: each item in the order queued, an action by running it, a request by its script
// and then its callback.
void FakePECall_RunFrame()
{
    foundation::AutoreleasePool pool;
    // Work queued while the frame runs waits for the next frame.
    std::vector<FrameItem> work = std::exchange(State().queue, {});
    for (const FrameItem& item : work) {
        if (!item.isRequest) {
            if (item.action)
                item.action();
            continue;
        }
        // Looked up when the item's turn comes, so a script set by an earlier item of the same
        // frame already applies. It runs before AnswerRequest and can still set the answers that
        // the callback will carry.
        auto script = State().scripts.find(item.request.function);
        if (script != State().scripts.end()) {
            // Copied: the script may replace itself.
            auto run = script->second;
            run(item.request);
        }
        AnswerRequest(item.request);
    }
}

// Scripting (FakePE.h)

void FakePE_Reset()
{
    FakeState& state = State();
    state.calls.clear();
    state.answers.clear();
    state.onceAnswers.clear();
    state.scripts.clear();
    state.observers.clear();
    // The queue is moved out before its items are destroyed: freeing what they hold can run other
    // code, which then finds the state's queue valid and empty.
    std::vector<FrameItem> queue = std::exchange(state.queue, {});
    queue.clear();
    for (Ref<Object>& handler : state.handlers)
        handler.Reset();
    state.brushHandlerAnswer.Reset();
}

// Refers to the live log, so it grows with further calls; FakePE_TakeCalls hands the lines over
// and leaves the log empty.
const std::vector<std::string>& FakePE_Calls()
{
    return State().calls;
}

std::vector<std::string> FakePE_TakeCalls()
{
    return std::exchange(State().calls, {});
}

void FakePE_SetAnswer(const std::string& key, std::vector<double> numbers)
{
    // Creates the entry if needed and leaves its object alone, so a callback can have both a size
    // and data.
    State().answers[key].numbers = std::move(numbers);
}

void FakePE_SetObjectAnswer(const std::string& key, Object* object)
{
    State().answers[key].object = Ref<Object>::Retain(object);
}

void FakePE_QueueAnswer(const std::string& key, std::vector<double> numbers)
{
    // Answers pile up in order, one for each later read of this key.
    State().onceAnswers[key].push_back(std::move(numbers));
}

void FakePE_SetRequestScript(const std::string& function, std::function<void(const FakePERequest&)> script)
{
    State().scripts[function] = std::move(script);
}

void FakePE_SetCallObserver(const std::string& function, std::function<void(const FakePERequest& call)> observer)
{
    FakeState& state = State();
    // An empty function removes the observer, so FakePECall_Observe never calls an empty one.
    if (observer)
        state.observers[function] = std::move(observer);
    else
        state.observers.erase(function);
}

// Shares the queue with requests, so an action runs after the requests made before it and before
// those made later.
void FakePE_ScriptFrameAction(std::function<void()> action)
{
    FrameItem item;
    item.action = std::move(action);
    State().queue.push_back(std::move(item));
}

void FakePE_ScriptUndoEvent(FakePEUndoEvent event, const std::string& recordName)
{
    // The name is captured by value because the action runs in a later frame. The handler is
    // looked up then too, so the one set at that time gets the event.
    FakePE_ScriptFrameAction([event, recordName] { FakePE_SendUndoEvent(event, recordName); });
}

void FakePE_SendUndoEvent(FakePEUndoEvent event, const std::string& recordName)
{
    // A reference of its own keeps the handler alive through the callback, even if the callback
    // sets another handler or none.
    Ref<Object> handler = State().handlers[static_cast<int>(FakePEHandlerSlot::UndoStack)];
    if (!handler)
        return;
    // As the engine reports a record: its name's bytes with the terminating NUL.
    Ref<Object> name = Ref<Object>::Adopt(
        CreateData(nullptr, recordName.c_str(), static_cast<int32_t>(recordName.size() + 1)));
    SendCallback(handler.Get(), UndoEventName(event), "([B)V", "[" + FakePE_Describe(name.Get()) + "]", name.Get());
}

// Counts requests and scripted actions alike. Work queued during a frame is counted here until the
// next frame takes it.
size_t FakePE_PendingCount()
{
    return State().queue.size();
}

// The four handler getters lend their pointer: it holds until the slot is set again or the fake is
// reset.
Object* FakePE_UndoStackHandler()
{
    return State().handlers[static_cast<int>(FakePEHandlerSlot::UndoStack)].Get();
}

Object* FakePE_FillingHandler()
{
    return State().handlers[static_cast<int>(FakePEHandlerSlot::Filling)].Get();
}

Object* FakePE_BrushHandler()
{
    return State().handlers[static_cast<int>(FakePEHandlerSlot::Brush)].Get();
}

Object* FakePE_RecordHandler()
{
    return State().handlers[static_cast<int>(FakePEHandlerSlot::Record)].Get();
}

// Tries the known types in turn and falls back on the class name in angle brackets. Null and the
// null marker both read as null.
std::string FakePE_Describe(const Object* object)
{
    if (!object || foundation::Is<foundation::Null>(object))
        return "null";
    if (const auto* number = foundation::As<foundation::Number>(object)) {
        if (number->IsBool())
            return number->BoolValue() ? "true" : "false";
        if (number->IsInteger())
            return std::to_string(number->LongLongValue());
        // A boxed float is written from its float value, so that 0.1f stays 0.1 and does not show
        // the digits of the widened double.
        if (number->GetKind() == foundation::Number::Kind::Float)
            return FakePECall_Text(number->FloatValue());
        return FakePECall_Text(number->DoubleValue());
    }
    if (const auto* string = foundation::As<foundation::String>(object))
        return QuotedText(string->View());
    if (const auto* data = foundation::As<foundation::Data>(object)) {
        const auto* bytes = reinterpret_cast<const char*>(data->Bytes());
        size_t length = data->Length();
        // Bytes count as text if their one NUL is the last byte. That byte is tested first, which
        // keeps strlen within the data.
        if (length > 0 && bytes[length - 1] == '\0' && std::strlen(bytes) == length - 1)
            return "text(" + std::string(bytes) + ")";
        return "data(" + std::to_string(length) + ")";
    }
    // Elements are described by the same rules, so arrays nest: [1, "a", [true, null]].
    if (const auto* array = foundation::As<foundation::Array>(object)) {
        std::string text = "[";
        for (size_t i = 0; i < array->Count(); ++i)
            text += (i ? ", " : "") + FakePE_Describe(array->ObjectAtIndex(i));
        return text + "]";
    }
    return ClassText(object);
}

void FakePECall_KeepBrushHandlerAnswer(HostData positions)
{
    // Retained, so a test can look at the positions after the call that delivered them has
    // returned.
    State().brushHandlerAnswer = Ref<Object>::Retain(positions);
}

Object* FakePE_BrushHandlerAnswer()
{
    return State().brushHandlerAnswer.Get();
}

// Sends at once, not through the frame queue, and does nothing while no brush handler is set.
void FakePE_SendRenderAtPoint(float x, float y)
{
    Object* handler = FakePE_BrushHandler();
    if (!handler)
        return;
    // As the engine asks: the position's two floats in one data object.
    const float position[2] = {x, y};
    Ref<Object> data = Ref<Object>::Adopt(CreateFloatData(nullptr, position, static_cast<int32_t>(sizeof position)));
    SendCallback(handler, "onRenderAtPoint", "([F)V", "[" + FakePE_Describe(data.Get()) + "]", data.Get());
}

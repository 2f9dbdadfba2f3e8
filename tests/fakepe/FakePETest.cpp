// The recording fake of the PE library: every header function is defined by
// the fake, calls are recorded as text, getters answer from the script,
// queued calls and scripted callbacks run at the frame, and callbacks arrive
// boxed as the engine boxes them.
#include "fakepe/FakePE.h"
#include "fakepe/FakePETestHandler.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using foundation::Array;
using foundation::Number;
using foundation::Object;
using foundation::Ref;

namespace {

// The fake keeps its recorded calls, answers, scripts and queue outside any object, so it is reset
// on both sides of a test.
class FakePETest : public ::testing::Test {
protected:
    void SetUp() override { FakePE_Reset(); }
    void TearDown() override { FakePE_Reset(); }
};

std::vector<std::string> HeaderFunctionNames()
{
    // Read from the source tree when the test runs. If the file cannot be opened the text is
    // empty, no name is found, and the caller's count check fails.
    std::ifstream file(PENOLITH_SOURCE_DIR "/engine/api/PenolithEngine.h");
    std::stringstream text;
    text << file.rdbuf();
    std::string header = text.str();
    std::vector<std::string> names;
    // Takes the first word starting with PE that is directly followed by a parenthesis, so a
    // return type such as PESize is passed over. Excluding semicolons keeps a match inside one
    // declaration.
    std::regex declaration(R"(PE_API\s+[^;]*?\b(PE\w+)\s*\()");
    for (auto match = std::sregex_iterator(header.begin(), header.end(), declaration);
         match != std::sregex_iterator(); ++match)
        names.push_back((*match)[1]);
    return names;
}

// The array still belongs to the handler's list: the pointer is good only while that entry exists.
// An index past the end throws, which fails the test.
Array* ArgumentsOf(const FakePETestHandler& handler, size_t index)
{
    return foundation::As<Array>(handler.received.at(index).second.Get());
}

// A temporary Ref lives until the end of the full expression, so Text(...).Get() is valid for the
// call it is passed to.
Ref<foundation::String> Text(const char* text)
{
    return foundation::String::Make(text);
}

TEST_F(FakePETest, DefinesEveryFunctionOfTheEngineHeader)
{
    std::vector<std::string> names = HeaderFunctionNames();
    // The exact number guards the regular expression as well as the header: a declaration it fails
    // to match would otherwise go untested. Adding or removing a function means changing it.
    ASSERT_EQ(names.size(), 176u);
    for (const std::string& name : names) {
        // Searches the libraries loaded in the process by plain name, so the functions must be
        // exported with C linkage.
        void* symbol = dlsym(RTLD_DEFAULT, name.c_str());
        ASSERT_NE(symbol, nullptr) << name;
        Dl_info info{};
        ASSERT_NE(dladdr(symbol, &info), 0) << name;
        // Finding the symbol is not enough; the file that defines it must be the fake's library
        // and not another one.
        EXPECT_NE(std::string(info.dli_fname).find("PenolithFakePE"), std::string::npos)
            << name << " comes from " << info.dli_fname;
    }
}

TEST_F(FakePETest, RecordsCallsAsReadableText)
{
    Ref<foundation::String> path = Text("xmls/pencil.02.xml");
    Ref<foundation::Data> png = foundation::Data::Make("abc", 3);
    Ref<FakePETestHandler> handler = FakePETestHandler::Make();
    const float rgba[4] = {1, 1, 1, 1};
    Ref<foundation::String> grain = Text("dots");
    // Each array has three entries but the count passed below is 1. The nulls and 9s are there to
    // show up in the text if the fake reads too far.
    const HostObject grains[] = {grain.Get(), nullptr, nullptr};
    const float factors[] = {0.5f, 9, 9};
    const int modes[] = {2, 9, 9};

    PESetOpacity(2, 0.4f, true);
    // The last argument does not fit in 32 bits, so a narrowing on the way would change the
    // recorded digits.
    PEOnTouchBegan(10.5f, -3, 1234567890123);
    PELoadPreset(path.Get(), nullptr);
    PESetLayerBasePNG(1, png.Get(), handler.Get());
    PESetPaper(path.Get(), rgba, nullptr, nullptr, nullptr, false);
    PEFillLayerWithColorAtPosition(1, 2, 3, 0.25f, 0, 1, grains, factors, modes);
    PESetBrushCompositingMode(-5);
    PEGetStickerPosition();

    // Strings are quoted, data shows its length, other objects their class in angle brackets, and
    // floats their short form: 0.4f reads 0.4.
    std::vector<std::string> expected = {
        "PESetOpacity(2, 0.4, true)",
        "PEOnTouchBegan(10.5, -3, 1234567890123)",
        "PELoadPreset(\"xmls/pencil.02.xml\", null)",
        "PESetLayerBasePNG(1, data(3), <FakePETestHandler>)",
        "PESetPaper(\"xmls/pencil.02.xml\", [1, 1, 1, 1], null, null, null, false)",
        "PEFillLayerWithColorAtPosition(1, 2, 3, 0.25, 0, 1, [\"dots\"], [0.5], [2])",
        "PESetBrushCompositingMode(-5)",
        "PEGetStickerPosition()",
    };
    EXPECT_EQ(FakePE_Calls(), expected);
    // FakePE_Calls leaves the record in place, so the same list is still there to take; taking it
    // empties the record.
    EXPECT_EQ(FakePE_TakeCalls(), expected);
    EXPECT_TRUE(FakePE_Calls().empty());
}

TEST_F(FakePETest, GettersAnswerFromTheScript)
{
    // Without a script a getter answers false, zero or null.
    EXPECT_FALSE(PEStickerExists());
    EXPECT_EQ(PEGetLayerCount(), 0);
    EXPECT_EQ(PEGetBrushHandlerData(), nullptr);

    FakePE_SetAnswer("PEStickerExists", {1});
    FakePE_SetAnswer("PEGetBrushWidth", {0.75});
    // A getter that returns a struct takes one number per field, in order.
    FakePE_SetAnswer("PEGetStickerScale", {2, 3});
    FakePE_QueueAnswer("PEGetLayerCount", {7});
    FakePE_QueueAnswer("PEGetLayerCount", {8});
    // Setting the standing answer after queueing must not drop the two queued ones.
    FakePE_SetAnswer("PEGetLayerCount", {3});

    EXPECT_TRUE(PEStickerExists());
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), 0.75f);
    PESize scale = PEGetStickerScale();
    EXPECT_EQ(scale.width, 2);
    EXPECT_EQ(scale.height, 3);
    // One-shot answers first, one per call, then the standing one.
    EXPECT_EQ(PEGetLayerCount(), 7);
    EXPECT_EQ(PEGetLayerCount(), 8);
    EXPECT_EQ(PEGetLayerCount(), 3);
    EXPECT_EQ(PEGetLayerCount(), 3);

    Ref<foundation::Data> positions = foundation::Data::Make("12345678", 8);
    FakePE_SetObjectAnswer("PEGetBrushHandlerData", positions.Get());
    // Compares pointers: the very object that was scripted comes back.
    EXPECT_EQ(PEGetBrushHandlerData(), positions.Get());
}

TEST_F(FakePETest, QueuedCallsRunAtTheNextFrameInOrder)
{
    std::vector<std::string> ran;
    // Writes to ran by reference, so ran has to outlive every frame that can run the script.
    auto script = [&ran](const FakePERequest& request) { ran.push_back(request.text); };
    FakePE_SetRequestScript("PEDeleteLayer", script);
    FakePE_SetRequestScript("PESetOpacity", script);
    FakePE_SetRequestScript("PEMove", [&ran](const FakePERequest& request) {
        ran.push_back(request.text);
        ASSERT_EQ(request.numbers.size(), 2u);
        EXPECT_EQ(request.numbers[0], 1);
        EXPECT_EQ(request.numbers[1], 3);
        // Queued while the frame runs: waits for the next one.
        PEDeleteLayer(9);
    });

    PEDeleteLayer(2);
    PESetOpacity(1, 0.5f, false); // a preview takes effect at once
    // An action takes its place in the same queue as the calls, between the delete and the move.
    FakePE_ScriptFrameAction([&ran] { ran.push_back("action"); });
    PEMove(1, 3);
    PESetOpacity(1, 0.5f, true);
    // The delete, the action, the move and the final opacity. The preview is not counted, and its
    // script has not run either.
    EXPECT_EQ(FakePE_PendingCount(), 4u);
    EXPECT_TRUE(ran.empty());

    PEOnDrawFrame();
    // PEDeleteLayer(9), queued by the move's script, is absent here. Running it at once would
    // change the order and could keep a frame going without end.
    EXPECT_EQ(ran, (std::vector<std::string>{"PEDeleteLayer(2)", "action", "PEMove(1, 3)", "PESetOpacity(1, 0.5, true)"}));
    EXPECT_EQ(FakePE_PendingCount(), 1u);

    ran.clear();
    PEOnDrawFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"PEDeleteLayer(9)"}));
    EXPECT_EQ(FakePE_PendingCount(), 0u);
}

TEST_F(FakePETest, DryingIsQueuedOnlyWhenTheEngineAnswersYes)
{
    EXPECT_FALSE(PEDryMainLayer());
    EXPECT_EQ(FakePE_PendingCount(), 0u);
    // The scripted answer does two jobs: it is the return value, and it decides whether the call
    // joins the queue.
    FakePE_SetAnswer("PEDryMainLayer", {1});
    EXPECT_TRUE(PEDryMainLayer());
    EXPECT_EQ(FakePE_PendingCount(), 1u);
}

TEST_F(FakePETest, PresetCallbackIsBoxedAsTheEngineBoxesIt)
{
    Ref<FakePETestHandler> handler = FakePETestHandler::Make();
    Ref<foundation::String> path = Text("xmls/pencil.02.xml");
    // Callback arguments are scripted under the callback's name without its colon, one number per
    // argument.
    FakePE_SetAnswer("onPresetLoaded", {1, 0.5, 0.25, 0.125, 5, 0});

    PELoadPreset(path.Get(), handler.Get());
    // The request keeps its handler until it has been answered.
    EXPECT_EQ(handler->RetainCount(), 2);
    EXPECT_TRUE(handler->received.empty());
    PEOnDrawFrame();
    // Answering the request must give up its reference, or each load would leak a handler.
    EXPECT_EQ(handler->RetainCount(), 1);

    ASSERT_EQ(handler->received.size(), 1u);
    EXPECT_EQ(handler->received[0].first, "onPresetLoaded:");
    Array* arguments = ArgumentsOf(*handler, 0);
    ASSERT_NE(arguments, nullptr);
    ASSERT_EQ(arguments->Count(), 6u);
    // The script holds plain numbers, so the type comes from the position: the leading 1 becomes a
    // Bool, the 5 an Int.
    const Number::Kind kinds[] = {Number::Kind::Bool, Number::Kind::Float, Number::Kind::Float,
                                  Number::Kind::Float, Number::Kind::Int, Number::Kind::Bool};
    for (size_t i = 0; i < 6; ++i) {
        const Number* number = foundation::As<Number>(arguments->ObjectAtIndex(i));
        ASSERT_NE(number, nullptr) << i;
        EXPECT_EQ(number->GetKind(), kinds[i]) << i;
    }
    EXPECT_EQ(FakePE_Describe(arguments), "[true, 0.5, 0.25, 0.125, 5, false]");
    // Callbacks go into the same record as calls, marked with an arrow, so a test can check their
    // order against each other.
    EXPECT_EQ(FakePE_Calls().back(), "-> <FakePETestHandler> onPresetLoaded: [true, 0.5, 0.25, 0.125, 5, false]");
}

TEST_F(FakePETest, UnscriptedPresetLoadAnswersAFailedLoad)
{
    Ref<FakePETestHandler> handler = FakePETestHandler::Make();
    PELoadPreset(Text("xmls/none.xml").Get(), handler.Get());
    PEOnDrawFrame();
    ASSERT_EQ(handler->received.size(), 1u);
    // The failed load still carries all six arguments, so a handler can read them without checking
    // the count.
    EXPECT_EQ(FakePE_Describe(ArgumentsOf(*handler, 0)), "[false, 0, 0, 0, 0, false]");
}

TEST_F(FakePETest, HandlerWithoutTheMethodGetsNothingAndIsLogged)
{
    Ref<FakePESilentHandler> handler = FakePESilentHandler::Make();
    // The request is accepted here; the missing method comes to light only when the frame tries to
    // answer.
    PESetPaper(Text("papers/x.paper.png").Get(), nullptr, nullptr, nullptr, handler.Get(), false);
    PEOnDrawFrame();
    EXPECT_EQ(FakePE_Calls().back(), "-> <FakePESilentHandler> No method \"onPaperSet\" found...");
    // The reference is given up even though no callback could be delivered.
    EXPECT_EQ(handler->RetainCount(), 1);
}

TEST_F(FakePETest, RequestCallbacksCarryTheirArguments)
{
    Ref<FakePETestHandler> handler = FakePETestHandler::Make();
    Ref<foundation::Data> pixels = foundation::Data::Make("\1\2\3\4", 4);

    PESetPaper(Text("papers/x.paper.png").Get(), nullptr, nullptr, nullptr, handler.Get(), false);
    PESetLayerBasePNG(3, nullptr, handler.Get());
    PEGetLayerCurrentRawData(2, handler.Get(), 4, 2, true);
    // This frame runs before any answer is scripted, so the first raw data request gets the
    // default: 4 x 2 pixels of 4 bytes, 32 in all.
    PEOnDrawFrame();
    FakePE_SetObjectAnswer("onLayerRawDataReady", pixels.Get());
    FakePE_SetAnswer("onColorReady", {0.25, 0.5, 1, 1});
    PEGetLayerCurrentRawData(1, handler.Get(), 4, 2, true);
    PEGetColorAtPoint(1, 2, handler.Get());
    PEOnDrawFrame();

    // Three callbacks from the first frame and two from the second, in the order of the requests.
    ASSERT_EQ(handler->received.size(), 5u);
    EXPECT_EQ(handler->received[0].first, "onPaperSet");
    EXPECT_EQ(FakePE_Describe(ArgumentsOf(*handler, 0)), "[]");
    EXPECT_EQ(FakePE_Describe(ArgumentsOf(*handler, 1)), "[3]");
    // Unscripted raw data: zero bytes of the requested size.
    EXPECT_EQ(FakePE_Describe(ArgumentsOf(*handler, 2)), "[2, data(32)]");
    // Argument 0 is the layer, argument 1 the scripted object itself and not a copy.
    EXPECT_EQ(ArgumentsOf(*handler, 3)->ObjectAtIndex(1), pixels.Get());
    const auto* color = foundation::As<foundation::Data>(ArgumentsOf(*handler, 4)->ObjectAtIndex(0));
    ASSERT_NE(color, nullptr);
    // The colour arrives as one block of four floats, 4 x 4 bytes, not as four boxed numbers.
    ASSERT_EQ(color->Length(), 16u);
    const auto* components = reinterpret_cast<const float*>(color->Bytes());
    EXPECT_EQ(components[0], 0.25f);
    EXPECT_EQ(components[1], 0.5f);
    EXPECT_EQ(components[3], 1.0f);
}

TEST_F(FakePETest, UndoEventsReachTheRegisteredHandlerWithTheNameAndItsNul)
{
    Ref<FakePETestHandler> first = FakePETestHandler::Make();
    Ref<FakePETestHandler> second = FakePETestHandler::Make();
    FakePE_SendUndoEvent(FakePEUndoEvent::Stack, "layer#2#1"); // no handler yet: nothing

    PESetUndoStackHandler(first.Get());
    EXPECT_EQ(FakePE_UndoStackHandler(), first.Get());
    EXPECT_EQ(first->RetainCount(), 2);
    // A scripted event waits for the next frame, while FakePE_SendUndoEvent delivers at once.
    FakePE_ScriptUndoEvent(FakePEUndoEvent::Undo, "deleteLayer#1");
    EXPECT_TRUE(first->received.empty());
    PEOnDrawFrame();
    ASSERT_EQ(first->received.size(), 1u);
    EXPECT_EQ(first->received[0].first, "onUndoStackUndoEvent:");
    const auto* name = foundation::As<foundation::Data>(ArgumentsOf(*first, 0)->ObjectAtIndex(0));
    ASSERT_NE(name, nullptr);
    // The name has 13 characters and the data 14 bytes. Building both strings with a length keeps
    // the final NUL in the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name->Bytes()), name->Length()),
              std::string("deleteLayer#1", 14));

    // Registering a new handler releases the old one, whose count drops back to the test's own
    // reference.
    PESetUndoStackHandler(second.Get());
    EXPECT_EQ(first->RetainCount(), 1);
    FakePE_SendUndoEvent(FakePEUndoEvent::Redo, "paper"); // second lacks the redo method
    EXPECT_EQ(FakePE_Calls().back(), "-> <FakePETestHandler> No method \"onUndoStackRedoEvent\" found...");
    FakePE_SendUndoEvent(FakePEUndoEvent::Stack, "paper");
    EXPECT_EQ(FakePE_Calls().back(), "-> <FakePETestHandler> onUndoStackStackEvent: [text(paper)]");
    // Only the stack event was kept; the redo event left no entry.
    ASSERT_EQ(second->received.size(), 1u);

    FakePE_Reset();
    // A reset also lets go of the registered handler, so none is carried into the next test.
    EXPECT_EQ(second->RetainCount(), 1);
    EXPECT_EQ(FakePE_UndoStackHandler(), nullptr);
}

} // namespace

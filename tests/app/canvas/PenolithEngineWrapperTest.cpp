// The engine wrapper's state and undo-stack handler: registration, record
// names read back, the layer information it starts with, opacity records
// over many bit patterns, and event arguments that are not what the engine
// sends.
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithUndoRecord.h"

#include "fakepe/FakePE.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

namespace {

// Gives each test a fresh wrapper and an empty list of modified layers. The tests call the undo
// event methods directly with hand-built arguments instead of going through the engine, then read
// the outcome from the layer entries, the modified list or the captured console.
class PenolithEngineWrapperTest : public ::testing::Test {
protected:
    // The fake engine is reset before the wrapper is made, because making one already causes an
    // engine call. Dropping that call afterwards lets tests compare the call log from an empty
    // start.
    void SetUp() override
    {
        FakePE_Reset();
        wrapper = PenolithEngineWrapper::make();
        FakePE_TakeCalls(); // the time constant a new wrapper passes on
        modified = Array::Make();
        // The lambda looks up the member each time it is called and hands out a raw pointer, so
        // the fixture's reference is what keeps the array alive.
        wrapper->setModifiedLayersProvider([this] { return modified.Get(); });
    }
    // The fake's state is shared by the whole process, so it is also reset afterwards, while the
    // wrapper still exists.
    void TearDown() override { FakePE_Reset(); }

    // Fetches the layer list anew on each call, so it stays right after a record or a
    // reconfiguration changes the layers. The pointer is borrowed from that list.
    Dictionary* Entry(size_t index) { return foundation::As<Dictionary>(wrapper->layersInfo()->ObjectAtIndex(index)); }

    // The value is a percentage, not a fraction: an untouched layer reads 100.0.
    double Opacity(size_t index)
    {
        return foundation::As<Number>(Entry(index)->ObjectForKey(PenolithLayerInfoOpacityKey))->DoubleValue();
    }

    // The one-element array the engine sends: the name's bytes and a NUL.
    static Ref<Array> RecordArguments(const std::string& name)
    {
        // Reading size() + 1 bytes is valid because c_str() ends in a NUL. "paper" becomes 6
        // bytes.
        Ref<Array> arguments = Array::Make();
        arguments->AddObject(foundation::Data::Make(name.c_str(), name.size() + 1).Get());
        return arguments;
    }

    // Joins the numbers in array order, so a comparison checks the order of insertion as well as
    // the contents. An empty list gives an empty string.
    std::string ModifiedText()
    {
        std::string text;
        for (const Ref<foundation::Object>& number : *modified)
            text += (text.empty() ? "" : " ") + std::to_string(foundation::As<Number>(number.Get())->LongLongValue());
        return text;
    }

    Ref<PenolithEngineWrapper> wrapper;
    // This is the very array the provider hands to the wrapper. A test can seed it before an event
    // and read the wrapper's additions from it afterwards.
    Ref<Array> modified;
};

// A kind that carries fewer than three numbers expects zeros in the remaining places.
struct ParseCase {
    const char* name;
    PenolithUndoRecordKind kind;
    uint64_t numbers[3];
};

TEST(PenolithUndoRecordTest, ReadsEveryNameTheEngineWrites)
{
    using Kind = PenolithUndoRecordKind;
    // The layer comes first, then the old and the new value: "hideLayer#2#0#1" is layer 2 going
    // from 0 to 1. Numbers are unsigned 64-bit, so 18446744073709551615 parses and one more is
    // malformed. Compositing modes are narrower: 4294967296 is rejected as the old mode but
    // accepted as the layer.
    const ParseCase cases[] = {
        {"layer#2#1", Kind::Layer, {2, 1, 0}},
        {"layer#4294967295#1", Kind::Layer, {4294967295u, 1, 0}},
        {"layer#4294967294#0", Kind::Layer, {4294967294u, 0, 0}},
        {"addLayer#1024#768", Kind::AddLayer, {0, 0, 0}},
        {"addLayer#-1#x", Kind::AddLayer, {0, 0, 0}}, // its numbers are never read
        {"deleteLayer#3", Kind::DeleteLayer, {3, 0, 0}},
        {"flipLayerH#1", Kind::FlipLayerH, {1, 0, 0}},
        {"flipLayerV#2", Kind::FlipLayerV, {2, 0, 0}},
        {"mergeLayer#3#2", Kind::MergeLayer, {3, 2, 0}},
        {"duplicateLayer#1", Kind::DuplicateLayer, {1, 0, 0}},
        {"move#1#3", Kind::Move, {1, 3, 0}},
        {"hideLayer#2#0#1", Kind::HideLayer, {2, 0, 1}},
        {"setLayerCompositingMode#1#0#11", Kind::CompositingMode, {1, 0, 11}},
        {"setLayerOpacity#3#1061997773#1065353216", Kind::Opacity, {3, 1061997773u, 1065353216u}},
        {"move#1#2 and more", Kind::Move, {1, 2, 0}}, // text after the numbers is ignored
        {"layer#18446744073709551615#1", Kind::Layer, {UINT64_MAX, 1, 0}},
        {"colormap#0", Kind::Other, {0, 0, 0}},
        {"paper", Kind::Other, {0, 0, 0}},
        {"group#0x55d1c2a0", Kind::Other, {0, 0, 0}},
        {"", Kind::Other, {0, 0, 0}},
        {"Layer#1#1", Kind::Other, {0, 0, 0}},
        // Known prefixes without their numbers.
        {"layer#", Kind::Malformed, {0, 0, 0}},
        {"layer#2", Kind::Malformed, {0, 0, 0}},
        {"layer#2#", Kind::Malformed, {0, 0, 0}},
        {"layer#-2#1", Kind::Malformed, {0, 0, 0}},
        {"layer# 2#1", Kind::Malformed, {0, 0, 0}},
        {"move#1", Kind::Malformed, {0, 0, 0}},
        {"deleteLayer#x", Kind::Malformed, {0, 0, 0}},
        {"layer#18446744073709551616#1", Kind::Malformed, {0, 0, 0}},
        {"hideLayer#1#0", Kind::Malformed, {0, 0, 0}},
        {"setLayerCompositingMode#1#4294967296#0", Kind::Malformed, {0, 0, 0}},
        {"setLayerCompositingMode#4294967296#0#4294967295", Kind::CompositingMode, {4294967296u, 0, 4294967295u}},
    };
    for (const ParseCase& test : cases) {
        PenolithUndoRecord record = PenolithUndoRecord_Parse(test.name);
        EXPECT_EQ(record.kind, test.kind) << test.name;
        // Comparing the unused places too shows that a failed parse leaves nothing half read:
        // "layer#2" must give 0 in the first place, not 2.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(record.numbers[i], test.numbers[i]) << test.name << " number " << i;
    }
}

TEST(PenolithUndoRecordTest, OpacityAndFlagValues)
{
    // 1061997773 is the bit pattern of the float nearest 0.8. Widened to double before the
    // multiplication it gives 80.0000011920929 rather than 80.
    EXPECT_DOUBLE_EQ(PenolithUndoRecord_OpacityPercent(1061997773), 80.0000011920929);
    EXPECT_EQ(PenolithUndoRecord_OpacityPercent(1065353216), 100.0);
    // The 7 sits above bit 31 and must be dropped, leaving the bits of 1.0f.
    EXPECT_EQ(PenolithUndoRecord_OpacityPercent((uint64_t{7} << 32) | 1065353216), 100.0);
    EXPECT_TRUE(PenolithUndoRecord_Flag(1));
    EXPECT_FALSE(PenolithUndoRecord_Flag(0));
    EXPECT_FALSE(PenolithUndoRecord_Flag(0x100)); // only the low byte counts
    // The low byte here is 0xff, so any nonzero low byte counts as true, not just 1.
    EXPECT_TRUE(PenolithUndoRecord_Flag(0x1ff));
}

TEST_F(PenolithEngineWrapperTest, ReadyRegistersTheWrapperAsUndoStackHandlerOnce)
{
    EXPECT_FALSE(wrapper->isReady());
    // Setting false on a wrapper that is not ready must not reach the engine.
    wrapper->setReady(false);
    EXPECT_TRUE(FakePE_Calls().empty());
    wrapper->setReady(true);
    // The second call changes nothing, since only the step from not ready to ready registers. The
    // call list below therefore holds one entry.
    wrapper->setReady(true);
    EXPECT_TRUE(wrapper->isReady());
    EXPECT_EQ(FakePE_Calls(), std::vector<std::string>{"PESetUndoStackHandler(<PenolithEngineWrapper>)"});
    EXPECT_EQ(FakePE_UndoStackHandler(), wrapper.Get());
    // Not ready again: the registration stays.
    wrapper->setReady(false);
    EXPECT_FALSE(wrapper->isReady());
    EXPECT_EQ(FakePE_Calls().size(), 1u);
    EXPECT_EQ(FakePE_UndoStackHandler(), wrapper.Get());
    // Going from not ready to ready again registers a second time. The log is read without being
    // emptied, so the count rises from 1 to 2.
    wrapper->setReady(true);
    EXPECT_EQ(FakePE_Calls().size(), 2u);
}

TEST_F(PenolithEngineWrapperTest, StartsWithTwoIndependentDefaultEntries)
{
    ASSERT_EQ(wrapper->numberOfLayers(), 2u);
    // Two equal but separate dictionaries are needed, because a record that edits one layer's
    // entry in place would otherwise change both layers.
    EXPECT_NE(Entry(0), Entry(1));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Entry(i)->IsEqual(PenolithEngineWrapper::defaultLayerInfo().Get()));
        // Alpha lock has no default entry, so code reading it must cope with a null result.
        EXPECT_EQ(Entry(i)->ObjectForKey(PenolithLayerInfoAlphaLockedKey), nullptr);
    }
    Ref<Dictionary> entry = PenolithEngineWrapper::defaultLayerInfo();
    EXPECT_EQ(entry->Count(), 3u);
    // The keys are spelled out here instead of using the constants, so a change to a constant's
    // text makes the test fail.
    EXPECT_FALSE(foundation::As<Number>(entry->ObjectForKey("LAYER_INFO_HIDDEN_KEY"))->BoolValue());
    EXPECT_EQ(foundation::As<Number>(entry->ObjectForKey("LAYER_INFO_OPACITY_KEY"))->DoubleValue(), 100.0);
    EXPECT_EQ(foundation::As<Number>(entry->ObjectForKey("LAYER_INFO_BLENDMODE_KEY"))->LongLongValue(), 0);

    // The shared instance outlives the fixture and is not rebuilt by SetUp. These values hold only
    // while no earlier test in the same process has changed it.
    PenolithEngineWrapper* shared = PenolithEngineWrapper::sharedInstance();
    EXPECT_EQ(shared, PenolithEngineWrapper::sharedInstance());
    EXPECT_EQ(shared->currentLayerIndex(), 1u);
    EXPECT_EQ(shared->numberOfLayers(), 2u);
}

TEST_F(PenolithEngineWrapperTest, ConfiguringLayers)
{
    wrapper->configureNumberOfLayers(5);
    ASSERT_EQ(wrapper->numberOfLayers(), 5u);
    // Hiding layer 2 and checking the other four proves that the added entries are separate
    // objects too, not one dictionary inserted several times.
    Entry(2)->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoHiddenKey);
    for (size_t i : {0, 1, 3, 4})
        EXPECT_FALSE(foundation::As<Number>(Entry(i)->ObjectForKey(PenolithLayerInfoHiddenKey))->BoolValue()) << i;

    // Capturing starts after the request for 5, so the single message counted below belongs to the
    // request for 0.
    ConsoleLogCapture console;
    wrapper->configureNumberOfLayers(0);
    // The request for 0 is not refused outright: it logs the warning and leaves one entry.
    EXPECT_EQ(wrapper->numberOfLayers(), 1u);
    ASSERT_EQ(console.Messages().size(), 1u);
    EXPECT_NE(console.Messages()[0].find("PenolithEngineWrapper::configureNumberOfLayers"), std::string::npos);
    EXPECT_NE(console.Messages()[0].find(" : WARNING - min nb of layers = 2, configuration request for 0"),
              std::string::npos);
    EXPECT_TRUE(FakePE_Calls().empty()); // configuring talks to no engine
}

TEST_F(PenolithEngineWrapperTest, EachEventLogsItsMethodAndTheRecordName)
{
    ConsoleLogCapture console;
    wrapper->onUndoStackStackEvent(RecordArguments("layer#1#1").Get());
    wrapper->onUndoStackUndoEvent(RecordArguments("paper").Get());
    wrapper->onUndoStackRedoEvent(RecordArguments("colormap#0").Get());
    wrapper->onUndoStackUnstackEvent(RecordArguments("group#0x1").Get());
    // The whole signature is compared, so renaming a method or changing its parameter type alters
    // the expected text. Each event writes one line, in the order of the calls.
    EXPECT_EQ(console.Messages(),
              (std::vector<std::string>{
                  "void PenolithEngineWrapper::onUndoStackStackEvent(foundation::Object*) layer#1#1",
                  "void PenolithEngineWrapper::onUndoStackUndoEvent(foundation::Object*) paper",
                  "void PenolithEngineWrapper::onUndoStackRedoEvent(foundation::Object*) colormap#0",
                  "void PenolithEngineWrapper::onUndoStackUnstackEvent(foundation::Object*) group#0x1",
              }));
}

TEST_F(PenolithEngineWrapperTest, AModifiedLayerIsAddedOnce)
{
    modified->AddObject(Number::MakeInt(2).Get()); // the document's own number kind
    // Layer 2 is already listed, as a number object the wrapper did not make, so the lookup has to
    // compare values and not pointers.
    wrapper->onUndoStackStackEvent(RecordArguments("layer#2#1").Get());
    wrapper->onUndoStackStackEvent(RecordArguments("layer#1#1").Get());
    wrapper->onUndoStackStackEvent(RecordArguments("hideLayer#1#0#1").Get());
    EXPECT_EQ(ModifiedText(), "2 1");
    // An undo marks each layer the wrapper has, even for a record it does not otherwise handle.
    // With two layers, 1 is already listed and only 0 is appended. The seeded 2 stays, though it
    // lies beyond them.
    wrapper->onUndoStackUndoEvent(RecordArguments("paper").Get());
    EXPECT_EQ(ModifiedText(), "2 1 0");
}

TEST_F(PenolithEngineWrapperTest, OpacityRecordsStoreTheFloatTimesAHundred)
{
    // A seeded spread of opacities between 0 and 1, plus the bounds: undo
    // stores the old one, redo the new one, each the float of the record's
    // low 32 bits times 100 as a double.
    std::mt19937 random(20261221);
    std::uniform_real_distribution<float> opacities(0.0f, 1.0f);
    std::vector<float> values = {0.0f, 1.0f, 0.01f, 0.8f};
    // Tops up the four fixed values with 96 random ones. The fixed seed makes the generator repeat
    // its sequence on each run.
    while (values.size() < 100)
        values.push_back(opacities(random));
    for (float value : values) {
        uint32_t bits;
        // Copying the bytes is the defined way to get at a float's bit pattern. A pointer cast
        // would break the aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        std::string undone = "setLayerOpacity#1#" + std::to_string(bits) + "#1065353216";
        // Bit 40 is set on top of the float's bits to check that the upper half of the number is
        // ignored.
        std::string redone = "setLayerOpacity#1#1065353216#" + std::to_string((uint64_t{1} << 40) | bits);
        wrapper->onUndoStackUndoEvent(RecordArguments(undone).Get());
        EXPECT_EQ(Opacity(1), static_cast<double>(value) * 100.0) << undone;
        // Puts the layer back to 100 in between, so the last check cannot pass on the value the
        // undo left behind.
        wrapper->onUndoStackRedoEvent(RecordArguments("setLayerOpacity#1#0#1065353216").Get());
        EXPECT_EQ(Opacity(1), 100.0);
        wrapper->onUndoStackRedoEvent(RecordArguments(redone).Get());
        EXPECT_EQ(Opacity(1), static_cast<double>(value) * 100.0) << redone;
    }
    // The records name layer 1 only, so layer 0 must keep its default.
    EXPECT_EQ(Opacity(0), 100.0);
}

TEST_F(PenolithEngineWrapperTest, ArgumentsThatHoldNoRecordNameAreIgnored)
{
    wrapper->configureNumberOfLayers(3);
    Ref<Array> empty = Array::Make();
    Ref<Array> notData = Array::Make();
    // The text is a valid record, but it is held in a string object instead of data, so it must
    // not delete a layer.
    notData->AddObject(foundation::String::Make("deleteLayer#1").Get());
    Ref<Array> noNul = Array::Make();
    // "deleteLayer#1" has 13 characters, so this length leaves the NUL out.
    noNul->AddObject(foundation::Data::Make("deleteLayer#1", 13).Get());
    Ref<Array> early = Array::Make();
    // The 16 bytes are the 13-character name, a NUL and "#2".
    early->AddObject(foundation::Data::Make("deleteLayer#1\0#2", 16).Get());
    // The data itself would be readable, but it is not wrapped in an array.
    Ref<foundation::Data> bare = foundation::Data::Make("deleteLayer#1", 14);

    ConsoleLogCapture console;
    for (foundation::Object* arguments : {static_cast<foundation::Object*>(nullptr),
                                          static_cast<foundation::Object*>(empty.Get()),
                                          static_cast<foundation::Object*>(notData.Get()),
                                          static_cast<foundation::Object*>(bare.Get())}) {
        wrapper->onUndoStackStackEvent(arguments);
        wrapper->onUndoStackUndoEvent(arguments);
        wrapper->onUndoStackRedoEvent(arguments);
        wrapper->onUndoStackUnstackEvent(arguments);
    }
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    EXPECT_EQ(ModifiedText(), "");
    // Four arguments sent to four methods give 16 lines, so the method is logged even when no name
    // can be read.
    EXPECT_EQ(console.Messages().size(), 16u);

    // A name without its NUL is read to the end of the data; bytes after a
    // NUL are not part of the name.
    wrapper->onUndoStackRedoEvent(noNul.Get());
    // Redoing the deletion takes the count from 3 to 2, and the undo below brings it back to 3.
    // The count thus shows that both names were understood.
    EXPECT_EQ(wrapper->numberOfLayers(), 2u);
    wrapper->onUndoStackUndoEvent(early.Get());
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    EXPECT_EQ(console.Messages().back(), "void PenolithEngineWrapper::onUndoStackUndoEvent(foundation::Object*) deleteLayer#1");
}

TEST_F(PenolithEngineWrapperTest, MalformedRecordsChangeNothingButUndoStillMarksEveryLayer)
{
    wrapper->configureNumberOfLayers(3);
    // Each name has a known prefix but lacks a usable number: "setLayerOpacity#1#2" stops before
    // the new value.
    for (const char* name : {"deleteLayer#", "move#2", "mergeLayer#x#1", "setLayerOpacity#1#2"}) {
        // A malformed record marks no layer when it is stacked, since the layer it touches is
        // unknown.
        wrapper->onUndoStackStackEvent(RecordArguments(name).Get());
        EXPECT_EQ(ModifiedText(), "") << name;
        wrapper->onUndoStackUndoEvent(RecordArguments(name).Get());
        wrapper->onUndoStackRedoEvent(RecordArguments(name).Get());
        EXPECT_EQ(wrapper->numberOfLayers(), 3u) << name;
        EXPECT_EQ(Opacity(1), 100.0) << name;
        // The undo adds the three layers and the redo must not list them twice.
        EXPECT_EQ(ModifiedText(), "0 1 2") << name;
        // Without this the next name would start with a full list and fail its first check.
        modified->RemoveAllObjects();
    }
}

} // namespace

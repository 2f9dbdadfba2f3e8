/*
 * Parses preset XML from fixture files and inline strings and checks what the reader holds
 * afterwards: settings behind getters, and at most one filter, one renderer and one animator that
 * a caller can take. The helpers build a reader that frees itself, parse a document into it and
 * describe a chain by the deallocators of its members. A taken object belongs to the test and is
 * freed with its own deallocator, while anything left goes with the reader. Speeds hold plain
 * pointers to the objects they drive, so tests that take both a brush and its animator free the
 * animator first.
 */
#include "brushes/Brush.h"
#include "brushes/Chaikin.h"
#include "brushes/CompositeAnimator.h"
#include "brushes/CompositeFilter.h"
#include "brushes/DualBrush.h"
#include "brushes/PT1.h"
#include "brushes/PresetValues.h"
#include "brushes/Speed.h"
#include "brushes/XMLParserDelegate.h"
#include "runtime/Array.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A missing file is reported without stopping the test. The text is then empty, which the reader
// refuses, so ReadFixture reports a second failure for the same name.
std::string Fixture(const std::string& name)
{
    std::ifstream file(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/presets/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using Reader = std::unique_ptr<XMLParserDelegate, void (*)(XMLParserDelegate*)>;

// The deleter is a function pointer, so it has to be passed each time; a Reader cannot be made
// without one.
Reader NewReader()
{
    return Reader(XMLParserDelegate_Alloc(), XMLParserDelegate_Free);
}

// Reads a document into a new reader; accepted tells whether expat took it.
Reader Read(const std::string& text, bool* accepted = nullptr)
{
    // The reader is returned even when the document is refused, so that tests can look at what was
    // read before the error.
    Reader reader = NewReader();
    bool ok = XMLParserDelegate_ParseDocument(reader.get(), text.data(), text.size());
    if (accepted)
        *accepted = ok;
    return reader;
}

Reader ReadFixture(const std::string& name)
{
    // Checked with EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    bool accepted = false;
    Reader reader = Read(Fixture(name), &accepted);
    EXPECT_TRUE(accepted) << name;
    return reader;
}

// The deallocators of a chain's members, in order: they tell the kinds.
std::vector<ObjectDeallocator> MemberKinds(const Array* members)
{
    // Members are stored as a void pointer with its deallocator, and that function is the only
    // thing here that tells a Chaikin from a PT1.
    std::vector<ObjectDeallocator> kinds;
    for (ArrayIterator i = Array_Iterator(members); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        kinds.push_back(static_cast<CompositeMember*>(ArrayIterator_GetData(i))->deallocator);
    return kinds;
}

// The index must be below the length of the list, since the entry is dereferenced without a check.
// The caller also has to know the kind before casting the result.
void* MemberAt(const Array* members, uint32_t index)
{
    return static_cast<CompositeMember*>(Array_Get(members, index))->member;
}

using Kinds = std::vector<ObjectDeallocator>;

TEST(PresetValues, Readings)
{
    // A leading number is used and the rest ignored, so "-0.25x" reads as -0.25. Text without a
    // number, empty text and null all give 0.
    struct FloatCase {
        const char* text;
        float value;
    } floats[] = {{"1.5", 1.5f}, {" 2", 2}, {"-0.25x", -0.25f}, {"abc", 0}, {"", 0}, {nullptr, 0}, {"1e2", 100}};
    for (const FloatCase& c : floats)
        EXPECT_FLOAT_EQ(String_FloatValue(c.text), c.value) << (c.text ? c.text : "(null)");
    // Fractions are cut off, so "3.9" is 3, and values beyond 32 bits stop at the nearest limit
    // instead of wrapping.
    struct IntCase {
        const char* text;
        int32_t value;
    } ints[] = {{"12", 12}, {"3.9", 3}, {"-7", -7}, {"x1", 0}, {"", 0}, {nullptr, 0},
                {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const IntCase& c : ints)
        EXPECT_EQ(String_IntValue(c.text), c.value) << (c.text ? c.text : "(null)");
    // Only the exact text "false" is false. A trailing space, capitals, empty text and even null
    // count as true.
    struct FlagCase {
        const char* text;
        bool value;
    } flags[] = {{"false", false}, {"true", true}, {"0", true}, {"no", true}, {"FALSE", true},
                 {"", true}, {"false ", true}, {nullptr, true}};
    for (const FlagCase& c : flags)
        EXPECT_EQ(String_BoolValue(c.text), c.value) << (c.text ? c.text : "(null)");
    // Words match exactly, case included; anything else gives 0.
    struct WordCase {
        const char* text;
        int32_t value;
    } words[] = {{"layer", 1}, {"brush0", 2}, {"brush1", 3}, {"Layer", 0}, {"", 0}, {nullptr, 0}};
    for (const WordCase& c : words)
        EXPECT_EQ(DynamicSettingFromString(c.text), c.value) << (c.text ? c.text : "(null)");
}

// No attribute is set here, so each getter answers what the reader starts with. A change of a
// default in the reader has to be repeated in this list.
TEST(PresetReader, EmptyPresetGivesTheDefaults)
{
    LogCapture log;
    Reader reader = ReadFixture("empty-preset.xml");
    XMLParserDelegate* r = reader.get();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerOpacity(r), 1.0f);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerCompositingMode(r), 0);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerGrain(r), nullptr);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerGrainGamma(r), 1.0f);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerGrain1(r), nullptr);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerGrainPower(r), 1.0f);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerWet(r), 0);
    // The default is 1, while an unrecognised word gives 0, so leaving the attribute out and
    // misspelling its value have different results.
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesMode(r), 1);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesMode1(r), 1);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesBlurMultiplier(r), 1);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesBlurMultiplier1(r), 1);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile(r), nullptr);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesLevelMin(r), 0.5f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesLevelMax(r), 0.4f);
    EXPECT_FALSE(XMLParserDelegate_GetActiveLayerNeedsFilling(r));
    EXPECT_FALSE(XMLParserDelegate_GetActiveLayerNeedsDarkenEdges1(r));
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMinBrushWidth(r), 0.2f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMaxBrushWidth(r), 5.0f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMinBrushAlpha(r), 0.1f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMaxBrushAlpha(r), 0.9f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMinOpacity(r), 0.01f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMaxOpacity(r), 1.0f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerSpeedHeightMax(r), 1.0f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerPressureMinimumHeightMax(r), 1.0f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMagicLineSpeedCoef(r), 0.5f);
    EXPECT_EQ(XMLParserDelegate_GetActiveAlphaDynamicSetting(r), 0);
    // With no Speed in the preset the answer is the lower limit of 1400.
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMaxSpeed(r), 1400.0f);
    // An empty slot answers null, and the caller may pass null when it does not want the
    // deallocator.
    EXPECT_EQ(XMLParserDelegate_CopyActiveFilter(r, nullptr), nullptr);
    EXPECT_EQ(XMLParserDelegate_CopyActiveRenderer(r, nullptr), nullptr);
    EXPECT_EQ(XMLParserDelegate_CopyActiveAnimator(r, nullptr), nullptr);
}

TEST(PresetReader, PresetValueReadings)
{
    LogCapture log;
    Reader reader = ReadFixture("preset-values.xml");
    XMLParserDelegate* r = reader.get();
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerOpacity(r), 0.5f);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerGrainFactor(r), 0.0f);
    // Negative numbers are kept as written, not clamped.
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerGrainGamma(r), -2.25f);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesBlurMultiplier(r), 3);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesBlurMultiplier1(r), 0);
    EXPECT_TRUE(XMLParserDelegate_GetActiveLayerNeedsFilling(r)); // "0" is not "false"
    EXPECT_FALSE(XMLParserDelegate_GetActiveLayerNeedsDarkenEdges1(r));
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerGrain(r), nullptr); // "null"
    ASSERT_NE(XMLParserDelegate_GetActiveLayerGrain1(r), nullptr);
    // A list of files stays one string; the reader does not split it at the colon.
    EXPECT_STREQ(XMLParserDelegate_GetActiveLayerGrain1(r), "grains/a.png:grains/b.png");
    ASSERT_NE(XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile(r), nullptr);
    EXPECT_STREQ(XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile(r), "noise.png");
    // The nested Preset's "null" replaced the first value.
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile1(r), nullptr);
    EXPECT_EQ(XMLParserDelegate_GetActiveAlphaDynamicSetting(r), 3);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMagicLineSpeedCoef(r), 0.75f);
    // An unknown attribute is logged once by name and does not stop the reading of the others.
    EXPECT_EQ(log.Count("Unknown Preset attribute name.\n"), 1);
    EXPECT_EQ(log.Count("Unknown Preset attribute image.\n"), 1);
    // Equal sizes mean that no message was logged under another tag.
    EXPECT_EQ(log.MessagesTagged("XML PARSER DELEGATE").size(), log.Messages().size());
}

TEST(PresetReader, FlagsAreFalseOnlyForFalse)
{
    const char* texts[] = {"0", "no", "FALSE", "", "False", "true"};
    for (const char* text : texts) {
        Reader reader = Read(std::string("<Preset layerNeedsFilling=\"") + text + "\"/>");
        EXPECT_TRUE(XMLParserDelegate_GetActiveLayerNeedsFilling(reader.get())) << text;
    }
    // The flag is false by default, so a lone "false" would prove nothing. The outer element sets
    // it to true first, and the nested one, writing to the same settings, has to turn it back.
    Reader reader = Read("<Preset layerNeedsFilling=\"true\"><Preset layerNeedsFilling=\"false\"/></Preset>");
    EXPECT_FALSE(XMLParserDelegate_GetActiveLayerNeedsFilling(reader.get()));
}

TEST(PresetReader, TextSettersTreatNullAsNone)
{
    Reader reader = NewReader();
    XMLParserDelegate* r = reader.get();
    XMLParserDelegate_SetGrain(r, "a.png");
    XMLParserDelegate_SetGrain1(r, "b.png");
    XMLParserDelegate_SetDarkenEdgesNoiseFile(r, "c.png");
    XMLParserDelegate_SetDarkenEdgesNoiseFile1(r, "d.png");
    EXPECT_STREQ(XMLParserDelegate_GetActiveLayerGrain(r), "a.png");
    EXPECT_STREQ(XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile1(r), "d.png");
    // Both setters are called on a value already set, so this shows that "null" and a null pointer
    // clear it and do not merely leave it alone.
    XMLParserDelegate_SetGrain(r, "null");
    XMLParserDelegate_SetGrain1(r, nullptr);
    // Only the lower-case word means none; "Null" is kept as a file name.
    XMLParserDelegate_SetDarkenEdgesNoiseFile(r, "Null");
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerGrain(r), nullptr);
    EXPECT_EQ(XMLParserDelegate_GetActiveLayerGrain1(r), nullptr);
    EXPECT_STREQ(XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile(r), "Null");
}

// One attribute with one value, and the getter that shows its effect.
struct WordSettingCase {
    const char* attribute;
    const char* value;
    // A pointer to the getter, so that a single loop can check settings stored in different
    // places.
    int32_t (*get)(XMLParserDelegate* reader);
    int32_t expected;
};

TEST(PresetReader, WordSettings)
{
    // Each attribute has its own table of words: "multiply" is 1 for compositing but 5 for the
    // third grain, and "auto" is 5 for compositing but 2 for wet. layerWet also accepts flags,
    // which is why "0" gives 1 and only "false" gives 0.
    const WordSettingCase cases[] = {
        {"layerCompositingMode", "multiply", XMLParserDelegate_GetActiveLayerCompositingMode, 1},
        {"layerCompositingMode", "Multiply", XMLParserDelegate_GetActiveLayerCompositingMode, 0},
        {"layerCompositingMode", "auto", XMLParserDelegate_GetActiveLayerCompositingMode, 5},
        {"layerDarkenEdgesMode", "screen", XMLParserDelegate_GetActiveLayerDarkenEdgesMode, 2},
        {"layerDarkenEdgesMode", "burn", XMLParserDelegate_GetActiveLayerDarkenEdgesMode, 0},
        {"layerDarkenEdgesMode1", "darken", XMLParserDelegate_GetActiveLayerDarkenEdgesMode1, 4},
        {"layerGrainMode", "overlay", XMLParserDelegate_GetActiveLayerGrainMode, 1},
        {"layerGrain1Mode", "softlightLegacy", XMLParserDelegate_GetActiveLayerGrain1Mode, 4},
        {"layerGrain2Mode", "multiply", XMLParserDelegate_GetActiveLayerGrain2Mode, 5},
        {"layerWet", "dryauto", XMLParserDelegate_GetActiveLayerWet, 3},
        {"layerWet", "auto", XMLParserDelegate_GetActiveLayerWet, 2},
        {"layerWet", "false", XMLParserDelegate_GetActiveLayerWet, 0},
        {"layerWet", "0", XMLParserDelegate_GetActiveLayerWet, 1},
        {"alphaDynamicSetting", "layer", XMLParserDelegate_GetActiveAlphaDynamicSetting, 1},
    };
    for (const WordSettingCase& c : cases) {
        // A new reader for each case, so that no value from the case before can satisfy the check.
        Reader reader = Read(std::string("<Preset ") + c.attribute + "=\"" + c.value + "\"/>");
        EXPECT_EQ(c.get(reader.get()), c.expected) << c.attribute << "=" << c.value;
    }
}

struct MaxSpeedCase {
    // Elements placed inside a Preset as they are, in document order.
    const char* speeds;
    float expected;
};

TEST(PresetReader, LayerMaxSpeedNeverBelow1400)
{
    // The result is the largest of 1400 and each fromSpeed and toSpeed seen. In the third case
    // that is the maximum of 1400, 1500 and 1450, so 1500. In the fourth the CompositeAnimator
    // between the Speeds does not reset the 3000. "abc" reads as 0 and leaves the limit.
    const MaxSpeedCase cases[] = {
        {"<Speed fromSpeed=\"2000\"/>", 2000},
        {"<Speed toSpeed=\"100\"/>", 1400},
        {"<Speed toSpeed=\"1500\"/><Speed fromSpeed=\"1450\"/>", 1500},
        {"<Speed fromSpeed=\"3000\"/><CompositeAnimator/><Speed toSpeed=\"2500\"/>", 3000},
        {"<Speed fromSpeed=\"abc\"/>", 1400},
    };
    for (const MaxSpeedCase& c : cases) {
        Reader reader = Read(std::string("<Preset>") + c.speeds + "</Preset>");
        EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMaxSpeed(reader.get()), c.expected) << c.speeds;
    }
}

// A fixture with the kinds expected in its chain, first member first.
struct FilterOrderCase {
    const char* fixture;
    Kinds kinds;
};

TEST(PresetReader, FilterChainOrder)
{
    // The first two fixtures expect the same chain although their names give opposite orders: a
    // Chaikin goes ahead of the PT1 whether it comes before or after it. In the fourth it goes in
    // front of the lone PT1, and the later PT1 is added at the end.
    const FilterOrderCase cases[] = {
        {"filters-pt1-chaikin.xml", {Chaikin_Free, PT1_Free}},
        {"filters-chaikin-pt1.xml", {Chaikin_Free, PT1_Free}},
        {"filters-chaikin-chaikin.xml", {Chaikin_Free, Chaikin_Free}},
        // A lone PT1 is wrapped in a chain when a Chaikin arrives.
        {"lone-pt1-then-chaikin.xml", {Chaikin_Free, PT1_Free, PT1_Free}},
        {"unknown-element.xml", {Chaikin_Free}},
    };
    for (const FilterOrderCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        Reader reader = ReadFixture(c.fixture);
        ObjectDeallocator deallocator = nullptr;
        void* filter = XMLParserDelegate_CopyActiveFilter(reader.get(), &deallocator);
        ASSERT_NE(filter, nullptr);
        // Must hold before the cast below, which is only valid for a composite.
        ASSERT_EQ(deallocator, CompositeFilter_Free);
        EXPECT_EQ(MemberKinds(static_cast<CompositeFilter*>(filter)->members), c.kinds);
        EXPECT_EQ(XMLParserDelegate_CopyActiveFilter(reader.get(), nullptr), nullptr); // the slot is empty now
        deallocator(filter);
    }
}

// Follows the wrapped filter through the chain. Index 1 is the PT1 that stood alone at first and
// index 2 the later one; 0.2 at index 1 shows that its setting survived, where a filter made anew
// would have the default of 0.03.
TEST(PresetReader, LonePT1KeepsItsTimeConstantInTheChain)
{
    Reader reader = ReadFixture("lone-pt1-then-chaikin.xml");
    ObjectDeallocator deallocator = nullptr;
    auto* chain = static_cast<CompositeFilter*>(XMLParserDelegate_CopyActiveFilter(reader.get(), &deallocator));
    ASSERT_NE(chain, nullptr);
    EXPECT_FLOAT_EQ(PT1_GetTimeConstant(static_cast<PT1*>(MemberAt(chain->members, 1))), 0.2f);
    EXPECT_FLOAT_EQ(PT1_GetTimeConstant(static_cast<PT1*>(MemberAt(chain->members, 2))), 0.01f);
    deallocator(chain);
}

// Without a composite element the object itself fills the slot and comes with its own deallocator,
// so a caller has to look at the deallocator before it casts.
TEST(PresetReader, LoneFilterAndAnimatorTakeTheSlot)
{
    Reader reader = Read("<Preset><PT1 timeConstant=\"0.5\"/><Speed toSpeed=\"10\"/></Preset>");
    ObjectDeallocator deallocator = nullptr;
    void* filter = XMLParserDelegate_CopyActiveFilter(reader.get(), &deallocator);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(deallocator, PT1_Free);
    EXPECT_FLOAT_EQ(PT1_GetTimeConstant(static_cast<PT1*>(filter)), 0.5f);
    // Freed now, because the next call overwrites the deallocator with that of the animator.
    deallocator(filter);
    void* animator = XMLParserDelegate_CopyActiveAnimator(reader.get(), &deallocator);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(deallocator, Speed_Free);
    deallocator(animator);
}

// Follows the link between a renderer and its animators: the Speeds in the document name the brush
// by id, and the reader turns that into an object pointer and a setter.
TEST(PresetReader, LoneBrushIsDrivenBySpeeds)
{
    LogCapture log;
    Reader reader = ReadFixture("lone-brush-driven.xml");
    XMLParserDelegate* r = reader.get();
    ObjectDeallocator deallocator = nullptr;
    auto* brush = static_cast<Brush*>(XMLParserDelegate_CopyActiveRenderer(r, &deallocator));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(deallocator, Brush_Free);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(brush), 12);
    EXPECT_FLOAT_EQ(Brush_GetColor(brush)[3], 0.5f);
    EXPECT_FLOAT_EQ(Brush_GetFlow(brush), 0.1f);
    // An unknown attribute is logged with the name of its element, and the element is still built
    // with the rest of its values.
    EXPECT_EQ(log.Count("Unknown Brush attribute unknownThing.\n"), 1);
    EXPECT_EQ(log.Count("Unknown Speed attribute colour.\n"), 1);

    auto* composite = static_cast<CompositeAnimator*>(XMLParserDelegate_CopyActiveAnimator(r, &deallocator));
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(deallocator, CompositeAnimator_Free);
    ASSERT_EQ(Array_Length(composite->members), 2u);
    auto* width = static_cast<Speed*>(MemberAt(composite->members, 0));
    // The very pointer the caller has just taken. Taking the brush out of the reader does not
    // break the link, so the brush has to stay alive as long as the Speeds are driven.
    EXPECT_EQ(width->object, brush);
    // The setter belongs to the kind of the target, and the Speed calls it with its key, here
    // "brushWidth".
    EXPECT_EQ(width->objectSetter, Brush_SetValue);
    EXPECT_STREQ(Speed_GetKey(width), "brushWidth");
    EXPECT_FLOAT_EQ(Speed_GetFromValue(width), 2);
    EXPECT_FLOAT_EQ(Speed_GetToValue(width), 12);
    EXPECT_FLOAT_EQ(Speed_GetCurveGamma(width), 2);
    // The type is read from the field itself, next to the gamma value above, since the gamma only
    // means something for this curve type.
    EXPECT_EQ(width->speed.curveType, SpeedCurveGamma);
    EXPECT_EQ(Speed_GetPressureMode(width), PressureModeMultiply);
    auto* alpha = static_cast<Speed*>(MemberAt(composite->members, 1));
    EXPECT_STREQ(Speed_GetKey(alpha), "color.a");
    EXPECT_EQ(alpha->object, brush);
    // Still answered after the animator has left the reader: the maximum is kept apart from the
    // Speeds.
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerMaxSpeed(r), 2000);
    EXPECT_FLOAT_EQ(XMLParserDelegate_GetActiveLayerOpacity(r), 0.8f);
    // Freed before the brush its members point to. The members are not freed one by one; they go
    // with the composite.
    CompositeAnimator_Free(composite);
    Brush_Free(brush);
}

// The first Speed has the slot to itself until the second arrives. It then becomes member 0 of a
// new composite, so the document order is kept.
TEST(PresetReader, LoneSpeedIsWrappedWhenASecondArrives)
{
    Reader reader = ReadFixture("lone-speed-then-speed.xml");
    ObjectDeallocator deallocator = nullptr;
    auto* composite = static_cast<CompositeAnimator*>(XMLParserDelegate_CopyActiveAnimator(reader.get(), &deallocator));
    ASSERT_NE(composite, nullptr);
    // Checked before the members are read, since a lone Speed in the slot would make the cast
    // above wrong.
    ASSERT_EQ(deallocator, CompositeAnimator_Free);
    EXPECT_EQ(MemberKinds(composite->members), (Kinds{Speed_Free, Speed_Free}));
    EXPECT_STREQ(Speed_GetKey(static_cast<Speed*>(MemberAt(composite->members, 0))), "brushWidth");
    EXPECT_STREQ(Speed_GetKey(static_cast<Speed*>(MemberAt(composite->members, 1))), "color.a");
    CompositeAnimator_Free(composite);
}

// The second chain replaces the first, whose filters are then gone. Their ids have to go too, or a
// Speed naming one would be bound to a freed filter.
TEST(PresetReader, SecondCompositeFilterForgetsTheFirstChainsIds)
{
    Reader reader = ReadFixture("second-composite-filter.xml");
    ObjectDeallocator deallocator = nullptr;
    auto* chain = static_cast<CompositeFilter*>(XMLParserDelegate_CopyActiveFilter(reader.get(), &deallocator));
    ASSERT_NE(chain, nullptr);
    // Only the PT1 is left; members carried over from the first chain would show up here.
    EXPECT_EQ(MemberKinds(chain->members), (Kinds{PT1_Free}));
    deallocator(chain);
    auto* composite = static_cast<CompositeAnimator*>(XMLParserDelegate_CopyActiveAnimator(reader.get(), &deallocator));
    ASSERT_NE(composite, nullptr);
    // Object and setter are looked at together: a setter without an object would be as wrong as an
    // object of the old chain.
    for (ArrayIterator i = Array_Iterator(composite->members); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        auto* speed = static_cast<Speed*>(static_cast<CompositeMember*>(ArrayIterator_GetData(i))->member);
        EXPECT_EQ(speed->object, nullptr);
        EXPECT_EQ(speed->objectSetter, nullptr);
    }
    CompositeAnimator_Free(composite);
}

// A new composite does not continue the list of the one before it. A length of 1 shows that the
// earlier Speeds were dropped, and the key shows which one stayed.
TEST(PresetReader, SecondCompositeAnimatorStartsAnEmptyList)
{
    Reader reader = ReadFixture("second-composite-animator.xml");
    ObjectDeallocator deallocator = nullptr;
    auto* composite = static_cast<CompositeAnimator*>(XMLParserDelegate_CopyActiveAnimator(reader.get(), &deallocator));
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(Array_Length(composite->members), 1u);
    EXPECT_STREQ(Speed_GetKey(static_cast<Speed*>(MemberAt(composite->members, 0))), "color.r");
    CompositeAnimator_Free(composite);
}

// Covers the three ways a Speed can end up without a setter: bound to a dual brush, naming an id
// that was not found, and bound to a Chaikin.
TEST(PresetReader, SpeedBoundToObjectsWithoutSetterDoesNotCrash)
{
    LogCapture log;
    Reader reader = ReadFixture("speed-bound-to-dual.xml");
    ObjectDeallocator deallocator = nullptr;
    // The dual brush is installed; the Brush after it configures its mask
    // brush, and a Speed bound to the dual brush gets no setter.
    EXPECT_FALSE(log.Contains("Dual element skipped"));
    auto* dualBrush = static_cast<DualBrush*>(XMLParserDelegate_CopyActiveRenderer(reader.get(), &deallocator));
    ASSERT_NE(dualBrush, nullptr);
    EXPECT_EQ(deallocator, DualBrush_Free);
    // Borrowed from the dual brush, so it is not freed here and must not be used after
    // DualBrush_Free.
    Brush* brush = DualBrush_GetAlphaBrush(dualBrush);
    auto* composite = static_cast<CompositeAnimator*>(XMLParserDelegate_CopyActiveAnimator(reader.get(), &deallocator));
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(Array_Length(composite->members), 3u);
    auto* dual = static_cast<Speed*>(MemberAt(composite->members, 0));
    auto* missing = static_cast<Speed*>(MemberAt(composite->members, 1));
    auto* corners = static_cast<Speed*>(MemberAt(composite->members, 2));
    // The object is set even though nothing can be written to it, so code that drives a Speed has
    // to check the setter and not only the object.
    EXPECT_EQ(dual->object, dualBrush);
    EXPECT_EQ(dual->objectSetter, nullptr);
    EXPECT_EQ(missing->object, nullptr);
    // The filter was not taken, so the reader still owns it. The pointer stays valid during the
    // calls below because the reader lives until the end of the test.
    EXPECT_NE(corners->object, nullptr); // a Chaikin: bound, but with no setter
    EXPECT_EQ(corners->objectSetter, nullptr);
    // Driving them touches nothing.
    Animator_BeginCurve(&composite->animator);
    // Two points one apart in time, so that there is a speed to animate with; the segment and the
    // tap then each reach every Speed.
    Animator_UpdateByAddingPoint(&composite->animator, PointMake(0, 0), 1);
    Animator_UpdateByAddingPoint(&composite->animator, PointMake(10, 0), 1);
    Animator_Animate(&composite->animator, 1, PointMake(0, 0), PointMake(10, 0));
    Animator_AnimateTap(&composite->animator);
    Animator_EndCurve(&composite->animator);
    // Read after the animation: the width is still that of the Brush element, so no Speed wrote to
    // the mask brush.
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(brush), 4);
    EXPECT_EQ(DualBrush_GetAlphaMode(dualBrush), 2);
    CompositeAnimator_Free(composite);
    DualBrush_Free(dualBrush);
}

// The slot keeps the first renderer, and a later one is skipped with a log message instead of
// replacing it.
TEST(PresetReader, OnlyTheFirstRendererIsInstalled)
{
    LogCapture log;
    Reader reader = ReadFixture("second-renderer.xml");
    ObjectDeallocator deallocator = nullptr;
    auto* brush = static_cast<Brush*>(XMLParserDelegate_CopyActiveRenderer(reader.get(), &deallocator));
    ASSERT_NE(brush, nullptr);
    // A width of 10 identifies the first brush.
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(brush), 10);
    // The second Brush had no target: its id was never registered.
    EXPECT_TRUE(log.Contains("Brush element skipped"));
    auto* speed = static_cast<Speed*>(XMLParserDelegate_CopyActiveAnimator(reader.get(), &deallocator));
    ASSERT_NE(speed, nullptr);
    // The Speed is built all the same, but its id leads nowhere and it stays unbound.
    EXPECT_EQ(speed->object, nullptr);
    Speed_Free(speed);
    Brush_Free(brush);
}

struct MalformedCase {
    const char* fixture;
};

// Whatever the handler built before expat gave up is freed with the reader
// (the sanitizer build checks that nothing leaks).
TEST(PresetReader, MalformedDocumentsAreRefused)
{
    // Errors after objects were built, an empty document, a zero byte and a repeated attribute.
    // Read passes the size along with the text, so the bytes after the zero byte reach the parser
    // too.
    const char* fixtures[] = {
        "malformed-after-objects.xml", "malformed-lone-objects.xml", "empty-file.xml",
        "nul-byte.xml", "duplicate-attribute.xml",
    };
    for (const char* fixture : fixtures) {
        // Starts as true, so the check passes only if the parse really answered false.
        bool accepted = true;
        Reader reader = Read(Fixture(fixture), &accepted);
        EXPECT_FALSE(accepted) << fixture;
    }
    // The same after the caller took nothing: freeing the reader frees the
    // built objects; the reader still answers its settings until then.
    bool accepted = true;
    Reader reader = Read(Fixture("malformed-after-objects.xml"), &accepted);
    EXPECT_FALSE(accepted);
    // The attribute was read before the error and is kept: a refusal does not reset the settings,
    // so callers must look at the result of the parse.
    EXPECT_STREQ(XMLParserDelegate_GetActiveLayerGrain(reader.get()), "grains/a.png");
}

// Cuts the document inside tags, names and values, so that the parser gives up with objects in
// many stages of being built.
TEST(PresetReader, TruncatedDocumentsAtEveryLength)
{
    const std::string text = Fixture("lone-brush-driven.xml");
    // Steps of 7 bytes, starting with the empty document. The result is ignored; what counts is
    // that each parse returns and its reader can be freed.
    for (size_t length = 0; length < text.size(); length += 7) {
        Reader reader = NewReader();
        XMLParserDelegate_ParseDocument(reader.get(), text.data(), length);
    }
    // A null reader and a null text are refused, the latter even with a length of 10, which must
    // not be read.
    EXPECT_FALSE(XMLParserDelegate_ParseDocument(nullptr, text.data(), text.size()));
    Reader reader = NewReader();
    EXPECT_FALSE(XMLParserDelegate_ParseDocument(reader.get(), nullptr, 10));
}

TEST(PresetReader, TaggedObjectsAreReplacedById)
{
    Reader reader = NewReader();
    XMLParserDelegate* r = reader.get();
    // Only the addresses are compared. The integers are never used as brushes, because the Speed
    // below is not driven.
    int first = 0, second = 0;
    XMLParserDelegate_SetTaggedObject(r, "x", &first, nullptr);
    // The same id again replaces both the object and the setter, so a Speed bound afterwards sees
    // only the second entry.
    XMLParserDelegate_SetTaggedObject(r, "x", &second, Brush_SetValue);
    Speed* speed = static_cast<Speed*>(Speed_Alloc());
    // The lookup happens at this call, so an id has to be registered before the Speed that uses
    // it.
    XMLParserDelegate_SetAnimatorObject(r, speed, "x");
    EXPECT_EQ(speed->object, &second);
    EXPECT_EQ(speed->objectSetter, Brush_SetValue);
    // An unknown id leaves the existing link as it is. A Speed fresh from a document has no link
    // yet, which is why the tests above find null there.
    XMLParserDelegate_SetAnimatorObject(r, speed, "y");
    EXPECT_EQ(speed->object, &second);
    // The reader was only lent this Speed, so the test frees it.
    Speed_Free(speed);
}

} // namespace

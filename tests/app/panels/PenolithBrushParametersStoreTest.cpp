/*
 * Checks how brush parameters are kept in the user defaults, one dictionary for each tool and
 * brush size. The factory packs a set of values, a set of defaults and a version number into a
 * dictionary; the store writes it under a key made from tool and size, and hands it back only if
 * the version is new enough. valuesOf and defaultsOf unpack the two sets again. Tests also reach
 * the same defaults directly through Defaults(), to plant entries the store would not write or to
 * see what it wrote, and ReopenDefaults stands for a relaunch.
 */
#include "panels/tools/PenolithBrushParametersStore.h"

#include "ConsoleLogCapture.h"
#include "ToolPanelsPrivateDefaults.h"

#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>

using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

namespace {

// Each field differs from the one in SampleDefaults, so reading a default in place of a value, or
// the reverse, fails whichever field it concerns.
PenolithBrushParameterValues SampleValues()
{
    PenolithBrushParameterValues values;
    values.opacity = 0.25;
    values.relativeSize = 0.75;
    values.textureEnabled = true;
    values.texture = 0.4;
    values.contrast = 0.6;
    values.compositingMode = 5;
    values.colorBlending = true;
    return values;
}

PenolithBrushParameterValues SampleDefaults()
{
    PenolithBrushParameterValues values;
    values.opacity = 1.0;
    values.relativeSize = 0.5;
    values.textureEnabled = false;
    values.texture = 0.1;
    values.contrast = 0.2;
    values.compositingMode = 0;
    values.colorBlending = false;
    return values;
}

void ExpectSameValues(const PenolithBrushParameterValues& expected, const PenolithBrushParameterValues& actual)
{
    EXPECT_DOUBLE_EQ(expected.opacity, actual.opacity);
    EXPECT_DOUBLE_EQ(expected.relativeSize, actual.relativeSize);
    EXPECT_EQ(expected.textureEnabled, actual.textureEnabled);
    EXPECT_DOUBLE_EQ(expected.texture, actual.texture);
    EXPECT_DOUBLE_EQ(expected.contrast, actual.contrast);
    EXPECT_EQ(expected.compositingMode, actual.compositingMode);
    EXPECT_EQ(expected.colorBlending, actual.colorBlending);
}

// A stored dictionary of an older form: the factory's, with its version
// replaced (or removed when `version` is negative).
Ref<Dictionary> WithVersion(long long version)
{
    // Starts from a complete dictionary, so the version is the only thing that can make the store
    // refuse it.
    Ref<Dictionary> parameters = PenolithBrushParametersStore::createBrushParameters(SampleValues(), SampleDefaults());
    if (version < 0)
        parameters->RemoveObjectForKey(PenolithBrushParameterVersionKey);
    else
        parameters->SetObjectForKey(Number::MakeLongLong(version).Get(), PenolithBrushParameterVersionKey);
    return parameters;
}

class BrushParametersStoreTest : public ToolPanelsPrivateDefaults {
protected:
    // Made with the fixture, before SetUp runs, so making a store must not depend on anything
    // prepared there. Each test gets a new one with no current tool.
    Ref<PenolithBrushParametersStore> store = PenolithBrushParametersStore::make();
};

TEST_F(BrushParametersStoreTest, KeysAreToolUnderscoreDecimalSize)
{
    struct Case {
        const char* tool;
        uint64_t size;
        const char* key;
    };
    // The size is written without padding, so 1 and 12 give keys of different length, and 0 is a
    // usable size.
    const Case cases[] = {{"ink", 1, "ink_1"}, {"ink", 12, "ink_12"}, {"pastel", 2, "pastel_2"},
                          {"pastel", 10, "pastel_10"}, {"fill", 0, "fill_0"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.key, PenolithBrushParametersStore::userDefaultsKeyForTool(c.tool, c.size)) << c.tool << c.size;
}

TEST_F(BrushParametersStoreTest, FactoryMakesFifteenNumbersOfVersionFive)
{
    Ref<Dictionary> parameters = PenolithBrushParametersStore::createBrushParameters(SampleValues(), SampleDefaults());
    ASSERT_TRUE(parameters);
    // Seven values, their seven defaults and the version: 7 + 7 + 1 = 15. A new parameter adds two
    // entries.
    EXPECT_EQ(15u, parameters->Count());
    const Number* version = foundation::As<Number>(parameters->ObjectForKey(
        foundation::String::Make(PenolithBrushParameterVersionKey).Get()));
    ASSERT_TRUE(version);
    EXPECT_EQ(5, version->IntValue());
    const Number* mode = foundation::As<Number>(parameters->ObjectForKey(
        foundation::String::Make(PenolithBrushParameterCompositingModeKey).Get()));
    ASSERT_TRUE(mode);
    // The kind of number matters as well as its value: the mode must stay an integer and the
    // texture switch a boolean, not become a double.
    EXPECT_TRUE(mode->IsInteger());
    const Number* texture = foundation::As<Number>(parameters->ObjectForKey(
        foundation::String::Make(PenolithBrushParameterTextureEnabledKey).Get()));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsBool());
    ExpectSameValues(SampleValues(), PenolithBrushParametersStore::valuesOf(parameters.Get()));
    ExpectSameValues(SampleDefaults(), PenolithBrushParametersStore::defaultsOf(parameters.Get()));
}

TEST_F(BrushParametersStoreTest, StoredParametersSurviveARelaunch)
{
    store->setBrushParametersForTool("pastel", 2,
                                     PenolithBrushParametersStore::createBrushParameters(SampleValues(), SampleDefaults()).Get());
    ReopenDefaults();
    EXPECT_TRUE(Defaults()->DictionaryForKey("pastel_2"));
    // Read through a new store, so nothing remembered by the first one can make up for a failed
    // write.
    Ref<Dictionary> read = PenolithBrushParametersStore::make()->brushParametersForTool("pastel", 2);
    ASSERT_TRUE(read);
    ExpectSameValues(SampleValues(), PenolithBrushParametersStore::valuesOf(read.Get()));
    ExpectSameValues(SampleDefaults(), PenolithBrushParametersStore::defaultsOf(read.Get()));
}

TEST_F(BrushParametersStoreTest, OnlyVersionFiveOrLaterReads)
{
    struct Case {
        long long version; // negative: no version entry
        bool reads;
    };
    // The limit lies between 4 and 5. Later versions are accepted too, 40 included, and a
    // dictionary with no version counts as too old.
    const Case cases[] = {{-1, false}, {2, false}, {4, false}, {5, true}, {6, true}, {40, true}};
    for (const Case& c : cases) {
        // Written past the store, under the key it would use for ink at size 3. Each case replaces
        // the one before.
        Defaults()->SetObjectForKey(WithVersion(c.version).Get(), "ink_3");
        EXPECT_EQ(c.reads, store->brushParametersForTool("ink", 3) != nullptr) << "version " << c.version;
    }
}

TEST_F(BrushParametersStoreTest, SomethingOtherThanADictionaryReadsAsNone)
{
    Defaults()->SetObjectForKey(foundation::String::Make("not parameters").Get(), "ink_3");
    EXPECT_FALSE(store->brushParametersForTool("ink", 3));
    // Nothing is stored for size 4. A missing entry and one of the wrong type give the same null,
    // so a caller needs just one check.
    EXPECT_FALSE(store->brushParametersForTool("ink", 4));
}

TEST_F(BrushParametersStoreTest, AnOlderFormIsReplacedWholeByTheNextWrite)
{
    Defaults()->SetObjectForKey(WithVersion(2).Get(), "ink_3");
    ASSERT_FALSE(store->brushParametersForTool("ink", 3));
    store->setBrushParametersForTool("ink", 3,
                                     PenolithBrushParametersStore::createBrushParameters(SampleDefaults(), SampleDefaults()).Get());
    // The old entry held the sample values and the new one holds the sample defaults in both sets.
    // Any field left over from the old form would show in the comparison.
    Ref<Dictionary> read = store->brushParametersForTool("ink", 3);
    ASSERT_TRUE(read);
    ExpectSameValues(SampleDefaults(), PenolithBrushParametersStore::valuesOf(read.Get()));
}

TEST_F(BrushParametersStoreTest, WritingLogsTheToolAndSizeAndNullRemovesSilently)
{
    // Must exist before the write, as it can collect only what is logged during its lifetime.
    ConsoleLogCapture log;
    store->setBrushParametersForTool("ink", 12,
                                     PenolithBrushParametersStore::createBrushParameters(SampleValues(), SampleDefaults()).Get());
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos,
              log.Messages()[0].find("-[PenolithBrushParametersStore setBrushParametersForTool:brushSizeIndex:parameters:] : "
                                     "saving brush parameters for tool ink - size index : 12 - params : "));
    EXPECT_TRUE(log.Contains("PN_BRUSH_PARAMETER_OPACITY_KEY = 0.25;"));

    store->setBrushParametersForTool("ink", 12, nullptr);
    EXPECT_FALSE(Defaults()->ObjectForKey("ink_12"));
    // Nothing is stored for size 7, so this removes a missing entry, which must do no harm.
    store->setBrushParametersForTool("ink", 7, nullptr);
    // Still the one message from the write: neither removal logged anything.
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(BrushParametersStoreTest, ToolsAndSizesNeverShareADictionary)
{
    PenolithBrushParameterValues first = SampleValues();
    PenolithBrushParameterValues second = SampleValues();
    second.opacity = 0.9;
    PenolithBrushParameterValues third = SampleValues();
    third.opacity = 0.1;
    // The three keys are ink_1, ink_11 and ink_1_1. They begin alike, so a lookup by prefix would
    // mix them up; the opacities 0.25, 0.9 and 0.1 tell which dictionary came back.
    store->setBrushParametersForTool("ink", 1, PenolithBrushParametersStore::createBrushParameters(first, first).Get());
    store->setBrushParametersForTool("ink", 11, PenolithBrushParametersStore::createBrushParameters(second, second).Get());
    store->setBrushParametersForTool("ink_1", 1, PenolithBrushParametersStore::createBrushParameters(third, third).Get());
    EXPECT_DOUBLE_EQ(0.25, PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("ink", 1).Get()).opacity);
    EXPECT_DOUBLE_EQ(0.9, PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("ink", 11).Get()).opacity);
    EXPECT_DOUBLE_EQ(0.1, PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("ink_1", 1).Get()).opacity);
    store->setBrushParametersForTool("ink", 11, nullptr);
    // Removing ink_11 must leave its neighbour ink_1 in place.
    EXPECT_TRUE(store->brushParametersForTool("ink", 1));
    EXPECT_FALSE(store->brushParametersForTool("ink", 11));
}

TEST_F(BrushParametersStoreTest, CurrentToolOperationsFollowTheCurrentNameAndSize)
{
    // What a new store reports before anything is set: an empty tool name, size 0 and both
    // switches off.
    EXPECT_EQ("", store->currentToolName());
    EXPECT_EQ(0u, store->currentBrushSizeIndex());
    EXPECT_FALSE(store->alphaMapping());
    EXPECT_FALSE(store->currentPaletteIsDev());

    store->setCurrentToolName("watercolor");
    store->setCurrentBrushSizeIndex(4);
    // The key is made from the name and size set at the time of the call, here watercolor_4.
    store->setBrushParametersForCurrentTool(
        PenolithBrushParametersStore::createBrushParameters(SampleValues(), SampleDefaults()).Get());
    EXPECT_TRUE(Defaults()->DictionaryForKey("watercolor_4"));
    EXPECT_TRUE(store->brushParametersForCurrentTool());
    store->setCurrentBrushSizeIndex(3);
    // Changing the size changes which entry is read. Nothing was stored for size 3, and the
    // parameters of size 4 are not carried over.
    EXPECT_FALSE(store->brushParametersForCurrentTool());
}

TEST_F(BrushParametersStoreTest, SharedStoreIsOneObject)
{
    EXPECT_EQ(PenolithBrushParametersStore::shared(), PenolithBrushParametersStore::shared());
    // make() gives a store apart from the shared one, so the current tool and size set in these
    // tests do not touch the shared store.
    EXPECT_NE(store.Get(), PenolithBrushParametersStore::shared());
}

} // namespace

// The colour palette's list: the palette order, where the list comes from,
// how it is written back, and the search, add and remove operations; the
// stored entries as read from hostile property lists.
#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithColorPaletteList.h"
#include "panels/color-layers/PenolithPaletteEntry.h"

#include "support/ConsoleLogCapture.h"


#include "foundation/Array.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

using List = std::vector<PaletteColor>;

PaletteColor E(int r, int g, int b) { return PaletteColorMake(r, g, b); }

// An entry's bytes become channels divided by 255, so 51 gives 0.2. The near-colour tests rely on
// this to hand the list colours that differ from an entry by whole steps of one byte.
kit::Color C(int r, int g, int b) { return PenolithPaletteEntry_Color(E(r, g, b)); }

// The list is written as "[r,g,b][r,g,b]", so a single string comparison checks count, order and
// values together, and a failure prints the palettes in readable form. An empty list gives an
// empty text.
std::string Text(const List& list)
{
    std::string text;
    for (const PaletteColor& e : list)
        text += "[" + std::to_string(e.red) + "," + std::to_string(e.green) + "," + std::to_string(e.blue) + "]";
    return text;
}

// A document whose list the test sets and reads back.
struct FakeDocument {
    // No value means a document that holds no list, which is not the same as an empty list: the
    // first falls back to the stored defaults, the second goes straight to the factory palette.
    std::optional<List> colors;
    int writes = 0;
    // The hooks capture this object's address, so the document has to stay where it is for as long
    // as a list may call them.
    PenolithColorPaletteDocument Hooks()
    {
        PenolithColorPaletteDocument hooks;
        hooks.colors = [this] { return colors; };
        // A write replaces the whole list and gives `colors` a value even if it had none, so a
        // test can read here what the palette list stored.
        hooks.setColors = [this](const List& list) {
            colors = list;
            writes++;
        };
        return hooks;
    }
};

// Runs a palette list against a real defaults file and a real factory file in the temporary
// folder. The standard defaults and the factory path are static settings that outlast a test, so
// SetUp points them at these files and TearDown lets go of them again.
class PenolithColorPaletteListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = foundation::TemporaryDirectory();
        defaultsPath = folder + "/palette-list-defaults.plist";
        factoryPath = folder + "/palette-list-factory.plist";
        // A run that was cut short may have left its defaults file behind. It has to go before the
        // defaults are opened on that path, or its stored palette would be read as this test's.
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        // Written out of palette order on purpose: sorted, these four read blue, red, white,
        // black, so an expected text in that order also proves that the factory list was sorted.
        WriteFactory({E(0, 0, 0), E(255, 255, 255), E(255, 0, 0), E(0, 0, 255)});
        PenolithColorPaletteList::setFactoryColorsPath(factoryPath);
        // Set before any setup call, so the rebuild that setup itself makes is counted. Tests
        // therefore start from 1 once the document is attached.
        list.setRebuild([this] { rebuilds++; });
    }
    void TearDown() override
    {
        PenolithColorPaletteList::setFactoryColorsPath("");
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
        std::remove(factoryPath.c_str());
    }

    // The palette is written as a property list of entries, the form in which the list reads it
    // back. A failing ASSERT leaves this helper alone, and the calling test runs on with the
    // failure recorded.
    void WriteFactory(const List& colors)
    {
        Ref<foundation::Array> array = PenolithPaletteEntry_ArrayFromList(colors);
        ASSERT_TRUE(foundation::PropertyList_WriteXMLFile(array.Get(), factoryPath.c_str(), nullptr));
    }
    // Puts the colours into the defaults as given, without sorting, under the key the palette list
    // reads.
    void StoreDefaults(const List& colors)
    {
        Ref<foundation::Array> array = PenolithPaletteEntry_ArrayFromList(colors);
        foundation::UserDefaults::Standard()->SetObjectForKey(array.Get(), "PenolithColorPalette");
    }
    List StoredDefaults()
    {
        Ref<foundation::Array> stored = foundation::UserDefaults::Standard()->ArrayForKey("PenolithColorPalette");
        return PenolithPaletteEntry_ListFromArray(stored.Get());
    }

    std::string defaultsPath;
    std::string factoryPath;
    PenolithColorPaletteList list;
    FakeDocument document;
    int rebuilds = 0;
};

} // namespace

// Chromatic colours come first by hue key, then darker first, then less saturated first; greys
// follow from white to black. The key behaves like the hue in degrees turned back by 4: blue at
// 240 has key 236, and red at 0 wraps round to 356. That is why pure red sorts near the end while
// (255,20,0), at 4.7 degrees, has key 1.
TEST(ColorSpaceRGBA, PaletteOrderOfTheTellingPairs)
{
    struct Case {
        PaletteColor a, b;
        int order;
        const char* why;
    };
    // The cases sit close to the borders. A brightness of 40/255 is 15.7 % and still chromatic,
    // while 35/255 is 13.7 % and grey. For (230,230,240) the saturation is 10/240, about 4 %, so
    // it counts as grey although its brightness is high.
    const Case cases[] = {
        {E(255, 20, 0), E(0, 0, 255), -1, "hue key 1 before 236"},
        {E(0, 0, 255), E(255, 0, 0), -1, "pure red has key 356, among the last chromatic colours"},
        {E(255, 0, 20), E(255, 0, 0), -1, "hue key 351 before 356"},
        {E(255, 0, 0), E(255, 255, 255), -1, "chromatic before grey"},
        {E(255, 255, 255), E(0, 0, 0), -1, "white before black"},
        {E(40, 0, 0), E(200, 200, 200), -1, "brightness 16 % is still chromatic"},
        {E(35, 0, 0), E(255, 255, 255), 1, "brightness 14 % is grey, after white"},
        {E(35, 0, 0), E(0, 0, 0), -1, "a grey dark red is brighter than black"},
        {E(230, 230, 240), E(10, 10, 200), 1, "saturation 4 % is grey"},
        {E(128, 0, 0), E(255, 0, 0), -1, "equal hue: darker first"},
        {E(255, 128, 128), E(255, 0, 0), -1, "equal hue and brightness: less saturated first"},
        {E(255, 0, 0), E(255, 0, 0), 0, "the same colour"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorSpaceRGBA_Compare(PenolithPaletteEntry_Color(c.a), PenolithPaletteEntry_Color(c.b)), c.order)
            << c.why;
        // Swapping the arguments must give the opposite sign, and 0 must stay 0. A sort needs this
        // consistency, or the order would depend on how the colours were listed.
        EXPECT_EQ(ColorSpaceRGBA_Compare(PenolithPaletteEntry_Color(c.b), PenolithPaletteEntry_Color(c.a)), -c.order)
            << c.why << " (reversed)";
    }
}

TEST(ColorSpaceRGBA, HueSaturationBrightnessRoundTrip)
{
    struct Case {
        double h, s, b;
        kit::Color rgb;
    };
    // Hues are fractions of a turn. 1/12 is 30 degrees, halfway from red to yellow, so green is
    // 0.5. At 5/6 with saturation 0.5 the lowest channel is 1 x (1 - 0.5) = 0.5, which gives a
    // pale magenta.
    const Case cases[] = {
        {0.0, 1.0, 1.0, kit::Color_MakeSRGB(1, 0, 0)},
        {1.0 / 3.0, 1.0, 1.0, kit::Color_MakeSRGB(0, 1, 0)},
        {2.0 / 3.0, 1.0, 0.5, kit::Color_MakeSRGB(0, 0, 0.5)},
        {1.0 / 12.0, 1.0, 1.0, kit::Color_MakeSRGB(1, 0.5, 0)},
        {5.0 / 6.0, 0.5, 1.0, kit::Color_MakeSRGB(1, 0.5, 1)},
    };
    for (const Case& c : cases) {
        // An alpha other than 1 shows that it is passed on as given and does not scale the colour
        // channels, which are compared with the values of an opaque colour.
        kit::Color made = ColorSpaceRGBA_ColorWithSRGBHue(c.h, c.s, c.b, 0.25);
        EXPECT_NEAR(made.red, c.rgb.red, 1e-12) << c.h;
        EXPECT_NEAR(made.green, c.rgb.green, 1e-12) << c.h;
        EXPECT_NEAR(made.blue, c.rgb.blue, 1e-12) << c.h;
        EXPECT_DOUBLE_EQ(made.alpha, 0.25);
        ColorSpaceRGBA_HSBComponents back = ColorSpaceRGBA_HSB(made);
        EXPECT_NEAR(back.hue, ColorSpaceRGBA_WrapHue(c.h), 1e-12);
        EXPECT_NEAR(back.saturation, c.s, 1e-12);
        EXPECT_NEAR(back.brightness, c.b, 1e-12);
    }
    // A hue of a whole turn more is the same colour; greys have hue 0.
    kit::Color turned = ColorSpaceRGBA_ColorWithSRGBHue(1.25, 1, 1, 1);
    kit::Color plain = ColorSpaceRGBA_ColorWithSRGBHue(0.25, 1, 1, 1);
    EXPECT_NEAR(turned.red, plain.red, 1e-12);
    EXPECT_NEAR(turned.green, plain.green, 1e-12);
    EXPECT_DOUBLE_EQ(ColorSpaceRGBA_HSB(kit::Color_MakeWhite(0.4)).hue, 0.0);
    // Saturation is a ratio to the brightest channel, which for black would be 0/0. The answer has
    // to be 0 here, since a NaN would upset every comparison made with it.
    EXPECT_DOUBLE_EQ(ColorSpaceRGBA_HSB(kit::Color_MakeWhite(0.0)).saturation, 0.0);
}

TEST(PenolithPaletteEntry, ColoursRoundHalfAwayFromZeroAndStayInRange)
{
    // The middle channel tells the rounding rules apart: 0.5 becomes 1, where rounding half to
    // even would give 0. The value 254.49 shows that there is no rounding up below the half.
    EXPECT_EQ(PenolithPaletteEntry_FromColor(kit::Color_MakeSRGB(127.5 / 255.0, 0.5 / 255.0, 254.49 / 255.0)),
              E(128, 1, 254));
    // Channels outside 0 to 1 are held to the byte range: 1.5 becomes 255 and -0.2 becomes 0. An
    // entry has no alpha, so the 0.1 is dropped, and the way back gives an opaque colour.
    EXPECT_EQ(PenolithPaletteEntry_FromColor(kit::Color_MakeSRGB(1.5, -0.2, 1.0, 0.1)), E(255, 0, 255));
    kit::Color back = PenolithPaletteEntry_Color(E(51, 102, 255));
    EXPECT_DOUBLE_EQ(back.red, 0.2);
    EXPECT_DOUBLE_EQ(back.alpha, 1.0);
}

TEST(PenolithPaletteEntry, StoredEntriesThatAreNotThreeNumbersAreSkippedAndLogged)
{
    Ref<foundation::Array> stored = foundation::Array::Make();
    // Takes arbitrary objects rather than ints, so that entries of the wrong length or with a
    // string among the numbers can be built as well.
    auto numbers = [](std::vector<Ref<foundation::Object>> values) {
        Ref<foundation::Array> entry = foundation::Array::Make();
        for (auto& value : values)
            entry->AddObject(value.Get());
        return entry;
    };
    using foundation::Number;
    // The first three numbers count and the rest are ignored, so this entry is read as [1,2,3] and
    // is not among the skipped ones.
    stored->AddObject(numbers({Number::MakeInt(1), Number::MakeInt(2), Number::MakeInt(3), Number::MakeInt(99)}).Get());
    stored->AddObject(numbers({Number::MakeInt(1), Number::MakeInt(2)}).Get());                         // short
    stored->AddObject(foundation::String::Make("red").Get());                                           // no array
    // The text "2" is not converted to a number. One wrong member costs the whole entry, not just
    // its channel.
    stored->AddObject(numbers({Number::MakeInt(1), foundation::String::Make("2"), Number::MakeInt(3)}).Get());
    // Numbers of other kinds are accepted. A fraction is cut off, so 12.7 gives 12, and the
    // results are then held to the byte range: -4 becomes 0 and 1000 becomes 255.
    stored->AddObject(numbers({Number::MakeDouble(12.7), Number::MakeInt(-4), Number::MakeLongLong(1000)}).Get());
    // Has to exist before the list is read, since it is the reading that logs.
    ConsoleLogCapture log;
    List read = PenolithPaletteEntry_ListFromArray(stored.Get());
    EXPECT_EQ(Text(read), "[1,2,3][12,0,255]");
    // The skipped entries share one message with their count, so a long damaged list cannot flood
    // the log. The three are the short entry, the bare string and the entry with a string inside.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains("skipped 3 palette entries"));
    EXPECT_TRUE(PenolithPaletteEntry_ListFromArray(nullptr).empty());
}

TEST_F(PenolithColorPaletteListTest, SortsChromaticColoursByHueThenGreysFromWhite)
{
    // The hue keys 1, 236 and 356 put the near-red orange first, then blue, then red. White and
    // black have no place by hue and end the list, the brighter one first.
    List sorted = PenolithColorPaletteList::sortedColors(
        {E(0, 0, 0), E(255, 255, 255), E(255, 0, 0), E(255, 20, 0), E(0, 0, 255)});
    EXPECT_EQ(Text(sorted), "[255,20,0][0,0,255][255,0,0][255,255,255][0,0,0]");
    EXPECT_EQ(Text(PenolithColorPaletteList::defaultColors()), "[0,0,255][255,0,0][255,255,255][0,0,0]");
}

TEST_F(PenolithColorPaletteListTest, TheDocumentsListComesFirstAndIsWrittenBackEverywhere)
{
    // A colour found in neither the document nor the expected result: if the defaults were
    // consulted first, it would show up in the list.
    StoreDefaults({E(10, 200, 10)});
    document.colors = List{E(0, 0, 0), E(0, 0, 255)};
    list.setupWithDocument(document.Hooks());
    EXPECT_EQ(Text(list.colors()), "[0,0,255][0,0,0]");
    EXPECT_EQ(Text(*document.colors), "[0,0,255][0,0,0]");
    EXPECT_EQ(Text(StoredDefaults()), "[0,0,255][0,0,0]");
    EXPECT_EQ(rebuilds, 1);
    // Written to the file, not only to memory.
    std::unique_ptr<foundation::UserDefaults> reread = foundation::UserDefaults::Open(defaultsPath);
    EXPECT_EQ(Text(PenolithPaletteEntry_ListFromArray(reread->ArrayForKey("PenolithColorPalette").Get())),
              "[0,0,255][0,0,0]");
}

// A document without a list falls back to the defaults, and then to the factory palette if those
// hold no usable list. An empty document list skips the defaults altogether. Whatever is chosen is
// written back to the document.
TEST_F(PenolithColorPaletteListTest, ChoiceOfTheListWhenTheDocumentHasNone)
{
    struct Case {
        const char* name;
        std::optional<List> documentColors;
        std::optional<List> defaults;
        bool defaultsNotAnArray;
        bool factoryMissing;
        std::string expected;
    };
    const Case cases[] = {
        {"no document list: the list shown last", std::nullopt, List{E(10, 200, 10)}, false, false, "[10,200,10]"},
        {"an empty document list: the factory palette", List{}, List{E(10, 200, 10)}, false, false,
         "[0,0,255][255,0,0][255,255,255][0,0,0]"},
        {"nothing stored: the factory palette", std::nullopt, std::nullopt, false, false,
         "[0,0,255][255,0,0][255,255,255][0,0,0]"},
        {"an empty stored list: the factory palette", std::nullopt, List{}, false, false,
         "[0,0,255][255,0,0][255,255,255][0,0,0]"},
        {"a stored value that is no list: the factory palette", std::nullopt, std::nullopt, true, false,
         "[0,0,255][255,0,0][255,255,255][0,0,0]"},
        {"no factory file: an empty list", std::nullopt, std::nullopt, false, true, ""},
    };
    for (const Case& c : cases) {
        // Each setup writes its choice into the defaults, so the entry left by the case before
        // must go. Otherwise the cases with nothing stored would find a palette there.
        foundation::UserDefaults::Standard()->RemoveObjectForKey("PenolithColorPalette");
        if (c.defaults)
            StoreDefaults(*c.defaults);
        if (c.defaultsNotAnArray)
            foundation::UserDefaults::Standard()->SetObjectForKey(foundation::String::Make("red").Get(),
                                                                  "PenolithColorPalette");
        // Set afresh in every round, because the path is static and the missing one would carry
        // over to a case added after it.
        PenolithColorPaletteList::setFactoryColorsPath(c.factoryMissing ? factoryPath + ".missing" : factoryPath);
        FakeDocument fresh;
        fresh.colors = c.documentColors;
        // A new list and a new document for each case, so that no earlier choice is kept in
        // memory. This list gets no rebuild callback, and setup has to work without one.
        PenolithColorPaletteList chosen;
        chosen.setupWithDocument(fresh.Hooks());
        EXPECT_EQ(Text(chosen.colors()), c.expected) << c.name;
        // Holds even where the document started with no list, and for the empty result too. The
        // check also guards the dereference in the next line.
        ASSERT_TRUE(fresh.colors) << c.name;
        EXPECT_EQ(Text(*fresh.colors), c.expected) << c.name;
    }
}

TEST_F(PenolithColorPaletteListTest, ResetStoresTheSortedFactoryPalette)
{
    document.colors = List{E(10, 200, 10)};
    list.setupWithDocument(document.Hooks());
    list.reset();
    EXPECT_EQ(Text(list.colors()), "[0,0,255][255,0,0][255,255,255][0,0,0]");
    EXPECT_EQ(Text(*document.colors), Text(list.colors()));
    EXPECT_EQ(Text(StoredDefaults()), Text(list.colors()));
    // One rebuild comes from the setup and one from the reset.
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(PenolithColorPaletteListTest, AddingANearColourAnswersTheListedEntry)
{
    document.colors = List{E(100, 50, 50), E(255, 255, 255)};
    list.setupWithDocument(document.Hooks());
    ASSERT_EQ(Text(list.colors()), "[100,50,50][255,255,255]");
    // A total difference of 2 matches; nothing is added or rebuilt.
    EXPECT_EQ(list.tagForColor(C(101, 50, 51)), 0);
    EXPECT_EQ(list.addColor(C(101, 50, 51)), 0);
    EXPECT_EQ(list.colors().size(), 2u);
    EXPECT_EQ(rebuilds, 1);
    // A difference of 3 is a new entry, sorted in, written back, rebuilt.
    EXPECT_EQ(list.tagForColor(C(101, 51, 51)), -1);
    // Hue and saturation order both reds alike or nearly so; the new one is brighter, 101 against
    // 100, so it goes after the first and before white, which is grey. Asking for the place
    // inserts nothing.
    EXPECT_EQ(list.indexForColor(C(101, 51, 51)), 1);
    // The answer is the tag in the list after sorting, so a caller can select the new swatch
    // directly.
    EXPECT_EQ(list.addColor(C(101, 51, 51)), 1);
    EXPECT_EQ(Text(list.colors()), "[100,50,50][101,51,51][255,255,255]");
    EXPECT_EQ(Text(StoredDefaults()), Text(list.colors()));
    EXPECT_EQ(rebuilds, 2);
    // A new grey goes after white.
    EXPECT_EQ(list.indexForColor(C(0, 0, 0)), 3);
    EXPECT_EQ(list.colors().size(), 3u);
}

TEST_F(PenolithColorPaletteListTest, RemovingAndLookingUpByTag)
{
    document.colors = List{E(255, 255, 255), E(0, 0, 255), E(255, 0, 0)};
    list.setupWithDocument(document.Hooks());
    // A tag is an index into the sorted list, not into the list as the document gave it. Sorted,
    // these are blue 0, red 1 and white 2.
    list.removeColorWithTag(1); // red
    EXPECT_EQ(Text(list.colors()), "[0,0,255][255,255,255]");
    EXPECT_EQ(Text(*document.colors), "[0,0,255][255,255,255]");
    list.removeColorWithTag(7); // no such tag: nothing removed, still rebuilt
    EXPECT_EQ(list.colors().size(), 2u);
    EXPECT_EQ(rebuilds, 3);
    // Removing red moved white from tag 2 to tag 1. Tags kept from before a removal therefore have
    // to be looked up again.
    std::optional<kit::Color> white = list.colorWithTag(1);
    ASSERT_TRUE(white);
    EXPECT_DOUBLE_EQ(white->green, 1.0);
    EXPECT_FALSE(list.colorWithTag(2));
    // -1 is what a failed search answers, so passing it straight on gives no colour instead of an
    // access outside the list.
    EXPECT_FALSE(list.colorWithTag(-1));

    // A list that was never set up has to answer as an empty one: no match, and 0 as the place for
    // a first colour.
    PenolithColorPaletteList empty;
    EXPECT_EQ(empty.tagForColor(C(0, 0, 0)), -1);
    EXPECT_EQ(empty.indexForColor(C(0, 0, 0)), 0);
}

TEST(PenolithColorPaletteFactory, TheShippedPaletteReadsAsEntries)
{
    std::string path = std::string(PENOLITH_SOURCE_DIR) + "/resources/colors.plist";
    // `root` has to stay in scope, since `array` is a plain pointer to the object it holds.
    Ref<foundation::Object> root = foundation::PropertyList_ReadFile(path.c_str(), nullptr);
    const foundation::Array* array = foundation::As<foundation::Array>(root.Get());
    ASSERT_TRUE(array);
    // Damaged entries are skipped in reading, so equal counts mean that every shipped entry is
    // well formed.
    EXPECT_EQ(PenolithPaletteEntry_ListFromArray(array).size(), array->Count());
    EXPECT_GT(array->Count(), 2u);
}

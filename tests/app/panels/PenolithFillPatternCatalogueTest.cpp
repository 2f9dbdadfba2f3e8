/*
 * Checks how grid cells map to pattern names, how a name resolves to fill settings, and how those
 * settings are written to an engine wrapper. The table test spoils the wrapper before each name,
 * so a setting that is not written shows up as its old value. Text and number arrays are turned
 * into plain vectors for comparison, with wrong-typed elements kept visible. Shell services are
 * installed globally by the reload test and replaced with an empty set after each test.
 */
#include "panels/tools/PenolithFillPatternCatalogue.h"

#include "canvas/PenolithEngineWrapper.h"
#include "shell/PenolithShellServices.h"

#include "foundation/Number.h"
#include "kit/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using foundation::Array;
using foundation::Ref;

namespace {

// A null array and an empty one both give an empty vector, so a test that cares about the
// difference must compare with nullptr itself. An element of another type keeps its place as "<not
// a string>" instead of being dropped.
std::vector<std::string> Texts(const Array* array)
{
    std::vector<std::string> texts;
    if (!array)
        return texts;
    for (const auto& element : *array) {
        auto* text = foundation::As<foundation::String>(element.Get());
        texts.push_back(text ? std::string(text->View()) : "<not a string>");
    }
    return texts;
}

// An element that is no number becomes NAN. NAN equals nothing, not even itself, so a comparison
// with it fails whatever was expected.
std::vector<double> Values(const Array* array)
{
    std::vector<double> values;
    if (!array)
        return values;
    for (const auto& element : *array) {
        auto* number = foundation::As<foundation::Number>(element.Get());
        values.push_back(number ? number->DoubleValue() : NAN);
    }
    return values;
}

class FillPatternCatalogueTest : public ::testing::Test {
protected:
    // One test counts the entries of the parameter map and another adds one, so each test makes a
    // catalogue of its own.
    void SetUp() override
    {
        wrapper = PenolithEngineWrapper::make();
        catalogue = PenolithFillPatternCatalogue_Make();
    }
    // The reload test installs callbacks that refer to its local message list. They must not stay
    // installed once that list is gone.
    void TearDown() override { PenolithShellServices_Set({}); }

    // Settings a previous choice left behind, so each resolution must
    // overwrite them all.
    void DirtyWrapper()
    {
        // The angle, opacity and index here appear in no row of the expected table, so a leftover
        // value cannot pass for a resolved one.
        wrapper->setFillingAngle(2.5);
        wrapper->setFillingOpacity(0.1);
        wrapper->setGradientActive(true);
        wrapper->setGradientIndex(3);
        wrapper->setFillingEdgePreset(std::string("old.edge"));
        Ref<Array> names = Array::Make();
        names->AddObject(foundation::String::Make("old").Get());
        wrapper->setFillingImageNames(names);
        // The same array of strings serves as the factor list. If it were left in place, Values
        // would read it as NAN and the comparison would fail.
        wrapper->setFillingImageFactors(names);
        // The picture only has to be non-null, because the table test expects nullptr afterwards.
        QImage pixels(2, 2, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::red);
        wrapper->setFillingImage(kit::Image::Make(pixels));
        wrapper->setFillingScale(3.0);
    }

    Ref<PenolithEngineWrapper> wrapper;
    PenolithFillPatternCatalogue catalogue;
};

} // namespace

TEST_F(FillPatternCatalogueTest, GridNamesCoverEveryColumnAndAreUnique)
{
    // Rows count from 0 while names count from 1, so row 3 of column 0 is "plain.04". The last
    // three cases lie just outside the 13 by 5 grid and give an empty name.
    struct Case {
        int64_t column, row;
        const char* name;
    } cases[] = {
        {0, 0, "plain.01"},   {0, 3, "plain.04"},         {1, 4, "gradient.05"},      {2, 0, "grit.01"},
        {3, 1, "hatch.g.02"}, {5, 4, "hatch.i.05"},       {6, 0, "jap.flower.01.bt"}, {8, 2, "jap.squre.03.bt"},
        {9, 1, "RA02"},       {10, 4, "T05"},             {11, 0, "S01"},             {12, 2, "V03"},
        {13, 0, ""},          {0, 5, ""},                 {-1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithFillPatternCatalogue_NameAt(catalogue, c.column, c.row), c.name) << c.column << "," << c.row;

    std::set<std::string> names;
    for (int64_t column = 0; column < PenolithFillPatternCatalogue::Columns; ++column)
        for (int64_t row = 0; row < PenolithFillPatternCatalogue::Variants; ++row)
            names.insert(PenolithFillPatternCatalogue_NameAt(catalogue, column, row));
    // The set drops duplicates, so 13 * 5 = 65 names means that no two cells share one.
    EXPECT_EQ(names.size(), 65u);
    // With 45 entries for 65 names, at least 20 names have no entry and must resolve without one.
    EXPECT_EQ(catalogue.fillParametersMap->Count(), 45u);
    EXPECT_EQ(catalogue.patternImagesRootNames->Count(), catalogue.patternImagesSuffixNames->Count());
}

TEST_F(FillPatternCatalogueTest, ResolvedNamesWriteTheirSettings)
{
    // Numbers are compared exactly, so those that pass through float are narrowed here too:
    // double(0.8f) is not 0.8. A gradient's index is its number less one, as "gradient.03" gives
    // 2. A name without an entry, like the last one, becomes its own texture with factor 1.0 and
    // the pastel edge.
    struct Case {
        const char* name;
        double opacity, angle;
        bool gradient;
        int64_t index;
        std::vector<std::string> textures;
        std::vector<double> factors;
        std::optional<std::string> edge;
    } cases[] = {
        {"plain.04", double(0.8f), 0, false, 0, {"plain.04"}, {1.0}, std::nullopt},
        {"plain.01", double(0.2f), 0, false, 0, {"plain.01"}, {1.0}, std::nullopt},
        {"gradient.03", 1.0, 0, true, 2, {}, {}, std::nullopt},
        {"gradient.01", 1.0, 0, true, 0, {}, {}, std::nullopt},
        {"RA02", 1.0, 0, false, 0, {"RA02"}, {1.0}, std::string("fill.pastel")},
        {"grit.01", 1.0, 0, false, 0, {"A_Watercolor_B1.large:A_Watercolor_C1.large"}, {0.3}, std::string("fill.watercolor")},
        {"grit.03", 1.0, 0, false, 0, {"102-Pastel 02"}, {1.0}, std::string("fill.pastel")},
        {"hatch.g.01", 1.0, 0, false, 0, {"hatch.g.0"}, {1.0}, std::string("fill.pastel")},
        {"hatch.g.03", 1.0, double(2.356194490192345f), false, 0, {"hatch.g"}, {1.0}, std::string("fill.pastel")},
        {"hatch.i.05", 1.0, 0, false, 0, {"hatch.i"}, {1.0}, std::string("fill.pastel")},
        {"hatch.h.04", 1.0, double(1.5707963267948966f), false, 0, {"hatch.h"}, {1.0}, std::string("fill.pastel")},
        {"jap.round.02.bt", 1.0, 0, false, 0, {"jap.round.02"}, {1.0}, std::string("fill.pastel")},
        {"no such pattern", 1.0, 0, false, 0, {"no such pattern"}, {1.0}, std::string("fill.pastel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spoiled again for each row, or the result of one row could hide a missing write in the
        // next.
        DirtyWrapper();
        std::optional<std::string> first =
            PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(catalogue, c.name, wrapper.Get(), 0);
        EXPECT_EQ(wrapper->fillingOpacity(), c.opacity);
        EXPECT_EQ(wrapper->fillingAngle(), c.angle);
        EXPECT_EQ(wrapper->isGradientActive(), c.gradient);
        EXPECT_EQ(wrapper->gradientIndex(), c.index);
        // Plain and gradient rows expect no edge, so "old.edge" has to be cleared and not merely
        // left alone.
        EXPECT_EQ(wrapper->fillingEdgePreset(), c.edge);
        // Gradients leave null lists, not empty ones. Texts would show both as empty, hence the
        // direct comparison.
        if (c.gradient) {
            EXPECT_EQ(wrapper->fillingImageNames(), nullptr);
            EXPECT_EQ(wrapper->fillingImageFactors(), nullptr);
            EXPECT_FALSE(first.has_value());
        } else {
            EXPECT_EQ(Texts(wrapper->fillingImageNames()), c.textures);
            EXPECT_EQ(Values(wrapper->fillingImageFactors()), c.factors);
            EXPECT_EQ(first, c.textures.front());
        }
        // These two hold for each row: an old picture is dropped and the scale of 3.0 goes back to
        // 1.0.
        EXPECT_EQ(wrapper->fillingImage(), nullptr);
        EXPECT_EQ(wrapper->fillingScale(), 1.0);
    }
}

TEST_F(FillPatternCatalogueTest, OnlyDrawModeReloadsTheTool)
{
    std::vector<std::string> messages;
    PenolithShellServices services;
    services.hasCurrentViewController = [] { return true; };
    services.viewControllerPerform = [&](std::string_view message) { messages.emplace_back(message); };
    PenolithShellServices_Set(services);

    // Any message from mode 0 or 2 would stay in the list and fail the check below.
    for (long mode : {0L, 2L})
        PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(catalogue, "T01", wrapper.Get(), mode);
    EXPECT_TRUE(messages.empty());
    PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(catalogue, "T01", wrapper.Get(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"reloadTool"});
    // The settings are in the wrapper before the tool reloads with them.
    EXPECT_EQ(Texts(wrapper->fillingImageNames()), std::vector<std::string>{"T01"});

    // Without a document window controller nothing is sent, and the
    // settings are still written.
    services.hasCurrentViewController = [] { return false; };
    PenolithShellServices_Set(services);
    PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(catalogue, "S02", wrapper.Get(), 1);
    // The list was not cleared, so the one message is still the earlier reload.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Texts(wrapper->fillingImageNames()), std::vector<std::string>{"S02"});
}

TEST_F(FillPatternCatalogueTest, MalformedEntriesFallBackToTheirDefaults)
{
    // Entries of the wrong types read as absent rather than as garbage.
    Ref<foundation::Dictionary> entry = foundation::Dictionary::Make();
    // A string is not parsed as a number: "0.5" is ignored and the opacity stays 1.0.
    entry->SetObjectForKey(foundation::String::Make("0.5").Get(), PenolithFillOpacityKey);
    entry->SetObjectForKey(foundation::String::Make("x").Get(), PenolithFillImageNamesKey);
    entry->SetObjectForKey(foundation::Number::MakeInt(3).Get(), PenolithFillEdgePresetNameKey);
    catalogue.fillParametersMap->SetObjectForKey(entry.Get(), "odd");
    PenolithFillPatternSettings settings = PenolithFillPattern_Resolve(catalogue, "odd");
    EXPECT_EQ(settings.opacity, 1.0);
    EXPECT_EQ(Texts(settings.imageNames.Get()), std::vector<std::string>{"odd"});
    EXPECT_EQ(Values(settings.imageFactors.Get()), std::vector<double>{1.0});
    // An entry with an unusable edge gives no edge at all, unlike a name without an entry, which
    // gets "fill.pastel".
    EXPECT_FALSE(settings.edgePreset.has_value());

    // No wrapper: nothing to write, and no crash.
    PenolithFillPattern_Apply(settings, nullptr);
}

// The tool palette's buttons name their tools on hover, in the person's
// language, with the names the tool menu uses; the shared fill/text button
// follows its tool.
#include "panels/tools/PenolithPaletteToolButton.h"
#include "panels/tools/PenolithToolTitle.h"

#include "foundation/Bundle.h"
#include "foundation/LocalizedString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PaletteToolButtonTitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::Bundle_SetResourcesDirectory(std::string(PENOLITH_SOURCE_DIR) + "/resources");
        foundation::LocalizedString_SetPreferredLanguages({"fr"});
    }
    void TearDown() override
    {
        foundation::LocalizedString_SetPreferredLanguages({});
        foundation::Bundle_SetResourcesDirectory("");
    }
};

TEST_F(PaletteToolButtonTitleTest, EachToolOfThePaletteShowsItsLocalizedName)
{
    // Every tool of the palette and the ruler, with the shipped French
    // table: a missing entry would show the English key instead.
    const std::pair<const char*, const char*> tools[] = {
        {"pencil", "Crayon"},      {"technicalpen", "Stylo technique"}, {"inkpen", "Feutre pinceau"},
        {"ink", "Stylo à encre"},  {"marker", "Feutre"},             {"crayon", "Craie grasse"},
        {"pastel", "Pastel"},      {"watercolor", "Aquarelle"},        {"airbrush", "Aérographe"},
        {"fill", "Remplissage"},   {"text", "Texte"},                  {"eraser", "Gomme"},
        {"smudge", "Estompe"},     {"cutter", "Cutter"},               {"ruler", "Règle"},
    };
    for (const auto& [tool, french] : tools) {
        PenolithPaletteToolButtonSettings settings;
        settings.toolName = tool;
        foundation::Ref<PenolithPaletteToolButton> button = PenolithPaletteToolButton::make(settings);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->ToolTip(), french) << tool;
        EXPECT_FALSE(PenolithToolTitle(tool).empty()) << tool;
    }
}

TEST_F(PaletteToolButtonTitleTest, TheSharedButtonsTipFollowsItsToolAndANonToolHasNone)
{
    PenolithPaletteToolButtonSettings settings;
    settings.toolName = "fill";
    foundation::Ref<PenolithPaletteToolButton> button = PenolithPaletteToolButton::make(settings);
    ASSERT_TRUE(button);
    button->setToolName("text");
    EXPECT_EQ(button->ToolTip(), "Texte");
    button->setToolName("no such tool");
    EXPECT_EQ(button->ToolTip(), "");
}

} // namespace

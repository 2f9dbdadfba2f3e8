// The text tool's font tab with the typefaces scripts/setup installs (run
// under xvfb-run; skipped without a display): start-up registers all 22 from
// the bundle's fonts folder, and every row shows its title in its own face,
// not in the system font, each face unlike the others.
#include "platform/kit-display/DisplayTest.h"

#include "panels/color-layers/PenolithScrollViewButton.h"
#include "panels/tools/PenolithFontChooser.h"
#include "panels/tools/PenolithScrollView.h"

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "kit/Font.h"
#include "kit/Image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

using foundation::Ref;

namespace {

std::string Text(foundation::Object* record, const char* key)
{
    auto* dictionary = foundation::As<foundation::Dictionary>(record);
    auto* text = dictionary ? foundation::As<foundation::String>(dictionary->ObjectForKey(key)) : nullptr;
    return text ? std::string(text->View()) : std::string();
}

} // namespace

TEST(FontTabDisplay, EveryRowIsDrawnInItsOwnTypeface)
{
    REQUIRE_DISPLAY();
    EXPECT_EQ(22, PenolithFontChooser_RegisterBundleFonts());

    Ref<PenolithScrollView> scroll = PenolithScrollView::make(kit::RectMake(0, 0, 300, 210));
    Ref<PenolithFontChooser> chooser = PenolithFontChooser::make();
    chooser->initFontTabView(scroll.Get());
    const std::vector<Ref<PenolithScrollViewButton>>& rows = chooser->fontButtons();
    ASSERT_EQ(22u, rows.size());
    const kit::Size rowSize = kit::SizeMake(300 - 30, 210 / 7 - 1);
    const kit::Color black = kit::Color_MakeSRGB(0, 0, 0);

    std::vector<QImage> samples;
    for (size_t i = 0; i < rows.size(); ++i) {
        foundation::Object* record = chooser->fontsArray()->ObjectAtIndex(i);
        const std::string name = Text(record, PenolithFontNameKey), title = Text(record, PenolithFontTitleKey);
        SCOPED_TRACE(name);
        EXPECT_TRUE(kit::Font_FamilyExists(name));
        ASSERT_NE(nullptr, rows[i]->GetImage());
        // The row's title is not the system font's picture of it.
        Ref<kit::Image> system = PenolithFontChooser::imageWithAttributedString(title, kit::Font_System(40), black, rowSize);
        ASSERT_NE(nullptr, system.Get());
        EXPECT_NE(rows[i]->GetImage()->Pixels(), system->Pixels());
        // One sample text in each face: no two faces draw it alike.
        Ref<kit::Image> sample = PenolithFontChooser::imageWithAttributedString(
            "Handgloves", PenolithFontChooser::fontForName(name), black, rowSize);
        ASSERT_NE(nullptr, sample.Get());
        for (size_t j = 0; j < samples.size(); ++j)
            EXPECT_NE(samples[j], sample->Pixels()) << "row " << j;
        samples.push_back(sample->Pixels());
    }
}

// The fill pattern picker's font tab: the 22 records, the paged layout, the
// marker beside the chosen font, the choice told to the picker.
#include "panels/tools/PenolithFontChooser.h"

#include "foundation/Dictionary.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The height is a multiple of the seven rows on a page, giving a row step of exactly 30.
constexpr double Width = 240.0;
constexpr double Height = 210.0;

// Builds a complete font tab for each test and records what the chooser reports, page counts in
// dots and font names in chosen.
class FontChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scrollView = PenolithScrollView::make(kit::RectMake(0, 0, Width, Height));
        marker = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, 12, 8));
        chooser = PenolithFontChooser::make();
        // The callbacks go in before initFontTabView, because that call already reports the page
        // count; set later, dots would stay empty.
        chooser->setConfigureDots([this](long pages) { dots.push_back(pages); });
        chooser->setDidSelectFont([this](const std::string& name) { chosen.push_back(name); });
        chooser->initFontTabView(scrollView.Get(), marker.Get(), &delegate);
    }

    PenolithScrollViewButton* ButtonOf(long index)
    {
        // Looks rows up by tag, not position. The pointer is borrowed from the chooser and should
        // be fetched again after a rebuild, which makes new buttons.
        for (const foundation::Ref<PenolithScrollViewButton>& button : chooser->fontButtons())
            if (button->Tag() == index)
                return button.Get();
        return nullptr;
    }

    // Where the marker sits beside a row.
    kit::Point MarkerOrigin(kit::Rect row)
    {
        // The marker is 12 by 8 and ends 40 short of the row's right edge. For row 0 at y 181, 29
        // high: x = 240 - 12 - 40 = 188, y = 181 + 10.5 + 1 = 192.5.
        return kit::PointMake(row.origin.x + row.size.width - 12 - 40, row.origin.y + (row.size.height - 8) / 2 + 1);
    }

    // The scroll view is given this object's address. Declared first, it is destroyed last, after
    // the fixture has let go of the scroll view.
    PenolithScrollViewDelegate delegate;
    foundation::Ref<PenolithScrollView> scrollView;
    foundation::Ref<kit::View> marker;
    foundation::Ref<PenolithFontChooser> chooser;
    std::vector<long> dots;
    std::vector<std::string> chosen;
};

std::string Field(foundation::Array* records, size_t index, const char* key)
{
    auto* record = foundation::As<foundation::Dictionary>(records->ObjectAtIndex(index));
    auto* value = record ? foundation::As<foundation::String>(record->ObjectForKey(key)) : nullptr;
    return value ? std::string(value->View()) : std::string("<none>");
}

} // namespace

TEST_F(FontChooserTest, TheRecordsAreTheTwentyTwoFontsInListOrder)
{
    foundation::Array* records = chooser->fontsArray();
    ASSERT_NE(nullptr, records);
    ASSERT_EQ(22u, records->Count());
    struct Row {
        size_t index;
        const char* name;
        const char* file;
        const char* title;
    };
    // A file name cannot be derived from the font name: Arvo lives in Arvo-Regular.ttf, and
    // Raleway-Bold has another extension. Hence the separate keys.
    const Row rows[] = {
        {0, "AmaticSC-Regular", "AmaticSC-Regular.ttf", "AMATIC"},
        {8, "ChelseaMarket-Regular", "ChelseaMarket-Regular.ttf", "Chelsea"},
        {16, "Arvo", "Arvo-Regular.ttf", "Arvo Regular"},
        {17, "Raleway-Bold", "Raleway-Bold.otf", "Raleway Bold"},
        {19, "Pacifico", "Pacifico.ttf", "Pacifico"},
        {21, "PlayfairDisplay-Black", "PlayfairDisplay-Black.ttf", "Playfair Black"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.name, Field(records, row.index, PenolithFontNameKey)) << row.index;
        EXPECT_EQ(row.file, Field(records, row.index, PenolithFontFileNameKey)) << row.index;
        EXPECT_EQ(row.title, Field(records, row.index, PenolithFontTitleKey)) << row.index;
    }
    // Only one OpenType file.
    int otf = 0;
    for (size_t index = 0; index < records->Count(); ++index)
        otf += Field(records, index, PenolithFontFileNameKey).ends_with(".otf") ? 1 : 0;
    EXPECT_EQ(1, otf);
}

TEST_F(FontChooserTest, AJustLoadedTabHasTheFirstFontMarkedOnPageZero)
{
    EXPECT_EQ("AmaticSC-Regular", chooser->selectedFontName());
    EXPECT_EQ("AmaticSC-Regular.ttf", chooser->selectedFontFileName());
    ASSERT_EQ(ButtonOf(0), chooser->selectedFontButton());
    EXPECT_TRUE(kit::PointEqual(MarkerOrigin(ButtonOf(0)->Frame()), marker->Frame().origin));
    EXPECT_EQ(chooser->fontStrip(), marker->Superview());
    // The marker is above every row.
    EXPECT_EQ(marker.Get(), chooser->fontStrip()->Subviews().back().Get());
    // 22 fonts at seven to a page need four pages, the last one partly filled. Comparing the whole
    // vector also shows that the count was reported just once.
    EXPECT_EQ(std::vector<long>{4}, dots);
    EXPECT_EQ(4, chooser->numberOfPages());
    // The strip is four pages wide and pages.
    EXPECT_TRUE(kit::SizeEqual(kit::SizeMake(4 * Width, Height), chooser->fontStrip()->Frame().size));
    EXPECT_TRUE(kit::SizeEqual(kit::SizeMake(4 * Width, Height), scrollView->contentSize()));
    EXPECT_TRUE(scrollView->isPagingEnabled());
    EXPECT_EQ(&delegate, scrollView->delegate());
    // Marking the first font on loading is not a choice and must not reach the picker.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(FontChooserTest, RowsFollowTheRowStepOfTheScrollViewsHeight)
{
    ASSERT_EQ(22u, chooser->fontButtons().size());
    struct Case {
        long index;
        double x;
        double y;
    };
    // A step of 210 / 7 = 30; rows 29 high.
    const Case cases[] = {
        {0, 0, 181},          {6, 0, 1},           {7, Width, 181},
        {8, Width, 151},      {19, 2 * Width, 31}, {21, 3 * Width, 181},
    };
    for (const Case& c : cases) {
        PenolithScrollViewButton* button = ButtonOf(c.index);
        ASSERT_NE(nullptr, button) << c.index;
        EXPECT_TRUE(kit::RectEqual(kit::RectMake(c.x, c.y, Width, 29), button->Frame())) << c.index;
        // Its picture leaves the left margin of the title.
        ASSERT_NE(nullptr, button->GetImage()) << c.index;
        EXPECT_TRUE(kit::SizeEqual(kit::SizeMake(Width - 30, 29), button->GetImage()->GetSize())) << c.index;
    }
    // Font 21 is alone on the last page.
    int onLastPage = 0;
    for (const foundation::Ref<PenolithScrollViewButton>& button : chooser->fontButtons())
        onLastPage += button->Frame().origin.x >= 3 * Width ? 1 : 0;
    EXPECT_EQ(1, onLastPage);
}

TEST_F(FontChooserTest, AHeightThatIsNoMultipleOfSevenStepsInWholePoints)
{
    foundation::Ref<PenolithScrollView> odd = PenolithScrollView::make(kit::RectMake(0, 0, 100, 200.7));
    foundation::Ref<PenolithFontChooser> other = PenolithFontChooser::make();
    // No marker, delegate or callbacks are given, so the tab has to manage without any of them.
    other->initFontTabView(odd.Get());
    // 200 / 7 = 28 in whole points.
    ASSERT_FALSE(other->fontButtons().empty());
    kit::Rect first = other->fontButtons().front()->Frame();
    EXPECT_DOUBLE_EQ(27, first.size.height);
    // Only the step is cut to whole points; the fraction of the height stays in the position,
    // 173.7 here.
    EXPECT_DOUBLE_EQ(200.7 - 28 + 1, first.origin.y);
    // Without a marker of its own the tab makes one.
    ASSERT_NE(nullptr, other->fontSelectedView());
    EXPECT_EQ(other->fontStrip(), other->fontSelectedView()->Superview());
}

TEST_F(FontChooserTest, ChoosingAFontTellsThePickerAndARebuildKeepsTheMarker)
{
    PenolithScrollViewButton* pacifico = ButtonOf(19);
    ASSERT_NE(nullptr, pacifico);
    // Goes through the button's own action, so the wiring from row to chooser is tested along with
    // the selection.
    ASSERT_TRUE(pacifico->SendAction());
    EXPECT_EQ(std::vector<std::string>{"Pacifico"}, chosen);
    EXPECT_EQ("Pacifico", chooser->selectedFontName());
    EXPECT_EQ("Pacifico.ttf", chooser->selectedFontFileName());
    EXPECT_EQ(pacifico, chooser->selectedFontButton());
    EXPECT_TRUE(kit::PointEqual(MarkerOrigin(pacifico->Frame()), marker->Frame().origin));

    // A colour change rebuilds the rows: the marker is back on page 2.
    chooser->populateFontsScrollView(chooser->fontStrip());
    ASSERT_NE(nullptr, chooser->selectedFontButton());
    EXPECT_EQ(19, chooser->selectedFontButton()->Tag());
    // Only the address is compared: the old button may be gone after the rebuild, so nothing may
    // be read through it.
    EXPECT_NE(pacifico, chooser->selectedFontButton());
    EXPECT_TRUE(kit::PointEqual(MarkerOrigin(chooser->selectedFontButton()->Frame()), marker->Frame().origin));
    // Page 2 covers x from 480 up to 720, and font 19 belongs there because 19 / 7 is 2.
    EXPECT_GE(marker->Frame().origin.x, 2 * Width);
    EXPECT_LT(marker->Frame().origin.x, 3 * Width);
    // Each rebuild makes 22 rows with a separator each, and the marker.
    EXPECT_EQ(22u * 2 + 1, chooser->fontStrip()->Subviews().size());
    // Restoring the marker must not report the font a second time.
    EXPECT_EQ(std::vector<std::string>{"Pacifico"}, chosen);
}

TEST_F(FontChooserTest, AFontThePlatformDoesNotKnowIsShownInTheSystemFontAndPassedOnUnchanged)
{
    EXPECT_TRUE(kit::Font_IsSystem(PenolithFontChooser::fontForName("NoSuchTypeface-Regular")));
    EXPECT_TRUE(kit::Font_IsSystem(PenolithFontChooser::fontForName(PenolithSystemFontName)));
    EXPECT_DOUBLE_EQ(40, PenolithFontChooser::fontForName("NoSuchTypeface-Regular").size);
    // The name passed on comes from the record, whichever font the row is drawn in.
    ASSERT_TRUE(ButtonOf(21)->SendAction());
    EXPECT_EQ(std::vector<std::string>{"PlayfairDisplay-Black"}, chosen);
}

TEST(FontChooserImage, TheTitlePictureHasTheAskedSizeAndRefusesUnusableSizes)
{
    const kit::Font font = kit::Font_System(40);
    foundation::Ref<kit::Image> image =
        PenolithFontChooser::imageWithAttributedString("Title", font, kit::Color_MakeSRGB(0, 0, 0), kit::SizeMake(210, 29));
    ASSERT_TRUE(image);
    EXPECT_TRUE(kit::SizeEqual(kit::SizeMake(210, 29), image->GetSize()));
    // Zero, negative, under one point, huge and NaN. NaN makes every ordering comparison false, so
    // a check such as width < 1 alone would let it through.
    for (kit::Size bad : {kit::SizeMake(0, 29), kit::SizeMake(-5, 29), kit::SizeMake(210, 0.5),
                          kit::SizeMake(1e9, 29), kit::SizeMake(NAN, 29)})
        EXPECT_FALSE(PenolithFontChooser::imageWithAttributedString("Title", font, kit::Color_MakeSRGB(0, 0, 0), bad))
            << bad.width << " x " << bad.height;
}

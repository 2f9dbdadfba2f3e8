// The page dots: where the dots fall, and which page a click suggests.
#include "shell/PenolithDotsView.h"

#include "kit/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SuggestionRecorder : public PenolithDotsViewDelegate {
public:
    void dotsViewSuggestsToSetCurrentIndex(PenolithDotsView*, long index) override { suggested.push_back(index); }
    std::vector<long> suggested;
};

foundation::Ref<kit::Event> ClickAt(double x, double y)
{
    kit::EventFields fields;
    fields.type = kit::EventType::LeftMouseDown;
    fields.locationInWindow = kit::PointMake(x, y);
    fields.clickCount = 1;
    return kit::Event::Make(fields);
}

} // namespace

TEST(PenolithDotsView, DotsAreEightPointsAcrossSixteenApartCentredInTheRectangle)
{
    foundation::Ref<PenolithDotsView> dots = PenolithDotsView::make(kit::RectMake(0, 0, 100, 20));
    dots->setNumberOfDots(3);
    const kit::Rect rect = kit::RectMake(0, 0, 100, 20);
    EXPECT_TRUE(kit::RectEqual(dots->dotRect(rect, 0), kit::RectMake(30, 6, 8, 8)));
    EXPECT_TRUE(kit::RectEqual(dots->dotRect(rect, 1), kit::RectMake(46, 6, 8, 8)));
    EXPECT_TRUE(kit::RectEqual(dots->dotRect(rect, 2), kit::RectMake(62, 6, 8, 8)));
}

TEST(PenolithDotsView, AClickSuggestsTheNeighbouringPageWithinTheDots)
{
    foundation::Ref<PenolithDotsView> dots = PenolithDotsView::make(kit::RectMake(0, 0, 100, 20));
    dots->setNumberOfDots(3);
    // Without a delegate a click does nothing.
    dots->MouseDown(ClickAt(10, 10).Get());

    SuggestionRecorder recorder;
    dots->setDelegate(&recorder);
    struct Case {
        long current;
        double x;
        std::vector<long> expected;
    } cases[] = {
        {0, 10, {}},     // left of the first page: nothing
        {0, 50, {1}},    // exactly half way counts as the right half
        {1, 49.9, {0}},
        {1, 90, {2}},
        {2, 90, {}},     // right of the last page: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        recorder.suggested.clear();
        dots->setCurrentIndex(c.current);
        dots->MouseDown(ClickAt(c.x, 10).Get());
        EXPECT_EQ(recorder.suggested, c.expected);
        EXPECT_EQ(dots->currentIndex(), c.current) << "the delegate decides";
    }
}

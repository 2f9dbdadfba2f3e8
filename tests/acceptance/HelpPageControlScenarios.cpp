// The help pages in the running program, met as the welcome cards of the
// first launch: the arrow buttons and a sideways swipe turn the pages (the
// page's title changes, and turning back shows the first page again), and
// the dots below each page show its place in the list.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PanelControlInput.h"

#include "panels/tools/PenolithDotsView.h"
#include "shell/PenolithHelpView.h"

#include "kit/TextView.h"

#include <string>

using namespace acceptance;

namespace {

struct PageSeen {
    std::string title;
    long dot = -1;
    long dots = 0;
};

// The page shown, once the help view is at rest.
bool PageNow(PageSeen* seen)
{
    PenolithHelpView* help = PenolithHelpView::currentHelpView();
    PenolithHelpElementView* page = help && !help->isAnimating() ? help->currentView() : nullptr;
    if (!page || !page->titleView || !page->dotsView)
        return false;
    seen->title = page->titleView->StringValue();
    seen->dot = page->dotsView->IsHidden() ? -1 : page->dotsView->currentIndex();
    seen->dots = page->dotsView->IsHidden() ? 0 : page->dotsView->numberOfDots();
    return true;
}

PageSeen Page(User& user)
{
    PageSeen seen;
    user.WaitUntil([&] { return PageNow(&seen); }, "the help page at rest", 20);
    return seen;
}

// Waits for a page at rest whose title differs from (or, `same`, equals)
// `title`; answers it.
PageSeen PageAfterTurn(User& user, const std::string& title, bool same, const std::string& what)
{
    PageSeen seen;
    user.WaitUntil([&] { return PageNow(&seen) && (seen.title == title) == same; }, what, 20);
    return seen;
}

kit::View* HelpView() { return PenolithHelpView::currentHelpView(); }
kit::View* NextArrow() { return HelpView() ? PenolithHelpView::currentHelpView()->nextButton() : nullptr; }
kit::View* PreviousArrow() { return HelpView() ? PenolithHelpView::currentHelpView()->previousButton() : nullptr; }

} // namespace

using HelpPageControls = AcceptanceTest;

TEST_F(HelpPageControls, TheArrowsAndASwipeTurnTheWelcomePagesAndTheDotsShowThePlace)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.AcceptNewDocumentSheet());
        ASSERT_TRUE(user.WaitForDocumentWindow());
        const PageSeen first = Page(user);
        ASSERT_FALSE(first.title.empty()) << "no welcome pages";
        ASSERT_GE(first.dots, 3) << "the welcome pages are too few to turn";
        EXPECT_EQ(first.dot, 0);

        // The right arrow: the next page, its dot the second.
        ASSERT_TRUE(user.ClickView(NextArrow, "the next arrow"));
        const PageSeen second = PageAfterTurn(user, first.title, false, "the second page");
        EXPECT_NE(second.title, first.title);
        EXPECT_EQ(second.dot, 1);
        // The left arrow: back to the first.
        ASSERT_TRUE(user.ClickView(PreviousArrow, "the previous arrow"));
        EXPECT_EQ(PageAfterTurn(user, first.title, true, "the first page again").dot, 0);
        // The left arrow on the first page wraps round to the last.
        ASSERT_TRUE(user.ClickView(PreviousArrow, "the previous arrow"));
        EXPECT_EQ(PageAfterTurn(user, first.title, false, "the last page").dot, first.dots - 1);
        ASSERT_TRUE(user.ClickView(NextArrow, "the next arrow"));
        EXPECT_EQ(PageAfterTurn(user, first.title, true, "the first page after the last").dot, 0);

        // A swipe leftwards over the page brings the next page, a swipe
        // rightwards the previous one (pressed on the dimmed screen above
        // the page, away from the arrows and the page's own buttons).
        ASSERT_TRUE(PanelInput_Drag(user, HelpView, 0.7, 0.9, {{0.5, 0.9}, {0.2, 0.9}}));
        const PageSeen swiped = PageAfterTurn(user, first.title, false, "the page after a swipe");
        EXPECT_EQ(swiped.title, second.title);
        EXPECT_EQ(swiped.dot, 1);
        ASSERT_TRUE(PanelInput_Drag(user, HelpView, 0.45, 0.9, {{0.7, 0.9}, {0.95, 0.9}}));
        EXPECT_EQ(PageAfterTurn(user, first.title, true, "the first page after a swipe back").dot, 0);

        // The dots only show the place: a click on them turns nothing.
        ASSERT_TRUE(PanelInput_Click(user, [] {
            PenolithHelpView* help = PenolithHelpView::currentHelpView();
            return help && help->currentView() ? static_cast<kit::View*>(help->currentView()->dotsView.Get()) : nullptr;
        }, 0.8, 0.5));
        EXPECT_EQ(Page(user).title, first.title);

        EXPECT_TRUE(user.CloseWelcomeCards(20));
    });
}

// The help panel without a display: who may see which pages when, what
// the pages hold, how they turn (buttons and thrown drags), and how the
// panel goes away; the shipped tables and pictures; the connections.
#include "shell/PenolithHelpConnections.h"
#include "shell/PenolithHelpTables.h"
#include "shell/PenolithHelpView.h"

#include "support/ConsoleLogCapture.h"

#include "foundation/Bundle.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/Event.h"
#include "kit/Layer.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

constexpr double ScreenWidth = 1200;
constexpr double ScreenHeight = 800;

// Types with two, three, one and no pages, which decide whether pages are doubled, wrap, stand
// alone or are refused. The page help.morehelp has no entry in TestTexts, so its texts come out
// empty.
const char* const TestKeys = "help\tintro\n\thelp.morehelp\n"
                             "help.two\ttwo.a\n\ttwo.b\n"
                             "help.three\tthree.a\n\tthree.b\n\tthree.c\n"
                             "help.one\tone.a\n"
                             "help.none\t\n";
const char* const TestTexts = "intro\tHello\nintro.text\tFirst line.\\nSecond line.\nintro.subtext2\tSmall\n"
                              "two.a\tA\ntwo.b\tB\nthree.a\tA3\none.a\tOnly\n";

// The panel, its launch list and its tables belong to the class and not to an instance, so each
// test must reset them. Time is virtual: animations advance only while a test runs the loop.
class PenolithHelpViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        char pattern[] = "/tmp/penolith-help-view-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The display counts live in the user defaults. A file in the test's own folder lets them
        // start at 0 and keeps them out of other tests.
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        // The visible frame is 25 points shorter than the full one, so a panel that covered only
        // the visible part would fail the frame checks.
        kit::Screen::SetScreens({kit::Screen::Make(1, kit::RectMake(0, 0, ScreenWidth, ScreenHeight),
                                                   kit::RectMake(0, 0, ScreenWidth, ScreenHeight - 25), 1.0)});
        PenolithHelpView::resetForNewLaunch();
        // Small tables replace the bundle's, so the expected pages and texts are the ones written
        // above.
        PenolithHelpView::useTables(PenolithHelpTables_ParseKeys(TestKeys), PenolithHelpTables_ParseTexts(TestTexts));
    }
    void TearDown() override
    {
        PenolithHelpView::resetForNewLaunch();
        PenolithHelpView::useTables(nullptr, nullptr);
        // The handlers set by the tests capture locals by reference, so they must not stay behind
        // after the test.
        kit::Workspace_SetOpenURLHandler(nullptr);
        foundation::Bundle_SetResourcesDirectory("");
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        // The defaults and the resources directory are moved off the folder before it is removed,
        // so neither still points at a deleted path.
        foundation::UserDefaults::UseStandardFile("");
        std::filesystem::remove_all(folder);
    }

    // A key never written reads as 0, which is how the tests see that a request was not counted.
    static long long Integer(const std::string& key) { return foundation::UserDefaults::Standard()->IntegerForKey(key); }

    // Shows a type, lets its animations end.
    Ref<PenolithHelpView> Show(const std::string& type, bool contextual, PenolithHelpView::Completion completion = nullptr)
    {
        // On refusal the result is null and no time passes; any completion has then already been
        // called with false.
        if (!PenolithHelpView::showHelpType(type, 0, std::move(completion), contextual))
            return nullptr;
        // Holding a reference lets a test look at the view after the panel has closed and dropped
        // its own.
        Ref<PenolithHelpView> view = foundation::RetainRef(PenolithHelpView::currentHelpView());
        kit::RunLoop_RunFor(1.0);
        return view;
    }
    void CloseCurrent()
    {
        // hide only starts the animation; the panel counts as displayed until the loop has run it
        // to the end.
        if (PenolithHelpView* view = PenolithHelpView::currentHelpView())
            view->hide(nullptr);
        kit::RunLoop_RunFor(1.0);
    }

    // The time stamp is passed in because the speed of a drag depends on the times of its events.
    // The event is tied to the open panel, so a panel must be showing.
    Ref<kit::Event> Mouse(kit::EventType type, double x, double time)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(x, 400);
        fields.timestamp = time;
        return kit::Event::Make(fields, PenolithHelpView::currentPanel());
    }

    std::string folder;
};

double CentreX(kit::View* page) { return kit::RectMidX(page->Frame()); }

} // namespace

// Two limits apply to automatic help: once for each launch, kept in a list in memory, and twice
// altogether, kept as a count in the defaults. resetForNewLaunch clears only the list, so the
// third launch is refused by the count of 2.
TEST_F(PenolithHelpViewTest, AutomaticHelpShowsOnTheFirstTwoLaunchesOnceEach)
{
    std::vector<bool> finished;
    auto note = [&](bool done) { finished.push_back(done); };
    // First launch: shown, counted.
    ASSERT_TRUE(Show("help", false, note));
    EXPECT_TRUE(PenolithHelpView::isDisplayed());
    EXPECT_EQ(Integer("help"), 1);
    CloseCurrent();
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    // Again in the same launch: refused at once, not counted.
    EXPECT_FALSE(PenolithHelpView::showHelpType("help", 0, note));
    // The refusal calls the completion with false before showHelpType returns, without any run of
    // the loop.
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
    EXPECT_EQ(Integer("help"), 1);

    // Second launch: shown again.
    PenolithHelpView::resetForNewLaunch();
    ASSERT_TRUE(Show("help", false));
    EXPECT_EQ(Integer("help"), 2);
    CloseCurrent();

    // Third launch: refused, though the launch list is new; the type then
    // stays listed.
    PenolithHelpView::resetForNewLaunch();
    EXPECT_FALSE(PenolithHelpView::canDisplayType("help"));
    // The limits hold for each type by itself: help.one can still be shown when help cannot.
    EXPECT_TRUE(PenolithHelpView::canDisplayType("help.one"));
    EXPECT_FALSE(PenolithHelpView::showHelpType("help", 0));
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
    EXPECT_EQ(Integer("help"), 2);
    EXPECT_EQ(PenolithHelpView::shownSinceLaunch(), (std::vector<std::string>{"help"}));
    EXPECT_FALSE(PenolithHelpView::canDisplayType("help"));
}

TEST_F(PenolithHelpViewTest, ContextualHelpIsAlwaysShownAndCountedApart)
{
    // Starts at the limit for automatic displays, which contextual requests must ignore.
    foundation::UserDefaults::Standard()->SetIntegerForKey(2, "help");
    EXPECT_FALSE(PenolithHelpView::typeWasDisplayed("help"));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Show("help", true)) << i;
        EXPECT_EQ(Integer("help.contextual"), i);
        CloseCurrent();
    }
    EXPECT_EQ(Integer("help"), 2);
    EXPECT_TRUE(PenolithHelpView::shownSinceLaunch().empty());
    // The answer turns true through the contextual displays: it was false with an automatic count
    // of 2, and the launch list is still empty.
    EXPECT_TRUE(PenolithHelpView::typeWasDisplayed("help"));
}

TEST_F(PenolithHelpViewTest, ARequestWhileAPanelIsOpenIsRefusedAndNotCounted)
{
    ASSERT_TRUE(Show("help.two", true));
    // Both variables start with the opposite of the expected value, so the completion must run and
    // must also pass false.
    bool called = false, answer = true;
    EXPECT_FALSE(PenolithHelpView::showHelpType("help", 0, [&](bool done) { called = true; answer = done; }, true));
    EXPECT_TRUE(called);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(PenolithHelpView::showHelpType("help.one", 0));
    EXPECT_EQ(Integer("help.contextual"), 0);
    EXPECT_EQ(Integer("help.one"), 0);
    EXPECT_TRUE(PenolithHelpView::shownSinceLaunch().empty());
    // help.one has never been shown; it is the open panel that makes the answer false.
    EXPECT_FALSE(PenolithHelpView::canDisplayType("help.one"));
}

// The pages are looked up before the counters are touched. A type listed without pages and a type
// not listed at all are treated alike, whether asked for automatically or in context.
TEST_F(PenolithHelpViewTest, AHelpTypeWithoutPagesIsRefusedBeforeAnythingIsCounted)
{
    for (const char* type : {"help.none", "help.unknown"}) {
        // A new capture for each type, so a message about the first cannot satisfy the check for
        // the second.
        ConsoleLogCapture log;
        EXPECT_FALSE(PenolithHelpView::showHelpType(type, 0));
        EXPECT_FALSE(PenolithHelpView::showHelpType(type, 0, nullptr, true));
        EXPECT_TRUE(log.Contains(std::string("no help pages for ") + type));
        EXPECT_EQ(Integer(type), 0);
        EXPECT_EQ(Integer(std::string(type) + ".contextual"), 0);
    }
    EXPECT_TRUE(PenolithHelpView::shownSinceLaunch().empty());
}

TEST_F(PenolithHelpViewTest, ThePanelCoversTheScreenAndTheFirstPageSlidesInFromTheRight)
{
    // Called directly and not through Show, which would run the loop past the states examined
    // here.
    ASSERT_TRUE(PenolithHelpView::showHelpType("help.three", 0));
    PenolithHelpView* view = PenolithHelpView::currentHelpView();
    kit::Window* panel = PenolithHelpView::currentPanel();
    ASSERT_TRUE(view && panel);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->IsBorderless());
    EXPECT_TRUE(panel->IsFloatingPanel());
    EXPECT_TRUE(kit::RectEqual(panel->Frame(), kit::RectMake(0, 0, ScreenWidth, ScreenHeight)));
    EXPECT_TRUE(kit::RectEqual(view->Frame(), kit::RectMake(0, 0, ScreenWidth, ScreenHeight)));
    // Built: dimming transparent, the page off to the right, buttons unseen.
    const double centreLeft = (ScreenWidth - 300) / 2, centreBottom = (ScreenHeight - 460) / 2;
    EXPECT_EQ(view->backgroundView()->AlphaValue(), 0.0);
    // On this screen centreLeft is 450 and centreBottom 170, so the page starts at 1650, one
    // screen width to the right of its place.
    EXPECT_DOUBLE_EQ(view->currentView()->Frame().origin.x, centreLeft + ScreenWidth);
    EXPECT_EQ(view->closeButton()->AlphaValue(), 0.0);

    kit::RunLoop_RunFor(0.3);
    EXPECT_GT(view->backgroundView()->AlphaValue(), 0.0);
    // After 0.3 seconds the dimming is neither absent nor complete, so it fades in and is not
    // switched on.
    EXPECT_LT(view->backgroundView()->AlphaValue(), 1.0);
    kit::RunLoop_RunFor(0.35); // the slide is over, the buttons fade in
    EXPECT_DOUBLE_EQ(view->currentView()->Frame().origin.x, centreLeft);
    EXPECT_DOUBLE_EQ(view->currentView()->Frame().origin.y, centreBottom);
    EXPECT_EQ(view->backgroundView()->AlphaValue(), 1.0);
    kit::RunLoop_RunFor(0.3);
    EXPECT_EQ(view->closeButton()->AlphaValue(), 1.0);
    EXPECT_EQ(view->nextButton()->AlphaValue(), 1.0);

    // Neighbours one screen away on each side; the buttons beside and under
    // the page.
    EXPECT_DOUBLE_EQ(view->previousView()->Frame().origin.x, centreLeft - ScreenWidth);
    EXPECT_DOUBLE_EQ(view->nextView()->Frame().origin.x, centreLeft + ScreenWidth);
    // Pages wrap around, so with three of them the one before the first is the last, at index 2.
    EXPECT_EQ(view->previousView(), view->views()[2].Get());
    kit::Rect close = view->closeButton()->Frame();
    EXPECT_DOUBLE_EQ(close.origin.x, centreLeft);
    EXPECT_DOUBLE_EQ(close.origin.y, centreBottom - 60);
    // The button is 50 points wider than its text needs, so its width follows the text and is not
    // a fixed number.
    EXPECT_DOUBLE_EQ(close.size.width, view->closeButton()->fittingSize().width + 50);
    EXPECT_DOUBLE_EQ(close.size.height, 40);
    // In numbers the next arrow starts at 750 and the previous one at 390, each 60 wide and as
    // tall as the page.
    EXPECT_TRUE(kit::RectEqual(view->nextButton()->Frame(), kit::RectMake(centreLeft + 300, centreBottom, 60, 460)));
    EXPECT_TRUE(kit::RectEqual(view->previousButton()->Frame(), kit::RectMake(centreLeft - 60, centreBottom, 60, 460)));
    // A direction of 1 belongs to the next arrow and 0 to the previous one.
    EXPECT_EQ(view->nextButton()->direction(), 1);
    EXPECT_EQ(view->previousButton()->direction(), 0);
    EXPECT_EQ(view->closeButton()->stringValue(), "Close");
    EXPECT_EQ(view->key(), "help.three");
}

TEST_F(PenolithHelpViewTest, PagesCarryTheirTextsPictureAndDots)
{
    // A picture for "intro" in the help folder of the resources.
    std::filesystem::create_directories(std::filesystem::path(folder) / "help" / "bg");
    // A width of 6 pixels identifies this picture when the page's image is checked below.
    QImage pixels(6, 4, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::blue);
    ASSERT_TRUE(pixels.save(QString::fromStdString(folder + "/help/bg/intro.png")));
    foundation::Bundle_SetResourcesDirectory(folder);

    Ref<PenolithHelpView> view = Show("help", false);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->views().size(), 4u); // two pages, built twice over
    PenolithHelpElementView* intro = view->views()[0].Get();
    EXPECT_EQ(intro->titleView->StringValue(), "Hello");
    EXPECT_EQ(intro->textView->StringValue(), "First line.\nSecond line.");
    // The table has no intro.subtext, and a missing text becomes an empty string in its field.
    EXPECT_EQ(intro->subtextView->StringValue(), "");
    EXPECT_EQ(intro->subtext2View->StringValue(), "Small");
    EXPECT_TRUE(kit::Color_Equal(intro->titleView->TextColor(), kit::Color_MakeWhite(0.0)));
    EXPECT_TRUE(kit::Color_Equal(intro->textView->TextColor(), kit::Color_MakeWhite(0.4)));
    EXPECT_TRUE(kit::Color_Equal(intro->subtext3View->TextColor(), kit::Color_MakeWhite(0.4)));
    ASSERT_TRUE(intro->imageView->GetImage());
    EXPECT_EQ(intro->imageView->GetImage()->Pixels().width(), 6);
    EXPECT_TRUE(intro->button->IsHidden());
    EXPECT_EQ(intro->GetLayer()->CornerRadius(), 10.0);
    EXPECT_TRUE(kit::SizeEqual(intro->Frame().size, kit::SizeMake(300, 460)));
    EXPECT_FALSE(intro->dotsView->IsHidden());
    // The dots count the two pages and not the four views built for them.
    EXPECT_EQ(intro->dotsView->numberOfDots(), 2);
    EXPECT_EQ(intro->dotsView->currentIndex(), 0);
    // The colour components are compared with a tolerance because 67 / 255 has no exact binary
    // value.
    EXPECT_NEAR(intro->dotsView->selectedColor()->red, 67 / 255.0, 1e-9);
    EXPECT_NEAR(intro->dotsView->color()->green, 219 / 255.0, 1e-9);

    PenolithHelpElementView* more = view->views()[1].Get();
    EXPECT_EQ(more->titleView->StringValue(), ""); // no texts in the table
    // The page for further help has an extra button among its subviews. The walk keeps the last
    // PenolithHelpButton it meets, and the cast gives null for views of other kinds.
    PenolithHelpButton* support = nullptr;
    for (const auto& subview : more->Subviews())
        if (auto* button = foundation::As<PenolithHelpButton>(subview.Get()))
            support = button;
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->stringValue(), "Support page");
    EXPECT_TRUE(support->isBordered());
    EXPECT_NEAR(support->borderColor()->blue, 251 / 255.0, 1e-9);
    kit::Rect frame = support->Frame();
    EXPECT_DOUBLE_EQ(frame.size.width, support->fittingSize().width + 50);
    // The button is centred on the page, which is 300 wide, whatever width its text gives it.
    EXPECT_DOUBLE_EQ(frame.origin.x, (300 - frame.size.width) / 2);
    EXPECT_DOUBLE_EQ(frame.origin.y, 45);
}

// With two pages the page before and the page after are the same one, but a single view cannot
// stand on both sides at once. The pages are therefore built twice, and turning moves through four
// views.
TEST_F(PenolithHelpViewTest, TwoPagesTurnThroughFourCardsAndWrapAround)
{
    Ref<PenolithHelpView> view = Show("help.two", true);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->views().size(), 4u);
    std::vector<long> dots;
    for (const auto& page : view->views())
        dots.push_back(page->dotsView->currentIndex());
    // The dot follows the page and not the view, so views 0 and 2 both show the first dot.
    EXPECT_EQ(dots, (std::vector<long>{0, 1, 0, 1}));
    for (const auto& page : view->views())
        EXPECT_EQ(page->titleView->StringValue(), page->dotsView->currentIndex() == 0 ? "A" : "B");

    // Previous on the first page shows the second (its second copy).
    view->previous(nullptr);
    EXPECT_TRUE(view->isAnimating());
    // During the turn even the hit test of the whole view gives null, so a second click cannot
    // start another turn.
    EXPECT_EQ(view->HitTest(kit::PointMake(600, 100)), nullptr); // clicks reach nothing
    kit::RunLoop_RunFor(0.6);
    EXPECT_FALSE(view->isAnimating());
    // One step back from index 0 among four views wraps to index 3, which carries the second page
    // again.
    EXPECT_EQ(view->currentView(), view->views()[3].Get());
    EXPECT_DOUBLE_EQ(CentreX(view->currentView()), ScreenWidth / 2);
    EXPECT_EQ(view->previousView(), view->views()[2].Get());
    EXPECT_DOUBLE_EQ(CentreX(view->previousView()), ScreenWidth / 2 - ScreenWidth);
    // Forward from index 3 wraps to 0, so the neighbours are taken in a ring in both directions.
    EXPECT_EQ(view->nextView(), view->views()[0].Get());

    // Next twice from there: the first page, then the second (first copy);
    // only the three pages in place are in the view.
    view->next(nullptr);
    kit::RunLoop_RunFor(0.6);
    EXPECT_EQ(view->currentView(), view->views()[0].Get());
    view->next(nullptr);
    kit::RunLoop_RunFor(0.6);
    EXPECT_EQ(view->currentView(), view->views()[1].Get());
    EXPECT_EQ(view->currentView()->dotsView->currentIndex(), 1);
    EXPECT_EQ(view->nextView(), view->views()[2].Get());
    EXPECT_DOUBLE_EQ(CentreX(view->nextView()), ScreenWidth / 2 + ScreenWidth);
    int pages = 0;
    for (const auto& subview : view->Subviews())
        pages += foundation::Is<PenolithHelpElementView>(subview.Get()) ? 1 : 0;
    // Of the four views just the previous, current and next are subviews; the fourth waits outside
    // until a turn brings it in.
    EXPECT_EQ(pages, 3);
}

// A lone page has no neighbours, so previousView, nextView and the arrow are null; code that uses
// them must allow for that.
TEST_F(PenolithHelpViewTest, ASinglePageHasNoDotsArrowsOrDragging)
{
    Ref<PenolithHelpView> view = Show("help.one", false);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->views().size(), 1u);
    EXPECT_TRUE(view->currentView()->dotsView->IsHidden());
    EXPECT_EQ(view->previousView(), nullptr);
    EXPECT_EQ(view->nextView(), nullptr);
    EXPECT_EQ(view->nextButton(), nullptr);
    EXPECT_TRUE(view->gestureRecognizers().empty());
    const double left = view->currentView()->Frame().origin.x;
    kit::Window* panel = PenolithHelpView::currentPanel();
    panel->SendEvent(Mouse(kit::EventType::LeftMouseDown, 600, 2000).Get());
    // This drag covers 300 points in 0.05 seconds, far above the speed that turns a page
    // elsewhere, so only the missing recognizer keeps the page still.
    panel->SendEvent(Mouse(kit::EventType::LeftMouseDragged, 300, 2000.05).Get());
    panel->SendEvent(Mouse(kit::EventType::LeftMouseUp, 300, 2000.05).Get());
    kit::RunLoop_RunFor(0.6);
    EXPECT_DOUBLE_EQ(view->currentView()->Frame().origin.x, left);
    // The arrows' actions spring back to the same page.
    view->next(nullptr);
    kit::RunLoop_RunFor(0.6);
    EXPECT_EQ(view->currentView(), view->views()[0].Get());
}

TEST_F(PenolithHelpViewTest, AThrownPageTurnsPastAThirdOfTheWidthOtherwiseSpringsBack)
{
    // Released with the page at the centre: the velocity alone decides;
    // 0.17 of the width per second is the edge (204 points per second).
    struct Case {
        double move; // a quick move back to the start in the last 0.05 s
        int expected; // index of the current view afterwards (3 pages)
    } cases[] = {
        {10.5, 1},  // leftwards at 210 points per second: the next page
        {9.5, 0},   // 190: springs back
        {-10.5, 2}, // rightwards at 210: the previous page
        {-9.5, 0},
    };
    for (const Case& c : cases) {
        // Asked for as contextual help because the loop shows the same type four times, which
        // automatic help would refuse within one launch.
        Ref<PenolithHelpView> view = Show("help.three", true);
        ASSERT_TRUE(view);
        kit::Window* panel = PenolithHelpView::currentPanel();
        // The time stamps start from the virtual clock, and the differences between them give the
        // speed.
        const double t = kit::Clock_Now();
        panel->SendEvent(Mouse(kit::EventType::LeftMouseDown, 600, t).Get());
        panel->SendEvent(Mouse(kit::EventType::LeftMouseDragged, 600 + c.move, t + 0.5).Get());
        // While dragged, the page follows the pointer point for point, and the neighbour moves
        // with it at a distance of one screen width.
        EXPECT_DOUBLE_EQ(CentreX(view->currentView()), ScreenWidth / 2 + c.move) << c.move;
        EXPECT_DOUBLE_EQ(CentreX(view->nextView()), ScreenWidth / 2 + ScreenWidth + c.move) << c.move;
        panel->SendEvent(Mouse(kit::EventType::LeftMouseDragged, 600, t + 0.55).Get());
        panel->SendEvent(Mouse(kit::EventType::LeftMouseUp, 600, t + 0.55).Get());
        kit::RunLoop_RunFor(0.6);
        EXPECT_EQ(view->currentView(), view->views()[c.expected].Get()) << c.move;
        EXPECT_DOUBLE_EQ(CentreX(view->currentView()), ScreenWidth / 2) << c.move;
        // The next round's request would be refused while this panel is still open.
        CloseCurrent();
    }
}

// Labels and picture are passed over in the hit test, which gives the help view itself there, so a
// press on the page reaches the view and can begin a drag.
TEST_F(PenolithHelpViewTest, OnlyTheButtonsTakeClicks)
{
    Ref<PenolithHelpView> view = Show("help.three", true);
    ASSERT_TRUE(view);
    kit::Point onClose = kit::PointMake(kit::RectMidX(view->closeButton()->Frame()), kit::RectMidY(view->closeButton()->Frame()));
    EXPECT_EQ(view->HitTest(onClose), view->closeButton());
    kit::Point onArrow = kit::PointMake(kit::RectMidX(view->nextButton()->Frame()), kit::RectMidY(view->nextButton()->Frame()));
    EXPECT_EQ(view->HitTest(onArrow), view->nextButton());
    // The page's own texts and picture take none.
    EXPECT_EQ(view->HitTest(kit::PointMake(ScreenWidth / 2, ScreenHeight / 2 + 150)), view.Get());
    EXPECT_EQ(view->HitTest(kit::PointMake(10, 10)), view.Get());

    // A click on the next arrow through the panel turns the page.
    kit::Window* panel = PenolithHelpView::currentPanel();
    kit::EventFields fields;
    fields.locationInWindow = onArrow;
    fields.type = kit::EventType::LeftMouseDown;
    // The window finds the button from the position, so the click takes the same way as a real
    // one. The same fields then serve for the release, with only the type changed.
    panel->SendEvent(kit::Event::Make(fields, panel).Get());
    fields.type = kit::EventType::LeftMouseUp;
    panel->SendEvent(kit::Event::Make(fields, panel).Get());
    kit::RunLoop_RunFor(0.6);
    EXPECT_EQ(view->currentView(), view->views()[1].Get());
}

// Closing has two stages: the page slides out with the panel still displayed, and only then are
// the panel ordered out and the completion called.
TEST_F(PenolithHelpViewTest, CloseSlidesThePageOutThenReportsOnceAndOrdersThePanelOut)
{
    std::vector<bool> finished;
    Ref<PenolithHelpView> view = Show("help.three", true, [&](bool done) { finished.push_back(done); });
    ASSERT_TRUE(view);
    // currentPanel() is null after closing, so the window is kept here to check that it left the
    // screen.
    Ref<kit::Window> panel = foundation::RetainRef(PenolithHelpView::currentPanel());
    const double left = view->currentView()->Frame().origin.x;
    view->closeButton()->SendAction();
    view->hide(nullptr); // a second hide while hiding changes nothing
    kit::RunLoop_RunFor(0.3);
    // Partway through the slide the panel still counts as displayed, so a new request would be
    // refused at this point.
    EXPECT_TRUE(PenolithHelpView::isDisplayed());
    EXPECT_TRUE(finished.empty());
    kit::RunLoop_RunFor(0.4);
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
    EXPECT_EQ(PenolithHelpView::currentPanel(), nullptr);
    // A single entry, although both the button and the direct call asked to hide.
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_FALSE(panel->IsVisible());
    // The page leaves to the left by one screen width, from 450 to -750.
    EXPECT_DOUBLE_EQ(view->currentView()->Frame().origin.x, left - ScreenWidth);
    EXPECT_EQ(view->backgroundView()->AlphaValue(), 0.0);
    // Idle again: another type may show.
    EXPECT_TRUE(PenolithHelpView::showHelpType("help.one", 0, nullptr, true));
}

TEST_F(PenolithHelpViewTest, HideWithoutRemoveKeepsThePanelOnScreen)
{
    Ref<PenolithHelpView> view = Show("help.one", true);
    ASSERT_TRUE(view);
    Ref<kit::Window> panel = foundation::RetainRef(PenolithHelpView::currentPanel());
    // With false as second argument the help ends as usual but its window is not ordered out,
    // which is then left to the caller.
    view->hide(nullptr, false);
    kit::RunLoop_RunFor(0.7);
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
    EXPECT_TRUE(panel->IsVisible());
    panel->OrderOut();
}

TEST_F(PenolithHelpViewTest, OrderOutWhileShowingStillEndsOnceAndHidden)
{
    int calls = 0;
    // Not through Show, which would let the slide finish before orderOut could interrupt it.
    ASSERT_TRUE(PenolithHelpView::showHelpType("help.three", 0, [&](bool) { ++calls; }, true));
    Ref<PenolithHelpView> view = foundation::RetainRef(PenolithHelpView::currentHelpView());
    kit::RunLoop_RunFor(0.2); // mid-slide
    PenolithHelpView::orderOut();
    // Long enough for the rest of the opening animation and the hiding to finish. A completion
    // called by both, or a late fade-in, would show in the checks below.
    kit::RunLoop_RunFor(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
    EXPECT_EQ(view->backgroundView()->AlphaValue(), 0.0);
    EXPECT_EQ(view->closeButton()->AlphaValue(), 0.0); // the buttons' fade-in never ran
    PenolithHelpView::orderOut();                       // nothing open: nothing happens
    PenolithHelpView::orderFront();
}

TEST_F(PenolithHelpViewTest, SupportPageOpensAfterThePanelHasGoneAndTheCompletionRan)
{
    // The address of the support page is read from the Info.plist in the resources directory, so
    // the file must be written before the directory is set.
    std::ofstream(folder + "/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>PenolithHelpURL</key><string>https://support.example/penolith</string></dict></plist>\n";
    foundation::Bundle_SetResourcesDirectory(folder);
    std::vector<std::string> order;
    kit::Workspace_SetOpenURLHandler([&](const std::string& url) {
        // The entry records whether the panel was still displayed at the moment of opening, so a
        // browser opened too early would fail the comparison.
        order.push_back((PenolithHelpView::isDisplayed() ? "open while shown " : "open ") + url);
        return true;
    });
    Ref<PenolithHelpView> view = Show("help", true, [&](bool done) { order.push_back(done ? "done" : "refused"); });
    ASSERT_TRUE(view);
    view->moreHelp(nullptr);
    // moreHelp only starts the hiding; neither the completion nor the opening has happened when it
    // returns.
    EXPECT_TRUE(order.empty());
    kit::RunLoop_RunFor(0.7);
    EXPECT_EQ(order, (std::vector<std::string>{"done", "open https://support.example/penolith"}));
}

TEST_F(PenolithHelpViewTest, SupportPageWithoutAnAddressIsLoggedAndOpensNothing)
{
    std::ofstream(folder + "/Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict></dict></plist>\n";
    foundation::Bundle_SetResourcesDirectory(folder);
    int opened = 0;
    // Counts the call and reports success, since the incremented value is above 0.
    kit::Workspace_SetOpenURLHandler([&](const std::string&) { return ++opened > 0; });
    Ref<PenolithHelpView> view = Show("help", true);
    ASSERT_TRUE(view);
    // Capture starts after the panel is shown, so the message must come from the request for the
    // support page.
    ConsoleLogCapture log;
    view->moreHelp(nullptr);
    kit::RunLoop_RunFor(0.7);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(log.Contains("no address under PenolithHelpURL"));
    // The panel closes even when there is no address to open.
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
}

// The flag and the automatic count share the key "help.three", while the display itself is counted
// as contextual.
TEST_F(PenolithHelpViewTest, OnceOnlyOffersStoreTheirFlagUnderTheHelpType)
{
    EXPECT_TRUE(PenolithHelpView::showHelpTypeOnce("help.three"));
    EXPECT_TRUE(foundation::UserDefaults::Standard()->BoolForKey("help.three"));
    EXPECT_EQ(Integer("help.three.contextual"), 1);
    CloseCurrent();
    // The panel is closed by now, so the refusal comes from the stored flag.
    EXPECT_FALSE(PenolithHelpView::showHelpTypeOnce("help.three"));
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
    // The stored YES reads as an automatic count of 1: one automatic
    // display is left.
    EXPECT_EQ(Integer("help.three"), 1);
    // Allowed although the type was already seen in this launch, because a contextual display does
    // not enter the launch list. The count goes from 1 to 2, which is the limit.
    EXPECT_TRUE(PenolithHelpView::showHelpType("help.three", 0));
    EXPECT_EQ(Integer("help.three"), 2);
}

// Checks that the four sets of callbacks given to the controller, canvas, document controller and
// shell all act on the one shared panel.
TEST_F(PenolithHelpViewTest, TheConnectionsReachThePanel)
{
    PenolithViewControllerHooks hooks;
    PenolithHelpConnections_FillViewControllerHooks(&hooks);
    PenolithViewEnvironment environment;
    PenolithHelpConnections_FillCanvasEnvironment(&environment);
    PenolithDocumentControllerServices controller;
    PenolithHelpConnections_FillDocumentControllerServices(&controller);
    PenolithShellServices shell;
    PenolithHelpConnections_FillShellServices(&shell);

    // Nothing shown: the controller's completion runs at once.
    int completions = 0;
    hooks.showHelp("help.none", 0, [&] { ++completions; }, false);
    // A refused request still runs the completion, so a caller that waits for the help to end is
    // not left waiting.
    EXPECT_EQ(completions, 1);
    hooks.showHelp("help.one", 0, [&] { ++completions; }, false);
    // Still 1, because this panel did open; its completion is due when it goes away, after
    // orderOutHelp.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(environment.isHelpDisplayed());
    EXPECT_TRUE(shell.isHelpDisplayed());
    kit::RunLoop_RunFor(1.0);
    controller.orderOutHelp();
    kit::RunLoop_RunFor(1.0);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(controller.isHelpDisplayed());
    shell.showHelp("help.two", 0, true);
    // The last argument of showHelp reaches the panel as the contextual choice, which is why the
    // count stands under the contextual key.
    EXPECT_EQ(Integer("help.two.contextual"), 1);
}

// --- The shipped tables and pictures -------------------------------------------

TEST(PenolithHelpShippedTables, EveryHelpTypeAskedForHasPagesWithTextsAndPictures)
{
    // Read from the shipped files themselves: the process's cached tables
    // may be another test's.
    const std::string folder = foundation::Bundle_ResourcesDirectory() + "/help/";
    Ref<foundation::Dictionary> keysRead = PenolithHelpTables_KeysAtPath(folder + "keys.tsv");
    Ref<foundation::Dictionary> textsRead = PenolithHelpTables_TextsAtPath(folder + "strings.tsv");
    const foundation::Dictionary* keys = keysRead.Get();
    const foundation::Dictionary* texts = textsRead.Get();
    // Each type here must have at least one page with title, main text and picture. A new help
    // type is checked only when it is added to this list.
    const char* const types[] = {"help",         "help.pattern", "help.cutter",        "help.pastel",
                                 "help.watercolor", "help.fill", "help.draw",          "help.area",
                                 "help.rulersettings", "help.symmetry", "help.straightline", "help.grid"};
    // Remembers whether any listed type contains the page with the support button; without one,
    // that button could not be reached from these types.
    bool moreHelp = false;
    for (const char* type : types) {
        Ref<foundation::Array> pages = PenolithHelpTables_PagesForType(keys, type);
        EXPECT_GE(pages->Count(), 1u) << type;
        for (const auto& element : *pages) {
            std::string page(foundation::As<foundation::String>(element.Get())->View());
            moreHelp = moreHelp || page == PenolithHelpViewMoreHelpPageId;
            // The id becomes part of a file name, so an id that is no plain name would get no
            // picture.
            EXPECT_TRUE(PenolithHelpTables_IsPlainPageId(page)) << page;
            EXPECT_FALSE(PenolithHelpTables_PageText(texts, page).empty()) << page;
            EXPECT_FALSE(PenolithHelpTables_PageText(texts, page + ".text").empty()) << page;
            EXPECT_TRUE(PenolithHelpTables_BackgroundImage(page, 1.0)) << page;
        }
    }
    EXPECT_TRUE(moreHelp);
}

// Pictures are placed exactly where the ids with ".." would lead, so the refusal is shown to come
// from the id and not from a missing file.
TEST(PenolithHelpShippedTables, PageIdsThatReachOutsideThePictureFoldersAreRefused)
{
    char pattern[] = "/tmp/penolith-help-ids-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "help" / "bg");
    std::filesystem::create_directories(folder / "assets" / "images");
    QImage pixels(2, 2, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::green);
    // Files one folder above each picture folder.
    ASSERT_TRUE(pixels.save(QString::fromStdString((folder / "help" / "outside.png").string())));
    ASSERT_TRUE(pixels.save(QString::fromStdString((folder / "assets" / "outside.png").string())));
    ASSERT_TRUE(pixels.save(QString::fromStdString((folder / "help" / "bg" / "inside.png").string())));
    foundation::Bundle_SetResourcesDirectory(folder.string());

    // A plain id in the same folder finds its picture, so the resources directory is set correctly
    // before the refusals are tested.
    EXPECT_TRUE(PenolithHelpTables_BackgroundImage("help.inside", 1.0));
    // "help.../outside" matters because removing "help." leaves "../outside": an id can turn into
    // a path only after its prefix is dropped.
    const char* const refused[] = {"../outside", "help.../outside", "bg/inside", "..\\outside", "..", "."};
    for (const char* id : refused) {
        ConsoleLogCapture log;
        EXPECT_FALSE(PenolithHelpTables_IsPlainPageId(id)) << id;
        EXPECT_FALSE(PenolithHelpTables_BackgroundImage(id, 1.0)) << id;
        EXPECT_TRUE(log.Contains("is no plain name")) << id;
    }
    // The explicit length of 3 keeps the zero byte in the string; built from the literal alone it
    // would end after "a" and be a plain name.
    EXPECT_FALSE(PenolithHelpTables_IsPlainPageId(std::string("a\0b", 3)));
    EXPECT_FALSE(PenolithHelpTables_IsPlainPageId(""));
    // Two dots inside a name are accepted; it is the whole name ".." and the path separators that
    // are refused.
    EXPECT_TRUE(PenolithHelpTables_IsPlainPageId("help..dots.are.fine"));
    foundation::Bundle_SetResourcesDirectory("");
    std::filesystem::remove_all(folder);
}

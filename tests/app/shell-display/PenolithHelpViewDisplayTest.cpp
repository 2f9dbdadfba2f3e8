// The help panel on screen: the first use of the symmetry tool offers its
// pages once, the dots of the page on show follow a page turn, and Close
// takes the panel off the screen.
#include "platform/kit-display/DisplayTest.h"

#include "shell/PenolithHelpButton.h"
#include "shell/PenolithHelpView.h"

#include "foundation/UserDefaults.h"
#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"
#include "kit/RunLoop.h"
#include "kit/ViewPeer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <string>

// The window system's key path, as the toolkit's own tests use it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorepeat = false, ushort count = 1);

namespace {

class PenolithHelpViewDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop_Reset();
        char pattern[] = "/tmp/penolith-help-display-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        PenolithHelpView::resetForNewLaunch();
    }
    void TearDown() override
    {
        PenolithHelpView::resetForNewLaunch();
        foundation::UserDefaults::UseStandardFile("");
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

// The colour of the dot `index` of a page's dots, read from its widget.
QColor DotColour(PenolithHelpElementView* page, long index)
{
    PenolithDotsView* dots = page->dotsView.Get();
    if (!dots->Peer() || !dots->Peer()->Widget())
        return QColor();
    QImage image = dots->Peer()->Widget()->grab().toImage();
    kit::Rect dot = PenolithDotsView::dotRect(dots->Bounds(), dots->numberOfDots(), index);
    const double scale = image.width() / dots->Bounds().size.width;
    const int x = static_cast<int>(std::lround(kit::RectMidX(dot) * scale));
    const int y = static_cast<int>(std::lround((dots->Bounds().size.height - kit::RectMidY(dot)) * scale));
    return image.pixelColor(x, y);
}

bool Near(const QColor& colour, int red, int green, int blue)
{
    return colour.isValid() && std::abs(colour.red() - red) <= 12 && std::abs(colour.green() - green) <= 12 &&
           std::abs(colour.blue() - blue) <= 12;
}

} // namespace

TEST_F(PenolithHelpViewDisplayTest, TheFirstSymmetryUseOffersItsPagesOnceAndTheDotsFollowThePages)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(PenolithHelpView::showHelpTypeOnce("help.symmetry"));
    EXPECT_TRUE(foundation::UserDefaults::Standard()->BoolForKey("help.symmetry"));
    // Kept: both go once the panel has closed.
    foundation::Ref<PenolithHelpView> view = foundation::RetainRef(PenolithHelpView::currentHelpView());
    foundation::Ref<kit::Window> panel = foundation::RetainRef(PenolithHelpView::currentPanel());
    ASSERT_TRUE(view && panel);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return panel->PeerWidget() && panel->PeerWidget()->isVisible(); }));

    // The shipped symmetry help has two pages: four cards, dots 0 1 0 1.
    ASSERT_EQ(view->views().size(), 4u);
    EXPECT_FALSE(view->currentView()->titleView->StringValue().empty());
    EXPECT_TRUE(view->currentView()->imageView->GetImage());
    const double centreX = view->Bounds().size.width / 2;
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        return view->closeButton()->AlphaValue() == 1.0 && kit::RectMidX(view->currentView()->Frame()) == centreX;
    }));
    PenolithHelpElementView* first = view->currentView();
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return Near(DotColour(first, 0), 67, 75, 77); }));
    EXPECT_TRUE(Near(DotColour(first, 1), 217, 219, 219));

    // The next arrow turns to the second page, whose dots mark it.
    view->nextButton()->SendAction();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return !view->isAnimating(); }));
    PenolithHelpElementView* second = view->currentView();
    ASSERT_EQ(second, view->views()[1].Get());
    EXPECT_DOUBLE_EQ(kit::RectMidX(second->Frame()), centreX);
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return Near(DotColour(second, 1), 67, 75, 77); }));
    EXPECT_TRUE(Near(DotColour(second, 0), 217, 219, 219));

    // Offered once: the second use shows nothing, even after Close.
    EXPECT_FALSE(PenolithHelpView::showHelpTypeOnce("help.symmetry"));
    view->closeButton()->SendAction();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return !PenolithHelpView::isDisplayed(); }));
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(PenolithHelpView::showHelpTypeOnce("help.symmetry"));
    EXPECT_FALSE(PenolithHelpView::isDisplayed());
}

TEST_F(PenolithHelpViewDisplayTest, EscapeClosesTheCardsAsTheirCloseButtonDoes)
{
    REQUIRE_DISPLAY();
    bool completed = false;
    ASSERT_TRUE(PenolithHelpView::showHelpType("help.symmetry", 0, [&](bool) { completed = true; }));
    foundation::Ref<PenolithHelpView> view = foundation::RetainRef(PenolithHelpView::currentHelpView());
    foundation::Ref<kit::Window> panel = foundation::RetainRef(PenolithHelpView::currentPanel());
    ASSERT_TRUE(view && panel);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return panel->PeerWidget() && panel->PeerWidget()->isVisible(); }));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return !view->isAnimating(); }));
    QWindow* window = panel->PeerWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    // Another key does nothing; Escape closes.
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    kit::RunLoop_RunFor(0.05);
    EXPECT_TRUE(PenolithHelpView::isDisplayed());
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return !PenolithHelpView::isDisplayed(); }));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return completed; }));
    EXPECT_FALSE(panel->IsVisible());
}

TEST(PenolithHelpButtonDisplayTest, TheTitleStandsUpright)
{
    REQUIRE_DISPLAY();
    // A "T" on a bordered button (white on the dark page, as Close is): its
    // bar is the glyph's top row.
    foundation::Ref<PenolithHelpButton> button = PenolithHelpButton::make(kit::RectMake(0, 0, 80, 80));
    ASSERT_TRUE(button);
    button->setBordered(true);
    button->setStringValue("T");
    button->setFont(kit::Font_System(48.0));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(80, 80);
    ASSERT_NE(bitmap, nullptr);
    bitmap->Context()->SetFillColor(kit::Color_MakeWhite(0.0));
    bitmap->Context()->FillRect(kit::RectMake(0, 0, 80, 80));
    kit::GraphicsContext_Push(bitmap->Context());
    button->DrawRect(button->Bounds());
    kit::GraphicsContext_Pop();
    // Inside the button's outline, which runs along its edges.
    auto inked = [&](int y) {
        int count = 0;
        for (int x = 8; x < 72; ++x)
            count += bitmap->PixelAt(x, y).red > 0.5 ? 1 : 0;
        return count;
    };
    int top = -1;
    int bottom = -1;
    for (int y = 71; y >= 8; --y) {
        if (inked(y) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    ASSERT_GT(top - bottom, 10) << "no title drawn";
    EXPECT_GT(inked(top - 1), 3 * inked(bottom + 1)) << "the title is upside down";
}

// The welcome cards of the first launch in the running program, swiped as a
// hand does it with the real pointer (another X client presses, moves and
// lets go of the window system's mouse): a swipe started on a page's own
// content (its picture, its title, its text) turns the page as one started
// on the dimmed screen around it does, on the first page and on later ones.
#include "acceptance/AcceptanceTest.h"

#include "panels/tools/PenolithDotsView.h"
#include "shell/PenolithHelpElementView.h"
#include "shell/PenolithHelpView.h"

#include "kit/ImageView.h"
#include "kit/TextView.h"
#include "kit/ViewPeer.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>

using namespace acceptance;

namespace {

// The place of the page at rest: its dot, or -1 while it moves.
long DotNow()
{
    PenolithHelpView* help = PenolithHelpView::currentHelpView();
    PenolithHelpElementView* page = help && !help->isAnimating() ? help->currentView() : nullptr;
    if (!page || !page->dotsView || page->dotsView->IsHidden())
        return -1;
    return page->dotsView->currentIndex();
}

using PartOfPage = std::function<kit::View*(PenolithHelpElementView*)>;

// The middle of that part of the page at rest, on the screen; null point
// when it is not shown.
QPoint MiddleOnScreen(const PartOfPage& part)
{
    PenolithHelpView* help = PenolithHelpView::currentHelpView();
    PenolithHelpElementView* page = help && !help->isAnimating() ? help->currentView() : nullptr;
    kit::View* view = page ? part(page) : nullptr;
    QWidget* widget = view && view->Peer() ? view->Peer()->Widget() : nullptr;
    if (!widget || !widget->isVisible() || widget->width() < 10 || widget->height() < 10)
        return QPoint();
    return widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
}

// A swipe of the real pointer from `from`, `dx` points sideways in small
// steps, as a hand moves the mouse.
void Swipe(QPoint from, int dx)
{
    std::string command = "xdotool mousemove " + std::to_string(from.x()) + " " + std::to_string(from.y()) +
                          " mousedown 1";
    for (int step = 1; step <= 12; ++step)
        command += " mousemove " + std::to_string(from.x() + dx * step / 12) + " " + std::to_string(from.y());
    command += " mouseup 1";
    Acceptance_Command(command);
}

struct Part {
    const char* name;
    PartOfPage find;
};

} // namespace

using WelcomeSwipes = AcceptanceTest;

TEST_F(WelcomeSwipes, ASwipeStartedOnAPagesPictureTitleOrTextTurnsThePage)
{
    const Part parts[] = {
        {"picture", [](PenolithHelpElementView* page) -> kit::View* { return page->imageView.Get(); }},
        {"title", [](PenolithHelpElementView* page) -> kit::View* { return page->titleView.Get(); }},
        {"text", [](PenolithHelpElementView* page) -> kit::View* { return page->textView.Get(); }},
    };
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.AcceptNewDocumentSheet());
        ASSERT_TRUE(user.WaitForDocumentWindow());
        ASSERT_TRUE(user.WaitUntil([] { return DotNow() == 0; }, "the first welcome page", 20));
        const int width = user.Observe<int>([] {
            PenolithHelpView* help = PenolithHelpView::currentHelpView();
            return help ? static_cast<int>(help->Bounds().size.width) : 0;
        });
        ASSERT_GT(width, 0);

        // Leftwards from each part, page after page: the next page. Half
        // the screen's width, so the page goes on whatever the pace.
        long dot = 0;
        for (const Part& part : parts) {
            QPoint from;
            ASSERT_TRUE(user.WaitUntil([&] { return !(from = MiddleOnScreen(part.find)).isNull(); },
                                       std::string("the page's ") + part.name, 20));
            Swipe(from, -width / 2);
            EXPECT_TRUE(user.WaitUntil([&] { return DotNow() == dot + 1; },
                                       std::string("the next page after a swipe from the ") + part.name, 20));
            dot = user.Observe<long>(DotNow);
        }
        // Rightwards from the text of a later page: the page before.
        QPoint from;
        ASSERT_TRUE(user.WaitUntil([&] { return !(from = MiddleOnScreen(parts[2].find)).isNull(); }, "the text"));
        Swipe(from, width / 2);
        EXPECT_TRUE(user.WaitUntil([&] { return DotNow() == dot - 1; }, "the page before after a swipe back", 20));
        EXPECT_TRUE(user.CloseWelcomeCards(20));
    });
}

// The tool palette's buttons stand in a column one button wide, and the
// chosen tool's row slides 20 points out of it. Tried in the running
// program: on the screen image, the chosen button's picture is whole, the
// half beyond the column as much as the half inside it, while beside the
// column in the next row there is no such picture.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/ToolPaletteSteps.h"

#include "kit/Image.h"
#include "kit/View.h"
#include "kit/ViewPeer.h"
#include "panels/tools/PenolithImageResource.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace acceptance;

namespace {

class ToolColumnScenarios : public AcceptanceTest {};

// Where a tool's button lies on the screen, and the right edge of the
// column it stands in. On the program's thread.
struct ButtonOnScreen {
    QRect rect;
    int columnRight = 0;
};

bool LocateOnScreen(const std::string& tool, ButtonOnScreen* found)
{
    kit::View* button = Acceptance_ToolButton(tool);
    kit::View* column = button ? button->Superview() : nullptr;
    if (!column || !button->Peer() || button->IsHiddenOrHasHiddenAncestor())
        return false;
    QWidget* widget = button->Peer()->Widget();
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    found->rect = QRect(topLeft, widget->size());
    found->columnRight = topLeft.x() - static_cast<int>(std::lround(button->Frame().origin.x)) +
                         static_cast<int>(std::lround(column->Frame().size.width));
    return true;
}

// How much of a picture's opaque part the screen shows, with its top left
// at `origin`: the pixels whose screen x lies beyond `edge` (right of it,
// the edge's own column left out) or before it.
struct Coverage {
    int beyond = 0;
    int beyondShown = 0;
    int inside = 0;
    int insideShown = 0;
    double BeyondShare() const { return beyond ? double(beyondShown) / beyond : 0.0; }
    double InsideShare() const { return inside ? double(insideShown) / inside : 0.0; }
};

Coverage CoverageOf(const QImage& screen, const QImage& picture, QPoint origin, int edge)
{
    Coverage coverage;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected = picture.pixel(x, y);
            const int sx = origin.x() + x, sy = origin.y() + y;
            if (qAlpha(expected) != 255 || sx == edge || !screen.rect().contains(sx, sy))
                continue;
            const QRgb seen = screen.pixel(sx, sy);
            const int difference = std::max({std::abs(qRed(seen) - qRed(expected)), std::abs(qGreen(seen) - qGreen(expected)),
                                             std::abs(qBlue(seen) - qBlue(expected))});
            const bool shown = difference <= 6;
            if (sx > edge) {
                ++coverage.beyond;
                coverage.beyondShown += shown ? 1 : 0;
            } else {
                ++coverage.inside;
                coverage.insideShown += shown ? 1 : 0;
            }
        }
    return coverage;
}

} // namespace

TEST_F(ToolColumnScenarios, TheChosenToolsButtonIsDrawnWholeWhereItSlidesOutOfTheColumn)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "inkpen"));
        ASSERT_TRUE(user.WaitUntil([] { return Acceptance_SelectedTools() == std::vector<std::string>{"inkpen"}; },
                                   "the ink pen chosen"));
        // The pointer leaves the palette, so that nothing it brings up
        // covers the rows.
        user.MovePointer({{0.5, 0.5}});

        // The chosen button's picture as the program ships it.
        const QImage picture = user.Observe<QImage>([] {
            foundation::Ref<kit::Image> image = PenolithImageResource_Named("inkpen.on.flat");
            return image ? image->Pixels().convertToFormat(QImage::Format_ARGB32) : QImage();
        });
        ASSERT_FALSE(picture.isNull()) << "the ink pen's chosen picture";

        ButtonOnScreen chosen, next;
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                return LocateOnScreen("inkpen", &chosen) && LocateOnScreen("marker", &next) &&
                       chosen.rect.right() > chosen.columnRight;
            },
            "the chosen row slid out of the column"));
        ASSERT_EQ(chosen.rect.size(), picture.size()) << "the picture is drawn at its own size";

        // The screen as the X server holds it, read until the picture shows
        // (the palette may still be drawing).
        const std::string shot = Acceptance_Folder() + "/screen.png";
        Coverage chosenRow, nextRow;
        for (int attempt = 0; attempt < 60; ++attempt) {
            Acceptance_Command("import -window root '" + shot + "' 2>/dev/null");
            const QImage screen = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(screen.isNull()) << "the screen image";
            chosenRow = CoverageOf(screen, picture, chosen.rect.topLeft(), chosen.columnRight);
            // The same picture laid on the next row, at the chosen one's x.
            nextRow = CoverageOf(screen, picture, QPoint(chosen.rect.left(), next.rect.top()), chosen.columnRight);
            if (chosenRow.BeyondShare() > 0.95 && chosenRow.InsideShare() > 0.95)
                break;
            user.WaitUntil([] { return true; }, "a moment");
        }
        // About 17 of the picture's 40 columns lie beyond the column.
        EXPECT_GT(chosenRow.beyond, 300);
        EXPECT_GT(chosenRow.BeyondShare(), 0.95)
            << chosenRow.beyondShown << " of " << chosenRow.beyond << " pixels beyond the column";
        EXPECT_GT(chosenRow.InsideShare(), 0.95)
            << chosenRow.insideShown << " of " << chosenRow.inside << " pixels inside the column";
        // Beside the column the next row shows the paper, not that picture.
        EXPECT_LT(nextRow.BeyondShare(), 0.5) << nextRow.beyondShown << " of " << nextRow.beyond;
    });
}

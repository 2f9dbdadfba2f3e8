// The layer panel's rows in the running program: once there are more rows
// than the panel has room for, the mouse wheel and a drag scroll them; the
// red marker stands beside the current layer's row and follows a click on
// another row.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"

#include "panels/color-layers/PenolithLayerPanelThumbnailView.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "kit/Application.h"
#include "kit/View.h"
#include "kit/ViewPeer.h"
#include "kit/Window.h"

#include <QImage>
#include <QWidget>

#include <set>

using namespace acceptance;

namespace {

PenolithLayerPanelViewController* Panel()
{
    return Acceptance_ShownPanel<PenolithLayerPanelViewController>();
}

size_t RowCount() { return Panel() ? Panel()->thumbnails().size() : 0; }
kit::View* Rows() { return Panel() ? Panel()->scrollView() : nullptr; }

ViewFinder Thumbnail(size_t index)
{
    return [index]() -> kit::View* {
        PenolithLayerPanelViewController* panel = Panel();
        return panel && index < panel->thumbnails().size() ? panel->thumbnails()[index]->thumbnailButton() : nullptr;
    };
}

// Each row's band in the rows' view, in its picture's pixels (y down).
std::vector<QRect> RowBandsNow()
{
    std::vector<QRect> bands;
    PenolithLayerPanelViewController* panel = Panel();
    if (!panel || !panel->scrollView())
        return bands;
    kit::View* rows = panel->scrollView();
    const double height = rows->Bounds().size.height;
    for (const auto& row : panel->thumbnails()) {
        const kit::Rect r = rows->ConvertRectFromView(row->Bounds(), row.Get());
        bands.push_back(QRect(static_cast<int>(r.origin.x), static_cast<int>(height - r.origin.y - r.size.height),
                              static_cast<int>(r.size.width), static_cast<int>(r.size.height)));
    }
    return bands;
}

// The rows shown whole or mostly in the panel.
std::set<size_t> RowsShownNow()
{
    std::set<size_t> shown;
    const kit::View* rows = Rows();
    if (!rows)
        return shown;
    const QRect visible(0, 0, static_cast<int>(rows->Bounds().size.width), static_cast<int>(rows->Bounds().size.height));
    const std::vector<QRect> bands = RowBandsNow();
    for (size_t i = 0; i < bands.size(); ++i)
        if ((bands[i] & visible).height() * 2 > bands[i].height())
            shown.insert(i);
    return shown;
}

std::set<size_t> RowsShown(User& user) { return user.Observe<std::set<size_t>>(RowsShownNow); }

bool Outgrown()
{
    const PenolithScrollView* rows = Panel() ? Panel()->scrollView() : nullptr;
    return rows && RowsShownNow().size() < RowCount();
}

// The rows of the marker's red (255, 0, 62) as the panel draws it.
std::set<size_t> RowsMarkedNow()
{
    std::set<size_t> marked;
    kit::View* rows = Rows();
    QWidget* widget = rows && rows->Peer() ? rows->Peer()->Widget() : nullptr;
    if (!widget)
        return marked;
    const QImage picture = widget->grab().toImage();
    const double scale = picture.width() / std::max(1.0, rows->Bounds().size.width);
    const std::vector<QRect> bands = RowBandsNow();
    for (size_t i = 0; i < bands.size(); ++i) {
        int red = 0;
        const QRect band(static_cast<int>(bands[i].x() * scale), static_cast<int>(bands[i].y() * scale),
                         static_cast<int>(bands[i].width() * scale), static_cast<int>(bands[i].height() * scale));
        for (int y = std::max(0, band.top()); y <= std::min(picture.height() - 1, band.bottom()); ++y)
            for (int x = std::max(0, band.left()); x <= std::min(picture.width() - 1, band.right()); ++x) {
                const QColor c = picture.pixelColor(x, y);
                red += c.red() > 220 && c.green() < 40 && c.blue() > 30 && c.blue() < 100;
            }
        if (red > 20)
            marked.insert(i);
    }
    return marked;
}

bool Ready(User& user)
{
    return user.StartWithNewDocument() && user.WaitUntil([] { return RowCount() >= 2; }, "the layer panel's rows");
}

} // namespace

using LayerRowControls = AcceptanceTest;

TEST_F(LayerRowControls, TheWheelAndADragScrollTheRowsOnceTheyOutgrowThePanel)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        // Rows added until the panel shows only some of them.
        for (int added = 0; added < 30 && !user.Observe<bool>(Outgrown); ++added) {
            const size_t rows = user.Observe<size_t>(RowCount);
            ASSERT_TRUE(user.ClickView([] { return Panel() ? Panel()->addLayerButton() : nullptr; }, "the add button"));
            ASSERT_TRUE(user.WaitUntil([rows] { return RowCount() == rows + 1; }, "one more row", 10));
        }
        ASSERT_TRUE(user.Observe<bool>(Outgrown)) << "the panel never ran out of room";
        const size_t last = user.Observe<size_t>(RowCount) - 1;
        // The new layer is current: its row is shown, the first row is not.
        std::set<size_t> shown = RowsShown(user);
        ASSERT_TRUE(shown.count(last)) << "the current (top) row is not shown";
        ASSERT_FALSE(shown.count(0));

        // The wheel turned towards the person brings the lower rows up.
        for (int turn = 0; turn < 20 && !RowsShown(user).count(0); ++turn)
            ASSERT_TRUE(user.TurnWheelOver(Rows, -1, "the rows"));
        shown = RowsShown(user);
        EXPECT_TRUE(shown.count(0)) << "the wheel never showed the first row";
        EXPECT_FALSE(shown.count(last)) << "the top row stayed with the first";

        // A drag downwards pulls the upper rows back into sight.
        for (int drag = 0; drag < 6 && !RowsShown(user).count(last); ++drag) {
            ASSERT_TRUE(PanelInput_Drag(user, Rows, 0.5, 0.9, {{0.5, 0.5}, {0.5, 0.1}}));
            user.WaitUntil([] { return Panel() && Panel()->scrollView() && !Panel()->scrollView()->isScrolling(); },
                           "the rows to come to rest", 10);
        }
        EXPECT_TRUE(RowsShown(user).count(last)) << "a drag never brought the top row back";
    });
}

TEST_F(LayerRowControls, TheMarkerStandsBesideTheCurrentRowAndFollowsAClickOnAnother)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        ASSERT_TRUE(user.ClickView([] { return Panel() ? Panel()->addLayerButton() : nullptr; }, "the add button"));
        ASSERT_TRUE(user.WaitUntil([] { return RowCount() == 3; }, "three rows", 10));
        // The new, current layer is the top row: the marker beside it only.
        EXPECT_TRUE(user.WaitUntil([] { return RowsMarkedNow() == std::set<size_t>{2}; }, "the marker at the top row", 10));
        PanelInput_Click(user, Thumbnail(1), 0.5, 0.7);
        EXPECT_TRUE(user.WaitUntil([] { return RowsMarkedNow() == std::set<size_t>{1}; }, "the marker at the middle row", 10));
        PanelInput_Click(user, Thumbnail(2), 0.5, 0.7);
        EXPECT_TRUE(user.WaitUntil([] { return RowsMarkedNow() == std::set<size_t>{2}; }, "the marker back at the top", 10));
    });
}

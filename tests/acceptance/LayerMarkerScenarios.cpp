// The layer panel's current-layer marker in the running program: after
// layers are added with the panel's add button, the red strip sits on the
// left edge of the current row, as drawn on screen, and on no other row.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"

#include "canvas/PenolithEngineWrapper.h"
#include "panels/color-layers/PenolithLayerPanelThumbnailView.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "kit/View.h"
#include "kit/ViewPeer.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

using namespace acceptance;

namespace {

PenolithLayerPanelViewController* Panel() { return Acceptance_ShownPanel<PenolithLayerPanelViewController>(); }

size_t RowCount() { return Panel() ? Panel()->thumbnails().size() : 0; }

bool MarkerRed(const QColor& colour) { return PanelInput_Distance(colour, QColor(255, 0, 62)) < 60; }

// For each row, bottom to top: whether its left edge shows the marker, read
// from the panel window as drawn (the strip is 5 points wide; its middle).
std::vector<bool> RowsShowingTheMarker()
{
    std::vector<bool> marked;
    PenolithLayerPanelViewController* panel = Panel();
    if (!panel)
        return marked;
    for (const auto& row : panel->thumbnails()) {
        QWidget* widget = row->Peer() ? row->Peer()->Widget() : nullptr;
        if (!widget || !widget->isVisible())
            return {};
        QWidget* top = widget->window();
        const QImage shown = top->grab().toImage();
        const QPoint at = widget->mapTo(top, QPoint(2, widget->height() / 2));
        marked.push_back(shown.rect().contains(at) && MarkerRed(shown.pixelColor(at)));
    }
    return marked;
}

// One step of a person at the panel: the add button, or a click on a row's
// picture; then the rows the panel shows and the one the marker is on.
struct MarkerStep {
    const char* what;
    int clickedRow;  // -1: the add button
    size_t rows;
    size_t marked;
};

std::string Shown(const std::vector<bool>& marked)
{
    std::string shown;
    for (bool mark : marked)
        shown += mark ? "M" : "-";
    return shown;
}

} // namespace

using LayerPanelMarker = AcceptanceTest;

TEST_F(LayerPanelMarker, AfterEachAddedOrChosenLayerTheMarkerIsOnTheCurrentRow)
{
    // A new document draws on layer 1 over the paper (row 0); an added
    // layer goes just above the current one and becomes current.
    const MarkerStep steps[] = {
        {"a layer added on top", -1, 3, 2},
        {"a second layer added on top", -1, 4, 3},
        {"a third layer added on top", -1, 5, 4},
        {"the first layer's row clicked", 1, 5, 1},
        {"a layer added above the first", -1, 6, 2},
        {"the paper's row clicked", 0, 6, 0},
        {"a layer added above the paper", -1, 7, 1},
    };
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return RowCount() == 2; }, "the paper's row and the first layer's"));
        const ViewFinder add = [] { return Panel() ? static_cast<kit::View*>(Panel()->addLayerButton()) : nullptr; };
        for (const MarkerStep& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.clickedRow < 0) {
                ASSERT_TRUE(PanelInput_Click(user, add, 0.5, 0.5));
            } else {
                const size_t index = static_cast<size_t>(step.clickedRow);
                const ViewFinder picture = [index]() -> kit::View* {
                    PenolithLayerPanelViewController* panel = Panel();
                    return panel && index < panel->thumbnails().size()
                               ? panel->thumbnails()[index]->thumbnailButton()
                               : nullptr;
                };
                ASSERT_TRUE(PanelInput_Click(user, picture, 0.5, 0.5));
            }
            ASSERT_TRUE(user.WaitUntil([&] { return RowCount() == step.rows; }, "the panel's rows"));
            std::vector<bool> expected(step.rows, false);
            expected[step.marked] = true;
            std::vector<bool> seen;
            user.WaitUntil([&] { return (seen = RowsShowingTheMarker()) == expected; },
                           std::string("the marker on row ") + std::to_string(step.marked) + " only", 10);
            EXPECT_EQ(Shown(seen), Shown(expected)) << "rows bottom to top, M: the marker shows there";
        }
    });
}

// The layer panel's controls in the running program: each changes the
// composite on the canvas, and the rows the panel shows follow the engine's
// layers. Every control is used with the mouse as a person uses it (a click,
// a drag of the slider, a long press and drag of a row, the right-click
// menu); the effect is read from the canvas's pixels and the panel's rows.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"
#include "acceptance/ToolPaletteSteps.h"

#include "canvas/PenolithEngineWrapper.h"
#include "panels/color-layers/PenolithLayerPanelThumbnailView.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"
#include "shell/PenolithViewController.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/ViewPeer.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <cmath>

using namespace acceptance;

namespace {

// --- On the program's thread.

PenolithLayerPanelViewController* Panel()
{
    // Null while the panel is closed, which the close button's test waits for, so callers check
    // the result before using it.
    return Acceptance_ShownPanel<PenolithLayerPanelViewController>();
}

// Rows count from the bottom of the panel: 0 is the lowest, and a fresh document's first stroke
// lands on the layer of row 1. A closed panel or an index past the end gives null, so waiting for
// Row(1) waits for the panel and at least two rows at once.
PenolithLayerPanelThumbnailView* Row(size_t index)
{
    PenolithLayerPanelViewController* panel = Panel();
    return panel && index < panel->thumbnails().size() ? panel->thumbnails()[index].Get() : nullptr;
}

size_t RowCount()
{
    // A closed panel counts as 0 rows, so a wait for 2 or 3 rows can't pass without a panel.
    PenolithLayerPanelViewController* panel = Panel();
    return panel ? panel->thumbnails().size() : 0;
}

// The engine's layers, as the document window's wrapper counts them.
size_t EngineLayerCount()
{
    PenolithViewController* window = Acceptance_FrontViewController();
    // Read from the wrapper and not from the panel, so a wait on this and RowCount() together
    // proves that the rows follow the engine.
    return window && window->wrapper() ? window->wrapper()->numberOfLayers() : 0;
}

// Gives back a finder, not a view: the row is looked up anew on each call, so it stays usable
// after rows are added, removed or reordered. Index and letter are captured by value because the
// finder outlives this call.
ViewFinder RowPart(size_t index, char part)
{
    return [index, part]() -> kit::View* {
        PenolithLayerPanelThumbnailView* row = Row(index);
        if (!row)
            return nullptr;
        switch (part) {
        case 'e':
            return row->hideButton();
        case 'b':
            return row->blendModeButton();
        case 'l':
            return row->alphaLockedButton();
        // The tests pass 't' for the thumbnail; a letter not listed above ends up here too.
        default:
            return row->thumbnailButton();
        }
    };
}

// The control as drawn on screen.
QImage Picture(const ViewFinder& find)
{
    kit::View* view = find();
    QWidget* widget = view && view->Peer() ? view->Peer()->Widget() : nullptr;
    // A view that isn't there gives a null image, which the thumbnail test checks for before it
    // compares against the picture.
    return widget ? widget->grab().toImage() : QImage();
}

kit::View* AddButton() { return Panel() ? Panel()->addLayerButton() : nullptr; }
kit::View* OpacitySlider() { return Panel() ? Panel()->opacitySlider() : nullptr; }
kit::View* CloseButton() { return Panel() ? Panel()->closeButton() : nullptr; }

// The shown pop-up menu's item titled `title`, clicked with the mouse.
bool ClickPopUpItem(User& user, const QString& title)
{
    // Three outcomes: no visible pop-up gives two nulls, a menu lacking the item gives the menu
    // alone, and a match gives both. Only the last one ends the wait below.
    auto item = [title]() -> std::pair<QMenu*, QAction*> {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return {nullptr, nullptr};
        // The text is compared without its mnemonic mark, so "&Delete" matches "Delete". A
        // disabled item counts as not found, since a click on it would do nothing.
        for (QAction* action : menu->actions())
            if (action->text().remove('&') == title && action->isEnabled())
                return {menu, action};
        return {menu, nullptr};
    };
    if (!user.WaitUntil([&] { return item().second != nullptr; }, "a menu with " + title.toStdString(), 20))
        return false;
    // The item is looked up again inside the posted step, because the menu seen during the wait
    // may have closed by then; in that case nothing is clicked. True therefore means the item was
    // found, and callers wait for its effect on the rows or the canvas.
    user.Post([item] {
        auto [menu, action] = item();
        // actionGeometry is in the menu's own coordinates, and the menu is a top-level window, so
        // the centre can go to its window handle unmapped.
        if (menu && action)
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(action).center());
    });
    user.OnProgram([] {});
    return true;
}

// Pixels of the canvas that differ clearly from the paper.
int Ink(const QImage& paper, const QImage& now)
{
    // The loops run over the size of `now`, so `paper` has to be at least as large. Each pixel
    // adds 0 or 1, and one that differs by 90 or less counts as paper.
    int ink = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            ink += PanelInput_Distance(paper.pixelColor(x, y), now.pixelColor(x, y)) > 90;
    return ink;
}

// How far the canvas is from the paper, all pixels summed.
double Darkness(const QImage& paper, const QImage& now)
{
    // There is no threshold here, so gradual fading shows. With 1000 pixels at distance 200 the
    // sum is 200000; faded to distance 80 it is 80000, while Ink() would fall from 1000 straight
    // to 0.
    double sum = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            sum += PanelInput_Distance(paper.pixelColor(x, y), now.pixelColor(x, y));
    return sum;
}

bool Ready(User& user)
{
    // The tests address row 1 right after this, so a started document alone isn't enough: its row
    // has to exist as well.
    return user.StartWithNewDocument() && user.WaitUntil([] { return Row(1) != nullptr; }, "the layer panel's rows");
}

QImage Stroke(User& user, double x0, double y0, double x1, double y1)
{
    // The canvas is settled first, so that a late change from an earlier step isn't taken for this
    // stroke. Coordinates are fractions of the canvas: 0.5 is the middle.
    return Acceptance_DrawStroke(user, user.SettledCanvasImage(), Acceptance_Line(x0, y0, x1, y1), "the stroke");
}

} // namespace

using LayerPanelControls = AcceptanceTest;

TEST_F(LayerPanelControls, TheOpacitySliderFadesTheCurrentLayer)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QImage paper = user.SettledCanvasImage();
        const QImage full = Stroke(user, 0.2, 0.5, 0.8, 0.5);
        const double ink = Darkness(paper, full);
        // The limits below are shares of this sum; at 0, no canvas could be darker than 5% or
        // lighter than 50% of it.
        ASSERT_GT(ink, 0);
        // The knob from the right end most of the way to the left.
        PanelInput_Drag(user, OpacitySlider, 0.97, 0.5, {{0.5, 0.5}, {0.25, 0.5}});
        // The two checks bracket the result: from a sum of 200000, the faded stroke has to end
        // between 10000 and 100000, fainter but not gone.
        EXPECT_TRUE(user.WaitUntil([&] { return Darkness(paper, user.CanvasImageNow()) < ink * 0.5; },
                                   "the layer to fade", 20));
        EXPECT_GT(Darkness(paper, user.SettledCanvasImage()), ink * 0.05) << "the layer faded out altogether";
        // Back to the right end: the stroke as drawn.
        PanelInput_Drag(user, OpacitySlider, 0.25, 0.5, {{1.2, 0.5}});
        // The drag ended at 1.2, beyond the slider's right edge, so the knob is pushed to its very
        // end and the stroke can match the full one again.
        EXPECT_TRUE(user.WaitForCanvasEqual(full, "the layer at full opacity"));
    });
}

TEST_F(LayerPanelControls, TheRowsBlendButtonWalksNormalMultiplyScreen)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QImage paper = user.SettledCanvasImage();
        const QImage normal = Stroke(user, 0.2, 0.5, 0.8, 0.5);
        const int ink = Ink(paper, normal);
        // Enough ink for the shares below to mean something: with 1000 pixels, Multiply has to
        // keep more than 800 and Screen fewer than 100.
        ASSERT_GT(ink, 100);
        // Multiply over white paper shows the stroke as it was; Screen over
        // white shows white; a third click is Normal again.
        PanelInput_Click(user, RowPart(1, 'b'), 0.5, 0.5);
        // Over white, Multiply looks like Normal, so this shows that the stroke survives the first
        // click. Screen appearing only after the second click is what proves the order.
        EXPECT_TRUE(user.WaitUntil([&] { return Ink(paper, user.CanvasImageNow()) > ink * 0.8; }, "multiply", 10));
        PanelInput_Click(user, RowPart(1, 'b'), 0.5, 0.5);
        EXPECT_TRUE(user.WaitUntil([&] { return Ink(paper, user.CanvasImageNow()) < ink / 10; }, "screen", 10));
        PanelInput_Click(user, RowPart(1, 'b'), 0.5, 0.5);
        EXPECT_TRUE(user.WaitForCanvasEqual(normal, "normal again"));
    });
}

TEST_F(LayerPanelControls, TheRowsLockKeepsTheNextStrokeOnTheLayersInk)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QImage paper = user.SettledCanvasImage();
        Stroke(user, 0.2, 0.5, 0.8, 0.5);
        PanelInput_Click(user, RowPart(1, 'l'), 0.5, 0.5);
        const QImage locked = user.SettledCanvasImage();
        // Across the line: only where the line is may it paint.
        user.DrawMouseStroke(Acceptance_Line(0.5, 0.2, 0.5, 0.8));
        // Stroke() isn't used for this one: it looks for a changed canvas, and a stroke held to
        // the existing ink may change little or nothing.
        user.WaitUntil([] { return true; }, "the stroke");
        const QImage crossed = user.SettledCanvasImage();
        int outside = 0;
        const int x = crossed.width() / 2;
        // Scans 13 columns around the vertical stroke, within its length, leaving out a band
        // around the horizontal line. On a canvas 400 high, y runs from 100 to 299 and 180 to 220
        // is skipped, where painting is allowed.
        for (int y = int(crossed.height() * 0.25); y < int(crossed.height() * 0.75); ++y)
            if (std::abs(y - crossed.height() / 2) > crossed.height() / 20)
                for (int dx = -6; dx <= 6; ++dx)
                    outside += PanelInput_Distance(paper.pixelColor(x + dx, y), crossed.pixelColor(x + dx, y)) > 60;
        EXPECT_EQ(outside, 0) << "the locked layer took ink away from its line";
        // Unlocked, the same stroke paints across.
        PanelInput_Click(user, RowPart(1, 'l'), 0.5, 0.5);
        const QImage before = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.5, 0.2, 0.5, 0.8));
        // The counterproof: the same path now leaves ink, so the empty result above came from the
        // lock and not from a stroke that missed the canvas.
        EXPECT_GT(Ink(locked, user.WaitForCanvasChange(before, "the unlocked stroke")), 100);
    });
}

TEST_F(LayerPanelControls, AThumbnailShowsItsLayerAndAClickOnItMakesItCurrent)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        ASSERT_TRUE(user.ClickView(AddButton, "the add button"));
        // The new layer takes the top row, index 2. Waiting for rows and engine together keeps the
        // next steps from addressing a row that isn't there yet.
        ASSERT_TRUE(user.WaitUntil([] { return RowCount() == 3 && EngineLayerCount() == 3; }, "three rows and layers"));
        const QImage paper = user.SettledCanvasImage();
        // Taken before the stroke, as the blank thumbnail to compare with, and through Observe
        // because it touches widgets on the program's thread.
        const QImage blank = user.Observe<QImage>([] { return Picture(RowPart(2, 't')); });
        ASSERT_FALSE(blank.isNull());
        Stroke(user, 0.1, 0.5, 0.9, 0.5);
        // The top row's picture shows the stroke.
        EXPECT_TRUE(user.WaitUntil(
            [&] { return Acceptance_DifferentPixels(blank, Picture(RowPart(2, 't'))) > 10; },
            "the top row's thumbnail to show the stroke", 20));
        // The first layer's row made current: the next stroke lands there,
        // so hiding the top layer leaves it.
        PanelInput_Click(user, RowPart(1, 't'), 0.5, 0.7);
        // Taken after the row was clicked, so that any change from the click itself isn't counted
        // as the stroke.
        const QImage before = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, before, Acceptance_Line(0.5, 0.2, 0.5, 0.8),
                                           "the stroke on the first layer").isNull());
        PanelInput_Click(user, RowPart(2, 'e'), 0.5, 0.5);
        // The horizontal stroke gone, the vertical one still there.
        auto inkAlong = [&paper](const QImage& now, bool vertical) {
            // Counts ink in a strip 9 pixels wide along one stroke. On an 800 by 600 canvas, i
            // runs from 200 to 449: the vertical strip covers those y values at x 396 to 404, the
            // horizontal one x 300 to 549 at y 296 to 304.
            int ink = 0;
            for (int i = now.width() / 4; i < now.width() * 3 / 4 && i < now.height() * 3 / 4; ++i)
                for (int d = -4; d <= 4; ++d) {
                    const int x = vertical ? now.width() / 2 + d : i + now.width() / 8;
                    const int y = vertical ? i : now.height() / 2 + d;
                    // The strokes cross in the middle. Without this gap the vertical stroke's ink
                    // there would count as horizontal, and the wait for 0 could never succeed.
                    if (std::abs((vertical ? y - now.height() / 2 : x - now.width() / 2)) > 20)
                        ink += PanelInput_Distance(paper.pixelColor(x, y), now.pixelColor(x, y)) > 45;
                }
            return ink;
        };
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                // One picture serves both counts, so they describe the same moment.
                QImage now = user.CanvasImageNow();
                return inkAlong(now, false) == 0 && inkAlong(now, true) > 50;
            },
            "the top layer hidden, the first layer's stroke shown", 20));
    });
}

TEST_F(LayerPanelControls, ALongPressDragPutsTheTopRowBelowTheOther)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QImage paper = user.SettledCanvasImage();
        // The first layer: an orange block; the second: black across it.
        Stroke(user, 0.3, 0.5, 0.7, 0.5);
        ASSERT_TRUE(user.ClickView(AddButton, "the add button"));
        ASSERT_TRUE(user.WaitUntil([] { return RowCount() == 3; }, "the new row"));
        const QImage one = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.5, 0.3, 0.5, 0.7));
        const QImage both = user.WaitForCanvasChange(one, "the second stroke");
        ASSERT_FALSE(both.isNull());
        // The reference for the swap. The strokes cross in the middle, and it is at the crossing
        // that a new layer order changes pixels.
        const QImage stacked = user.SettledCanvasImage();
        // Held on the top row, dragged down past the row below, let go.
        const double rows = user.Observe<double>([] { return Row(2) ? Row(2)->Frame().size.height : 0; });
        ASSERT_GT(rows, 0);
        // Heights are fractions of the row measured from its bottom edge, so negative values lie
        // below it: the pointer goes from the middle to nearly a full row height beneath the row.
        PanelInput_Drag(user, RowPart(2, 't'), 0.5, 0.5, {{0.5, 0.0}, {0.5, -0.6}, {0.5, -0.9}}, 0.5);
        EXPECT_TRUE(user.WaitUntil([&] { return user.CanvasImageNow() != stacked; }, "the layers to swap", 20));
        // The drag has to reorder only: neither the panel nor the engine may gain or lose a layer.
        EXPECT_EQ(user.Observe<size_t>(RowCount), 3u);
        EXPECT_EQ(user.Observe<size_t>(EngineLayerCount), 3u);
        // Nothing stays stuck to the pointer: the rows lie in their places.
        EXPECT_TRUE(user.WaitUntil(
            [] {
                // Row i belongs at i times its height plus a gap of 1: for rows 40 high, at 0, 41
                // and 82, give or take 0.5. The shared superview shows that the dragged row is
                // back among the others.
                for (size_t i = 0; i < RowCount(); ++i) {
                    PenolithLayerPanelThumbnailView* row = Row(i);
                    if (!row || row->Superview() != Row(0)->Superview() ||
                        std::fabs(row->Frame().origin.y - i * (row->Frame().size.height + 1)) > 0.5)
                        return false;
                }
                return true;
            },
            "the rows back in their places", 20));
        // Both strokes still there.
        EXPECT_GT(Ink(paper, user.SettledCanvasImage()), Ink(paper, one));
    });
}

TEST_F(LayerPanelControls, TheRightClickMenuDeletesAndMergesDown)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QImage paper = user.SettledCanvasImage();
        // This stroke lies at 0.4 and the later ones at 0.6, so they don't overlap and each layer
        // can be told from the other by its ink.
        const QImage first = Stroke(user, 0.2, 0.4, 0.8, 0.4);
        ASSERT_TRUE(user.ClickView(AddButton, "the add button"));
        ASSERT_TRUE(user.WaitUntil([] { return RowCount() == 3 && EngineLayerCount() == 3; }, "three rows"));
        const QImage both = Stroke(user, 0.2, 0.6, 0.8, 0.6);

        PanelInput_Click(user, RowPart(2, 't'), 0.5, 0.5, Qt::RightButton);
        ASSERT_TRUE(ClickPopUpItem(user, "Delete"));
        EXPECT_TRUE(user.WaitUntil([] { return RowCount() == 2 && EngineLayerCount() == 2; }, "a row and a layer fewer"));
        // Equality with `first` also shows which layer went: deleting the lower one would have
        // left the stroke at 0.6 instead.
        EXPECT_TRUE(user.WaitForCanvasEqual(first, "the top layer deleted"));

        ASSERT_TRUE(user.ClickView(AddButton, "the add button"));
        ASSERT_TRUE(user.WaitUntil([] { return RowCount() == 3; }, "three rows again"));
        const QImage again = Stroke(user, 0.2, 0.6, 0.8, 0.6);
        PanelInput_Click(user, RowPart(2, 't'), 0.5, 0.5, Qt::RightButton);
        ASSERT_TRUE(ClickPopUpItem(user, "Merge Down"));
        EXPECT_TRUE(user.WaitUntil([] { return RowCount() == 2 && EngineLayerCount() == 2; }, "merged into one"));
        // A merge may shift a few pixels, up to half a percent: on an 800 by 600 canvas, fewer
        // than 2400 may differ.
        EXPECT_LT(Acceptance_DifferentPixels(again, user.SettledCanvasImage()), again.width() * again.height() / 200)
            << "the picture after the merge";
        // One layer holds both strokes now: its eye hides them together.
        PanelInput_Click(user, RowPart(1, 'e'), 0.5, 0.5);
        // Bare paper shows that both strokes sit in row 1's layer; one merged anywhere else would
        // still be visible.
        EXPECT_TRUE(user.WaitForCanvasEqual(paper, "the merged layer hidden"));
        (void)both;
    });
}

TEST_F(LayerPanelControls, ItsCloseButtonHidesThePanelUntilTheWindowMenuShowsIt)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        ASSERT_TRUE(user.ClickView(CloseButton, "the layer panel's close button"));
        EXPECT_TRUE(user.WaitUntil([] { return Panel() == nullptr; }, "the panel hidden", 10));
        ASSERT_TRUE(user.ChooseMenuItem("Window/Layers"));
        // Waits for a row and not just for the panel, so that it has to come back with its layers
        // listed.
        EXPECT_TRUE(user.WaitUntil([] { return Row(1) != nullptr; }, "the panel shown again", 10));
    });
}

TEST_F(LayerPanelControls, TheSettingsBarsBlendButtonOffersTheModesOfTheCurrentLayer)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QImage paper = user.SettledCanvasImage();
        const QImage normal = Stroke(user, 0.2, 0.5, 0.8, 0.5);
        const int ink = Ink(paper, normal);
        ASSERT_GT(ink, 100);
        // Unlike the button in a row, which steps to the next mode on each click, this one opens a
        // menu, so a mode can be chosen directly.
        auto blendButton = [] { return Panel() ? static_cast<kit::View*>(Panel()->blendModeButton()) : nullptr; };
        // Screen over white paper leaves white; Normal brings the stroke back.
        ASSERT_TRUE(user.ClickView(blendButton, "the settings bar's blend button"));
        ASSERT_TRUE(ClickPopUpItem(user, "Screen"));
        EXPECT_TRUE(user.WaitUntil([&] { return Ink(paper, user.CanvasImageNow()) < ink / 10; }, "screen", 10));
        ASSERT_TRUE(user.ClickView(blendButton, "the settings bar's blend button"));
        ASSERT_TRUE(ClickPopUpItem(user, "Normal"));
        EXPECT_TRUE(user.WaitForCanvasEqual(normal, "normal again"));
    });
}

namespace {

QRect PanelWindowFrame()
{
    // Each link may be missing while the panel is closed; the result is then a null rectangle,
    // which the test rejects before it moves anything.
    PenolithLayerPanelViewController* panel = Panel();
    kit::View* root = panel ? panel->GetView() : nullptr;
    QWidget* widget = root && root->Peer() ? root->Peer()->Widget() : nullptr;
    return widget ? widget->window()->geometry() : QRect();
}

} // namespace

TEST_F(LayerPanelControls, EachOfItsBarsDragsThePanelAlong)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        for (char bar : {'s', 'p'}) {
            SCOPED_TRACE(bar == 's' ? "the settings bar" : "the plus bar");
            // Read anew for each bar, because the second drag starts from where the first one left
            // the panel.
            const QRect before = user.Observe<QRect>(PanelWindowFrame);
            ASSERT_FALSE(before.isNull());
            auto find = [bar]() -> kit::View* {
                PenolithLayerPanelViewController* panel = Panel();
                return panel ? (bar == 's' ? panel->settingsBar() : panel->plusBar()) : nullptr;
            };
            // Grabbed below its controls, moved left and down a little.
            const double width = user.Observe<double>([&] { return find() ? find()->Frame().size.width : 0; });
            // Turns 120 units to the left into a fraction of the bar's width, as the drag expects.
            // For a bar 240 wide that is -0.5, so the pointer goes from 0.45 through 0.2 to -0.05.
            const double dx = -120 / width;
            PanelInput_Drag(user, find, 0.45, 0.08, {{0.45 + dx / 2, -0.4}, {0.45 + dx, -1.0}});
            EXPECT_TRUE(user.WaitUntil(
                [&] {
                    // Screen y grows downwards, so a panel moved down has a larger y. Sideways the
                    // distance is known and may be off by 6; downwards it depends on the bar's
                    // height, so more than 20 is enough.
                    QRect now = PanelWindowFrame();
                    return std::abs(now.x() - (before.x() - 120)) <= 6 && now.y() > before.y() + 20;
                },
                "the panel moved with the pointer", 10))
                << "from " << before.x() << "," << before.y() << " to " << PanelWindowFrame().x() << ","
                << PanelWindowFrame().y();
        }
    });
}

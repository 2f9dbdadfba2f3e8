// The layer panel's rows, settings and actions over the engine wrapper and
// the recording fake engine.
#include "LayerPanelTestSupport.h"

#include "panels/tools/PenolithPanelImages.h"

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "kit/MenuItem.h"

#include <algorithm>

using foundation::Ref;

namespace {

// The position of a view among the content's subviews, where a higher index is drawn later and so
// lies on top. A view that is not there gives the number of subviews, one more than the last valid
// index.
size_t IndexInContent(PenolithLayerPanelViewController* panel, kit::View* view)
{
    const auto& views = panel->scrollView()->contentView()->Subviews();
    auto at = std::find_if(views.begin(), views.end(), [view](const Ref<kit::View>& v) { return v.Get() == view; });
    return static_cast<size_t>(at - views.begin());
}

// Pins the layout the other tests rely on: layer 0, the paper, is at y 0 and each next row starts
// 97 points further, which is 96 for the row and 1 for the separator. Separator k then sits at (k
// + 1) * 97 - 1, here 96 and 193.
TEST_F(LayerPanelTest, PopulatingLaysOutOneRowPerLayerWithSeparatorsBehindAndTheMarkerOnTop)
{
    Show(3, 1);
    ASSERT_EQ(panel->thumbnails().size(), 3u);
    ASSERT_EQ(panel->separators().size(), 2u);
    EXPECT_EQ(panel->thumbnailSize().width, 128.0);
    EXPECT_EQ(panel->thumbnailSize().height, 96.0);
    EXPECT_FALSE(panel->thumbnails()[0]->isTop());
    EXPECT_TRUE(panel->thumbnails()[1]->isTop());
    for (uint64_t i = 0; i < 3; ++i)
        ExpectRect(panel->thumbnails()[i]->Frame(), kit::RectMake(0, i * 97.0, 128, 96));
    ExpectRect(panel->separators()[0]->Frame(), kit::RectMake(0, 96, 128, 1));
    ExpectRect(panel->separators()[1]->Frame(), kit::RectMake(0, 193, 128, 1));
    kit::Color line = panel->separators()[0]->layerBackgroundColor();
    EXPECT_DOUBLE_EQ(line.red, 0.8);
    EXPECT_DOUBLE_EQ(line.alpha, 1.0);
    // The marker is a strip 5 points wide on the current row, with that row's y and height: 1 * 97
    // = 97.
    ExpectRect(panel->selectedView()->Frame(), kit::RectMake(0, 97, 5, 96));
    // Separators behind everything, rows below the marker.
    for (const auto& separator : panel->separators())
        EXPECT_LT(IndexInContent(panel.Get(), separator.Get()), IndexInContent(panel.Get(), panel->thumbnails()[0].Get()));
    for (const auto& row : panel->thumbnails())
        EXPECT_LT(IndexInContent(panel.Get(), row.Get()), IndexInContent(panel.Get(), panel->selectedView()));
    // Content 3 x 96 + 2; the panel 80 higher.
    EXPECT_EQ(panel->scrollView()->contentSize().height, 290.0);
    // The window is as wide as a row, and its height is the content's 290 plus 80 for the parts
    // outside the list.
    EXPECT_EQ(panelWindow->Frame().size.width, 128.0);
    EXPECT_EQ(panelWindow->Frame().size.height, 370.0);
    // Only the current row shows its blend and lock buttons.
    EXPECT_EQ(panel->thumbnails()[1]->blendModeButton()->AlphaValue(), 1.0);
    EXPECT_EQ(panel->thumbnails()[2]->blendModeButton()->AlphaValue(), 0.0);
    EXPECT_EQ(panel->thumbnails()[2]->alphaLockedButton()->AlphaValue(), 0.0);
}

// The paper cannot be edited. Three ways to change its opacity are tried, by property, by mouse
// and by calling the action, and none may reach the engine.
TEST_F(LayerPanelTest, WithThePaperCurrentTheSettingsAreDisabledAndTheSliderChangesNothing)
{
    Show(3, 0);
    EXPECT_EQ(panel->layerOpacity(), 100.0);
    EXPECT_FALSE(panel->canEditSettings());
    EXPECT_FALSE(panel->opacitySlider()->IsEnabled());
    panel->setLayerOpacity(40);
    // The mouse up is what commits an opacity on other layers, so it is sent here even though the
    // slider is disabled.
    kit::Application_SendEvent(
        EventIn(panel->opacitySlider(), kit::EventType::LeftMouseUp, kit::PointMake(10, 10)).Get());
    // Calling the action directly goes around the slider's disabled state, so the action has to
    // check for the paper by itself.
    panel->setOpacity(panel->opacitySlider());
    EXPECT_TRUE(Calls("PESetOpacity").empty());
}

// While the mouse is down, the engine gets values marked false and the wrapper keeps the old
// opacity. The mouse up sends the same value marked true and stores it, which gives one undo step
// for the whole drag. The engine takes fractions and the wrapper percent: 0.25 is 25.
TEST_F(LayerPanelTest, TheSlidersDragPreviewsWithoutUndoAndOnlyTheMouseUpCommits)
{
    Show(3, 2);
    EXPECT_TRUE(panel->canEditSettings());
    kit::Slider* slider = panel->opacitySlider();
    double y = slider->Bounds().size.height / 2;
    double width = slider->Bounds().size.width;
    // The slider's range starts and ends 8 points inside its bounds. With a width of 116, for
    // example, the fraction 0.25 lies at 8 + 0.25 * 100 = 33.
    auto at = [&](double fraction) { return kit::PointMake(8 + fraction * (width - 16), y); };
    kit::Application_SendEvent(EventIn(slider, kit::EventType::LeftMouseDown, at(0.5)).Get());
    kit::Application_SendEvent(EventIn(slider, kit::EventType::LeftMouseDragged, at(0.25)).Get());
    std::vector<std::string> previews = Calls("PESetOpacity");
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0], "PESetOpacity(2, 0.5, false)");
    EXPECT_EQ(previews[1], "PESetOpacity(2, 0.25, false)");
    // The stored value is untouched by the previews, so the old opacity is still known when the
    // mouse goes up.
    EXPECT_EQ(wrapper->layerOpacityAtIndex(2), 100.0);
    FakePE_TakeCalls();
    kit::Application_SendEvent(EventIn(slider, kit::EventType::LeftMouseUp, at(0.25)).Get());
    std::vector<std::string> commit = Calls("PESetOpacity");
    ASSERT_FALSE(commit.empty());
    EXPECT_EQ(commit.back(), "PESetOpacity(2, 0.25, true)");
    // Further previews are allowed in the mouse up, but exactly one call may carry true, or undo
    // would need several steps to take back one drag.
    EXPECT_EQ(std::count_if(commit.begin(), commit.end(),
                            [](const std::string& line) { return line.find("true") != std::string::npos; }),
              1);
    EXPECT_EQ(wrapper->layerOpacityAtIndex(2), 25.0);
    EXPECT_EQ(panel->layerOpacity(), 25.0);
}

TEST_F(LayerPanelTest, SelectingARowMovesTheMarkerAndRefreshesTheControls)
{
    Show(3, 1);
    // The opacity is changed in the wrapper without telling the panel. The slider can show 30
    // afterwards only if selecting the row reads the layer's values anew.
    wrapper->setLayerOpacity(30, 2, true);
    panel->thumbnails()[2]->thumbnailButton()->PerformClick();
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    // The frame is already the new one, 2 * 97 = 194, while the marker is still transparent. It
    // fades in at its new place and does not slide there.
    ExpectRect(panel->selectedView()->Frame(), kit::RectMake(0, 194, 5, 96));
    EXPECT_EQ(panel->opacitySlider()->DoubleValue(), 30.0);
    EXPECT_EQ(panel->thumbnails()[2]->blendModeButton()->AlphaValue(), 1.0);
    EXPECT_EQ(panel->thumbnails()[1]->blendModeButton()->AlphaValue(), 0.0);
    // The marker comes back after its fade.
    EXPECT_EQ(panel->selectedView()->AlphaValue(), 0.0);
    kit::RunLoop_RunFor(0.2);
    EXPECT_EQ(panel->selectedView()->AlphaValue(), 1.0);
}

// The engine puts a new layer on top, so with layer 2 of four current it arrives at index 4 and
// has to be moved to 3, right above the current one. Both steps belong to one undo group, so that
// a single undo takes back the addition.
TEST_F(LayerPanelTest, AddingAboveAMiddleLayerMovesTheNewLayerDownInOneUndoGroup)
{
    Show(4, 2);
    // The former top row is remembered by pointer to show that its view is kept and just moves up
    // one place, instead of all rows being built again.
    PenolithLayerPanelThumbnailView* formerThree = panel->thumbnails()[3].Get();
    panel->addLayer(panel->addLayerButton());
    ASSERT_EQ(panel->thumbnails().size(), 5u);
    EXPECT_EQ(panel->thumbnails()[4].Get(), formerThree);
    for (uint64_t i = 0; i < 5; ++i)
        EXPECT_EQ(panel->thumbnails()[i]->Frame().origin.y, i * 97.0);
    std::vector<std::string> calls = FakePE_Calls();
    // The index of the first recorded call that starts with the text. If there is none, it is the
    // number of calls.
    auto position = [&](const std::string& text) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; }) -
               calls.begin();
    };
    auto open = position("PEOpenUndoGroup");
    auto add = position("PEAddLayer");
    auto move = position("PEMove(4, 3)");
    // Searched from the back, because the group that counts is closed by the last such call.
    auto close = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& l) { return l == "PECloseUndoGroup()"; });
    // This has to come before the comparisons: a missing move would give the number of calls, and
    // "add before move" would then hold for the wrong reason.
    ASSERT_LT(move, static_cast<long>(calls.size()));
    EXPECT_LT(open, add);
    EXPECT_LT(add, move);
    // Turns the reverse iterator into a forward index. If no closing call was found, the result is
    // -1 and the check fails as it should.
    EXPECT_GT(calls.rend() - close - 1, move);
    EXPECT_EQ(wrapper->numberOfLayers(), 5u);
    EXPECT_EQ(wrapper->currentLayerIndex(), 3u);
    EXPECT_GT(canvas.frames, 0);
}

// With the top layer current, the new layer's index 3 is already the one right above it, so a move
// would be a needless engine call.
TEST_F(LayerPanelTest, AddingOnTopOfTheTopLayerNeedsNoMove)
{
    Show(3, 2);
    panel->addLayer(panel->addLayerButton());
    EXPECT_TRUE(Calls("PEMove").empty());
    EXPECT_EQ(Calls("PEAddLayer").size(), 1u);
    EXPECT_EQ(wrapper->currentLayerIndex(), 3u);
    EXPECT_EQ(panel->thumbnails().size(), 4u);
    EXPECT_EQ(panel->separators().size(), 3u);
    // Four rows of 96, three separators and the fixed 80 make 467.
    EXPECT_EQ(panelWindow->Frame().size.height, 4 * 96 + 3 + 80.0);
    // The new row was made before its layer: nothing was read out of bounds.
    EXPECT_FALSE(Logged("out of bounds"));
}

// One right click and what should come of it.
struct RightClickCase {
    const char* name;
    int window; // 0 panel, 1 canvas, 2 another window
    double y;   // in the scroll view's content (panel) or window
    // The layer that is current before the click, which decides the target of clicks on the
    // canvas.
    uint64_t current;
    // The expected layer index. 0 is also the result when the click has no target, so the menu
    // flag has to be checked with it.
    uint64_t target;
    bool menu;
};

// A click in the list finds its row by height: with rows every 97 points, y 200 falls into row 2
// (194 to 290) and y 40 into row 0. On the canvas the current layer is taken, and in a foreign
// window there is no target. A target of 0, the paper, never opens the menu.
TEST_F(LayerPanelTest, ARightClickTargetsTheRowUnderItOrTheCurrentLayerOrNothing)
{
    const RightClickCase cases[] = {
        {"row 2 in the panel", 0, 200, 1, 2, true},
        {"the paper's row", 0, 40, 1, 0, false},
        {"the canvas", 1, 40, 2, 2, true},
        {"the canvas with the paper current", 1, 40, 0, 0, false},
        {"another window", 2, 40, 2, 0, false},
    };
    Show(3, 1);
    for (const RightClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The current layer is set anew for each case, as the cases share one panel.
        wrapper->setCurrentLayerIndex(c.current);
        Ref<kit::Event> event;
        if (c.window == 0)
            event = EventIn(panel->scrollView()->contentView(), kit::EventType::RightMouseDown, kit::PointMake(60, c.y));
        else
            event = PanelTest_Event(kit::EventType::RightMouseDown, kit::PointMake(10, c.y),
                                    c.window == 1 ? canvasWindow.Get() : otherWindow.Get());
        panel->configureLayerIndexForEvent(event.Get());
        EXPECT_EQ(panel->rightClickLayerIndex(), c.target);
        EXPECT_EQ(panel->canDisplayRightClickMenu(), c.menu);
    }
}

// A click in the panel that hits no row is treated like one on the canvas. The menu's titles and
// check marks are brought up to date at that moment, from the layer that was found.
TEST_F(LayerPanelTest, ARightClickInThePanelOutsideTheRowsTargetsTheCurrentLayerAndTitlesTheMenu)
{
    Show(3, 2);
    wrapper->setLayerHidden(true, 2);
    // The plus bar lies below the list.
    panel->configureLayerIndexForEvent(
        EventIn(panel->plusBar(), kit::EventType::RightMouseDown, kit::PointMake(40, 20)).Get());
    EXPECT_EQ(panel->rightClickLayerIndex(), 2u);
    EXPECT_TRUE(panel->canDisplayRightClickMenu());
    // The title names what choosing the item would do, so a hidden layer offers "Show".
    EXPECT_EQ(panel->hideLayerMenuItem()->Title(), "Show");
    // The mode is changed in the wrapper alone, so the menu learns of it through the second right
    // click that follows.
    wrapper->setLayerBlendMode(3, 2);
    panel->configureLayerIndexForEvent(
        EventIn(panel->plusBar(), kit::EventType::RightMouseDown, kit::PointMake(40, 20)).Get());
    EXPECT_EQ(panel->blendModeMenuStates()->itemMenuState("lightenItemMenuState"), 1);
    EXPECT_EQ(panel->blendModeMenuStates()->itemMenuState("extraBlendModeItemMenuState"), 1);
    int checked = 0;
    for (const Ref<kit::MenuItem>& item : panel->rightClickMenu()->Items())
        checked += item->State() == kit::ControlState::On ? 1 : 0;
    EXPECT_EQ(checked, 2); // Lighten and the extra item
}

// The same kind of action finds its layer in two ways: a button in a row means that row's layer,
// and a menu item means the right-clicked layer. The current layer, 1, is neither of them and must
// stay as it is.
TEST_F(LayerPanelTest, TheEyeOfARowThatIsNotCurrentHidesThatRowsLayer)
{
    Show(4, 1);
    panel->thumbnails()[3]->hideButton()->PerformClick();
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(3));
    EXPECT_FALSE(wrapper->isLayerHiddenAtIndex(1));
    EXPECT_EQ(Calls("PESetHidden"), std::vector<std::string>{"PESetHidden(3, true)"});
    // The context menu's item acts on the right-clicked layer.
    panel->setRightClickLayerIndex(2);
    // The sender is the menu item, so the index set just before decides and layer 2 is locked. The
    // item's title is turned round in the same call.
    panel->toggleAlphaLocked(panel->alphaLockMenuItem());
    EXPECT_TRUE(wrapper->isLayerAlphaLockedAtIndex(2));
    EXPECT_EQ(panel->alphaLockMenuItem()->Title(), "Unlock transparency");
}

// After a layer has gone, the rows above it move down by 97 and one separator goes too, so the
// layout is the same as if the panel had been filled with the smaller number of layers.
TEST_F(LayerPanelTest, DeletingAndMergingCloseTheGap)
{
    Show(5, 4);
    panel->setRightClickLayerIndex(2);
    panel->deleteLayer(nullptr);
    EXPECT_EQ(wrapper->numberOfLayers(), 4u);
    ASSERT_EQ(panel->thumbnails().size(), 4u);
    ASSERT_EQ(panel->separators().size(), 3u);
    for (uint64_t i = 0; i < 4; ++i)
        ExpectRect(panel->thumbnails()[i]->Frame(), kit::RectMake(0, i * 97.0, 128, 96));
    for (uint64_t k = 0; k < 3; ++k)
        ExpectRect(panel->separators()[k]->Frame(), kit::RectMake(0, (k + 1) * 97.0 - 1, 128, 1));
    // The current layer was 4 and lies above the deleted one, so it is now 3 and the marker
    // follows it to 291.
    ExpectRect(panel->selectedView()->Frame(), kit::RectMake(0, 3 * 97.0, 5, 96));
    EXPECT_EQ(panelWindow->Frame().size.height, 4 * 96 + 3 + 80.0);

    panel->setRightClickLayerIndex(3);
    panel->mergeDown(nullptr);
    // The upper layer comes first and the one that receives it second. The current layer ends up
    // as the receiving one, index 2.
    EXPECT_EQ(Calls("PEMerge"), std::vector<std::string>{"PEMerge(3, 2)"});
    EXPECT_EQ(panel->thumbnails().size(), 3u);
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    ExpectRect(panel->selectedView()->Frame(), kit::RectMake(0, 2 * 97.0, 5, 96));
}

// The right-click index can be out of date when a menu action arrives. Each of these actions has
// to check it against the number of layers before it calls the engine, and a refusal leaves a line
// in the log.
TEST_F(LayerPanelTest, OperationsOnALayerThatIsNotThereAreRefusedAndLogged)
{
    Show(3, 1);
    panel->setRightClickLayerIndex(7);
    // The actions are called by selector name with no sender, so they also have to cope with null.
    for (const char* action : {"duplicateLayer:", "deleteLayer:", "mergeDown:", "eraseLayer:", "flipHorizontal:",
                               "resizeLayer:", "hideLayer:"})
        foundation::PerformSelector(panel.Get(), action, nullptr);
    // Transform does its work on the canvas after a delay, so time has to pass before its absence
    // from the notes proves anything.
    kit::RunLoop_RunFor(0.5);
    for (const char* call : {"PEDuplicate", "PEDeleteLayer", "PEMerge", "PEEraseLayer", "PEFlip", "PESetHidden"})
        EXPECT_TRUE(Calls(call).empty()) << call;
    EXPECT_TRUE(canvas.notes.empty());
    EXPECT_TRUE(Logged("layer index out of bounds : 7 - 3 layers"));
    EXPECT_EQ(panel->thumbnails().size(), 3u);
}

// The layer becomes current at once, but the canvas is told later, on a turn of the run loop.
// Lifting first would take hold of the layer that was current before.
TEST_F(LayerPanelTest, TransformSelectsTheLayerThenLiftsItAfterTheSelection)
{
    Show(3, 1);
    panel->setRightClickLayerIndex(2);
    panel->resizeLayer(nullptr);
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    EXPECT_TRUE(canvas.notes.empty());
    kit::RunLoop_RunFor(0.2);
    EXPECT_EQ(canvas.notes, std::vector<std::string>{"sticker"});
}

// A hidden panel does not follow single changes, so its rows may disagree with the document. That
// is allowed because the full refresh on showing it again puts them right.
TEST_F(LayerPanelTest, CallsFromOutsideWhileThePanelIsHiddenAreDropped)
{
    Show(3, 1);
    panelWindow->OrderOut();
    // Sets a known picture first, so that the eye still being open afterwards shows that the
    // outside call was dropped.
    panel->thumbnails()[2]->setLayerHidden(false);
    panel->setLayerHiddenAtIndex(true, 2);
    EXPECT_EQ(panel->thumbnails()[2]->hideButton()->GetImage(), PenolithPanelImages_Named("pn20.eye.open"));
    wrapper->deleteLayerAtIndex(2);
    panel->deletedLayerAtIndex(2);
    // The wrapper is down to two layers here while the panel still has three rows.
    EXPECT_EQ(panel->thumbnails().size(), 3u);
    // Shown again, the document's refresh reconciles the rows.
    panelWindow->OrderFront();
    panel->refreshThumbnails();
    EXPECT_EQ(panel->thumbnails().size(), 2u);
    EXPECT_EQ(panel->separators().size(), 1u);
}

TEST_F(LayerPanelTest, APanelTallerThanTheScreenAllowsStopsGrowingAndScrollsToTheMarker)
{
    // The screens are set before the panel is shown, since its height is worked out from them.
    kit::Screen::SetScreens({kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 600), kit::RectMake(0, 0, 1280, 580), 1.0)});
    Show(8, 6);
    // Eight rows and seven separators are 775, and with the 80 the panel would be 855 high. It
    // stops at nine tenths of the screen's full height, 540, and not of the 580 that are free for
    // windows.
    double height = 0.9 * 600;
    EXPECT_DOUBLE_EQ(panelWindow->Frame().size.height, height);
    kit::Rect marker = panel->selectedView()->Frame();
    // The marker is at 6 * 97 = 582 and the list shows 540 - 80 = 460 points, so the offset is 460
    // - 582 - 192 = -314. The content's y 774 then meets the top of the list, which leaves room
    // for one more row above the marker.
    EXPECT_DOUBLE_EQ(panel->scrollView()->contentOffset().y,
                     height - 80 - marker.origin.y - 2 * marker.size.height);
    // Its top edge stays 22 points below the screen's.
    EXPECT_LE(panelWindow->Frame().origin.y + height, 600 - 22.0);
}

// The button steps through the modes 0, 1 and 2. A mode outside them, such as 20, goes to 1, and
// two more steps from there end at 0.
TEST_F(LayerPanelTest, TheRowsBlendButtonCyclesTheLayersModeAndTheCloseButtonTogglesThePanel)
{
    Show(3, 2);
    wrapper->setLayerBlendMode(20, 2);
    PenolithScrollViewButton* button = panel->thumbnails()[2]->blendModeButton();
    panel->setBlendMode(button);
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 1);
    EXPECT_EQ(button->GetImage(), PenolithPanelImages_Named("pn20.blending.brighten"));
    panel->setBlendMode(button);
    panel->setBlendMode(button);
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 0);
    panel->closeButton()->PerformClick();
    // The close button does not close the panel itself but asks for it to be toggled, which the
    // fixture notes.
    EXPECT_EQ(notes, std::vector<std::string>{"toggle"});
}

// Choosing the mode a layer already has must not reach the engine, as it would be a change without
// effect. Choosing another one updates the wrapper, the item's check mark and the picture in the
// row together.
TEST_F(LayerPanelTest, ChoosingACheckedBlendModeItemChangesNothingAndAnUncheckedOneSetsIt)
{
    Show(3, 2);
    // The right click on the canvas makes the current layer, 2, the menu's target and checks the
    // item of its mode, which the first choice below depends on.
    panel->configureLayerIndexForEvent(
        PanelTest_Event(kit::EventType::RightMouseDown, kit::PointMake(10, 10), canvasWindow.Get()).Get());
    kit::MenuItem* normal = nullptr;
    kit::MenuItem* screen = nullptr;
    for (const Ref<kit::MenuItem>& item : panel->rightClickMenu()->Items()) {
        if (item->Title() == "Normal")
            normal = item.Get();
        if (item->Title() == "Screen")
            screen = item.Get();
    }
    // Both items are looked up by title, so a renamed one ends the test here instead of leading to
    // a null pointer below.
    ASSERT_TRUE(normal && screen);
    EXPECT_EQ(normal->State(), kit::ControlState::On);
    panel->chooseBlendModeItem(normal);
    EXPECT_TRUE(Calls("PESetCompositingMode").empty());
    panel->chooseBlendModeItem(screen);
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 2);
    EXPECT_EQ(screen->State(), kit::ControlState::On);
    EXPECT_EQ(panel->thumbnails()[2]->blendModeButton()->GetImage(), PenolithPanelImages_Named("pn20.blending.darken"));
}

// Only the top-right corner of a stored frame is used, because the number of layers, and with it
// the height, may have changed since it was saved. Frames are stored per screen, under the
// screen's number as text.
TEST_F(LayerPanelTest, ARestoredPanelKeepsItsSizeUnderTheStoredTopRightCornerOrGoesToItsDefaultPlace)
{
    Show(3, 1);
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    const std::string key = "PenolithLayerPanelViewController.windowFrame";
    // Each call writes a fresh dictionary with both screens, so the second part does not depend on
    // what the first left behind.
    auto store = [&](const char* frame) {
        Ref<foundation::Dictionary> frames = foundation::Dictionary::Make();
        frames->SetObjectForKey(foundation::String::Make(frame).Get(), "7");
        frames->SetObjectForKey(foundation::String::Make("{{1, 2}, {3, 4}}").Get(), "8");
        defaults->SetObjectForKey(frames.Get(), key);
    };
    // Saved 300 high, now 370: the same top-right corner, 70 points lower.
    store("{{900, 500}, {128, 300}}");
    panel->addPaletteInCurrentScreen();
    // The stored corner is at 900 + 128 = 1028 and 500 + 300 = 800. Hanging 370 points below it
    // puts the origin at 800 - 370 = 430.
    ExpectRect(panelWindow->Frame(), kit::RectMake(900, 430, 128, 370));
    // Its lower edge would leave the screen: the default place, and only
    // this screen's entry is forgotten.
    store("{{900, 50}, {128, 300}}");
    panel->addPaletteInCurrentScreen();
    // Here the origin would be 50 + 300 - 370 = -20, below the screen. The default place is 170
    // points from the right edge and 110 from the top, which gives (982, 544).
    ExpectRect(panelWindow->Frame(), kit::RectMake(1280 - 170 - 128, 1024 - 110 - 370, 128, 370));
    Ref<foundation::Object> stored = defaults->ObjectForKey(key);
    // As gives null for an object of another class, so the check after it covers both a missing
    // entry and one of the wrong kind.
    auto* frames = foundation::As<foundation::Dictionary>(stored.Get());
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->ObjectForKey("7"), nullptr);
    EXPECT_NE(frames->ObjectForKey("8"), nullptr);
}

} // namespace

// The brush picker: one tip button per size with its preset's pictures and
// path, the extra buttons each tool shows and their layout constants, a
// click's single report and the rebuild after it, the help pages, the
// actions of the extra buttons, the cutter's hidden palette, the palette's
// and the pastel editor's places, and the picker's answers to tip drags.
#include "panels/tools/PenolithBrushPickerViewController.h"

#include "PanelTestSupport.h"
#include "ToolPanelsPrivateDefaults.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithPalettePlacement.h"
#include "panels/tools/PenolithBrushParametersStore.h"
#include "panels/tools/PenolithBrushPastelEditorContent.h"
#include "shell/UserDefaultsCategory.h"
#include "support/ConsoleLogCapture.h"
#include "support/fakepe/FakePE.h"

#include "foundation/String.h"
#include "kit/Alert.h"
#include "kit/DraggingInfo.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Stands for the document window's controller.
class RecordingPickerDelegate final : public PenolithBrushPickerViewControllerDelegate {
public:
    // Each report becomes one line of text with its arguments, so a test can compare what was
    // sent, how often and in which order in a single list.
    void pickerBrushPicked(PenolithBrushPickerViewController*, const std::string& tool, uint64_t size) override
    {
        notes.push_back("picked " + tool + " " + std::to_string(size));
    }
    void pickerCompositingModeChanged(PenolithBrushPickerViewController*, const std::string& tool, int mode) override
    {
        notes.push_back("mode " + tool + " " + std::to_string(mode));
    }
    void pickerDidRequestDry(PenolithBrushPickerViewController*) override { notes.push_back("dry"); }
    std::vector<std::string> notes;
};

// Stands for the pastel brush editor: notes every setter in order.
class RecordingEditor final : public kit::ViewController, public PenolithBrushPastelEditorContent {
public:
    // Keeps the picker that opened this editor, without owning it, so the test can check that the
    // link was made.
    void setPicker(PenolithBrushPickerViewController* value) override { picker = value; }
    void setBrushName(const std::string& name) override { notes.push_back("name " + name); }
    void setOpacity(double v) override { notes.push_back("opacity " + Text(v)); }
    void setRelativeSize(double v) override { notes.push_back("size " + Text(v)); }
    void setTextureEnabled(bool v) override { notes.push_back(std::string("textureEnabled ") + (v ? "1" : "0")); }
    void setTexture(double v) override { notes.push_back("texture " + Text(v)); }
    void setContrast(double v) override { notes.push_back("contrast " + Text(v)); }
    void setCompositingMode(int v) override { notes.push_back("mode " + std::to_string(v)); }
    void setColorBlending(bool v) override { notes.push_back(std::string("blending ") + (v ? "1" : "0")); }
    // Adds a half and cuts, so 9.99 and 10.01 both become 10 and small float errors do not show in
    // the notes. This rounds correctly for zero and positive values only, which is what the editor
    // is given.
    static std::string Text(double v) { return std::to_string(static_cast<long>(v + 0.5)); }
    PenolithBrushPickerViewController* picker = nullptr;
    std::vector<std::string> notes;
};

// Builds the factory palette from its storyboard, with a recording delegate and a list of help
// requests. No document window exists here, so sizes and modes change only when a test sets them.
class BrushPickerTest : public ToolPanelsPrivateDefaults {
protected:
    void SetUp() override
    {
        ToolPanelsPrivateDefaults::SetUp();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        FakePE_Reset();
        screen = kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        PenolithBrushPickerServices services;
        // Each help request is kept as its type and page, with a mark when it was asked for in
        // context. The function captures the fixture, so TearDown replaces the services before the
        // fixture goes.
        services.showHelp = [this](const std::string& type, long page, bool contextual) {
            helps.push_back(type + " " + std::to_string(page) + (contextual ? " contextual" : ""));
        };
        PenolithBrushPickerViewController::setServices(services);
        PenolithBrushPickerViewController::registerStoryboard();
        controller = kit::Storyboard_InstantiateWindowController("PenolithBrushPickerWindowController",
                                                                 "Brush Picker Window Controller");
        ASSERT_TRUE(controller);
        picker = foundation::As<PenolithBrushPickerViewController>(controller->ContentViewController());
        ASSERT_TRUE(picker);
        // The palette gets its engine wrapper, store and delegate before any test configures it.
        // They are passed as plain pointers and the fixture holds the objects.
        wrapper = PenolithEngineWrapper::make();
        store = PenolithBrushParametersStore::make();
        picker->setEngineWrapper(wrapper.Get());
        picker->setStore(store.Get());
        picker->setDelegate(&delegate);
    }
    void TearDown() override
    {
        if (controller && controller->GetWindow())
            controller->GetWindow()->OrderOut();
        // Fitting the window is left to the main queue, so the run loop is reset while the
        // controller and its window still exist.
        kit::RunLoop_Reset();
        controller = nullptr;
        PenolithBrushPickerViewController::setServices({});
        // A test's responder captures that test's local variables by reference, so it must not
        // outlive the test.
        kit::Alert_SetResponder(nullptr);
        kit::Storyboard::UnregisterAll();
        kit::Screen::SetScreens({});
        kit::Clock_UseRealTime();
        UserDefaultsCategory_SetCategory("");
        ToolPanelsPrivateDefaults::TearDown();
    }

    kit::Window* Window() { return controller->GetWindow(); }
    // Reads the sizes from the row on screen and not from the picker's own list, so the test also
    // notices a button that was made but never placed. Views of another kind in the row are passed
    // over.
    std::vector<long> SizesInRow()
    {
        std::vector<long> sizes;
        for (const Ref<kit::View>& view : picker->brushesStackView()->ArrangedSubviews())
            if (auto* button = foundation::As<PenolithPaletteBrushTipButton>(view.Get()))
                sizes.push_back(button->brushTipSize());
        return sizes;
    }
    // Hands over the list and leaves an empty one, so each reading covers only the requests since
    // the last.
    std::vector<std::string> TakeHelps() { return std::exchange(helps, {}); }

    Ref<kit::Screen> screen;
    Ref<kit::WindowController> controller;
    // Borrowed from the window controller's content, and valid only while that controller is held.
    PenolithBrushPickerViewController* picker = nullptr;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithBrushParametersStore> store;
    RecordingPickerDelegate delegate;
    std::vector<std::string> helps;
};

TEST_F(BrushPickerTest, ATipButtonPerSizeCarriesItsPresetPicturesAndPath)
{
    // The numbers are how many sizes there are and which one is selected. Sizes count from 1, so
    // size 2 is the second button, at index 1 of the list.
    picker->configureWithToolName("pencil", 3, 2);
    ASSERT_EQ(picker->tipButtons().size(), 3u);
    EXPECT_EQ(SizesInRow(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(picker->brushProperties()->Count(), 3u);
    for (long size = 1; size <= 3; ++size) {
        SCOPED_TRACE(size);
        PenolithPaletteBrushTipButton* button = picker->tipButtons()[static_cast<size_t>(size - 1)].Get();
        EXPECT_EQ(button->brushTipIndex(), size);
        // The file name joins the tool and the size with a leading zero, so size 2 of the pencil
        // is xmls/pencil.02.xml. Alert texts and drops use the same path.
        EXPECT_EQ(button->brushTipFilePath(), "xmls/pencil.0" + std::to_string(size) + ".xml");
        EXPECT_EQ(button->filePathType(), "com.penolith.brushtip.factory.path");
        // A button writes its path under one type and accepts the other. That difference is how a
        // drop from the other palette is recognised.
        EXPECT_EQ(button->acceptedFilePathType(), "com.penolith.brushtip.develop.path");
        EXPECT_EQ(button->dropDelegate(), picker);
        EXPECT_NE(button->GetImage(), nullptr);
        EXPECT_NE(button->AlternateImage(), nullptr);
        // The presets are kept under the size written as text, not under a number.
        EXPECT_NE(picker->brushProperties()->ObjectForKey(std::to_string(size)), nullptr);
        // State and background go together after a rebuild: the selected tip alone is on and has a
        // pattern behind it.
        const bool selected = size == 2;
        EXPECT_EQ(button->State() == kit::ControlState::On, selected);
        EXPECT_EQ(button->BackgroundPattern() != nullptr, selected);
    }
    EXPECT_EQ(picker->currentSelectedButton(), picker->tipButtons()[1].Get());

    // The development kind writes and accepts the other way round.
    Ref<PenolithBrushPickerViewController> development = PenolithBrushPickerViewController::make(true);
    development->configureWithToolName("pencil", 1, 1);
    ASSERT_EQ(development->tipButtons().size(), 1u);
    EXPECT_EQ(development->tipButtons()[0]->filePathType(), "com.penolith.brushtip.develop.path");
    EXPECT_EQ(development->tipButtons()[0]->acceptedFilePathType(), "com.penolith.brushtip.factory.path");
}

// One tool with the wetness of the layer, the extra buttons expected to show, and where the help
// and dry buttons should land.
struct ExtrasCase {
    const char* tool;
    bool wet;
    bool settings, multiply, dry, alphaLock, help;
    double dryConstant, helpConstant;
    // The 51-point slots after the tips that the help and dry buttons take
    // (-1: hidden): their constraints place them.
    int helpSlot, drySlot;
};

TEST_F(BrushPickerTest, TheExtraButtonsFollowTheToolAndTheirConstantsTheOrderOfTheCalls)
{
    // In these rows the dry constant is 154 less 51 for each of settings, multiply and help that
    // is hidden: ink hides two, so 154 - 102 = 52. The help constant is 1 less 51 for each of
    // settings and multiply that is hidden, plus 51 when the alpha lock shows: fill gives 1 - 51 +
    // 51 = 1. The dry button shows only in rows with a wet layer.
    const ExtrasCase cases[] = {
        // Settings and multiply hidden, help shown: 154 - 51 - 51.
        {"watercolor", false, false, false, false, false, true, 52, -101, 0, -1},
        {"watercolor", true, false, false, true, false, true, 52, -101, 0, 1},
        {"pastel", true, true, true, true, false, true, 154, 1, 2, 3},
        {"oilpastel", false, true, true, false, false, true, 154, 1, 2, -1},
        {"fill", false, false, true, false, true, true, 103, 1, 2, -1},
        // Dry steps over the alpha lock, which its constant leaves out.
        {"fill", true, false, true, true, true, true, 103, 1, 2, 3},
        {"ink", true, false, true, true, false, false, 52, -50, -1, 1},
        {"pencil", false, false, false, false, false, false, 1, -101, -1, -1},
        {"cutter", false, false, false, false, false, true, 52, -101, 0, -1},
    };
    // One palette goes through all the rows, so each row also checks that the constants start
    // afresh and do not add up from the tool before.
    for (const ExtrasCase& c : cases) {
        SCOPED_TRACE(c.tool);
        // The wet answer has to be in place before configuring, because that is when the dry
        // button is shown or hidden.
        FakePE_SetAnswer("PEIsMainLayerWet", {c.wet ? 1.0 : 0.0});
        picker->configureWithToolName(c.tool, 2, 1);
        EXPECT_EQ(!picker->brushSettingsButton()->IsHidden(), c.settings);
        EXPECT_EQ(!picker->brushSettingsBackgroundView()->IsHidden(), c.settings);
        EXPECT_EQ(!picker->brushMultiplyButton()->IsHidden(), c.multiply);
        EXPECT_EQ(!picker->brushDryButton()->IsHidden(), c.dry);
        EXPECT_EQ(!picker->brushDryBackgroundView()->IsHidden(), c.dry);
        EXPECT_EQ(!picker->brushAlphaLockButton()->IsHidden(), c.alphaLock);
        EXPECT_EQ(!picker->brushHelpButton()->IsHidden(), c.help);
        EXPECT_DOUBLE_EQ(picker->brushDryButtonConstraintH()->constant(), c.dryConstant);
        EXPECT_DOUBLE_EQ(picker->brushHelpButtonConstraintH()->constant(), c.helpConstant);
        // The first free slot begins one point after the row of tips. Slots are 51 points apart,
        // so the pastel's help button at slot 2 starts 102 points further on.
        const double firstSlot = kit::RectMaxX(picker->brushesStackView()->Frame()) + 1.0;
        // A slot of -1 marks a hidden button, and its position is then not looked at.
        for (auto [view, slot] : {std::pair{picker->brushHelpBackgroundView(), c.helpSlot},
                                  std::pair{picker->brushDryBackgroundView(), c.drySlot}}) {
            if (slot >= 0)
                EXPECT_DOUBLE_EQ(view->Frame().origin.x, firstSlot + 51.0 * slot);
        }
        // The flags add up as 0 or 1, giving the number of slots in use. A wet pastel shows four,
        // so the box ends 4 * 51 + 3 = 207 points after the first slot begins.
        int shown = c.settings + c.multiply + c.dry + c.alphaLock + c.help;
        EXPECT_DOUBLE_EQ(picker->backgroundBox()->Frame().size.width,
                         firstSlot + 51.0 * shown + 4.0 - 1.0); // the box's 4-point margin
    }
}

TEST_F(BrushPickerTest, TheWindowFitsTheBoxAndTheDryButtonRefitsIt)
{
    Window()->OrderFront();
    // With no sizes and no selection the palette must still lay out, just without tips. Its width
    // is the base for the sums below.
    picker->configureWithToolName("pencil", 0, 0);
    // The window is refitted from the main queue, so the loop has to run before its frame is read.
    kit::RunLoop_RunFor(0.01);
    EXPECT_TRUE(picker->tipButtons().empty());
    EXPECT_TRUE(picker->brushesStackView()->ArrangedSubviews().empty());
    const double empty = picker->backgroundBox()->Frame().size.width;
    EXPECT_DOUBLE_EQ(Window()->Frame().size.width, empty);
    EXPECT_DOUBLE_EQ(Window()->Frame().size.height, PenolithBrushPickerViewController::PaletteHeight);
    // The smallest and the largest width are both the fitted one, so the window keeps the width
    // its content needs.
    EXPECT_DOUBLE_EQ(Window()->MinSize().width, empty);
    EXPECT_DOUBLE_EQ(Window()->MaxSize().width, empty);

    picker->configureWithToolName("pencil", 3, 1);
    kit::RunLoop_RunFor(0.01);
    const double three = Window()->Frame().size.width;
    // Three tips of 50 points with two gaps of one point add 152 to the empty palette.
    EXPECT_DOUBLE_EQ(three, empty + 3 * 50 + 2); // 1 point between tips

    // The document's wet flag: the dry button comes, one slot wider, once
    // the main queue has run.
    picker->setDryButtonHidden(false);
    // Nothing has moved yet: the button is shown at once, but the window waits for the queue.
    EXPECT_DOUBLE_EQ(Window()->Frame().size.width, three);
    kit::RunLoop_RunFor(0.01);
    EXPECT_DOUBLE_EQ(Window()->Frame().size.width, three + PenolithBrushPickerViewController::ButtonSlot);
}

TEST_F(BrushPickerTest, AClickReportsANewSizeOnceAndEveryClickRebuildsThePalette)
{
    picker->configureWithToolName("ink", 3, 2);
    PenolithPaletteBrushTipButton* first = picker->tipButtons()[0].Get();
    // The click replaces every button. Holding the old one keeps it alive through its own click
    // and keeps its address from being reused, so the comparison further down means something.
    Ref<PenolithPaletteBrushTipButton> held = foundation::RetainRef(first);
    first->PerformClick();
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"picked ink 1"}));
    // Nobody told the picker the new size: the rebuild keeps size 2 marked.
    ASSERT_EQ(picker->tipButtons().size(), 3u);
    EXPECT_NE(picker->tipButtons()[0].Get(), first);
    EXPECT_EQ(picker->currentSelectedButton(), picker->tipButtons()[1].Get());

    // As the document does after a pick.
    picker->setSelectedSize(1);
    // The third tip differs from the selected first one, so it is reported. The rebuild then marks
    // size 1 again, because the selection follows the size the picker was told and not the click.
    picker->tipButtons()[2]->PerformClick();
    EXPECT_EQ(delegate.notes.back(), "picked ink 3");
    EXPECT_EQ(picker->currentSelectedButton(), picker->tipButtons()[0].Get());

    // The selected tip: no report, still on, rebuilt all the same.
    delegate.notes.clear();
    PenolithPaletteBrushTipButton* selected = picker->currentSelectedButton();
    // Clicking a button that is on would normally turn it off. The rebuild puts the selected state
    // back, so one tip stays marked.
    selected->PerformClick();
    EXPECT_TRUE(delegate.notes.empty());
    EXPECT_NE(picker->currentSelectedButton(), selected);
    EXPECT_EQ(picker->currentSelectedButton()->State(), kit::ControlState::On);
}

TEST_F(BrushPickerTest, ConfiguringAsksForTheToolsHelpPageAndTheHelpButtonShowsItInContext)
{
    // Configuring asks for help by itself for three tools only, and without the contextual mark.
    // The fill's page goes by the type help.pattern, so the type cannot be made from the tool's
    // name.
    const std::pair<const char*, std::vector<std::string>> configured[] = {
        {"fill", {"help.pattern 0"}}, {"cutter", {"help.cutter 0"}}, {"pastel", {"help.pastel 0"}},
        {"oilpastel", {}},            {"watercolor", {}},            {"pencil", {}},
    };
    for (const auto& [tool, expected] : configured) {
        SCOPED_TRACE(tool);
        picker->configureWithToolName(tool, 1, 1);
        EXPECT_EQ(TakeHelps(), expected);
    }
    // A tip click's rebuild asks again.
    picker->configureWithToolName("fill", 2, 1);
    // Drops the request made by configuring, so what is read next comes from the click alone.
    TakeHelps();
    picker->tipButtons()[1]->PerformClick();
    EXPECT_EQ(TakeHelps(), (std::vector<std::string>{"help.pattern 0"}));

    // The watercolor has a page for its help button although configuring never asks for it. The
    // ink shows no help button, and a press on it asks for nothing.
    const std::pair<const char*, std::vector<std::string>> pressed[] = {
        {"fill", {"help.pattern 0 contextual"}},
        {"watercolor", {"help.watercolor 0 contextual"}},
        {"pastel", {"help.pastel 0 contextual"}},
        {"ink", {}},
    };
    for (const auto& [tool, expected] : pressed) {
        SCOPED_TRACE(tool);
        picker->configureWithToolName(tool, 1, 1);
        // Configuring has just asked for some of these pages, so that request is removed before
        // the button is pressed.
        TakeHelps();
        picker->brushHelpButton()->PerformClick();
        EXPECT_EQ(TakeHelps(), expected);
    }
}

TEST_F(BrushPickerTest, TheExtraButtonsSendTheModeTheDryRequestAndTheFillsAlphaLock)
{
    // The fill is used because it is the tool here that shows the alpha lock.
    picker->configureWithToolName("fill", 1, 1);
    // Two clicks switch multiply on and off again. The mode is reported as 5 for on and 0 for off,
    // the same values the pastel editor stores.
    picker->brushMultiplyButton()->PerformClick();
    picker->brushMultiplyButton()->PerformClick();
    picker->brushDryButton()->PerformClick();
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"mode fill 5", "mode fill 0", "dry"}));

    // The alpha lock goes straight to the engine wrapper and is not reported to the delegate. Each
    // click turns it the other way.
    picker->brushAlphaLockButton()->PerformClick();
    EXPECT_TRUE(wrapper->isAlphaLocked());
    picker->brushAlphaLockButton()->PerformClick();
    EXPECT_FALSE(wrapper->isAlphaLocked());

    // A mode that arrives from outside sets the button's state, so the button agrees with a change
    // made in the editor.
    picker->configureCompositingMode(5);
    EXPECT_EQ(picker->brushMultiplyButton()->State(), kit::ControlState::On);
    picker->configureCompositingMode(0);
    EXPECT_EQ(picker->brushMultiplyButton()->State(), kit::ControlState::Off);

    // Without a delegate the buttons say nothing to anyone.
    picker->setDelegate(nullptr);
    delegate.notes.clear();
    picker->brushDryButton()->PerformClick();
    picker->brushMultiplyButton()->PerformClick();
    EXPECT_TRUE(delegate.notes.empty());
}

TEST_F(BrushPickerTest, MarkingASizeTurnsOnExactlyThatTip)
{
    picker->configureWithToolName("ink", 3, 1);
    // Marking changes the states of the existing buttons and the selected size at once, without a
    // rebuild.
    picker->markBrushButtonAsSelectedForSize(3);
    EXPECT_EQ(picker->selectedSize(), 3u);
    std::vector<bool> on;
    // All the states are gathered, so the test also fails when the old tip stays on beside the new
    // one.
    for (const Ref<PenolithPaletteBrushTipButton>& button : picker->tipButtons())
        on.push_back(button->State() == kit::ControlState::On);
    EXPECT_EQ(on, (std::vector<bool>{false, false, true}));
    // The selected background waits for the next rebuild.
    EXPECT_NE(picker->tipButtons()[0]->BackgroundPattern(), nullptr);
}

TEST_F(BrushPickerTest, TheCutterHidesThePaletteAndKeepsItsButtons)
{
    picker->configureWithToolName("ink", 2, 1);
    Window()->OrderFront();
    // A copy of the references, so the comparison below asks whether these are the very same
    // buttons and not just equal ones.
    std::vector<Ref<PenolithPaletteBrushTipButton>> before = picker->tipButtons();
    // Five sizes are asked for, yet the two ink tips stay as they are. Only the presets are
    // emptied and the tool's name is changed.
    picker->configureWithToolName("cutter", 5, 1);
    EXPECT_FALSE(Window()->IsVisible());
    EXPECT_EQ(picker->tipButtons(), before);
    EXPECT_EQ(picker->brushProperties()->Count(), 0u);
    EXPECT_EQ(picker->toolName(), "cutter");
    // Without a document whose palettes are visible, the next tool does not
    // bring the window back.
    picker->configureWithToolName("ink", 2, 1);
    EXPECT_FALSE(Window()->IsVisible());
}

TEST_F(BrushPickerTest, ThePaletteOpensAtItsDefaultOriginAndTheDevelopmentOneAboveIt)
{
    picker->addPaletteInCurrentScreen();
    // The origin is a window's lower left corner, so its height has to be taken off to place the
    // top edge.
    const double h = Window()->Frame().size.height;
    EXPECT_DOUBLE_EQ(Window()->Frame().origin.x, 160);
    // The top edge sits 110 points under the top of the whole screen, 1024, and not of the visible
    // part, 1000. The origin is therefore 914 less the height.
    EXPECT_DOUBLE_EQ(Window()->Frame().origin.y, 1024 - 110 - h);

    // A development palette in a window of the same height.
    Ref<PenolithBrushPickerViewController> development = PenolithBrushPickerViewController::make(true);
    // This palette was not made by the storyboard, so it needs a window of its own to be placed.
    // Using the same height keeps the sums below comparable.
    Ref<kit::Window> devWindow = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 200, h), kit::WindowStyleBorderless, true);
    Ref<kit::WindowController> devController = foundation::MakeRef<kit::WindowController>(devWindow.Get());
    devController->SetContentViewController(development.Get());
    development->addPaletteInCurrentScreen();
    // Opening puts the development palette 100 points above the factory one's default place.
    EXPECT_DOUBLE_EQ(devWindow->Frame().origin.y, 1024 - 110 - h + 100);
    development->resetPalettePosition();
    EXPECT_DOUBLE_EQ(devWindow->Frame().origin.x, 160);
    // A reset places it elsewhere than opening does. The factory palette's lower edge is at 914 -
    // h, and this one's top edge goes 10 points under that, so its origin is 914 - 2h - 10.
    EXPECT_DOUBLE_EQ(devWindow->Frame().origin.y, 1024 - 110 - 2 * h - 10);

    // The frame the factory palette saves, the development one restores 100
    // points higher.
    Window()->SetFrame(kit::RectMake(300, 400, Window()->Frame().size.width, h));
    // Setting the frame does not save it by itself. The drag callback does, and it is called here
    // as it would be after a move.
    picker->draggableViewDidUpdateWindow(picker->backgroundBox());
    development->addPaletteInCurrentScreen();
    EXPECT_DOUBLE_EQ(devWindow->Frame().origin.x, 300);
    // Both kinds read the same saved frame, so the height of 400 saved by the factory palette
    // comes back as 500 here.
    EXPECT_DOUBLE_EQ(devWindow->Frame().origin.y, 500);
    picker->resetPalettePosition();
    EXPECT_DOUBLE_EQ(Window()->Frame().origin.y, 1024 - 110 - h);
    // A reset also forgets the saved frame, otherwise the next opening would bring back the old
    // place.
    EXPECT_FALSE(PenolithPalettePlacement_UsableFrame(Defaults(), "PenolithBrushPickerViewController", screen.Get()));
    devWindow->OrderOut();
}

class BrushPickerEditorTest : public BrushPickerTest {
protected:
    void SetUp() override
    {
        BrushPickerTest::SetUp();
        // The picker opens its editor by this storyboard name and identifier. The registration
        // comes after the base setup, which registers the palette's own storyboard.
        kit::Storyboard::RegisterWindowController(
            "PenolithBrushPickerWindowController", "Brush Pastel Editor Window Controller", [this] {
                // Runs each time an editor is opened, so the member always refers to the latest
                // one. It is null until the first opening.
                editor = foundation::MakeRef<RecordingEditor>();
                auto window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 260, 529), kit::WindowStyleBorderless, true);
                auto made = foundation::MakeRef<kit::WindowController>(window.Get());
                made->SetContentViewController(editor.Get());
                return made;
            });
    }
    Ref<RecordingEditor> editor;
};

TEST_F(BrushPickerEditorTest, TheEditorOpensForPastelsBesideThePaletteWithTheCurrentParameters)
{
    // Not an editable tool: nothing opens.
    store->setCurrentToolName("ink");
    // Whether a tool can be edited is read from the store's current tool. The palette itself has
    // not been configured yet at this point.
    picker->edit(nullptr);
    EXPECT_EQ(picker->editorWindowController(), nullptr);

    store->setCurrentToolName("pastel");
    store->setCurrentBrushSizeIndex(1);
    PenolithBrushParameterValues values;
    values.opacity = 0.5;
    values.relativeSize = 0.25;
    values.textureEnabled = true;
    values.texture = 0.75;
    values.contrast = 0.1;
    values.compositingMode = 5;
    values.colorBlending = true;
    // The same set serves as values and as defaults, since this test looks only at what the editor
    // is given.
    store->setBrushParametersForCurrentTool(PenolithBrushParametersStore::createBrushParameters(values, values).Get());
    picker->configureWithToolName("pastel", 2, 1);
    Window()->SetFrame(kit::RectMake(200, 600, 300, 60));
    picker->edit(nullptr);
    ASSERT_NE(picker->editorWindowController(), nullptr);
    EXPECT_EQ(picker->brushSettingsButton()->State(), kit::ControlState::On);
    // Kept: the picker lets the editor's window go when it closes.
    Ref<kit::Window> editorWindow = foundation::RetainRef(picker->editorWindowController()->GetWindow());
    EXPECT_TRUE(editorWindow->IsVisible());
    EXPECT_TRUE(editorWindow->IsFloatingPanel());
    // The editor starts 100 points right of the palette's right edge: 200 + 300 + 100 = 600.
    EXPECT_EQ(editorWindow->Frame().origin.x, 200 + 300 + 100);
    // The top edges are level. The palette's is at 660, so an editor 529 high has its origin at
    // 131.
    EXPECT_EQ(editorWindow->Frame().origin.y, 600 + 60 - 529);
    EXPECT_EQ(editor->picker, picker);
    // The brush's name comes first, followed by seven values. Only the values are compared in
    // full, and they arrive as percentages, so the stored 0.25 is noted as 25.
    ASSERT_EQ(editor->notes.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(editor->notes.begin() + 1, editor->notes.end()),
              (std::vector<std::string>{"opacity 50", "size 25", "textureEnabled 1", "texture 75", "contrast 10",
                                        "mode 5", "blending 1"}));

    // Near the right edge the editor goes under the palette.
    Window()->SetFrame(kit::RectMake(1000, 600, 300, 60));
    picker->setEditorWindowControllerFrame();
    EXPECT_EQ(editorWindow->Frame().origin.x, 1000);
    EXPECT_EQ(editorWindow->Frame().origin.y, 600 - 529 - 20);

    // Another tool's reload closes it; the settings button goes off.
    store->setCurrentToolName("ink");
    // Reloading checks the store's tool again. The ink cannot be edited, so the editor's window is
    // closed and not left showing another tool's values.
    picker->reloadEditorData();
    EXPECT_EQ(picker->editorWindowController(), nullptr);
    EXPECT_FALSE(editorWindow->IsVisible());
    EXPECT_EQ(picker->brushSettingsButton()->State(), kit::ControlState::Off);
}

TEST_F(BrushPickerEditorTest, WithNothingStoredTheEditorIsGivenNoEmptyBrush)
{
    // A size whose preset has not answered yet: nothing stored, no brush
    // held by a document window. The editor is not handed zero opacity
    // and width, which it would send to the engine.
    store->setCurrentToolName("pastel");
    store->setCurrentBrushSizeIndex(2);
    // States what the test stands on: with values stored for this size the checks below would
    // prove nothing.
    ASSERT_FALSE(store->brushParametersForCurrentTool());
    picker->configureWithToolName("pastel", 2, 2);
    // The editor still opens without stored values, and it is still told something. Only opacity
    // and size are held back.
    picker->edit(nullptr);
    ASSERT_NE(picker->editorWindowController(), nullptr);
    ASSERT_FALSE(editor->notes.empty());
    // Finding the word at position 0 means the note begins with it, so these two setters were not
    // called with any value at all.
    for (const std::string& note : editor->notes)
        EXPECT_TRUE(note.rfind("opacity", 0) != 0 && note.rfind("size", 0) != 0) << note;

    // Once the preset's values are stored, the next reload shows them.
    PenolithBrushParameterValues values;
    values.opacity = 0.8;
    values.relativeSize = 0.4;
    store->setBrushParametersForCurrentTool(PenolithBrushParametersStore::createBrushParameters(values, values).Get());
    // Clears the notes from the opening, so the positions below count from the reload. The editor
    // stays open and is filled again, with opacity following the first note.
    editor->notes.clear();
    picker->reloadEditorData();
    ASSERT_GE(editor->notes.size(), 3u);
    EXPECT_EQ(editor->notes[1], "opacity 80");
    EXPECT_EQ(editor->notes[2], "size 40");
}

// Which palette is asked, the type of the dragged path, and the operation it should offer.
struct DragAnswerCase {
    bool developmentPalette;
    const char* pathType;
    int operation;
};

TEST_F(BrushPickerTest, ATipOfThePalettesOwnKindMovesAndOneOfTheOtherKindCopies)
{
    // The answer depends on the palette as much as on the path: a factory tip moves within the
    // factory palette and is copied into the development one. A type that is neither kind is
    // refused.
    const DragAnswerCase cases[] = {
        {false, "com.penolith.brushtip.factory.path", kit::DragOperationMaskMove},
        {false, "com.penolith.brushtip.develop.path", kit::DragOperationMaskCopy},
        {true, "com.penolith.brushtip.develop.path", kit::DragOperationMaskMove},
        {true, "com.penolith.brushtip.factory.path", kit::DragOperationMaskCopy},
        {false, "public.utf8-plain-text", kit::DragOperationMaskNone},
    };
    for (const DragAnswerCase& c : cases) {
        SCOPED_TRACE(c.pathType);
        Ref<PenolithBrushPickerViewController> palette = PenolithBrushPickerViewController::make(c.developmentPalette);
        EXPECT_EQ(palette->draggingUpdatedInStackView(palette->brushesStackView(), "xmls/ink.01.xml", c.pathType, 1),
                  c.operation);
    }
}

TEST_F(BrushPickerTest, ATipDroppedOnAButtonAsksWhetherToReplaceItsPreset)
{
    picker->configureWithToolName("ink", 3, 1);
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> buttons;
    // Answers each alert at once, so none waits for a user. The first button's code plus 2 is the
    // third button, Cancel in the drop alert, so no preset is replaced here.
    kit::Alert_SetResponder([&](kit::Alert* alert) {
        messages.push_back(alert->MessageText());
        buttons.push_back(alert->ButtonTitles());
        return kit::AlertFirstButtonReturn + 2;
    });
    Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
    item->SetStringForType("xmls/dev.02.xml", "com.penolith.brushtip.develop.path");
    Ref<kit::DraggingInfo> info = kit::DraggingInfo::MakeWithPasteboard(item.Get(), kit::Point{});
    // The drop counts as handled even though the user cancels. The asking and the answer both
    // happen inside this call.
    EXPECT_TRUE(picker->tipButtons()[1]->PerformDragOperation(info.Get()));
    ASSERT_EQ(messages.size(), 1u);
    // The target's path and palette come first and the dropped file after them, so the user reads
    // what would be lost before what would replace it.
    EXPECT_EQ(messages[0], "Are you sur you want to replace xmls/ink.02.xml in Factory by xmls/dev.02.xml in Dev");
    EXPECT_EQ(buttons[0], (std::vector<std::string>{"overwrite existing xml", "create a new xml", "Cancel"}));

    // A drop of the button's own kind is not taken by the button.
    Ref<kit::PasteboardItem> own = kit::PasteboardItem::Make();
    own->SetStringForType("xmls/ink.01.xml", "com.penolith.brushtip.factory.path");
    // The call still returns true for the button's own kind, but no question is asked, so the
    // number of alerts stays at one.
    EXPECT_TRUE(picker->tipButtons()[1]->PerformDragOperation(
        kit::DraggingInfo::MakeWithPasteboard(own.Get(), kit::Point{}).Get()));
    EXPECT_EQ(messages.size(), 1u);

    picker->displayLockedAlert();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "This palette is locked - please unlock it before any action");
    EXPECT_EQ(buttons[1], (std::vector<std::string>{"Ok"}));
}

TEST_F(BrushPickerTest, TheXMLSwapCopiesInsideTheCachesFolderAndRefusesPathsThatLeaveIt)
{
    const std::string caches = folder + "/caches";
    std::filesystem::create_directories(caches + "/xmls");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the swap reads it.
    std::ofstream(caches + "/xmls/dev.01.xml") << "<Preset/>";
    // This file exists and can be read, but lies one level above the caches folder. A refusal
    // below is therefore due to its path and not to a missing file.
    std::ofstream(folder + "/secret.xml") << "secret";
    // Points the picker at the test's own folder, so the relative paths are looked up there.
    Defaults()->SetObjectForKey(foundation::String::Make(caches).Get(), "PenolithCachesDirectory");

    // The first path is the target and the second one the source: dev.01 is copied over ink.01,
    // which did not exist before.
    EXPECT_TRUE(picker->swapXMLToolWithPath("xmls/ink.01.xml", std::nullopt, "xmls/dev.01.xml", std::nullopt));
    std::ifstream copied(caches + "/xmls/ink.01.xml");
    std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<Preset/>");

    // Starts after the successful swap, so it collects the messages of the refusals alone.
    ConsoleLogCapture log;
    // Four ways to fail: a source that climbs out of the folder, an absolute source, a target that
    // climbs out, and a source inside the folder that does not exist.
    const std::pair<const char*, const char*> refused[] = {
        {"xmls/ink.02.xml", "../secret.xml"},
        {"xmls/ink.02.xml", "/etc/hostname"},
        {"../ink.02.xml", "xmls/dev.01.xml"},
        {"xmls/ink.02.xml", "xmls/missing.xml"},
    };
    for (const auto& [target, source] : refused) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(picker->swapXMLToolWithPath(target, std::nullopt, source, std::nullopt));
    }
    // A refused swap must leave no file behind, neither the target inside the folder nor the one
    // that ../ink.02.xml would have made beside it.
    EXPECT_FALSE(std::filesystem::exists(caches + "/xmls/ink.02.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/ink.02.xml"));
    std::vector<std::string> lines = log.Messages();
    // Each refusal writes exactly one line. The first names the target, although it was the source
    // that was turned down, and a category that was not given is printed as (null).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("PenolithBrushPickerViewController.cpp (91) -[PenolithBrushPickerViewController "
                            "swapXMLToolWithPath:inUserDefaultsCategory:byXMLToolWithPath:inUserDefaultsCategory:] - "
                            "Unable to read brush tips data for xmls/ink.02.xml in category (null)"),
              std::string::npos)
        << lines[0];
}

} // namespace

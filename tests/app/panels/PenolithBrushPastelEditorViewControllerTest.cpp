// The pastel brush editor: each value's engine call, label and preview; the
// size slider's deferred dab rebuild; the stored parameters and their mirror
// in the document window's brush settings; the title's fitting; the close
// control and the stored window frame.
#include "panels/tools/PenolithBrushPastelEditorViewController.h"

#include "PanelTestSupport.h"
#include "ToolPanelsPrivateDefaults.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithView.h"
#include "documents/document/PenolithBrushPickerContent.h"
#include "panels/tools/PenolithBrushParametersStore.h"
#include "shell/PenolithViewController.h"
#include "support/fakepe/FakePE.h"

#include "PenolithEngine.h"

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Stands for the brush picker: notes edit: senders and the compositing
// modes it is given.
class RecordingPicker final : public kit::ViewController, public PenolithBrushPickerContent {
    FOUNDATION_CLASS(RecordingPicker)

public:
    // Stands in for the picker's edit: action. The sender is kept as a bare pointer and is only
    // compared by address, never followed.
    void edit(foundation::Object* sender) { editSenders.push_back(sender); }
    void configureWithToolName(const std::string&, uint64_t, uint64_t) override {}
    void setSelectedSize(uint64_t) override {}
    void markBrushButtonAsSelectedForSize(uint64_t) override {}
    void configureCompositingMode(int32_t mode) override { modes.push_back(mode); }
    void reloadEditorData() override {}
    void setDryButtonHidden(bool) override {}
    kit::WindowController* editorWindowController() const override { return nullptr; }
    void addPaletteInCurrentScreen() override {}
    void resetPalettePosition() override {}

    std::vector<foundation::Object*> editSenders;
    std::vector<int32_t> modes;
};

// Lists edit: in the class's method table, so the action can be found by its name. The picker
// content interface has no edit of its own here, because the override keyword is missing from that
// method alone.
const foundation::Class* RecordingPicker::StaticClass()
{
    static const foundation::Class type("RecordingPicker", kit::ViewController::StaticClass(),
                                        {foundation::Method("edit:", &RecordingPicker::edit)});
    return &type;
}

// The line the fake engine records for a call, made the same way.
template <typename Call>
std::string LineOf(Call call)
{
    // Drops whatever was recorded before, so the first line taken afterwards belongs to this call.
    // A caller must therefore build its expected line before it runs the editor code it checks, or
    // that code's calls are lost. If nothing is recorded the result is an empty string, which
    // still differs from an empty list of calls once it is wrapped in a vector.
    FakePE_TakeCalls();
    call();
    std::vector<std::string> calls = FakePE_TakeCalls();
    return calls.empty() ? std::string() : calls[0];
}

// Holds one editor in its storyboard window, with a recording picker and a parameter store around
// it. The document window is left out until a test calls MakeWindowController, so tests can see
// the editor with and without one.
class BrushPastelEditorTest : public ToolPanelsPrivateDefaults {
protected:
    // The screen, the clock and the engine record are put in place before the storyboard builds
    // the window. The asserts stop the setup early when a piece is absent, and TearDown still runs
    // then, which is why it tests the pointers it follows.
    void SetUp() override
    {
        ToolPanelsPrivateDefaults::SetUp();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        FakePE_Reset();
        screen = kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        PenolithBrushPastelEditorViewController::registerStoryboard();
        controller = kit::Storyboard_InstantiateWindowController("PenolithBrushPickerWindowController",
                                                                 "Brush Pastel Editor Window Controller");
        ASSERT_TRUE(controller);
        editor = foundation::As<PenolithBrushPastelEditorViewController>(controller->ContentViewController());
        ASSERT_TRUE(editor);
        picker = foundation::MakeRef<RecordingPicker>();
        // The picker is passed as a plain pointer. The fixture's own reference keeps it alive for
        // as long as the editor may call it.
        editor->setPickerViewController(picker.Get());
        store = PenolithBrushParametersStore::make();
        // Tool pastel at size 2 is the current brush. StoreParameters writes the same entry and
        // the tests read it back, so the three places must agree.
        store->setCurrentToolName("pastel");
        store->setCurrentBrushSizeIndex(2);
        // The provider is asked when the editor needs the window, so it returns null until
        // MakeWindowController has run and the real controller afterwards. It captures this
        // fixture, so it has to be cleared before the fixture goes.
        PenolithBrushPastelEditorViewController::setCurrentViewControllerProvider(
            [this]() -> PenolithViewController* { return windowController.Get(); });
        // Asking for the view loads the controls the tests read. Engine calls made up to here are
        // then thrown away, so each test starts with an empty record.
        ASSERT_TRUE(editor->GetView());
        FakePE_TakeCalls();
    }
    void TearDown() override
    {
        // The provider goes first, so nothing that closes or is released below can reach the
        // window controller through it.
        PenolithBrushPastelEditorViewController::setCurrentViewControllerProvider({});
        if (controller && controller->GetWindow())
            controller->GetWindow()->OrderOut();
        controller = nullptr;
        windowController = nullptr;
        // The canvas is only set in tests that made a document window. It leaves its superview
        // before the references to it and its window are dropped.
        if (canvas)
            canvas->RemoveFromSuperview();
        canvas = nullptr;
        documentWindow = nullptr;
        kit::Storyboard::UnregisterAll();
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        FakePE_Reset();
        ToolPanelsPrivateDefaults::TearDown();
    }

    // A document window controller with its view loaded, over this test's
    // store; the editor mirrors its values into it.
    void MakeWindowController()
    {
        // An assert that fails in here leaves only this helper and not the calling test. The parts
        // are handed over as plain pointers, while the fixture keeps the references that hold them
        // alive.
        documentWindow = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 800, 600), kit::WindowStyleTitled);
        documentWindow->SetScreen(screen.Get());
        canvas = PenolithView::make();
        wrapper = PenolithEngineWrapper::make();
        PenolithViewControllerParts parts;
        parts.canvas = canvas.Get();
        parts.wrapper = wrapper.Get();
        parts.store = store.Get();
        windowController = PenolithViewController::make({}, parts);
        ASSERT_TRUE(windowController);
        documentWindow->SetContentView(windowController->GetView());
        // Building the window controller may itself reach the engine. The record is emptied so the
        // tests see only what the editor causes.
        FakePE_TakeCalls();
    }

    // The stored dictionary of pastel size 2, made with these defaults.
    void StoreParameters()
    {
        // These start values differ from the fixture's defaults in all seven fields, for instance
        // opacity 0.5 against 0.9 and mode 0 against 5. The two halves of the stored dictionary
        // can thus be told apart before a test changes the values.
        PenolithBrushParameterValues values{0.5, 0.5, true, 0.5, 0.5, 0, false};
        Ref<foundation::Dictionary> parameters = PenolithBrushParametersStore::createBrushParameters(values, defaults);
        store->setBrushParametersForTool("pastel", 2, parameters.Get());
    }

    kit::Window* Window() { return controller->GetWindow(); }

    PenolithBrushParameterValues defaults{0.9, 0.3, false, 0.2, 0.1, 5, true};
    Ref<kit::Screen> screen;
    Ref<kit::WindowController> controller;
    // Borrowed from the window controller's content, so it must not be used once the controller is
    // released.
    PenolithBrushPastelEditorViewController* editor = nullptr;
    Ref<RecordingPicker> picker;
    Ref<PenolithBrushParametersStore> store;
    Ref<kit::Window> documentWindow;
    Ref<PenolithView> canvas;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithViewController> windowController;
};

// One opacity in percent, as the slider holds it, with the label expected for it.
struct OpacityCase {
    float value;
    const char* label;
};

TEST_F(BrushPastelEditorTest, OpacityGoesToTheStrokeAndIsNeverLabelledZero)
{
    // Zero is labelled 1 % although the engine and the preview still get 0, so the lower bound
    // belongs to the label alone. 37.5 shows as 38 %, so the fraction is not simply cut off here.
    const OpacityCase cases[] = {{0, "1 %"}, {1, "1 %"}, {50, "50 %"}, {100, "100 %"}, {37.5f, "38 %"}};
    for (const OpacityCase& c : cases) {
        SCOPED_TRACE(c.value);
        // The same float division as in the expectation for the preview, so the recorded text can
        // be compared as a whole. For 50 the engine is given 0.5.
        std::string expected = LineOf([&] { PESetStrokeOpacity(c.value / 100.0f); });
        editor->setOpacity(c.value);
        EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{expected}));
        EXPECT_EQ(editor->opacityString(), c.label);
        EXPECT_EQ(editor->opacityLabel()->StringValue(), c.label);
        EXPECT_FLOAT_EQ(editor->previewView()->opacity, c.value / 100.0f);
        EXPECT_DOUBLE_EQ(editor->opacitySlider()->DoubleValue(), c.value);
    }
}

TEST_F(BrushPastelEditorTest, TextureAndContrastGoToTheEngineAsFractions)
{
    // The engine's ratio runs against the slider: 30 % texture is sent as 1 - 0.3 = 0.7, while the
    // preview keeps 0.3. Swapping the two would turn the strongest texture into the weakest.
    std::string ratio = LineOf([] { PESetBrushTextureRatio(1.0f - 30.0f / 100.0f); });
    editor->setTexture(30);
    EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{ratio}));
    // Makes sure the expected line really carries the number, since the comparison above would
    // also accept a record without arguments.
    EXPECT_NE(ratio.find("0.7"), std::string::npos);
    EXPECT_FLOAT_EQ(editor->previewView()->texture, 0.3f);
    EXPECT_EQ(editor->textureLabel()->StringValue(), "30 %");

    // Contrast is sent unreversed, 64.9 % as 0.649. Its label cuts the fraction and shows 64 %,
    // whereas rounding would give 65 %.
    std::string level = LineOf([] { PESetDualBrushAlphaModeLevel(64.9f / 100.0f); });
    editor->setContrast(64.9f);
    EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{level}));
    EXPECT_FLOAT_EQ(editor->previewView()->contrast, 0.649f);
    EXPECT_EQ(editor->contrastLabel()->StringValue(), "64 %");
}

TEST_F(BrushPastelEditorTest, SizeShowsTheEngineWidthInWholePixels)
{
    // The width in pixels comes from the engine and not from the slider, so the fake has to be
    // given an answer first. From 12.7 the label keeps the whole 12, and the preview keeps the
    // full value.
    FakePE_SetAnswer("PEGetBrushWidth", {12.7});
    std::string width = LineOf([] { PESetBrushWidth(40.0f / 100.0f, false); });
    editor->setSize(40);
    // The order matters: the width is set and then read back, so label and preview show the new
    // width. The false argument means that the dabs are not rebuilt.
    EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{width, "PEGetBrushWidth()"}));
    EXPECT_EQ(editor->sizeLabel()->StringValue(), "12 px");
    EXPECT_FLOAT_EQ(editor->previewView()->size, 12.7f);
}

TEST_F(BrushPastelEditorTest, TheSizeSliderRebuildsTheDabsOnlyWhenTheDragEnds)
{
    // Moves the window to a known place and leaves its size alone, so the slider keeps its layout.
    Window()->SetFrame(kit::RectMake(100, 100, Window()->Frame().size.width, Window()->Frame().size.height));
    kit::Slider* slider = editor->sizeSlider();
    kit::Rect frame = slider->Frame();
    double y = frame.origin.y + frame.size.height / 2;
    // Turns a slider fraction into an x position. The knob's centre travels from half a knob
    // inside the left edge to half a knob inside the right one, so 0.5 gives the middle of the
    // frame, and 0.2 lies a fifth of that shorter way along.
    auto at = [&](double fraction) {
        return frame.origin.x + kit::Slider::KnobThickness / 2 + fraction * (frame.size.width - kit::Slider::KnobThickness);
    };
    auto send = [&](kit::EventType type, double x) {
        kit::Application_SendEvent(PanelTest_Event(type, kit::PointMake(x, y), Window()).Get());
    };
    // Counts the width calls that ask for a rebuild. It also empties the record, so after the
    // check on the drag only the calls of the release remain.
    auto rebuilds = [] {
        int count = 0;
        for (const std::string& line : FakePE_TakeCalls())
            count += line.rfind("PESetBrushWidth(", 0) == 0 && line.find("true") != std::string::npos ? 1 : 0;
        return count;
    };
    send(kit::EventType::LeftMouseDown, at(0.2));
    send(kit::EventType::LeftMouseDragged, at(0.5));
    EXPECT_EQ(rebuilds(), 0);
    // The position passes through pixel arithmetic, so the value is compared with a tolerance.
    EXPECT_NEAR(editor->size(), 50, 0.01);
    send(kit::EventType::LeftMouseUp, at(0.5));
    // The release sets the width quietly once more, then rebuilds the dabs.
    std::vector<std::string> calls = FakePE_TakeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("PESetBrushWidth(0.5", 0), 0u);
    EXPECT_NE(calls[0].find("false"), std::string::npos);
    EXPECT_EQ(calls[1], "PEGetBrushWidth()");
    EXPECT_EQ(calls[2].rfind("PESetBrushWidth(0.5", 0), 0u);
    EXPECT_NE(calls[2].find("true"), std::string::npos);

    // Outside an event (a value set by the picker) nothing is rebuilt.
    editor->notifySize(nullptr);
    EXPECT_EQ(rebuilds(), 0);
}

TEST_F(BrushPastelEditorTest, TheCompositingBoxStoresFiveAndReadsBackOne)
{
    MakeWindowController();
    StoreParameters();
    // The expected line is made before the click because making it clears the record. Only the
    // first recorded call is compared with it, as storing the change also sends the document
    // window's own calls.
    std::string automatic = LineOf([] { PESetBrushCompositingMode(5); });
    editor->compositingModeBox()->PerformClick();
    std::vector<std::string> calls = FakePE_TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), automatic);
    // The editor has two readings of one box: 1 for on, and the engine's value 5, which is what
    // gets stored. When the box is off, the editor and the stored entry both give 0.
    EXPECT_EQ(editor->compositingMode(), 1);
    EXPECT_EQ(editor->storedCompositingMode(), 5);
    EXPECT_EQ(PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("pastel", 2).Get()).compositingMode,
              5u);

    editor->compositingModeBox()->PerformClick();
    EXPECT_EQ(editor->compositingMode(), 0);
    EXPECT_EQ(PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("pastel", 2).Get()).compositingMode,
              0u);
}

TEST_F(BrushPastelEditorTest, EveryChangeIsStoredWithTheOldDefaultsAndMirroredInTheDocumentWindow)
{
    MakeWindowController();
    StoreParameters();
    // Seven setters are called in a row, each storing and mirroring by itself. They take
    // percentages, and the store keeps fractions, so 80 becomes 0.8.
    editor->setOpacity(80);
    editor->setSize(60);
    editor->setTextureEnabled(true);
    editor->setTexture(25);
    editor->setContrast(40);
    editor->setCompositingMode(1);
    editor->setColorMixEnabled(true);

    Ref<foundation::Dictionary> stored = store->brushParametersForTool("pastel", 2);
    ASSERT_TRUE(stored);
    PenolithBrushParameterValues values = PenolithBrushParametersStore::valuesOf(stored.Get());
    // The values travel through floats as percentages, so they are compared with a tolerance. The
    // defaults further down are carried over untouched and must match exactly.
    EXPECT_NEAR(values.opacity, 0.8, 1e-6);
    EXPECT_NEAR(values.relativeSize, 0.6, 1e-6);
    EXPECT_TRUE(values.textureEnabled);
    EXPECT_NEAR(values.texture, 0.25, 1e-6);
    EXPECT_NEAR(values.contrast, 0.4, 1e-6);
    EXPECT_EQ(values.compositingMode, 5u);
    EXPECT_TRUE(values.colorBlending);
    PenolithBrushParameterValues kept = PenolithBrushParametersStore::defaultsOf(stored.Get());
    EXPECT_DOUBLE_EQ(kept.opacity, defaults.opacity);
    EXPECT_DOUBLE_EQ(kept.relativeSize, defaults.relativeSize);
    EXPECT_EQ(kept.textureEnabled, defaults.textureEnabled);
    EXPECT_DOUBLE_EQ(kept.texture, defaults.texture);
    EXPECT_DOUBLE_EQ(kept.contrast, defaults.contrast);
    EXPECT_EQ(kept.compositingMode, defaults.compositingMode);
    EXPECT_EQ(kept.colorBlending, defaults.colorBlending);

    EXPECT_NEAR(windowController->brushOpacity(), 0.8, 1e-6);
    EXPECT_NEAR(windowController->brushSize(), 0.6, 1e-6);
    EXPECT_NEAR(windowController->brushContrast(), 0.4, 1e-6);
    EXPECT_EQ(windowController->brushCompositingMode(), 5);
    EXPECT_TRUE(windowController->brushColorBlending());
    // The picker's multiply button follows the window's mode after each
    // change: normal until the box went on.
    ASSERT_EQ(picker->modes.size(), 7u);
    // Index 4 belongs to setContrast, the fifth setter, when the stored mode was still 0. Index 5
    // is the mode change itself, and index 6 shows that a later change of another value keeps the
    // mode.
    EXPECT_EQ(picker->modes[4], 0);
    EXPECT_EQ(picker->modes[5], 5);
    EXPECT_EQ(picker->modes[6], 5);
}

TEST_F(BrushPastelEditorTest, TheMirrorFollowsTheDocumentWindowsOrder)
{
    MakeWindowController();
    StoreParameters();
    editor->setContrast(40);
    std::vector<std::string> calls = FakePE_TakeCalls();
    // The editor's own call, then the window's seven setters in turn.
    std::vector<std::string> kinds;
    // Cuts each line at its bracket, leaving the function names, so this test depends on the order
    // and not on the numbers.
    for (const std::string& line : calls)
        kinds.push_back(line.substr(0, line.find('(')));
    // The contrast call comes twice, once from the editor and once in the window's round. The
    // seven window setters make eight calls, because the width is read back after it is set.
    std::vector<std::string> expected = {"PESetDualBrushAlphaModeLevel",
                                         "PESetStrokeOpacity",
                                         "PESetBrushWidth",
                                         "PEGetBrushWidth",
                                         "PESetBrushTextureEnabled",
                                         "PESetBrushTextureRatio",
                                         "PESetDualBrushAlphaModeLevel",
                                         "PESetBrushCompositingMode",
                                         "PESetColorMixEnabled"};
    EXPECT_EQ(kinds, expected);
}

TEST_F(BrushPastelEditorTest, WithoutStoredParametersValuesReachTheEngineButNothingIsStoredOrMirrored)
{
    MakeWindowController();
    // Taken before the change, so the test needs no knowledge of the window's starting opacity.
    const double opacityBefore = windowController->brushOpacity();
    const std::string opacity = LineOf([] { PESetStrokeOpacity(0.3f); });
    editor->setOpacity(30);
    EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{opacity}));
    EXPECT_EQ(editor->opacityLabel()->StringValue(), "30 %");
    EXPECT_FALSE(store->brushParametersForTool("pastel", 2));
    EXPECT_DOUBLE_EQ(windowController->brushOpacity(), opacityBefore);
    // The picker gets its mode as part of the mirroring, so an empty list shows that this step did
    // not run either.
    EXPECT_TRUE(picker->modes.empty());
}

TEST_F(BrushPastelEditorTest, LoadingAppliesTheStoredFractionsInThePickersOrder)
{
    // The fractions are exact in binary, so turning them into percentages and back leaves the
    // recorded text unchanged.
    PenolithBrushParameterValues values{0.25, 0.5, true, 0.75, 0.125, 5, true};
    Ref<foundation::Dictionary> parameters = PenolithBrushParametersStore::createBrushParameters(values, defaults);
    FakePE_SetAnswer("PEGetBrushWidth", {20});
    // The calls of this first load are dropped when the expected lines are made. The second load,
    // below, runs with the controls already at these values and must still send every call, so an
    // unchanged value is not skipped.
    editor->applyBrushParameters(parameters.Get());
    std::vector<std::string> expected = {
        LineOf([] { PESetStrokeOpacity(0.25f); }),          LineOf([] { PESetBrushWidth(0.5f, false); }),
        "PEGetBrushWidth()",                                LineOf([] { PESetBrushTextureEnabled(true); }),
        LineOf([] { PESetBrushTextureRatio(0.25f); }),      LineOf([] { PESetDualBrushAlphaModeLevel(0.125f); }),
        LineOf([] { PESetBrushCompositingMode(5); }),       LineOf([] { PESetColorMixEnabled(true); }),
    };
    editor->applyBrushParameters(parameters.Get());
    EXPECT_EQ(FakePE_TakeCalls(), expected);
    EXPECT_EQ(editor->sizeLabel()->StringValue(), "20 px");
    EXPECT_EQ(editor->compositingModeBox()->State(), kit::ControlState::On);
    EXPECT_EQ(editor->textureEnabledBox()->State(), kit::ControlState::On);
    EXPECT_EQ(editor->colorMixBox()->State(), kit::ControlState::On);
    // The slider shows the stored texture as 75 %, while the engine was given the reversed 0.25.
    EXPECT_DOUBLE_EQ(editor->textureSlider()->DoubleValue(), 75);
}

TEST_F(BrushPastelEditorTest, ALongNameShrinksTheTitleOnePointAtATime)
{
    // A name 260 points wide at 22 points, its width proportional to the size.
    std::vector<double> sizes;
    // Notes each size it is asked for, so the test sees the search as well as its result.
    auto width = [&](double size) {
        sizes.push_back(size);
        return 260.0 * size / 22.0;
    };
    // At 17 points the name is about 200.9 wide and still too long, and at 16 it is about 189.1
    // and fits. Each size is measured once, from 22 downwards.
    EXPECT_EQ(PenolithBrushPastelEditorViewController::fittedTitleFontSize("name", width), 16.0);
    EXPECT_EQ(sizes, (std::vector<double>{22, 21, 20, 19, 18, 17, 16}));
    // Far too long: it stops at 11 points.
    EXPECT_EQ(PenolithBrushPastelEditorViewController::fittedTitleFontSize(
                  "name", [](double size) { return 100.0 * size; }),
              11.0);
    // A width of exactly 200 still counts as fitting, so the title keeps its full 22 points.
    EXPECT_EQ(PenolithBrushPastelEditorViewController::fittedTitleFontSize("name", [](double) { return 200.0; }), 22.0);

    editor->setBrushNameString("Soft Pastel");
    EXPECT_EQ(editor->brushNameString(), "Soft Pastel");
    EXPECT_TRUE(editor->font().bold);
    EXPECT_TRUE(kit::Font_IsSystem(editor->font()));
    EXPECT_EQ(editor->titleLabel()->StringValue(), "Soft Pastel");
    // The label must wear the fitted font, not just the text, or a long name would be measured at
    // one size and drawn at another.
    EXPECT_EQ(editor->titleLabel()->GetFont().size, editor->font().size);
}

TEST_F(BrushPastelEditorTest, TheCloseControlAsksThePickerToCloseTheEditor)
{
    editor->closeButton()->PerformClick();
    ASSERT_EQ(picker->editSenders.size(), 1u);
    // The picker receives the button itself as the sender, not the editor.
    EXPECT_EQ(picker->editSenders[0], editor->closeButton());
    // Without a picker the control does nothing.
    editor->setPickerViewController(nullptr);
    editor->close(nullptr);
    EXPECT_EQ(picker->editSenders.size(), 1u);
}

TEST_F(BrushPastelEditorTest, AMoveStoresTheWindowFrameForItsScreen)
{
    // The key is spelled out because frames already saved are found under it. A changed key would
    // lose them.
    EXPECT_EQ(PenolithBrushPastelEditorViewController::windowFrameKey(),
              "PenolithBrushPastelEditorViewController.windowFrame");
    // Frames are kept per screen, under a key made from the screen, so the window needs a known
    // one before the move is reported.
    Window()->SetScreen(screen.Get());
    Window()->SetFrame(kit::RectMake(300, 200, 260, 529));
    // The drag callback is called directly after the frame is set. It reads the frame from the
    // window, so the view passed to it may be null.
    editor->draggableViewDidUpdateWindow(nullptr);
    Ref<foundation::Dictionary> frames =
        Defaults()->DictionaryForKey(PenolithBrushPastelEditorViewController::windowFrameKey());
    ASSERT_TRUE(frames);
    auto* text = foundation::As<foundation::String>(frames->ObjectForKey(PenolithPalettePlacement_ScreenKey(screen.Get())));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->View(), PenolithPalettePlacement_StringFromRect(kit::RectMake(300, 200, 260, 529)));
}

TEST_F(BrushPastelEditorTest, TheWindowIs260By529)
{
    // The picker's tests place an editor window of this same size beside and under the palette, so
    // their expected positions change along with it.
    EXPECT_EQ(Window()->Frame().size.width, 260);
    EXPECT_EQ(Window()->Frame().size.height, 529);
}

} // namespace

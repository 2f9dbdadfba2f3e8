// The colour controls in the running program: the colour mixer's end
// buttons and strip, the HSL palette's strips and the colour picker each
// change the colour of the next stroke, read from the
// canvas's pixels. Every control is used with the mouse (and keys) as a
// person uses it; the colour expected is the one the control shows.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"
#include "acceptance/ToolPaletteSteps.h"

#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPaletteViewController.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"
#include "panels/color-layers/PenolithColorPalette.h"
#include "panels/color-layers/PenolithLayerBackedView.h"
#include "panels/color-layers/PenolithMixColorView.h"
#include "panels/color-layers/PenolithPaletteColorButton.h"
#include "panels/color-layers/PenolithTouchBarViewController.h"
#include "panels/color-layers/PenolithTouchBarHueSelector.h"
#include "panels/color-layers/PenolithTouchBarLuminositySelector.h"
#include "panels/color-layers/PenolithTouchBarSaturationSelector.h"

#include "kit/Application.h"
#include "kit/View.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

#include <QKeySequence>

#include <chrono>
#include <cmath>
#include <thread>

using namespace acceptance;

namespace {

// --- On the program's thread: the controls, found as a person finds them on
// screen (in the shown window of their panel).

kit::View* MixerEnd(int end)
{
    PenolithColorMixerViewController* mixer = Acceptance_ShownPanel<PenolithColorMixerViewController>();
    return mixer ? (end == 0 ? mixer->color0Button() : mixer->color1Button()) : nullptr;
}

kit::View* MixStrip()
{
    PenolithColorMixerViewController* mixer = Acceptance_ShownPanel<PenolithColorMixerViewController>();
    return mixer ? mixer->mixColorView() : nullptr;
}

// The swatch of the colour palette at `index` from the top.
kit::View* Swatch(size_t index)
{
    PenolithColorPaletteViewController* palette = Acceptance_ShownPanel<PenolithColorPaletteViewController>();
    PenolithColorPalette* strip = palette ? palette->colorPalette() : nullptr;
    if (!strip)
        return nullptr;
    std::vector<kit::View*> swatches;
    std::function<void(kit::View*)> collect = [&](kit::View* view) {
        if (foundation::As<PenolithPaletteColorButton>(view))
            swatches.push_back(view);
        for (const foundation::Ref<kit::View>& sub : view->Subviews())
            collect(sub.Get());
    };
    collect(strip);
    std::sort(swatches.begin(), swatches.end(),
              [](kit::View* a, kit::View* b) { return a->Frame().origin.y > b->Frame().origin.y; });
    return index < swatches.size() ? swatches[index] : nullptr;
}

kit::View* HslStrip(char which)
{
    PenolithTouchBarViewController* hsl = Acceptance_ShownPanel<PenolithTouchBarViewController>();
    if (!hsl)
        return nullptr;
    if (which == 'h')
        return hsl->hueSelector();
    return which == 's' ? static_cast<kit::View*>(hsl->saturationSelector()) : hsl->luminositySelector();
}

PenolithColorPickerViewController* ShownPicker() { return Acceptance_ShownPanel<PenolithColorPickerViewController>(); }

// --- The person's steps.

// Picks the first clearly coloured swatch of the palette (from the top,
// skipping `skip` of them) and answers the colour it shows.
QColor PickColouredSwatch(User& user, int skip = 0)
{
    for (size_t index = 1; index < 12; ++index) {
        QColor shown = PanelInput_ColourAt(user, [index] { return Swatch(index); }, 0.5, 0.5);
        if (!shown.isValid() || shown.hsvSaturationF() < 0.5 || shown.valueF() < 0.5 || skip-- > 0)
            continue;
        PanelInput_Click(user, [index] { return Swatch(index); }, 0.5, 0.5);
        return shown;
    }
    ADD_FAILURE() << "the colour palette shows no coloured swatch";
    return QColor();
}

std::string Name(const QColor& colour) { return colour.isValid() ? colour.name().toStdString() : "none"; }

// Close enough for a stroke of the pencil over white paper: its texture
// lets some paper through, so the typical pixel is near, not equal.
void ExpectStrokeNear(const QColor& stroke, const QColor& expected, int tolerance, const std::string& what)
{
    ASSERT_TRUE(stroke.isValid()) << what << ": the stroke drew nothing";
    EXPECT_LE(PanelInput_Distance(stroke, expected), tolerance)
        << what << ": stroke " << Name(stroke) << ", expected " << Name(expected);
}

// A new document with the brush pen, whose strokes show their colour
// nearly flat (the pencil's grain lets much paper through).
bool Ready(User& user)
{
    if (!user.StartWithNewDocument() ||
        !user.WaitUntil([] { return MixerEnd(0) && Swatch(3); }, "the colour mixer and the colour palette") ||
        !user.ClickView([] { return Acceptance_ShownToolButton("inkpen"); }, "the brush pen's button"))
        return false;
    // Its help pages, offered at the first use, come a moment after.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        user.ClickButtonIfShown("Close");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace

using ColorMixerControls = AcceptanceTest;

TEST_F(ColorMixerControls, TheEndButtonsAndTheStripChooseTheNextStrokesColour)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        // A coloured swatch lands at the mixer's bottom end; the top is black.
        const QColor swatch = PickColouredSwatch(user);
        const QColor picked = PanelInput_NextStrokeColour(user, 0.15);
        ExpectStrokeNear(picked, swatch, 90, "the swatch");

        PanelInput_Click(user, [] { return MixerEnd(0); }, 0.5, 0.5);
        const QColor top = PanelInput_NextStrokeColour(user, 0.3);
        ExpectStrokeNear(top, QColor(0, 0, 0), 90, "the top end");

        PanelInput_Click(user, [] { return MixerEnd(1); }, 0.5, 0.5);
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.45), picked, 30, "the bottom end");

        // Halfway down the strip: half of each end.
        PanelInput_Click(user, MixStrip, 0.5, 0.5);
        const QColor mixed = PanelInput_NextStrokeColour(user, 0.6);
        ASSERT_TRUE(mixed.isValid());
        EXPECT_GT(PanelInput_Distance(mixed, picked), 60) << Name(mixed);
        EXPECT_GT(PanelInput_Distance(mixed, top), 60) << Name(mixed);
        EXPECT_LT(std::abs(mixed.hsvHue() - picked.hsvHue()) % 360, 20) << Name(mixed) << " " << Name(picked);

        // A drag up the strip ends at the top: black again.
        PanelInput_Drag(user, MixStrip, 0.5, 0.3, {{0.5, 0.7}, {0.5, 1.2}});
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.75), top, 30, "the strip dragged to its top");
    });
}

TEST_F(ColorMixerControls, ALongPressOnAnEndOpensThePickerWhoseColourTheEndTakes)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        PickColouredSwatch(user);
        // Held on the bottom end: the picker comes up for it.
        PanelInput_Drag(user, [] { return MixerEnd(1); }, 0.5, 0.5, {}, 1.2);
        ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() != nullptr; }, "the colour picker of the end"));
        // Another hue in the strip and a bright, saturated corner of the square.
        PanelInput_Click(user, [] { return ShownPicker() ? ShownPicker()->hueSelector() : nullptr; }, 0.62, 0.5);
        PanelInput_Click(user, [] { return ShownPicker() ? ShownPicker()->selector() : nullptr; }, 0.97, 0.97);
        const QColor after =
            PanelInput_ColourAt(user, [] { return ShownPicker() ? ShownPicker()->afterView() : nullptr; }, 0.5, 0.5);
        ASSERT_TRUE(user.ClickView([] { return ShownPicker() ? ShownPicker()->okButton() : nullptr; }, "OK"));
        ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() == nullptr; }, "the picker to close"));
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.4), after, 90, "the picker's colour at the end");
        EXPECT_GT(PanelInput_ColourAt(user, [] { return MixerEnd(1); }, 0.5, 0.5).hsvSaturation(), 128)
            << "the end button shows its new colour";
    });
}

using HslPaletteControls = AcceptanceTest;

TEST_F(HslPaletteControls, EachStripGivesTheNextStrokeTheColourItShowsWhereClicked)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        ASSERT_TRUE(user.WaitUntil([] { return HslStrip('l') != nullptr; }, "the HSL palette"));
        // Brightness first (from black), then saturation, then the hue: each
        // strip paints the colour its point gives with the other two kept.
        // The saturation and brightness strips set their value where they
        // are pressed; the hue strip is an endless band dragged under its
        // fixed centre line. The white line marks the value: the colour is
        // read just beside it.
        struct Step {
            char strip;
            double from, to, read;
        };
        double y = 0.15;
        for (Step step : {Step{'l', 0.95, 0.95, 0.93}, Step{'s', 0.95, 0.95, 0.93}, Step{'h', 0.5, 0.2, 0.52},
                          Step{'h', 0.5, 0.65, 0.52}, Step{'l', 0.5, 0.5, 0.48}}) {
            SCOPED_TRACE(std::string(1, step.strip) + " to " + std::to_string(step.to));
            auto strip = [step] { return HslStrip(step.strip); };
            PanelInput_Drag(user, strip, step.from, 0.5, {{step.to, 0.5}});
            const QColor shown = PanelInput_ColourAt(user, strip, step.read, 0.5);
            ExpectStrokeNear(PanelInput_NextStrokeColour(user, y), shown, 90, "the strip's colour");
            y += 0.15;
        }
    });
}

// The HSL palette's white background under its strips: a press on it
// picks no colour and leaves the palette where it is.
kit::View* FindHslBackground(kit::View* view)
{
    if (!view)
        return nullptr;
    if (foundation::As<PenolithTouchBarBackgroundView>(view))
        return view;
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        if (kit::View* found = FindHslBackground(sub.Get()))
            return found;
    return nullptr;
}

kit::View* HslBackground()
{
    PenolithTouchBarViewController* hsl = Acceptance_ShownPanel<PenolithTouchBarViewController>();
    return hsl && hsl->IsViewLoaded() ? FindHslBackground(hsl->GetView()) : nullptr;
}

TEST_F(HslPaletteControls, ItsBackgroundIsWhiteAndAPressOnItChoosesNoColour)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        ASSERT_TRUE(user.WaitUntil([] { return HslBackground() != nullptr; }, "the HSL palette"));
        // Left of the strips, below the close button.
        const QColor shown = PanelInput_ColourAt(user, HslBackground, 0.04, 0.5);
        EXPECT_GE(std::min({shown.red(), shown.green(), shown.blue()}), 245) << Name(shown);
        const QColor before = PanelInput_NextStrokeColour(user, 0.2);
        ASSERT_TRUE(PanelInput_Click(user, HslBackground, 0.04, 0.5));
        EXPECT_TRUE(user.Observe<bool>([] { return HslBackground() != nullptr; })) << "the palette stays";
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.5), before, 40, "the colour after the press");
    });
}

using ColorPickerControls = AcceptanceTest;

TEST_F(ColorPickerControls, ReturnAndEscapeReachThePickerAfterAClickInIt)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        QColor brush = PanelInput_NextStrokeColour(user, 0.15);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
            ASSERT_TRUE(user.ChooseMenuItem("Color/Color Picker"));
            ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() != nullptr; }, "the colour picker"));
            // The hue band dragged along, then a point of the square: dark, then bright.
            PanelInput_Drag(user, [] { return ShownPicker() ? ShownPicker()->hueSelector() : nullptr; }, 0.7, 0.5,
                            {{0.2, 0.5}});
            PanelInput_Click(user, [] { return ShownPicker() ? ShownPicker()->selector() : nullptr; }, 0.9,
                             key == Qt::Key_Return ? 0.5 : 0.95);
            const QColor after =
                PanelInput_ColourAt(user, [] { return ShownPicker() ? ShownPicker()->afterView() : nullptr; }, 0.5, 0.5);
            ASSERT_GT(PanelInput_Distance(after, brush), 90) << Name(after);
            user.PressKeys(QKeySequence(key));
            ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() == nullptr; }, "the key to close the picker", 10));
            // Return takes the picker's colour; Escape leaves the brush's.
            const QColor stroke = PanelInput_NextStrokeColour(user, key == Qt::Key_Return ? 0.4 : 0.7);
            ExpectStrokeNear(stroke, key == Qt::Key_Return ? after : brush, 90, "the colour after the key");
            brush = stroke;
        }
    });
}

TEST_F(ColorPickerControls, ItsCloseAndResetButtonsAndThePickedSquare)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const QColor swatch = PickColouredSwatch(user);
        const QColor before = PanelInput_NextStrokeColour(user, 0.15);
        ExpectStrokeNear(before, swatch, 90, "the swatch");
        ASSERT_TRUE(user.ChooseMenuItem("Color/Color Picker"));
        ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() != nullptr; }, "the colour picker"));
        // The square's dark corner, then reset: the colour it began with.
        PanelInput_Click(user, [] { return ShownPicker() ? ShownPicker()->selector() : nullptr; }, 0.05, 0.05);
        ASSERT_TRUE(user.ClickView([] { return ShownPicker() ? ShownPicker()->resetButton() : nullptr; }, "reset"));
        ASSERT_TRUE(user.ClickView([] { return ShownPicker() ? ShownPicker()->closeButton() : nullptr; }, "close"));
        ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() == nullptr; }, "the picker to close"));
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.4), before, 40, "the colour after reset");
    });
}

using Eyedropper = AcceptanceTest;

TEST_F(Eyedropper, AnOptionClickOnTheCanvasTakesTheColourUnderThePointer)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        PickColouredSwatch(user);
        QImage paper = user.SettledCanvasImage();
        // A thick patch to pick from.
        std::vector<StrokePoint> patch;
        for (int row = 0; row < 8; ++row)
            for (int i = 0; i <= 10; ++i)
                patch.push_back({0.4 + (row % 2 ? 10 - i : i) * 0.02, 0.3 + row * 0.005});
        ASSERT_FALSE(Acceptance_DrawStroke(user, paper, patch, "the patch").isNull());
        const QColor patchColour = PanelInput_StrokeColour(paper, user.SettledCanvasImage());
        // Black from the mixer's top end, then Option held and a click on
        // the patch, with the window system's own keyboard and mouse.
        PanelInput_Click(user, [] { return MixerEnd(0); }, 0.5, 0.5);
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.5), QColor(0, 0, 0), 90, "black");
        PanelInput_MovePointerToCanvas(user, 0.5, 0.317);
        PanelInput_KeyDown(user, "Alt_L");
        // Held a moment, as a hand does: the eyedropper samples the screen
        // sixty times a second.
        const auto held = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < held) {
            user.OnProgram([] {});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Acceptance_Command("xdotool click 1");
        user.OnProgram([] {});
        PanelInput_KeyUp(user, "Alt_L");
        ExpectStrokeNear(PanelInput_NextStrokeColour(user, 0.7), patchColour, 90, "the eyedropper's colour");
    });
}

namespace {

size_t SwatchCount()
{
    size_t count = 0;
    while (Swatch(count))
        ++count;
    return count;
}

kit::View* PaletteButton(char which)
{
    PenolithColorPaletteViewController* palette = Acceptance_ShownPanel<PenolithColorPaletteViewController>();
    if (!palette)
        return nullptr;
    return which == '+' ? palette->addButton() : which == '-' ? palette->removeButton() : palette->closeButton();
}

kit::View* HslCloseButton()
{
    PenolithTouchBarViewController* hsl = Acceptance_ShownPanel<PenolithTouchBarViewController>();
    return hsl ? hsl->closeButton() : nullptr;
}

} // namespace

using ColorPaletteControls = AcceptanceTest;

TEST_F(ColorPaletteControls, PlusAddsThePickersColourAndMinusThenASwatchRemovesIt)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        const size_t start = user.Observe<size_t>(SwatchCount);
        ASSERT_GT(start, 3u);
        ASSERT_TRUE(user.ClickView([] { return PaletteButton('+'); }, "the palette's add button"));
        ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() != nullptr; }, "the picker of the new colour"));
        PanelInput_Drag(user, [] { return ShownPicker() ? ShownPicker()->hueSelector() : nullptr; }, 0.7, 0.5,
                        {{0.3, 0.5}});
        PanelInput_Click(user, [] { return ShownPicker() ? ShownPicker()->selector() : nullptr; }, 0.9, 0.9);
        const QColor chosen =
            PanelInput_ColourAt(user, [] { return ShownPicker() ? ShownPicker()->afterView() : nullptr; }, 0.5, 0.5);
        ASSERT_TRUE(user.ClickView([] { return ShownPicker() ? ShownPicker()->okButton() : nullptr; }, "OK"));
        ASSERT_TRUE(user.WaitUntil([start] { return SwatchCount() == start + 1; }, "one swatch more"));
        // The new swatch shows the colour chosen.
        int nearest = 1000;
        for (size_t index = 0; index < start + 1; ++index)
            nearest = std::min(nearest, PanelInput_Distance(PanelInput_ColourAt(user, [index] { return Swatch(index); },
                                                                                0.5, 0.5),
                                                            chosen));
        EXPECT_LT(nearest, 40) << "no swatch shows " << Name(chosen);

        // Minus, then a swatch: that swatch goes.
        ASSERT_TRUE(user.ClickView([] { return PaletteButton('-'); }, "the palette's remove button"));
        PanelInput_Click(user, [] { return Swatch(2); }, 0.5, 0.5);
        EXPECT_TRUE(user.WaitUntil([start] { return SwatchCount() == start; }, "one swatch fewer"));
    });
}

TEST_F(ColorPaletteControls, TheCloseButtonsOfTheColourAndHslPalettesHideThem)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(Ready(user));
        ASSERT_TRUE(user.ClickView([] { return PaletteButton('x'); }, "the colour palette's close button"));
        EXPECT_TRUE(user.WaitUntil([] { return Swatch(0) == nullptr; }, "the colour palette hidden", 10));
        ASSERT_TRUE(user.ChooseMenuItem("Window/Color Palette"));
        EXPECT_TRUE(user.WaitUntil([] { return Swatch(0) != nullptr; }, "the colour palette shown again", 10));

        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        ASSERT_TRUE(user.ClickView(HslCloseButton, "the HSL palette's close button"));
        EXPECT_TRUE(user.WaitUntil([] { return HslStrip('h') == nullptr; }, "the HSL palette hidden", 10));
    });
}

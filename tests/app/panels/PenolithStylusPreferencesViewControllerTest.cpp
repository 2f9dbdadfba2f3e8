// The stylus preferences panel: what it reads at loading, the 5-point gap
// its pressure setters keep, the presets and their order of application,
// the gamma slider's scale, the zoom speed exponent sent to the engine, and
// the window it opens in and closes from.
#include "panels/tools/PenolithStylusPreferencesViewController.h"

#include "ToolPanelsPrivateDefaults.h"

#include "canvas/StylusPressureSettings.h"
#include "support/fakepe/FakePE.h"

#include "foundation/Object.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Stands for the application delegate: notes each stylusPreferences: call.
class RecordingDelegate final : public foundation::Object {
    FOUNDATION_CLASS(RecordingDelegate)

public:
    void stylusPreferences(foundation::Object* sender) { senders.push_back(sender); }
    std::vector<foundation::Object*> senders;
};

// The table ties the selector to the method. The panel's button reaches the delegate by this name,
// so the spelling, with its colon, must match what the button sends.
const foundation::Class* RecordingDelegate::StaticClass()
{
    static const foundation::Class type("RecordingDelegate", foundation::Object::StaticClass(),
                                        {foundation::Method("stylusPreferences:", &RecordingDelegate::stylusPreferences)});
    return &type;
}

// The preferences live in two places, the shared settings structure and the user defaults. Both
// are reset around each test, because the structure is global and would carry values from one test
// to the next.
class StylusPreferencesTest : public ToolPanelsPrivateDefaults {
protected:
    void SetUp() override
    {
        // The base goes first: the loading of the settings below already uses Defaults().
        ToolPanelsPrivateDefaults::SetUp();
        kit::RunLoop_Reset();
        FakePE_Reset();
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        // As the canvas does at its reset: the defaults written back.
        StylusPressureSettings_Load(Defaults());
    }
    void TearDown() override
    {
        // The panel is dropped before the storyboards and the run loop it was working with are
        // cleared.
        panel = nullptr;
        kit::Storyboard::UnregisterAll();
        kit::RunLoop_Reset();
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        ToolPanelsPrivateDefaults::TearDown();
    }

    // Asking for the view is what makes the panel read its values, so a test must store its own
    // values beforehand. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value. A second call replaces the panel, so a pointer from the first must not be used
    // afterwards.
    PenolithStylusPreferencesViewController* Load()
    {
        panel = PenolithStylusPreferencesViewController::make();
        EXPECT_TRUE(panel && panel->GetView());
        return panel.Get();
    }
    // Setting the value and sending the action together imitate a user's drag, so the value
    // reaches the panel through the slider's action and not through a setter called by the test.
    void Slide(kit::Slider* slider, double value)
    {
        slider->SetDoubleValue(value);
        slider->SendAction();
    }
    float Stored(const char* key) { return Defaults()->FloatForKey(key); }

    Ref<PenolithStylusPreferencesViewController> panel;
};

TEST_F(StylusPreferencesTest, AFreshInstallationWritesTheZoomExponentAndShowsTheFirstPreset)
{
    PenolithStylusPreferencesViewController* p = Load();
    ASSERT_TRUE(Defaults()->ObjectForKey("PenolithInfoZoomSpeedExponent"));
    EXPECT_FLOAT_EQ(Stored("PenolithInfoZoomSpeedExponent"), 0.5f);
    // With nothing stored the exponent is sent twice; the next test, which stores a value first,
    // expects a single call.
    EXPECT_EQ(FakePE_Calls(), (std::vector<std::string>{"PESetZoomSpeedExponent(0.5)", "PESetZoomSpeedExponent(0.5)"}));
    EXPECT_EQ(p->preset(), 0);
    EXPECT_EQ(p->presetButton()->IndexOfSelectedItem(), 0);
    EXPECT_EQ(p->minimumPressureString(), "10%");
    EXPECT_EQ(p->maximumPressureString(), "70%");
    EXPECT_EQ(p->minimumPressureLabel()->StringValue(), "10%");
    EXPECT_EQ(p->maximumPressureLabel()->StringValue(), "70%");
    EXPECT_DOUBLE_EQ(p->minimumPressureSlider()->DoubleValue(), 10.0);
    EXPECT_DOUBLE_EQ(p->maximumPressureSlider()->DoubleValue(), 70.0);
    // The slider works in the base-10 logarithm of gamma. Its ends are log10(0.5) and log10(2),
    // and a gamma of 1 sits at 0, in the middle.
    EXPECT_NEAR(p->gammaSlider()->MinValue(), -0.3010299956639812, 1e-15);
    EXPECT_NEAR(p->gammaSlider()->MaxValue(), 0.3010299956639812, 1e-15);
    EXPECT_DOUBLE_EQ(p->gammaSlider()->DoubleValue(), 0.0);
}

TEST_F(StylusPreferencesTest, StoredValuesAreShownAndTheStoredPresetIsNotApplied)
{
    Defaults()->SetFloatForKey(0.25f, "PenolithInfoZoomSpeedExponent");
    Defaults()->SetIntegerForKey(2, "PenolithStylusPreferencesPreset");
    // 20 and 50 differ from the 30 and 100 that preset 2 would set, so applying the stored preset
    // at loading would be noticed.
    StylusPressureSettings_Shared()->minimumPressure = 20.0f;
    StylusPressureSettings_Shared()->maximumPressure = 50.0f;
    std::vector<std::string> announced;
    // Made without the helper, so that the observer is in place before GetView() triggers the
    // loading and its announcements.
    panel = PenolithStylusPreferencesViewController::make();
    panel->setObserver([&](const std::string& key) { announced.push_back(key); });
    ASSERT_TRUE(panel->GetView());

    EXPECT_FLOAT_EQ(panel->zoomSpeedExponent(), 0.25f);
    EXPECT_EQ(FakePE_Calls(), (std::vector<std::string>{"PESetZoomSpeedExponent(0.25)"}));
    EXPECT_EQ(panel->preset(), 2);
    EXPECT_EQ(panel->presetButton()->IndexOfSelectedItem(), 2);
    EXPECT_NE(std::find(announced.begin(), announced.end(), "preset"), announced.end());
    EXPECT_FLOAT_EQ(panel->minimumPressure(), 20.0f);
    EXPECT_FLOAT_EQ(panel->maximumPressure(), 50.0f);
    EXPECT_EQ(panel->minimumPressureString(), "20%");
    EXPECT_DOUBLE_EQ(panel->zoomSpeedSlider()->DoubleValue(), 0.25);
}

struct GapCase {
    const char* what;
    bool minimum; // which setter
    float value;
    // Holds for the getter, the slider and the stored value alike.
    float expected;
};

TEST_F(StylusPreferencesTest, TheSettersKeepFivePointsBetweenMinimumAndMaximum)
{
    // Each case starts at 10 and 70: 68 is held to 70 - 5 = 65, and 12 is raised to 10 + 5 = 15.
    // The other two keep the gap and pass unchanged.
    const GapCase cases[] = {
        {"minimum up to the maximum", true, 68.0f, 65.0f},
        {"minimum below", true, 30.0f, 30.0f},
        {"maximum down to the minimum", false, 12.0f, 15.0f},
        {"maximum above", false, 90.0f, 90.0f},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.what);
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        // The new panel takes its pressures from the structure just reset, not from what the
        // previous case stored. Otherwise the minimum of 30 from the second case would turn the
        // third result into 35.
        PenolithStylusPreferencesViewController* p = Load();
        const char* key = c.minimum ? "PenolithInfoMinimumPressure" : "PenolithInfoMaximumPressure";
        kit::Slider* slider = c.minimum ? p->minimumPressureSlider() : p->maximumPressureSlider();
        if (c.minimum)
            p->setMinimumPressure(c.value);
        else
            p->setMaximumPressure(c.value);
        float now = c.minimum ? p->minimumPressure() : p->maximumPressure();
        EXPECT_FLOAT_EQ(now, c.expected);
        EXPECT_DOUBLE_EQ(slider->DoubleValue(), c.expected);
        EXPECT_FLOAT_EQ(Stored(key), c.expected);
        // Reopening reads the value anew, which shows that it was really written and not just held
        // in memory.
        ReopenDefaults();
        EXPECT_FLOAT_EQ(Stored(key), c.expected);
    }
}

TEST_F(StylusPreferencesTest, PercentagesAreShownTruncated)
{
    PenolithStylusPreferencesViewController* p = Load();
    p->setMinimumPressure(37.9f);
    EXPECT_EQ(p->minimumPressureString(), "37%");
    EXPECT_EQ(p->minimumPressureLabel()->StringValue(), "37%");
    // Rounding would show 100% for a maximum that has not reached it.
    p->setMaximumPressure(99.99f);
    EXPECT_EQ(p->maximumPressureLabel()->StringValue(), "99%");
}

TEST_F(StylusPreferencesTest, APressureSliderDraggedPastTheGapSnapsBack)
{
    PenolithStylusPreferencesViewController* p = Load();
    Slide(p->minimumPressureSlider(), 90.0);
    EXPECT_FLOAT_EQ(p->minimumPressure(), 65.0f);
    EXPECT_DOUBLE_EQ(p->minimumPressureSlider()->DoubleValue(), 65.0);
    // The limit is now 65 + 5 = 70, the value the maximum already had. The slider must still be
    // put back from 0, so its refresh cannot depend on the value having changed.
    Slide(p->maximumPressureSlider(), 0.0);
    EXPECT_FLOAT_EQ(p->maximumPressure(), 70.0f);
    EXPECT_DOUBLE_EQ(p->maximumPressureSlider()->DoubleValue(), 70.0);
    EXPECT_FLOAT_EQ(Stored("PenolithInfoMinimumPressure"), 65.0f);
}

TEST_F(StylusPreferencesTest, PresetsApplyMinimumThenMaximumThenGamma)
{
    PenolithStylusPreferencesViewController* p = Load();
    p->presetButton()->PickItemAtIndex(1);
    EXPECT_EQ(p->preset(), 1);
    EXPECT_FLOAT_EQ(p->minimumPressure(), 5.0f);
    EXPECT_FLOAT_EQ(p->maximumPressure(), 60.0f);
    EXPECT_NEAR(p->pressureGamma(), 0.7f, 1e-6);
    EXPECT_EQ(Defaults()->IntegerForKey("PenolithStylusPreferencesPreset"), 1);

    p->setPreset(2);
    // The minimum is set while the maximum is still 60 from preset 1. That allows up to 55, so 30
    // goes through whole.
    EXPECT_FLOAT_EQ(p->minimumPressure(), 30.0f);
    EXPECT_FLOAT_EQ(p->maximumPressure(), 100.0f);
    EXPECT_NEAR(p->pressureGamma(), 1.6f, 1e-6);
    EXPECT_NEAR(Stored("PenolithInfoPressureGamma"), 1.6f, 1e-6);
    EXPECT_NEAR(p->gammaSlider()->DoubleValue(), std::log10(1.6), 1e-6);

    // The minimum 30 is limited by the maximum still in force (10).
    p->setPreset(0);
    p->setMinimumPressure(5.0f);
    p->setMaximumPressure(10.0f);
    // The minimum is held to 10 - 5 = 5, and only then does the maximum rise to 100. Applying the
    // maximum first would let the full 30 through.
    p->setPreset(2);
    EXPECT_FLOAT_EQ(p->minimumPressure(), 5.0f);
    EXPECT_FLOAT_EQ(p->maximumPressure(), 100.0f);

    // A preset without values is only stored.
    p->setPreset(7);
    EXPECT_EQ(Defaults()->IntegerForKey("PenolithStylusPreferencesPreset"), 7);
    EXPECT_FLOAT_EQ(p->minimumPressure(), 5.0f);
    // The menu has no item for 7, so nothing is selected, though the number itself is stored.
    EXPECT_EQ(p->presetButton()->IndexOfSelectedItem(), -1);
}

TEST_F(StylusPreferencesTest, ChoosingTheChosenPresetChangesNothing)
{
    PenolithStylusPreferencesViewController* p = Load();
    Slide(p->minimumPressureSlider(), 40.0);
    Slide(p->gammaSlider(), 0.2);
    // Preset 0 is already the chosen one. Applying it again would wipe out the manual 40 and the
    // gamma of about 1.58 with the preset's own values.
    p->presetButton()->PickItemAtIndex(0);
    EXPECT_FLOAT_EQ(p->minimumPressure(), 40.0f);
    EXPECT_NEAR(p->pressureGamma(), std::pow(10.0f, 0.2f), 1e-5);
}

TEST_F(StylusPreferencesTest, TheGammaSliderEndsGiveHalfAndDouble)
{
    PenolithStylusPreferencesViewController* p = Load();
    std::vector<std::string> announced;
    p->setObserver([&](const std::string& key) { announced.push_back(key); });
    Slide(p->gammaSlider(), -10.0); // clamped to the slider's end
    EXPECT_NEAR(p->pressureGamma(), 0.5f, 1e-6);
    EXPECT_NEAR(StylusPressureSettings_Shared()->pressureGamma, 0.5f, 1e-6);
    Slide(p->gammaSlider(), 10.0);
    EXPECT_NEAR(p->pressureGamma(), 2.0f, 1e-6);
    EXPECT_NEAR(Stored("PenolithInfoPressureGamma"), 2.0f, 1e-6);
    EXPECT_NEAR(p->sliderPressureGamma(), 0.30103f, 1e-5);
    // One announcement per slide, under the name of the gamma itself; the slider's logarithmic
    // value is not announced separately.
    EXPECT_EQ(announced, (std::vector<std::string>{"pressureGamma", "pressureGamma"}));
}

TEST_F(StylusPreferencesTest, TheZoomSpeedSliderStoresAndSendsTheExponent)
{
    PenolithStylusPreferencesViewController* p = Load();
    // Drops the calls made while loading, so that the list below holds just what the slider
    // caused.
    FakePE_Reset();
    Slide(p->zoomSpeedSlider(), 0.75);
    EXPECT_EQ(FakePE_Calls(), (std::vector<std::string>{"PESetZoomSpeedExponent(0.75)"}));
    EXPECT_FLOAT_EQ(Stored("PenolithInfoZoomSpeedExponent"), 0.75f);
    // The next opening reads it back.
    FakePE_Reset();
    Load();
    EXPECT_EQ(FakePE_Calls(), (std::vector<std::string>{"PESetZoomSpeedExponent(0.75)"}));
}

TEST_F(StylusPreferencesTest, ValuesThatWouldBreakThePressureMappingAreRefused)
{
    PenolithStylusPreferencesViewController* p = Load();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A plain limit cannot be relied on to catch this: comparisons with NaN are false, so it can
    // slip past a check written as "greater than". Each setter here must keep its previous value.
    p->setMinimumPressure(nan);
    p->setMaximumPressure(inf);
    p->setPressureGamma(0.0f);
    p->setPressureGamma(-1.0f);
    p->setSliderPressureGamma(nan);
    p->setSliderPressureGamma(100.0f); // 10^100 overflows
    // Cleared just before the zoom call, so the empty list below shows that a refused exponent
    // does not reach the engine either.
    FakePE_Reset();
    p->setZoomSpeedExponent(nan);
    EXPECT_FLOAT_EQ(p->minimumPressure(), 10.0f);
    EXPECT_FLOAT_EQ(p->maximumPressure(), 70.0f);
    EXPECT_FLOAT_EQ(p->pressureGamma(), 1.0f);
    EXPECT_FLOAT_EQ(p->zoomSpeedExponent(), 0.5f);
    EXPECT_TRUE(FakePE_Calls().empty());
    EXPECT_FLOAT_EQ(Stored("PenolithInfoPressureGamma"), 1.0f);
}

TEST_F(StylusPreferencesTest, TheWindowIsAFloatingPanelOfItsOwnSizeThatClosesThroughTheDelegate)
{
    Ref<kit::Window> window = PenolithStylusPreferencesViewController::makeWindow();
    ASSERT_TRUE(window);
    auto* content = foundation::As<PenolithStylusPreferencesViewController>(window->ContentViewController());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->GetWindowController(), nullptr);
    window->SetFrame(kit::RectMake(300, 200, 100, 100));
    // The 100 x 100 given above does not last: the shown window keeps the origin (300, 200) but
    // measures 220 x 280.
    window->OrderFront();
    EXPECT_TRUE(window->IsFloatingPanel());
    EXPECT_EQ(window->Frame().origin.x, 300);
    EXPECT_EQ(window->Frame().origin.y, 200);
    EXPECT_EQ(window->Frame().size.width, 220);
    EXPECT_EQ(window->Frame().size.height, 280);

    Ref<RecordingDelegate> delegate = foundation::MakeRef<RecordingDelegate>();
    kit::Application_SetDelegate(delegate.Get());
    content->closeButton()->PerformClick();
    // Unset before the checks: a failing ASSERT returns at once, and the application would be left
    // pointing at a delegate about to be destroyed.
    kit::Application_SetDelegate(nullptr);
    ASSERT_EQ(delegate->senders.size(), 1u);
    EXPECT_EQ(delegate->senders[0], content->closeButton());
    // The recording delegate notes the request and closes nothing, so the test takes the window
    // off the screen itself.
    window->OrderOut();
}

} // namespace

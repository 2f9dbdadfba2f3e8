// PenolithStylusPreferencesViewController: the stylus preferences panel: how
// pen pressure becomes stroke pressure (a minimum and a maximum pressure in
// percent and a pressure gamma, chosen from three presets or set with
// sliders) and the zoom speed exponent the engine applies to the stroke
// speed.
//
// The pressure values live in the process-wide StylusPressureSettings (the
// canvas loads them at every reset, its draw handler reads them for every
// pen event); this panel changes them there and writes each one to the
// standard user defaults at once, followed by a synchronize:
//   "PenolithInfoMinimumPressure", "PenolithInfoMaximumPressure",
//   "PenolithInfoPressureGamma"    (StylusPressureSettings.h)
//   "PenolithInfoZoomSpeedExponent" float, 0.5 written when missing; also
//                                  sent to the engine (PESetZoomSpeedExponent)
//   "PenolithStylusPreferencesPreset" integer, 0 when missing
// The setters keep maximum - minimum >= 5. Presets: 0 = 10..70 %, gamma 1;
// 1 = 5..60 %, gamma 0.7; 2 = 30..100 %, gamma 1.6, applied minimum first
// (limited by the maximum then in force), then maximum, then gamma; any
// other preset number is only stored. Values that are not finite, and
// gammas that are not above zero, are refused (the setting is kept): they
// would turn every pen pressure into not-a-number or infinity.
//
// The controls show the properties: every change of a property refreshes
// its controls and is then told to the observer (setObserver) with the
// property's name ("preset", "minimumPressure", "maximumPressure",
// "pressureGamma", "zoomSpeedExponent"); the controls' actions call the
// setters. The gamma slider shows the base-10 logarithm of the gamma over
// -log10(2) .. log10(2), so the gamma runs from 0.5 to 2.
//
// The window: registerStoryboard registers the storyboard
// "PenolithStylusPreferencesViewController" whose initial controller
// ("Stylus Preferences Window Controller") is a window controller holding a
// new panel; makeWindow instantiates it (each opening reads the stored
// values again). Before it appears the window becomes a floating panel with
// a clear background, 220 x 280 points, its origin kept. close: sends the
// application delegate's stylusPreferences: (which closes the window).
//
// Ownership: the window retains its controller, the controller its view
// and controls; the observer is copied. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/PopUpButton.h"
#include "kit/Slider.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

#include <functional>
#include <string>

class PenolithStylusPreferencesViewController final : public kit::ViewController {
    FOUNDATION_CLASS(PenolithStylusPreferencesViewController)

    static constexpr float MinimumGap = 5.0f;
    static constexpr float DefaultZoomSpeedExponent = 0.5f;

    // "PenolithStylusPreferencesViewController".
    static const char* StoryboardName();
    // "Stylus Preferences Window Controller".
    static const char* WindowControllerIdentifier();
    static void registerStoryboard();
    // A new window from the storyboard (registered first when needed); null
    // when it cannot be made. The window holds the controller.
    static foundation::Ref<kit::Window> makeWindow();

    // Null when memory runs out.
    static foundation::Ref<PenolithStylusPreferencesViewController> make();

    long preset() const { return preset_; }
    void setPreset(long value);
    float minimumPressure() const;
    void setMinimumPressure(float value);
    float maximumPressure() const;
    void setMaximumPressure(float value);
    float pressureGamma() const;
    void setPressureGamma(float value);
    float sliderPressureGamma() const;
    void setSliderPressureGamma(float value);
    float zoomSpeedExponent() const { return zoomSpeedExponent_; }
    void setZoomSpeedExponent(float value);

    const std::string& minimumPressureString() const { return minimumPressureString_; }
    void setMinimumPressureString(std::string value) { minimumPressureString_ = std::move(value); }
    const std::string& maximumPressureString() const { return maximumPressureString_; }
    void setMaximumPressureString(std::string value) { maximumPressureString_ = std::move(value); }

    // Outlets and the other controls (made with the view).
    kit::Slider* minimumPressureSlider() { return GetView() ? minimumPressureSlider_.Get() : nullptr; }
    kit::Slider* maximumPressureSlider() { return GetView() ? maximumPressureSlider_.Get() : nullptr; }
    kit::Slider* gammaSlider() { return GetView() ? gammaSlider_.Get() : nullptr; }
    kit::Slider* zoomSpeedSlider() { return GetView() ? zoomSpeedSlider_.Get() : nullptr; }
    kit::PopUpButton* presetButton() { return GetView() ? presetButton_.Get() : nullptr; }
    kit::TextField* minimumPressureLabel() { return GetView() ? minimumPressureLabel_.Get() : nullptr; }
    kit::TextField* maximumPressureLabel() { return GetView() ? maximumPressureLabel_.Get() : nullptr; }
    kit::Button* closeButton() { return GetView() ? closeButton_.Get() : nullptr; }

    // A pressure slider dragged past the 5-point gap snaps back to the value.
    void valueChanged(kit::Slider* sender);
    void close(foundation::Object* sender);

    void setObserver(std::function<void(const std::string& key)> observer) { observer_ = std::move(observer); }

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;

private:
    PenolithStylusPreferencesViewController() = default;
    void closeSelector(foundation::Object* sender) { close(sender); }
    // Refreshes the controls shown for `key` and tells the observer.
    void didChangeValueForKey(const std::string& key);

    long preset_ = 0;
    float zoomSpeedExponent_ = DefaultZoomSpeedExponent;
    std::string minimumPressureString_;
    std::string maximumPressureString_;
    std::function<void(const std::string&)> observer_;
    foundation::Ref<kit::PopUpButton> presetButton_;
    foundation::Ref<kit::Slider> minimumPressureSlider_;
    foundation::Ref<kit::Slider> maximumPressureSlider_;
    foundation::Ref<kit::Slider> gammaSlider_;
    foundation::Ref<kit::Slider> zoomSpeedSlider_;
    foundation::Ref<kit::TextField> minimumPressureLabel_;
    foundation::Ref<kit::TextField> maximumPressureLabel_;
    foundation::Ref<kit::Button> closeButton_;
};

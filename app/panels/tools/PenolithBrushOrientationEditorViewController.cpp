/*
 * Runs a small palette whose slider turns the current brush's stamps. The engine holds the angle
 * and this controller keeps no copy of it: updateAngle pulls it into the slider and label, and
 * setAngle pushes the slider's value back. LoadView builds the controls and wires their actions;
 * ViewWillAppear makes the window a clear floating panel and places it. Placing, resetting and
 * storing a dragged frame all pass the same ClassName key to PenolithPalettePlacement, so a change
 * to one has to fit the others.
 */
#include "panels/tools/PenolithBrushOrientationEditorViewController.h"

#include "panels/tools/PenolithPaletteWindowSupport.h"

#include "canvas/PenolithPalettePlacement.h"
#include "panels/tools/PenolithPanelWindowController.h"
#include "canvas/PenolithView.h"
#include "documents/document/PenolithDocument.h"
#include "panels/tools/PenolithSliderCell.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Color.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>

namespace {

constexpr double PanelWidth = 220.0;
constexpr double PanelHeight = 44.0;
constexpr double DefaultLeftInset = 160.0;
constexpr double DefaultTopInset = 180.0;
// One slider unit in radians (0.9 degrees).
constexpr double RadiansPerUnit = std::numbers::pi / 200.0;
const char* const ToggleAction = "brushOrientation:";

} // namespace

const foundation::Class* PenolithBrushOrientationEditorViewController::StaticClass()
{
    using C = PenolithBrushOrientationEditorViewController;
    static const foundation::Class type("PenolithBrushOrientationEditorViewController",
                                        kit::ViewController::StaticClass(),
                                        {
                                            foundation::Method("updateAngle", &C::updateAngleSelector),
                                            foundation::Method("setAngle:", &C::setAngle),
                                            foundation::Method("dismiss:", &C::dismiss),
                                        });
    return &type;
}

// Serves as the key's stem in all three placement calls; with a changed string, frames stored
// under the old one would no longer be found.
const char* PenolithBrushOrientationEditorViewController::ClassName()
{
    return "PenolithBrushOrientationEditorViewController";
}

const char* PenolithBrushOrientationEditorViewController::StoryboardName()
{
    return "PenolithBrushOrientationEditorWindowController";
}

const char* PenolithBrushOrientationEditorViewController::WindowControllerIdentifier()
{
    return "Brush Orientation Editor Window Controller";
}

foundation::Ref<PenolithBrushOrientationEditorViewController> PenolithBrushOrientationEditorViewController::make()
{
    return foundation::Ref<PenolithBrushOrientationEditorViewController>::Adopt(
        new (std::nothrow) PenolithBrushOrientationEditorViewController());
}

void PenolithBrushOrientationEditorViewController::registerStoryboard()
{
    kit::Storyboard::RegisterWindowController(
        StoryboardName(), WindowControllerIdentifier(), []() -> foundation::Ref<kit::WindowController> {
            // The Ref from make ends with this expression, so the editor lives on only through a
            // reference taken on the window controller's side.
            return PenolithPanelWindowController_Make(make().Get(), kit::RectMake(0, 0, PanelWidth, PanelHeight),
                                                      kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel);
        });
}

// 89.1 gives 89, -45.9 gives -45, and NaN or infinity gives 0. The bound of 2e9 lies just inside a
// 32-bit int's 2147483647.
std::string PenolithBrushOrientationEditorViewController::angleText(double degrees)
{
    // Truncated toward zero; an angle too large for an int (or not a
    // number) would make the conversion undefined.
    int whole = std::isfinite(degrees) && std::fabs(degrees) < 2e9 ? static_cast<int>(degrees) : 0;
    char text[32];
    // The two escaped bytes are the degree sign in UTF-8. The longest number, such as -1999999999,
    // takes 11 bytes, so 14 of the 32 are needed with sign and terminator.
    std::snprintf(text, sizeof text, "%d\xC2\xB0", whole);
    return text;
}

// --- Angle ---------------------------------------------------------------------

void PenolithBrushOrientationEditorViewController::updateAngle()
{
    double angle = PEGetBrushAngle();
    if (!GetView())
        return;
    // An engine angle of pi / 2 gives the label 180 x 0.5 = 90 and the slider (pi / 2) / (pi /
    // 200) = 100.
    angleLabel_->SetStringValue(angleText(180.0 * angle / std::numbers::pi));
    angleSlider_->SetDoubleValue(angle / RadiansPerUnit);
}

void PenolithBrushOrientationEditorViewController::setAngle(foundation::Object*)
{
    if (!GetView())
        return;
    double value = angleSlider_->DoubleValue();
    // 0.005 x pi is RadiansPerUnit written out and must stay the inverse of updateAngle: slider 50
    // becomes pi / 4, and the label 50 x 0.9 = 45. The label is taken from the slider value, so
    // the narrowing to float doesn't affect it.
    PESetBrushAngle(static_cast<float>(value * 0.005 * std::numbers::pi));
    angleLabel_->SetStringValue(angleText(value * 0.9));
}

void PenolithBrushOrientationEditorViewController::dismiss(foundation::Object*)
{
    PenolithPaletteWindowSupport_RunDelegateToggle(ToggleAction);
}

// --- Placement -----------------------------------------------------------------

kit::Window* PenolithBrushOrientationEditorViewController::paletteWindow()
{
    if (kit::WindowController* controller = GetWindowController())
        if (kit::Window* window = controller->GetWindow())
            return window;
    // Asks for the view only once it is loaded; before that, and with no window from the window
    // controller, the answer is null.
    kit::View* view = IsViewLoaded() ? GetView() : nullptr;
    return view ? view->GetWindow() : nullptr;
}

foundation::Ref<kit::Screen> PenolithBrushOrientationEditorViewController::screenForPlacement()
{
    auto* document = dynamic_cast<PenolithDocument*>(RepresentedObject());
    PenolithView* canvas = document ? document->penolithView() : nullptr;
    if (kit::Window* canvasWindow = canvas ? canvas->GetWindow() : nullptr)
        if (foundation::Ref<kit::Screen> screen = canvasWindow->GetScreen())
            return screen;
    if (kit::Window* window = paletteWindow())
        if (foundation::Ref<kit::Screen> screen = window->GetScreen())
            return screen;
    return kit::Screen::Main();
}

// Measured from the screen's lower left corner with y upward: a screen 900 high and a palette 44
// high give y = 900 - 180 - 44 = 676. The screen must not be null; both callers test it first.
kit::Point PenolithBrushOrientationEditorViewController::defaultOffset(kit::Screen* screen)
{
    kit::Window* window = paletteWindow();
    double height = window ? window->Frame().size.height : PanelHeight;
    return kit::PointMake(DefaultLeftInset, screen->Frame().size.height - DefaultTopInset - height);
}

void PenolithBrushOrientationEditorViewController::addPaletteInCurrentScreen()
{
    kit::Window* window = paletteWindow();
    foundation::Ref<kit::Screen> screen = screenForPlacement();
    if (!window || !screen)
        return;
    PenolithPalettePlacement_AddInScreen(foundation::UserDefaults::Standard(), ClassName(), window, screen.Get(),
                                         defaultOffset(screen.Get()));
}

void PenolithBrushOrientationEditorViewController::resetPalettePosition()
{
    kit::Window* window = paletteWindow();
    foundation::Ref<kit::Screen> screen = screenForPlacement();
    if (!window || !screen)
        return;
    PenolithPalettePlacement_Reset(foundation::UserDefaults::Standard(), ClassName(), window, screen.Get(),
                                   defaultOffset(screen.Get()));
}

void PenolithBrushOrientationEditorViewController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), paletteWindow());
}

// --- View ----------------------------------------------------------------------

void PenolithBrushOrientationEditorViewController::LoadView()
{
    draggableView_ = PenolithDraggableView::make(kit::RectMake(0, 0, PanelWidth, PanelHeight));
    // The controls leave gaps of 6 across: the button ends at 26, the slider runs from 32 to 162
    // and the label from 168 to 214 of 220. A new PanelWidth needs new numbers here.
    closeButton_ = kit::Button::Make(kit::RectMake(6, 12, 20, 20));
    angleSlider_ = kit::Slider::Make(kit::RectMake(32, 12, 130, 20));
    angleLabel_ = kit::TextField::MakeLabel(angleText(0), kit::RectMake(168, 13, 46, 18));
    // With one control missing no view is set here. SetView comes last for the same reason: once
    // it has run, all four controls exist, and updateAngle and setAngle need to test only GetView.
    if (!draggableView_ || !closeButton_ || !angleSlider_ || !angleLabel_)
        return;
    draggableView_->setDelegate(this);
    closeButton_->SetBordered(false);
    closeButton_->SetTitle("\xC3\x97");
    // The blocks borrow this controller, which owns the controls.
    closeButton_->SetAction([this](kit::Button* sender) { dismiss(sender); });
    angleSlider_->SetMinValue(-SliderLimit);
    angleSlider_->SetMaxValue(SliderLimit);
    angleSlider_->SetContinuous(true);
    // The custom cell is optional; if it can't be made, the slider stays as Slider::Make built it.
    if (foundation::Ref<PenolithSliderCell> cell = PenolithSliderCell::make())
        angleSlider_->SetCell(cell.Get());
    angleSlider_->SetAction([this](kit::Control* sender) { setAngle(sender); });
    draggableView_->AddSubview(closeButton_.Get());
    draggableView_->AddSubview(angleSlider_.Get());
    draggableView_->AddSubview(angleLabel_.Get());
    SetView(draggableView_.Get());
}

void PenolithBrushOrientationEditorViewController::ViewDidLoad()
{
    if (angleLabel_)
        angleLabel_->SetTextColor(kit::Color_MakeSRGB(0.0, 0.0, 0.0));
}

void PenolithBrushOrientationEditorViewController::ViewWillAppear()
{
    if (kit::Window* window = paletteWindow()) {
        window->SetFloatingPanel(true);
        window->SetBackgroundColor(kit::Color_Clear());
    }
    addPaletteInCurrentScreen();
}

/*
 * Joins sliders, check boxes and number fields to brush settings kept in the document's
 * controller, the painting engine, the canvas and this panel's own fields. reloadData pulls values
 * in and announces each one, which moves its control and then tells the observer. A user's change
 * runs the other way, from a control's action through a setter. The two number fields skip the
 * setters and write straight into the stored thresholds. The stored values do not depend on the
 * view: LoadView copies them into the controls it makes.
 */
#include "panels/tools/BrushSettingsPLViewController.h"

#include "panels/tools/PenolithCheckBox.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"
#include "shell/PenolithViewController.h"

#include "panels/tools/PenolithPanelWindowController.h"

#include "PenolithEngine.h"

#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// LoadView places its rows by hand inside these sizes: the top row spans 290 to 310 of the 330
// points.
constexpr double PanelWidth = 260.0;
constexpr double PanelHeight = 330.0;
constexpr double Margin = 10.0;
constexpr double RowHeight = 20.0;

// Hands out the pointer by reference so that the constructor and destructor can assign it. It owns
// nothing.
BrushSettingsPLViewController*& Current()
{
    static BrushSettingsPLViewController* current = nullptr;
    return current;
}

foundation::Ref<kit::Slider> MakeFractionSlider(double y)
{
    foundation::Ref<kit::Slider> slider = kit::Slider::Make(kit::RectMake(100, y, PanelWidth - 100 - Margin, RowHeight));
    if (slider) {
        slider->SetMinValue(0.0);
        slider->SetMaxValue(1.0);
        slider->SetContinuous(true);
    }
    return slider;
}

// "%g" keeps six significant digits, so 1400 reads "1400" and 0.12345678 reads "0.123457".
std::string NumberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A finite number spelled out whole, or nothing.
bool ParseNumber(const std::string& text, double* value)
{
    if (text.empty())
        return false;
    // strtod sets errno on a range error but never clears it, so an old error would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    // Each test stops a different text: errno "1e999", the end pointer "1.5x" or blanks alone,
    // isfinite "inf" and "nan".
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

// The field shows `*value` and sets it from each number typed; a text that
// is no number leaves the value and shows it again. The value outlives the
// field (both belong to the panel).
void BindNumberField(kit::TextField* field, double* value)
{
    field->SetStringValue(NumberText(*value));
    field->SetAction([value](kit::TextField* sender) {
        double parsed = 0;
        if (ParseNumber(sender->StringValue(), &parsed))
            *value = parsed;
        // Runs for good and bad input alike: "2.50" is tidied to "2.5", while "abc" gives way to
        // the value still held.
        sender->SetStringValue(NumberText(*value));
    });
}

} // namespace

// Lists reloadData by name for callers that know only the class; performReloadData takes the
// object argument such a call carries and ignores it.
const foundation::Class* BrushSettingsPLViewController::StaticClass()
{
    static const foundation::Class type("BrushSettingsPLViewController", kit::ViewController::StaticClass(),
                                        {foundation::Method("reloadData", &BrushSettingsPLViewController::performReloadData)});
    return &type;
}

const char* BrushSettingsPLViewController::StoryboardName() { return "BrushSettingsPLViewController"; }

const char* BrushSettingsPLViewController::WindowControllerIdentifier() { return "Brush Settings Window Controller"; }

foundation::Ref<kit::WindowController> BrushSettingsPLViewController::makeWindowController()
{
    // The temporary Ref from make() keeps the new panel alive until this whole call has returned.
    foundation::Ref<kit::WindowController> controller = PenolithPanelWindowController_Make(
        make().Get(), kit::RectMake(0, 0, PanelWidth, PanelHeight), kit::WindowStyleTitled | kit::WindowStyleClosable);
    if (kit::Window* window = controller ? controller->GetWindow() : nullptr) {
        window->SetTitle("Brush Settings");
        window->SetFloatingPanel(true);
    }
    return controller;
}

void BrushSettingsPLViewController::registerStoryboard()
{
    kit::Storyboard::RegisterWindowController(StoryboardName(), WindowControllerIdentifier(), makeWindowController);
}

foundation::Ref<BrushSettingsPLViewController> BrushSettingsPLViewController::make()
{
    // Adopt takes over the reference that new created, and a failed nothrow allocation gives a
    // null Ref.
    return foundation::Ref<BrushSettingsPLViewController>::Adopt(new (std::nothrow) BrushSettingsPLViewController());
}

BrushSettingsPLViewController::BrushSettingsPLViewController() { Current() = this; }

BrushSettingsPLViewController::~BrushSettingsPLViewController()
{
    // Only the current panel clears the pointer. If A is made and then B, destroying A leaves B
    // current; destroying B leaves none, even while A lives.
    if (Current() == this)
        Current() = nullptr;
}

BrushSettingsPLViewController* BrushSettingsPLViewController::currentViewController() { return Current(); }

void BrushSettingsPLViewController::setPenolithViewController(PenolithViewController* controller)
{
    // Swaps the controller only. The stored values and the controls keep their old state until
    // reloadData runs.
    penolithViewController_ = foundation::RetainRef(controller);
}

void BrushSettingsPLViewController::announce(const std::string& key)
{
    // Before the view is loaded there is no control to move, so only the observer hears of the
    // change; LoadView catches up later.
    if (IsViewLoaded() && sizeSlider_) {
        if (key == "brushSize")
            sizeSlider_->SetDoubleValue(brushSize_);
        else if (key == "brushOpacity")
            opacitySlider_->SetDoubleValue(brushOpacity_);
        else if (key == "brushTextureHeight")
            textureHeightSlider_->SetDoubleValue(brushTextureHeight_);
        else if (key == "brushContrast")
            contrastSlider_->SetDoubleValue(brushContrast_);
        else if (key == "toolAsEraser")
            eraserBox_->SetState(toolAsEraser_ ? kit::ControlState::On : kit::ControlState::Off);
    }
    if (observer_)
        observer_(key);
}

void BrushSettingsPLViewController::reloadData()
{
    // The controller may drop this panel's last outside reference while it
    // is told of a change.
    foundation::Ref<BrushSettingsPLViewController> keep = foundation::RetainRef(this);
    PenolithViewController* controller = penolithViewController_.Get();
    // Without a controller the size, opacity and contrast fall back to 0, while the texture height
    // and eraser flag still come from the engine.
    brushSize_ = controller ? controller->brushSize() : 0.0;
    announce("brushSize");
    brushOpacity_ = controller ? controller->brushOpacity() : 0.0;
    announce("brushOpacity");
    // Height and ratio are complements: a ratio of 0.25 is shown as a height of 0.75, and 0.25 is
    // sent back.
    brushTextureHeight_ = 1.0 - PEGetBrushTextureRatio();
    PESetBrushTextureRatio(static_cast<float>(1.0 - brushTextureHeight_));
    announce("brushTextureHeight");
    brushContrast_ = controller ? controller->brushContrast() : 0.0;
    announce("brushContrast");
    toolAsEraser_ = PEGetBrushAsEraser();
    announce("toolAsEraser");
}

// Stores the value before calling out, because the controller's setter reloads this panel and the
// reload has the last word on the field. Without a controller the value is just stored.
void BrushSettingsPLViewController::passOn(double* field, double value, void (PenolithViewController::*setter)(double))
{
    *field = value;
    // The local Ref keeps the controller alive through its own setter, even if an observer told
    // during the reload gives the panel another one.
    if (foundation::Ref<PenolithViewController> controller = penolithViewController_)
        (controller.Get()->*setter)(value);
}

void BrushSettingsPLViewController::setBrushSize(double value)
{
    passOn(&brushSize_, value, static_cast<void (PenolithViewController::*)(double)>(&PenolithViewController::setBrushSize));
}

void BrushSettingsPLViewController::setBrushOpacity(double value)
{
    passOn(&brushOpacity_, value, &PenolithViewController::setBrushOpacity);
}

void BrushSettingsPLViewController::setBrushContrast(double value)
{
    passOn(&brushContrast_, value, &PenolithViewController::setBrushContrast);
}

// Goes straight to the engine, with no controller, reload or announcement involved: a height of
// 0.75 sets the ratio to 0.25.
void BrushSettingsPLViewController::setBrushTextureHeight(double value)
{
    brushTextureHeight_ = value;
    PESetBrushTextureRatio(static_cast<float>(1.0 - value));
}

void BrushSettingsPLViewController::setToolAsEraser(bool value)
{
    PenolithEngineWrapper* wrapper =
        penolithViewController_ && penolithViewController_->wrapper() ? penolithViewController_->wrapper()
                                                                       : PenolithEngineWrapper::sharedInstance();
    // Drying has to come before the flag changes, so that the wet layer is dried while the engine
    // still has the old eraser setting.
    if (wrapper)
        wrapper->dryIfNeeded();
    PESetBrushAsEraser(value);
    toolAsEraser_ = value;
}

// The panel keeps no copy of this flag. It asks the canvas each time and answers false when there
// is no controller or canvas.
bool BrushSettingsPLViewController::drawLine() const
{
    PenolithView* canvas = penolithViewController_ ? penolithViewController_->penolithView() : nullptr;
    return canvas && canvas->drawLine();
}

// Without a canvas the request is dropped, since there is nowhere to keep it.
void BrushSettingsPLViewController::setDrawLine(bool value)
{
    if (PenolithView* canvas = penolithViewController_ ? penolithViewController_->penolithView() : nullptr)
        canvas->setDrawLine(value);
}

void BrushSettingsPLViewController::LoadView()
{
    foundation::Ref<kit::View> view = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, PanelWidth, PanelHeight));
    sizeSlider_ = MakeFractionSlider(290);
    opacitySlider_ = MakeFractionSlider(260);
    textureHeightSlider_ = MakeFractionSlider(230);
    contrastSlider_ = MakeFractionSlider(200);
    eraserBox_ = PenolithCheckBox::make(kit::RectMake(Margin, 165, 200, RowHeight), "Eraser");
    drawLineBox_ = PenolithCheckBox::make(kit::RectMake(Margin, 135, 200, RowHeight), "Straight line");
    lineTimeField_ = kit::TextField::Make(kit::RectMake(160, 95, 80, 22));
    lineDistanceField_ = kit::TextField::Make(kit::RectMake(160, 65, 80, 22));
    // Everything below uses these pointers unchecked, so one failed allocation ends the method
    // before SetView and no half-built view is installed.
    if (!view || !sizeSlider_ || !opacitySlider_ || !textureHeightSlider_ || !contrastSlider_ || !eraserBox_ ||
        !drawLineBox_ || !lineTimeField_ || !lineDistanceField_)
        return;
    const struct {
        const char* text;
        kit::Rect frame;
    } names[] = {
        {"Size", kit::RectMake(Margin, 290, 88, 18)},
        {"Opacity", kit::RectMake(Margin, 260, 88, 18)},
        {"Texture height", kit::RectMake(Margin, 230, 88, 18)},
        {"Contrast", kit::RectMake(Margin, 200, 88, 18)},
        {"Line time (s)", kit::RectMake(Margin, 97, 140, 18)},
        {"Line distance", kit::RectMake(Margin, 67, 140, 18)},
    };
    // A label that cannot be made is skipped, as the panel works without it.
    for (const auto& name : names)
        if (foundation::Ref<kit::TextField> label = kit::TextField::MakeLabel(name.text, name.frame))
            view->AddSubview(label.Get());
    // The blocks borrow this panel, which owns the controls.
    sizeSlider_->SetAction([this](kit::Control*) { setBrushSize(sizeSlider_->DoubleValue()); });
    opacitySlider_->SetAction([this](kit::Control*) { setBrushOpacity(opacitySlider_->DoubleValue()); });
    textureHeightSlider_->SetAction(
        [this](kit::Control*) { setBrushTextureHeight(textureHeightSlider_->DoubleValue()); });
    contrastSlider_->SetAction([this](kit::Control*) { setBrushContrast(contrastSlider_->DoubleValue()); });
    eraserBox_->SetAction([this](kit::Button* sender) { setToolAsEraser(sender->State() == kit::ControlState::On); });
    drawLineBox_->SetAction([this](kit::Button* sender) { setDrawLine(sender->State() == kit::ControlState::On); });
    // The fields keep the addresses of these members, so a typed number takes effect at once.
    BindNumberField(lineTimeField_.Get(), &brushLineTimeThreshold_);
    BindNumberField(lineDistanceField_.Get(), &brushLineMoveDistanceThreshold_);
    for (kit::View* control : std::initializer_list<kit::View*>{
             sizeSlider_.Get(), opacitySlider_.Get(), textureHeightSlider_.Get(), contrastSlider_.Get(),
             eraserBox_.Get(), drawLineBox_.Get(), lineTimeField_.Get(), lineDistanceField_.Get()})
        view->AddSubview(control);
    SetView(view.Get());
    // reloadData may have run before the controls existed, so they are filled here from the stored
    // values. The straight-line box asks the canvas instead.
    sizeSlider_->SetDoubleValue(brushSize_);
    opacitySlider_->SetDoubleValue(brushOpacity_);
    textureHeightSlider_->SetDoubleValue(brushTextureHeight_);
    contrastSlider_->SetDoubleValue(brushContrast_);
    eraserBox_->SetState(toolAsEraser_ ? kit::ControlState::On : kit::ControlState::Off);
    drawLineBox_->SetState(drawLine() ? kit::ControlState::On : kit::ControlState::Off);
}

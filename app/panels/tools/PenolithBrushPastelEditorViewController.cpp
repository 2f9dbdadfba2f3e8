/*
 * Slider and check box actions, calls from the picker and applyBrushParameters all end in the same
 * value setters, so a value is applied alike whatever its source. A value setter changes its field
 * first, then the engine and the control, and finishes with storeCurrentToolParameters, which
 * writes all seven fields together and passes them to the document window's controller. Fields
 * hold percents, while the store takes fractions. LoadView builds the views and wires the actions,
 * and ViewDidLoad then copies the fields into them, so setters may run before the view exists.
 */
#include "panels/tools/PenolithBrushPastelEditorViewController.h"

#include "panels/tools/PenolithBrushPickerViewController.h"

#include "canvas/PenolithPalettePlacement.h"
#include "panels/tools/PenolithPanelWindowController.h"
#include "documents/document/PenolithBrushPickerContent.h"
#include "panels/tools/PenolithBrushParametersStore.h"
#include "panels/tools/PenolithCheckBox.h"
#include "panels/tools/PenolithHoverButton.h"
#include "panels/tools/PenolithPaletteBackgroundView.h"
#include "panels/tools/PenolithPanelImages.h"
#include "panels/tools/PenolithSliderCell.h"
#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithLocalization.h"
#include "shell/PenolithViewController.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/Color.h"
#include "kit/CurrentEvent.h"
#include "kit/ImageView.h"
#include "kit/Layer.h"
#include "kit/Storyboard.h"
#include "kit/TextLayout.h"
#include "kit/Window.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

namespace {

constexpr double Margin = 10.0;
constexpr double SliderWidth = 180.0;
constexpr double ValueLabelWidth = 56.0;
constexpr double RowHeight = 20.0;
// close sends this selector by name, so the compiler does not check that it matches a method of
// the picker.
const char* const EditAction = "edit:";

// Returned by reference so that setCurrentViewControllerProvider can assign to it. Being local to
// the function, it is built on the first call and stays empty until a provider is set.
std::function<PenolithViewController*()>& ViewControllerProvider()
{
    static std::function<PenolithViewController*()> provider;
    return provider;
}

// The integer part, for values that fit an int; anything else shows 0.
int Whole(double value) { return std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<int>(value) : 0; }

// Null when the slider cannot be made, which LoadView tests for. A failed cell is not an error:
// the slider then keeps the cell it has.
foundation::Ref<kit::Slider> MakePercentSlider(double y)
{
    foundation::Ref<kit::Slider> slider = kit::Slider::Make(kit::RectMake(Margin, y, SliderWidth, RowHeight));
    if (!slider)
        return nullptr;
    slider->SetMinValue(0.0);
    slider->SetMaxValue(100.0);
    // The action has to run during the drag, not just at its end, so that the engine, label and
    // preview follow the knob.
    slider->SetContinuous(true);
    if (foundation::Ref<PenolithSliderCell> cell = PenolithSliderCell::make())
        slider->SetCell(cell.Get());
    return slider;
}

foundation::Ref<kit::Button> MakeCheckBox(const std::string& title, double y)
{
    return PenolithCheckBox::make(kit::RectMake(Margin, y, 240, RowHeight), title);
}

// This helper and the two below accept null because setters also run before LoadView has made the
// controls.
void SetText(kit::TextField* label, const std::string& text)
{
    if (label)
        label->SetStringValue(text);
}

void SetSlider(kit::Slider* slider, double value)
{
    if (slider)
        slider->SetDoubleValue(value);
}

void SetBox(kit::Button* box, bool on)
{
    if (box)
        box->SetState(on ? kit::ControlState::On : kit::ControlState::Off);
}

} // namespace

const foundation::Class* PenolithBrushPastelEditorViewController::StaticClass()
{
    using C = PenolithBrushPastelEditorViewController;
    // The selectors lead to the perform wrappers, which share one signature; performStore
    // therefore takes an object and ignores it.
    static const foundation::Class type("PenolithBrushPastelEditorViewController", kit::ViewController::StaticClass(),
                                        {
                                            foundation::Method("notifySize:", &C::performNotifySize),
                                            foundation::Method("close:", &C::performClose),
                                            foundation::Method("storeCurrentToolParameters", &C::performStore),
                                        });
    return &type;
}

const char* PenolithBrushPastelEditorViewController::ClassName() { return "PenolithBrushPastelEditorViewController"; }

const char* PenolithBrushPastelEditorViewController::StoryboardName() { return "PenolithBrushPickerWindowController"; }

const char* PenolithBrushPastelEditorViewController::WindowControllerIdentifier()
{
    return "Brush Pastel Editor Window Controller";
}

// Built from ClassName, the same name draggableViewDidUpdateWindow hands over when it stores the
// frame. Changing that name would leave frames saved earlier unread.
std::string PenolithBrushPastelEditorViewController::windowFrameKey() { return PenolithPalettePlacement_Key(ClassName()); }

foundation::Ref<PenolithBrushPastelEditorViewController> PenolithBrushPastelEditorViewController::make()
{
    // The nothrow form yields null instead of an exception, and Adopt takes over the new object's
    // first reference.
    return foundation::Ref<PenolithBrushPastelEditorViewController>::Adopt(
        new (std::nothrow) PenolithBrushPastelEditorViewController());
}

void PenolithBrushPastelEditorViewController::registerStoryboard()
{
    kit::Storyboard::RegisterWindowController(
        StoryboardName(), WindowControllerIdentifier(), []() -> foundation::Ref<kit::WindowController> {
            // The temporary Ref from make() lives until this return expression ends, so the window
            // controller has to take its own reference within the call.
            return PenolithPanelWindowController_Make(make().Get(), kit::RectMake(0, 0, WindowWidth, WindowHeight),
                                                      kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel);
        });
}

void PenolithBrushPastelEditorViewController::setCurrentViewControllerProvider(
    std::function<PenolithViewController*()> provider)
{
    ViewControllerProvider() = std::move(provider);
}

PenolithViewController* PenolithBrushPastelEditorViewController::currentViewController()
{
    // A provider that is set decides alone: when it returns null, the application delegate is not
    // asked.
    if (const std::function<PenolithViewController*()>& provider = ViewControllerProvider())
        return provider();
    PenolithAppDelegate* delegate = PenolithAppDelegate::shared();
    return delegate ? foundation::As<PenolithViewController>(delegate->currentViewController()) : nullptr;
}

double PenolithBrushPastelEditorViewController::fittedTitleFontSize(const std::string& text,
                                                                    const std::function<double(double size)>& widthAt)
{
    double size = TitleFontSize;
    // At 10 points of width per point of size, a name measures 220 at 22, 210 at 21 and 200 at 20,
    // where the loop stops because 200 is not above TitleWidth. A very long name stops at 11 even
    // if it is still too wide.
    while (widthAt(size) > TitleWidth && size > SmallestTitleFontSize)
        size -= 1.0;
    return size;
}

std::string PenolithBrushPastelEditorViewController::percentText(int value)
{
    char text[32];
    // The doubled percent sign prints one, so 40 gives "40 %". An int needs at most 11 characters,
    // so the text fits the buffer.
    std::snprintf(text, sizeof text, "%d %%", value);
    return text;
}

std::string PenolithBrushPastelEditorViewController::pixelText(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d px", value);
    return text;
}

void PenolithBrushPastelEditorViewController::setBrushNameString(const std::string& name)
{
    // Measured with the same bold system font the label receives, otherwise the fitted size would
    // not match what is drawn.
    const double size = fittedTitleFontSize(
        name, [&name](double points) { return kit::TextLayout_NaturalSize(name, kit::Font_BoldSystem(points)).width; });
    font_ = kit::Font_BoldSystem(size);
    // ViewDidLoad passes brushNameString_ itself as the name; assigning the string to itself
    // leaves it unchanged.
    brushNameString_ = name;
    if (titleLabel_) {
        titleLabel_->SetFont(font_);
        titleLabel_->SetStringValue(name);
    }
}

// --- The seven values ----------------------------------------------------------

void PenolithBrushPastelEditorViewController::setOpacity(double value)
{
    opacity_ = value;
    PESetStrokeOpacity(value / 100.0f);
    // Never "0 %": a brush at the lowest opacity still paints.
    opacityString_ = percentText(Whole(value * 0.99 + 1.0));
    // Label and field differ slightly: 0 shows "1 %", 50 becomes 50.5 and shows "50 %", and 100
    // shows "100 %".
    SetText(opacityLabel_.Get(), opacityString_);
    SetSlider(opacitySlider_.Get(), value);
    refreshPreview();
    // Builds the stored dictionary from the fields, so it has to run after opacity_ is set. The
    // other setters follow the same order.
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::setSize(float value)
{
    size_ = value;
    // While the slider moves the dabs keep their texture; notifySize has the
    // engine rebuild them once the drag ends.
    PESetBrushWidth(value / 100.0f, false);
    // Read back after the width is set, because size_ is only a percent, while the label and the
    // preview need the width the engine made of it.
    previewSize_ = PEGetBrushWidth();
    sizeString_ = pixelText(Whole(previewSize_));
    SetText(sizeLabel_.Get(), sizeString_);
    SetSlider(sizeSlider_.Get(), value);
    refreshPreview();
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::setPicker(PenolithBrushPickerViewController* picker)
{
    // Kept as a plain view controller; storeCurrentToolParameters casts it to the picker interface
    // when it needs that.
    setPickerViewController(picker);
}

void PenolithBrushPastelEditorViewController::setTextureEnabled(bool value)
{
    // The preview has no input for this switch, so it is not refreshed here.
    textureEnabled_ = value;
    PESetBrushTextureEnabled(value);
    SetBox(textureEnabledBox_.Get(), value);
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::setTexture(double value)
{
    texture_ = value;
    // The engine's ratio runs the other way: a slider at 30 sends 0.7, while the store still
    // receives 0.3.
    PESetBrushTextureRatio(1.0f - value / 100.0f);
    textureString_ = percentText(Whole(value));
    SetText(textureLabel_.Get(), textureString_);
    SetSlider(textureSlider_.Get(), value);
    refreshPreview();
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::setContrast(double value)
{
    contrast_ = value;
    PESetDualBrushAlphaModeLevel(value / 100.0f);
    contrastString_ = percentText(Whole(value));
    SetText(contrastLabel_.Get(), contrastString_);
    SetSlider(contrastSlider_.Get(), value);
    refreshPreview();
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::setCompositingMode(int value)
{
    // Any nonzero value becomes 5, so the 1 sent by the check box and the 5 read from a stored
    // dictionary mean the same.
    compositingMode_ = value ? AutomaticCompositingMode : 0;
    PESetBrushCompositingMode(compositingMode_);
    SetBox(compositingModeBox_.Get(), compositingMode_ != 0);
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::setColorMixEnabled(bool value)
{
    colorMixEnabled_ = value;
    PESetColorMixEnabled(value);
    SetBox(colorMixBox_.Get(), value);
    storeCurrentToolParameters();
}

void PenolithBrushPastelEditorViewController::applyBrushParameters(const foundation::Dictionary* parameters)
{
    // All values are read before the first setter runs, because each setter stores at once. After
    // setOpacity the stored dictionary holds the new opacity beside the six old values, and
    // reading from it then would mix the two sets.
    const PenolithBrushParameterValues values = PenolithBrushParametersStore::valuesOf(parameters);
    setOpacity(static_cast<float>(values.opacity * 100.0));
    setSize(static_cast<float>(values.relativeSize * 100.0));
    setTextureEnabled(values.textureEnabled);
    setTexture(static_cast<float>(values.texture * 100.0));
    setContrast(static_cast<float>(values.contrast * 100.0));
    setCompositingMode(static_cast<int>(values.compositingMode));
    // Once this last setter has run, the store and the controller hold the complete new set.
    setColorMixEnabled(values.colorBlending);
}

void PenolithBrushPastelEditorViewController::refreshPreview()
{
    // Setters called before the view is loaded end here; ViewDidLoad refreshes the preview later
    // through showValues.
    if (!previewView_)
        return;
    previewView_->opacity = opacity_ / 100.0f;
    // The size is the engine's width in pixels; the other three inputs are fractions.
    previewView_->size = previewSize_;
    previewView_->texture = texture_ / 100.0f;
    previewView_->contrast = contrast_ / 100.0f;
    previewView_->SetNeedsDisplay(true);
}

// --- Storing and mirroring -----------------------------------------------------

void PenolithBrushPastelEditorViewController::storeCurrentToolParameters()
{
    PenolithViewController* windowController = currentViewController();
    PenolithBrushParametersStore* store =
        windowController && windowController->store() ? windowController->store() : PenolithBrushParametersStore::shared();
    foundation::Ref<foundation::Dictionary> stored = store ? store->brushParametersForCurrentTool() : nullptr;
    // Without a dictionary for the current tool the controller is not updated either, although the
    // setter has already changed the engine.
    if (!stored)
        return;
    PenolithBrushParameterValues values;
    values.opacity = opacity_ / 100.0;
    values.relativeSize = size_ / 100.0;
    values.textureEnabled = textureEnabled_;
    values.texture = texture_ / 100.0;
    values.contrast = contrast_ / 100.0;
    // Stored as 5 or 0, not as the 1 or 0 that compositingMode() reports.
    values.compositingMode = static_cast<uint64_t>(compositingMode_);
    values.colorBlending = colorMixEnabled_;
    // The defaults are taken from the old dictionary before it is replaced, so editing a value
    // does not alter them.
    foundation::Ref<foundation::Dictionary> parameters =
        PenolithBrushParametersStore::createBrushParameters(values, PenolithBrushParametersStore::defaultsOf(stored.Get()));
    // On failure the old dictionary stays in the store and the controller hears nothing.
    if (!parameters)
        return;
    store->setBrushParametersForCurrentTool(parameters.Get());

    if (!windowController)
        return;
    // The calls below leave this class and could lead to the controller being released, yet it is
    // used until the last line.
    foundation::Ref<PenolithViewController> keep = foundation::RetainRef(windowController);
    windowController->setBrushOpacity(values.opacity);
    windowController->setBrushSize(values.relativeSize);
    windowController->setBrushTextureEnabled(values.textureEnabled);
    windowController->setBrushTextureHeight(values.texture);
    windowController->setBrushContrast(values.contrast);
    windowController->setBrushCompositingMode(compositingMode_);
    windowController->setBrushColorBlending(values.colorBlending);
    // The cast crosses to an interface that kit::ViewController does not declare. It gives null
    // for a missing picker or one without that interface, and the button is then skipped. The mode
    // is read back from the controller, not taken from compositingMode_.
    if (auto* picker = dynamic_cast<PenolithBrushPickerContent*>(pickerViewController_))
        picker->configureCompositingMode(windowController->brushCompositingMode());
}

// --- Actions -------------------------------------------------------------------

void PenolithBrushPastelEditorViewController::notifySize(foundation::Object*)
{
    kit::Event* event = kit::Application_CurrentEvent();
    // Runs at each step of the slider. Moving through 40 and 45 to 50 applies three widths without
    // a rebuild, and the step that arrives with the mouse-up sends 50 again with one.
    if (event && event->Type() == kit::EventType::LeftMouseUp)
        PESetBrushWidth(size_ / 100.0f, true);
}

void PenolithBrushPastelEditorViewController::close(foundation::Object* sender)
{
    // The picker may release this editor while it handles the message.
    foundation::Ref<PenolithBrushPastelEditorViewController> keep = foundation::RetainRef(this);
    foundation::PerformSelector(pickerViewController_, EditAction, sender);
}

void PenolithBrushPastelEditorViewController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    kit::Window* window = GetWindowController() ? GetWindowController()->GetWindow() : nullptr;
    // The view's own window stands in when there is no window controller or it has no window. If
    // that fails too, null is passed on.
    if (!window && GetView())
        window = GetView()->GetWindow();
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), window);
}

// --- View ----------------------------------------------------------------------

void PenolithBrushPastelEditorViewController::LoadView()
{
    // 10 + 180 + 8 = 198, so a value label 56 wide ends at 254, inside the window's 260.
    const double valueX = Margin + SliderWidth + 8;
    draggableView_ = PenolithDraggableView::make(kit::RectMake(0, 0, WindowWidth, WindowHeight));
    foundation::Ref<PenolithHoverButton> closeButton = PenolithHoverButton::make(kit::RectMake(8, WindowHeight - 28, 20, 20));
    // The local variable keeps the hover button's own type, since setHoverImage below cannot be
    // reached through the kit::Button field.
    closeButton_ = closeButton;
    titleLabel_ = kit::TextField::MakeLabel(std::string(), kit::RectMake(30, WindowHeight - 40, TitleWidth, 30));
    // Heights count upward from the bottom: the title sits at 529 - 40 = 489, the preview at 380
    // and the last box at 50.
    previewView_ = foundation::MakeRef<PenolithBrushPreviewView>(kit::RectMake(Margin, 380, WindowWidth - 2 * Margin, 100));
    opacitySlider_ = MakePercentSlider(320);
    sizeSlider_ = MakePercentSlider(260);
    textureEnabledBox_ = MakeCheckBox("Texture", 215);
    textureSlider_ = MakePercentSlider(185);
    contrastSlider_ = MakePercentSlider(125);
    compositingModeBox_ = MakeCheckBox("Multiply", 80);
    colorMixBox_ = MakeCheckBox("Color mixing", 50);
    // The zero texts are placeholders; showValues leaves them until the matching setter has
    // produced a string.
    opacityLabel_ = kit::TextField::MakeLabel(percentText(0), kit::RectMake(valueX, 320, ValueLabelWidth, RowHeight));
    sizeLabel_ = kit::TextField::MakeLabel(pixelText(0), kit::RectMake(valueX, 260, ValueLabelWidth, RowHeight));
    textureLabel_ = kit::TextField::MakeLabel(percentText(0), kit::RectMake(valueX, 185, ValueLabelWidth, RowHeight));
    contrastLabel_ = kit::TextField::MakeLabel(percentText(0), kit::RectMake(valueX, 125, ValueLabelWidth, RowHeight));
    foundation::Ref<kit::TextField> opacityName = kit::TextField::MakeLabel("Opacity", kit::RectMake(Margin, 345, 200, 18));
    foundation::Ref<kit::TextField> sizeName = kit::TextField::MakeLabel("Size", kit::RectMake(Margin, 285, 200, 18));
    foundation::Ref<kit::TextField> contrastName =
        kit::TextField::MakeLabel("Contrast", kit::RectMake(Margin, 150, 200, 18));
    // One test before any wiring lets the code below use every view without checks. On failure
    // SetView is not reached.
    if (!draggableView_ || !closeButton_ || !titleLabel_ || !previewView_ || !opacitySlider_ || !sizeSlider_ ||
        !textureEnabledBox_ || !textureSlider_ || !contrastSlider_ || !compositingModeBox_ || !colorMixBox_ ||
        !opacityLabel_ || !sizeLabel_ || !textureLabel_ || !contrastLabel_ || !opacityName || !sizeName ||
        !contrastName)
        return;
    draggableView_->setDelegate(this);
    // Has to come before the controls are added, because later subviews lie above earlier ones.
    addPaletteBackground();
    closeButton_->SetBordered(false);
    closeButton_->SetImage(PenolithPanelImages_Named("pn20.close"));
    closeButton->setHoverImage(PenolithPanelImages_Named("pn20.close.hover"));
    // The button is built in code, so no nib loading makes this call for it; it comes after the
    // images are set.
    closeButton->awakeFromNib();
    titleLabel_->SetAlignment(kit::TextAlignment::Center);
    // The blocks borrow this controller, which owns the controls.
    closeButton_->SetAction([this](kit::Button* sender) { close(sender); });
    opacitySlider_->SetAction([this](kit::Control*) { setOpacity(static_cast<float>(opacitySlider_->DoubleValue())); });
    // setSize goes first because notifySize sends size_, which must already hold the final slider
    // position.
    sizeSlider_->SetAction([this](kit::Control* sender) {
        setSize(static_cast<float>(sizeSlider_->DoubleValue()));
        notifySize(sender);
    });
    textureSlider_->SetAction([this](kit::Control*) { setTexture(static_cast<float>(textureSlider_->DoubleValue())); });
    contrastSlider_->SetAction(
        [this](kit::Control*) { setContrast(static_cast<float>(contrastSlider_->DoubleValue())); });
    textureEnabledBox_->SetAction(
        [this](kit::Button* sender) { setTextureEnabled(sender->State() == kit::ControlState::On); });
    compositingModeBox_->SetAction(
        [this](kit::Button* sender) { setCompositingMode(sender->State() == kit::ControlState::On ? 1 : 0); });
    colorMixBox_->SetAction([this](kit::Button* sender) { setColorMixEnabled(sender->State() == kit::ControlState::On); });
    // The three name labels have only local Refs, so adding them here is what keeps them alive
    // after LoadView returns.
    for (kit::View* view : std::initializer_list<kit::View*>{
             closeButton_.Get(), titleLabel_.Get(), previewView_.Get(), opacityName.Get(), opacitySlider_.Get(),
             opacityLabel_.Get(), sizeName.Get(), sizeSlider_.Get(), sizeLabel_.Get(), textureEnabledBox_.Get(),
             textureSlider_.Get(), textureLabel_.Get(), contrastName.Get(), contrastSlider_.Get(),
             contrastLabel_.Get(), compositingModeBox_.Get(), colorMixBox_.Get()})
        draggableView_->AddSubview(view);
    SetView(draggableView_.Get());
}

// The palette's rounded translucent backing, under every control; its
// layer clips the tint to the rounded corners.
void PenolithBrushPastelEditorViewController::addPaletteBackground()
{
    const kit::Rect bounds = draggableView_->Bounds();
    foundation::Ref<PenolithPaletteBackgroundView> background = PenolithPaletteBackgroundView::make(bounds);
    foundation::Ref<kit::ImageView> tint =
        foundation::MakeRef<kit::ImageView>(kit::RectMake(0, 0, bounds.size.width, bounds.size.height));
    // Missing backing is tolerated: the palette then works without it.
    if (!background || !tint)
        return;
    background->AddSubview(tint.Get());
    background->setImageView(tint.Get());
    background->setRoundedCorners(true);
    if (kit::Layer* layer = background->GetLayer())
        layer->SetMasksToBounds(true);
    draggableView_->AddSubview(background.Get());
}

void PenolithBrushPastelEditorViewController::ViewDidLoad()
{
    if (!draggableView_)
        return;
    // The title is still empty here, so a brush name is not treated as interface text to
    // translate.
    LocalizeView(draggableView_.Get());
    font_ = kit::Font_BoldSystem(TitleFontSize);
    titleLabel_->SetFont(font_);
    // A name given before the view existed is fitted again now.
    if (!brushNameString_.empty())
        setBrushNameString(brushNameString_);
    // setSize may not have run yet, so the preview starts from the engine's present width.
    previewSize_ = PEGetBrushWidth();
    showValues();
}

// Copies the fields to the controls without calling the setters, so opening the editor changes
// neither the engine nor the stored parameters.
void PenolithBrushPastelEditorViewController::showValues()
{
    SetSlider(opacitySlider_.Get(), opacity_);
    SetSlider(sizeSlider_.Get(), size_);
    SetSlider(textureSlider_.Get(), texture_);
    SetSlider(contrastSlider_.Get(), contrast_);
    // Labels of values not set yet keep their place-holding texts.
    for (auto [label, text] : {std::pair{opacityLabel_.Get(), &opacityString_}, std::pair{sizeLabel_.Get(), &sizeString_},
                               std::pair{textureLabel_.Get(), &textureString_},
                               std::pair{contrastLabel_.Get(), &contrastString_}})
        if (!text->empty())
            SetText(label, *text);
    SetBox(textureEnabledBox_.Get(), textureEnabled_);
    SetBox(compositingModeBox_.Get(), compositingMode_ != 0);
    SetBox(colorMixBox_.Get(), colorMixEnabled_);
    refreshPreview();
}

void PenolithBrushPastelEditorViewController::ViewWillAppear()
{
    kit::Window* window = GetWindowController() ? GetWindowController()->GetWindow() : nullptr;
    if (window) {
        window->SetFloatingPanel(true);
        // With an opaque colour the window would fill the corners outside the rounded backing.
        window->SetBackgroundColor(kit::Color_Clear());
    }
}

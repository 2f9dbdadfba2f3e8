/*
 * Runs the brush tip palette: a row of tip buttons, extra buttons that depend on the tool, and a
 * separate editor window for pastel brushes. configureWithToolName is the hub: it stores the tool
 * and sizes, shows or hides the extras, rebuilds the row and queues a window resize; reloadData
 * repeats it from the stored values. Presses go out to the delegate, the engine wrapper or the
 * help service, while tip drags end in a move, a paste or a replacement. A development flag
 * selects the path type, the defaults category and the default position. The row can be rebuilt
 * only after LoadView has made its controls.
 */
#include "panels/tools/PenolithBrushPickerViewController.h"

#include "panels/tools/PenolithBrushParametersStore.h"
#include "panels/tools/PenolithBrushPastelEditorContent.h"
#include "panels/tools/PenolithBrushTipProperties.h"
#include "panels/tools/PenolithImageResource.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithView.h"
#include "documents/document/PenolithColorPaletteContent.h"
#include "documents/document/PenolithDocument.h"
#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithLocalization.h"
#include "shell/PenolithShellServices.h"
#include "shell/UserDefaultsCategory.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Alert.h"
#include "kit/DraggingInfo.h"
#include "kit/Color.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

using foundation::Ref;

// Key under which the editor's frame is stored and forgotten, per screen; changing the text would
// orphan the frames already saved.
const char* const PenolithBrushPastelEditorClassName = "PenolithBrushPastelEditorViewController";

namespace {

// Distance of a palette without a stored frame from the screen's left edge; the top inset below is
// measured from the screen's top down to the window's top.
constexpr double DefaultLeftInset = 160.0;
constexpr double DefaultTopInset = 110.0;
// The development palette sits this much above the factory one.
constexpr double DevelopmentRaise = 100.0;
// Size of the editor in its default place; a stored frame brings its own size instead.
constexpr double EditorWidth = 260.0;
constexpr double EditorHeight = 529.0;
// Horizontal distance from the palette's right edge to the editor. The next constant is the
// vertical distance used when the editor has to stand under the palette.
constexpr double EditorGap = 100.0;
constexpr double EditorBelowGap = 20.0;
// Space left and right of the close button and after the last item, so the tips start at 4 + 16 +
// 4 = 24.
constexpr double Margin = 4.0;
constexpr double CloseSide = 16.0;
const char* const SourceFile = "PenolithBrushPickerViewController.cpp";
const char* const ConfigureName = "-[PenolithBrushPickerViewController configureWithToolName:nbOfSizes:selectedSize:]";
const char* const SwapName =
    "-[PenolithBrushPickerViewController swapXMLToolWithPath:inUserDefaultsCategory:byXMLToolWithPath:"
    "inUserDefaultsCategory:]";
// Looked up in the defaults of one category at a time, so factory and development tips can live in
// different folders.
const char* const CachesDirectoryKey = "PenolithCachesDirectory";
const char* const DevelopmentCategory = "development";
const char* const SelectedTipImage = "pnm20.tip.selected";

// One set of services shared by all pickers, made on first use; setServices replaces it as a
// whole.
PenolithBrushPickerServices& Services()
{
    static PenolithBrushPickerServices services;
    return services;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool IsOneOf(const std::string& tool, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (tool == name)
            return true;
    return false;
}

// Null for a missing dictionary, a missing or wrongly typed list, an index past its end or an
// entry that is no image, so callers need no checks of their own.
kit::Image* PropertyImage(const foundation::Dictionary* properties, size_t index)
{
    auto* images = properties ? foundation::As<foundation::Array>(
                                    properties->ObjectForKey(std::string_view(PenolithBrushPropertyImagesKey)))
                              : nullptr;
    return images && images->Count() > index ? foundation::As<kit::Image>(images->ObjectAtIndex(index)) : nullptr;
}

// Returns a copy of the text, which therefore outlives the dictionary; an absent entry or one of
// another type gives nothing, not an empty text.
std::optional<std::string> PropertyString(const foundation::Dictionary* properties, const char* key)
{
    auto* value = properties ? foundation::As<foundation::String>(properties->ObjectForKey(std::string_view(key))) : nullptr;
    if (!value)
        return std::nullopt;
    return std::string(value->View());
}

// A relative path that stays inside its folder: no root, no "..".
bool StaysInside(const std::string& path)
{
    // The test is on the text alone and touches no disk. An empty path is refused too, since
    // joined to a folder it would name the folder itself.
    std::filesystem::path parsed(path);
    if (path.empty() || parsed.is_absolute() || parsed.has_root_name())
        return false;
    // Compares whole components: "a/../b" is refused although it would end inside the folder,
    // while a file called "a..b" passes.
    for (const std::filesystem::path& part : parsed)
        if (part == "..")
            return false;
    return true;
}

// Switches the process-wide category as a side effect and leaves it switched. Whoever calls this
// must save the category first and put it back afterwards, as swapXMLToolWithPath does.
foundation::UserDefaults* CategoryDefaults(const std::optional<std::string>& category)
{
    UserDefaultsCategory_SetCategory(category ? std::string_view(*category) : std::string_view());
    return UserDefaultsCategory_CategoryUserDefaults();
}

// An empty result stands for both missing defaults and a missing entry; the caller treats either
// as a failure.
std::string CachesDirectory(foundation::UserDefaults* defaults)
{
    Ref<foundation::String> folder = defaults ? defaults->StringForKey(CachesDirectoryKey) : nullptr;
    return folder ? std::string(folder->View()) : std::string();
}

std::string Describe(const std::optional<std::string>& category) { return category ? *category : "(null)"; }

} // namespace

// Ties each action name to its member function for lookup by name. The table is a local static,
// built on the first call, so the returned pointer stays valid and is the same each time.
const foundation::Class* PenolithBrushPickerViewController::StaticClass()
{
    using C = PenolithBrushPickerViewController;
    static const foundation::Class type("PenolithBrushPickerViewController", kit::ViewController::StaticClass(),
                                        {
                                            foundation::Method("brushTipButtonPressed:", &C::brushTipButtonPressed),
                                            foundation::Method("multiplyButtonToggled:", &C::multiplyButtonToggled),
                                            foundation::Method("dryButtonToggled:", &C::dryButtonToggled),
                                            foundation::Method("alphaLockButtonToggled:", &C::alphaLockButtonToggled),
                                            foundation::Method("helpButtonToggled:", &C::helpButtonToggled),
                                            foundation::Method("edit:", &C::edit),
                                            foundation::Method("dismiss:", &C::dismiss),
                                            foundation::Method("minusPressed:", &C::minusPressed),
                                            foundation::Method("plusPressed:", &C::plusPressed),
                                            foundation::Method("duplicate:", &C::duplicate),
                                            foundation::Method("load:", &C::load),
                                            foundation::Method("reload:", &C::reload),
                                            foundation::Method("rename:", &C::rename),
                                            foundation::Method("backup:", &C::backup),
                                            foundation::Method("deleteBrush:", &C::deleteBrush),
                                            foundation::Method("toggleLock:", &C::toggleLock),
                                        });
    return &type;
}

// Also the key of the palette's stored frame. Factory and development palettes use the same one
// and so share a single saved position.
const char* PenolithBrushPickerViewController::ClassName() { return "PenolithBrushPickerViewController"; }
const char* PenolithBrushPickerViewController::StoryboardName() { return "PenolithBrushPickerWindowController"; }
const char* PenolithBrushPickerViewController::WindowControllerIdentifier() { return "Brush Picker Window Controller"; }
const char* PenolithBrushPickerViewController::EditorIdentifier() { return "Brush Pastel Editor Window Controller"; }

Ref<PenolithBrushPickerViewController> PenolithBrushPickerViewController::make(bool developmentPalette)
{
    // The non-throwing new gives a null reference when memory runs out, so callers have to test
    // the result.
    return Ref<PenolithBrushPickerViewController>::Adopt(new (std::nothrow)
                                                             PenolithBrushPickerViewController(developmentPalette));
}

void PenolithBrushPickerViewController::setServices(PenolithBrushPickerServices services)
{
    Services() = std::move(services);
}

// Registers a maker, not a window: each instantiation runs the block and gets its own picker and
// window.
void PenolithBrushPickerViewController::registerStoryboard()
{
    kit::Storyboard::RegisterWindowController(
        StoryboardName(), WindowControllerIdentifier(), []() -> Ref<kit::WindowController> {
            Ref<PenolithBrushPickerViewController> picker = make();
            // 24 points wide (2 * 4 + 16), just enough for the close button; reloadWindowSize
            // gives the window its real width once the row is laid out.
            Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
                kit::RectMake(0, 0, 2 * Margin + CloseSide, PaletteHeight),
                kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
            if (!picker || !window)
                return nullptr;
            Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(picker.Get());
            return controller;
        });
}

// --- Collaborators -----------------------------------------------------------------

PenolithDocument* PenolithBrushPickerViewController::currentDocument() const
{
    // Null both when nothing is represented and when the object is not a document; callers must
    // allow for either.
    return dynamic_cast<PenolithDocument*>(RepresentedObject());
}

PenolithEngineWrapper* PenolithBrushPickerViewController::engineWrapper() const
{
    // A wrapper set on this controller takes precedence over the shared one; store() follows the
    // same pattern.
    return wrapper_ ? wrapper_ : PenolithEngineWrapper::sharedInstance();
}

PenolithBrushParametersStore* PenolithBrushPickerViewController::store() const
{
    return store_ ? store_ : PenolithBrushParametersStore::shared();
}

void PenolithBrushPickerViewController::showHelp(const std::string& helpType, bool contextual) const
{
    // The injected service wins and ends the call, so help is shown once. With neither service set
    // the request is dropped silently.
    if (Services().showHelp) {
        Services().showHelp(helpType, 0, contextual);
        return;
    }
    const PenolithShellServices& shell = PenolithShellServices_Get();
    if (shell.showHelp)
        shell.showHelp(helpType, 0, contextual);
}

void PenolithBrushPickerViewController::setPaletteDelegate(kit::ViewController* documentViewController)
{
    // A controller that does not implement the delegate interface leaves the delegate null, which
    // also clears an earlier one. The actions test for null before they call it.
    delegate_ = dynamic_cast<PenolithBrushPickerViewControllerDelegate*>(documentViewController);
}

// --- Brush properties ----------------------------------------------------------------

bool PenolithBrushPickerViewController::isBrushEditable(const std::optional<std::string>& toolName) const
{
    // Without a name the store's current tool is judged, not toolName_. The editor methods rely on
    // this, since they also read their values from the store.
    const std::string& name = toolName ? *toolName : store()->currentToolName();
    // A substring test, so a longer tool name with "pastel" anywhere in it is editable too.
    return Contains(name, "pastel");
}

Ref<foundation::Dictionary> PenolithBrushPickerViewController::brushPropertiesForToolName(const std::string& toolName,
                                                                                       uint64_t size) const
{
    PenolithBrushTipLookups lookups;
    lookups.localizedString = [](const std::string& key) { return Localize(key); };
    return PenolithBrushTipProperties_ForTool(toolName, size, lookups);
}

Ref<kit::Image> PenolithBrushPickerViewController::tintedImage(const kit::Image* image)
{
    return PenolithBrushTipProperties_TintedImage(image);
}

// --- Configuration --------------------------------------------------------------------

void PenolithBrushPickerViewController::configureWithToolName(const std::string& toolName, uint64_t numberOfSizes,
                                                              uint64_t selectedSize)
{
    // Help, document and window calls follow; this reference keeps the controller alive should one
    // of them drop the last other one.
    Ref<PenolithBrushPickerViewController> keep = foundation::RetainRef(this);
    // Stored before the view test, so a call that comes without a view is still remembered and
    // reloadData can carry it out later.
    toolName_ = toolName;
    nbOfSizes_ = numberOfSizes;
    selectedSize_ = selectedSize;
    // Starts empty for the new tool and is filled below under the sizes as text, "1", "2" and so
    // on. reloadEditorData looks up the current brush with the same kind of key.
    brushProperties_ = foundation::Dictionary::Make();
    if (!GetView())
        return;

    const bool editable = isBrushEditable(toolName);
    // These setters work out constraint constants from the hidden state of the other buttons,
    // which here may still be that of the previous tool. The order settles it: the alpha lock call
    // writes the help constant last and the help call writes the dry constant last, both after
    // settings and multiply are up to date. Reload is false throughout, because one resize is
    // queued at the end.
    setSettingsButtonHidden(!editable, false);
    // Exact names, unlike the pastel test: "pastel" and "fill" are not listed and keep the
    // multiply button.
    setMultiplyButtonHidden(IsOneOf(toolName, {"ruler", "cutter", "smudge", "pencil", "watercolor", "eraser"}), false);
    // Depends on the engine's main layer and not on the tool, so it is right only as of this call;
    // a layer that dries later needs another call.
    setDryButtonHidden(!PEIsMainLayerWet(), false);
    setAlphaLockButtonHidden(toolName != "fill", false);
    setHelpButtonHidden(!(IsOneOf(toolName, {"watercolor", "fill", "cutter"}) || editable), false);

    // Help shown on a tool change passes false for contextual; the help button passes true for the
    // same topics.
    if (toolName == "fill")
        showHelp("help.pattern", false);
    else if (toolName == "cutter")
        showHelp("help.cutter", false);
    else if (editable && toolName == "pastel")
        showHelp("help.pastel", false);

    PenolithDocument* document = currentDocument();
    if (document) {
        // The document may not have its canvas yet; the current view then supplies the color for
        // the palette.
        PenolithView* canvas = document->penolithView();
        if (!canvas)
            canvas = PenolithView::currentViewAfterCreate(false, false);
        if (PenolithColorPaletteContent* palette = document->colorPalette(); palette && canvas)
            palette->setCurrentColor(canvas->color());
    }

    kit::Window* window = paletteWindow();
    // The cutter has no tips to choose, so its palette is taken off screen and the rebuild is
    // skipped. The previous tool's buttons and selection stay in place until another tool is
    // configured.
    if (toolName == "cutter") {
        if (window && window->IsVisible())
            window->OrderOut();
        return;
    }
    // Brings back a palette that the cutter or the user put away, but only when the document wants
    // both its tips and its palettes visible. Without a document the window stays as it is.
    if (window && !window->IsVisible() && document && !document->areBrushTipsHidden() &&
        document->arePalettesVisible()) {
        if (kit::WindowController* controller = GetWindowController())
            controller->ShowWindow();
    }

    // The old buttons go with this rebuild, and with them the selection.
    currentSelectedButton_ = nullptr;
    // The new row is gathered aside while tipButtons_ still holds the old one, so the old buttons
    // are not released from there until the loop is done.
    std::vector<Ref<PenolithPaletteBrushTipButton>> buttons;
    std::vector<Ref<kit::View>> views;
    // Sizes count from 1, and the size doubles as the tip's index in a drag. The row refuses index
    // 0, so a count from 0 would make the first tip impossible to drop. With zero sizes the row is
    // simply empty.
    for (uint64_t size = 1; size <= numberOfSizes; ++size) {
        Ref<PenolithPaletteBrushTipButton> button = PenolithPaletteBrushTipButton::make();
        // Out of memory: the row ends early and the buttons made so far are still used.
        if (!button)
            break;
        button->setBrushTipSize(static_cast<long>(size));
        Ref<foundation::Dictionary> properties = brushPropertiesForToolName(toolName, size);
        brushProperties_->SetObjectForKey(properties.Get(), std::to_string(size));
        button->SetBackgroundColor(kit::Color_Clear());
        button->SetBackgroundPattern(nullptr);
        PenolithPaletteBrushTipButton* raw = button.Get();
        // The block borrows this controller, which owns the buttons.
        button->SetAction([this](kit::Button* sender) { brushTipButtonPressed(sender); });
        // The image list holds the alternate image first: entry 1 is the normal image, entry 0 the
        // alternate. A short list gives null for the missing one.
        button->SetImage(PropertyImage(properties.Get(), 1));
        button->SetAlternateImage(PropertyImage(properties.Get(), 0));
        button->setBrushTipFilePath(PropertyString(properties.Get(), PenolithBrushPropertyFilePathKey));
        // A button offers its own tip under this palette's type but accepts the other palette's. A
        // drop on a button thus brings a tip across, while reordering within the palette goes
        // through the row.
        button->setFilePathType(ownPathType());
        button->setAcceptedFilePathType(otherPathType());
        button->setDropDelegate(this);
        button->setBrushTipIndex(static_cast<long>(size));
        foundation::ConsoleDebugLog("%s (%d) %s", SourceFile, 91, ConfigureName);
        // A selected size outside 1 to numberOfSizes matches no button; the selection stays null
        // and the next press counts as a new pick.
        if (size == selectedSize) {
            currentSelectedButton_ = raw;
            raw->SetState(kit::ControlState::On);
            raw->SetBackgroundPattern(PenolithImageResource_Named(SelectedTipImage).Get());
        }
        buttons.push_back(button);
        views.push_back(button);
    }
    // The old buttons lose this owner here. One of them may be the button whose press led to this
    // rebuild, which is why brushTipButtonPressed holds its sender.
    tipButtons_ = std::move(buttons);
    brushesStackView_->SetViews(views);
    // Must follow SetViews, because the layout asks the row for its fitting width.
    layoutPalette();
    queueReloadWindowSize();
}

void PenolithBrushPickerViewController::reloadData() { configureWithToolName(toolName_, nbOfSizes_, selectedSize_); }

void PenolithBrushPickerViewController::configureCompositingMode(int32_t mode)
{
    // Any mode but 0 shows as on, so the button does not tell one non-zero mode from another.
    if (kit::Button* multiply = brushMultiplyButton())
        multiply->SetState(mode != 0 ? kit::ControlState::On : kit::ControlState::Off);
}

void PenolithBrushPickerViewController::markBrushButtonAsSelectedForSize(uint64_t size)
{
    // Remembered even when there is no row yet, so the next rebuild selects this size.
    selectedSize_ = size;
    if (!brushesStackView())
        return;
    // Changes the on and off states alone. The background pattern and currentSelectedButton_
    // follow at the next rebuild, which starts from selectedSize_.
    for (const Ref<kit::View>& view : brushesStackView_->ArrangedSubviews()) {
        if (auto* button = foundation::As<PenolithPaletteBrushTipButton>(view.Get()))
            button->SetState(static_cast<uint64_t>(button->brushTipSize()) == size ? kit::ControlState::On
                                                                                     : kit::ControlState::Off);
    }
}

// --- Extra buttons ---------------------------------------------------------------------

bool PenolithBrushPickerViewController::extraHidden(Extra extra)
{
    // A button that was never made counts as hidden, so the constants leave no room for it.
    kit::Button* button = extraButton(extra);
    return !button || button->IsHidden();
}

// Button and background must change together: extraHidden reads the button's flag, layoutPalette
// the background's. If they differed, constants and frames would disagree about what is visible.
void PenolithBrushPickerViewController::setExtraHidden(Extra extra, bool hidden)
{
    if (kit::Button* button = extraButton(extra))
        button->SetHidden(hidden);
    if (kit::View* background = extraBackground(extra))
        background->SetHidden(hidden);
}

void PenolithBrushPickerViewController::setSettingsButtonHidden(bool hidden, bool reload)
{
    if (!GetView())
        return;
    setExtraHidden(Extra::Settings, hidden);
    const double multiplyHidden = extraHidden(Extra::Multiply) ? ButtonSlot : 0.0;
    const double alphaHidden = extraHidden(Extra::AlphaLock) ? ButtonSlot : 0.0;
    // The base shrinks when the settings button itself is hidden, and one slot comes off for a
    // hidden multiply button. With settings shown and multiply hidden the result is 103 -
    // ButtonSlot. Alpha lock does not enter into the dry constant here, but it does into the help
    // constant below.
    dryConstraint_->setConstant((hidden ? 52.0 : 103.0) - multiplyHidden);
    helpConstraint_->setConstant((hidden ? 1.0 : 52.0) - multiplyHidden - alphaHidden);
    layoutPalette();
    if (reload)
        queueReloadWindowSize();
}

void PenolithBrushPickerViewController::setMultiplyButtonHidden(bool hidden, bool reload)
{
    if (!GetView())
        return;
    setExtraHidden(Extra::Multiply, hidden);
    const double settingsHidden = extraHidden(Extra::Settings) ? ButtonSlot : 0.0;
    const double alphaHidden = extraHidden(Extra::AlphaLock) ? ButtonSlot : 0.0;
    // Mirrors the settings case with the two roles exchanged, so either call gives the same
    // constant when both buttons are visible: 103 for dry.
    dryConstraint_->setConstant((hidden ? 52.0 : 103.0) - settingsHidden);
    helpConstraint_->setConstant((hidden ? 1.0 : 52.0) - alphaHidden - settingsHidden);
    layoutPalette();
    if (reload)
        queueReloadWindowSize();
}

// Moves no constants: the dry button stands last in the row, so no other button's place depends on
// it.
void PenolithBrushPickerViewController::setDryButtonHidden(bool hidden, bool reload)
{
    if (!GetView())
        return;
    setExtraHidden(Extra::Dry, hidden);
    layoutPalette();
    if (reload)
        queueReloadWindowSize();
}

void PenolithBrushPickerViewController::setAlphaLockButtonHidden(bool hidden, bool reload)
{
    if (!GetView())
        return;
    setExtraHidden(Extra::AlphaLock, hidden);
    const double multiplyHidden = extraHidden(Extra::Multiply) ? ButtonSlot : 0.0;
    const double settingsHidden = extraHidden(Extra::Settings) ? ButtonSlot : 0.0;
    // Writes the help constant alone. With all three buttons before it visible it is 52; each
    // hidden one among multiply and settings takes off a slot.
    helpConstraint_->setConstant((hidden ? 1.0 : 52.0) - multiplyHidden - settingsHidden);
    layoutPalette();
    if (reload)
        queueReloadWindowSize();
}

void PenolithBrushPickerViewController::setHelpButtonHidden(bool hidden, bool reload)
{
    if (!GetView())
        return;
    setExtraHidden(Extra::Help, hidden);
    const double multiplyHidden = extraHidden(Extra::Multiply) ? ButtonSlot : 0.0;
    const double settingsHidden = extraHidden(Extra::Settings) ? ButtonSlot : 0.0;
    // Help stands before dry, so hiding it lowers the base from 154 to 103. Its own constant is
    // left alone, as a hidden button needs no place.
    dryConstraint_->setConstant((hidden ? 103.0 : 154.0) - multiplyHidden - settingsHidden);
    layoutPalette();
    if (reload)
        queueReloadWindowSize();
}

// Sets the frames by hand from left to right and does not read the two constraint constants. It
// sizes the background box but not the window, so a change of width needs reloadWindowSize
// afterwards.
void PenolithBrushPickerViewController::layoutPalette()
{
    // The setters can come here before LoadView has made the box and the row.
    if (!backgroundBox_ || !brushesStackView_)
        return;
    const double tipsX = Margin + CloseSide + Margin;
    const double tipsY = (PaletteHeight - TipSide) / 2.0;
    const double tipsWidth = brushesStackView_->FittingWidth();
    // The frame is set before Layout so that the row arranges its buttons within the new width.
    brushesStackView_->SetFrame(kit::RectMake(tipsX, tipsY, tipsWidth, TipSide));
    brushesStackView_->Layout();
    double x = tipsX + tipsWidth + 1.0;
    // Left to right after the tips, the visible ones only.
    constexpr Extra order[] = {Extra::Settings, Extra::Multiply, Extra::AlphaLock, Extra::Help, Extra::Dry};
    for (Extra extra : order) {
        // The background's flag decides, and a hidden extra takes no space: the next visible one
        // moves up to the same x.
        kit::View* background = extraBackgrounds_[static_cast<int>(extra)].Get();
        if (!background || background->IsHidden())
            continue;
        background->SetFrameOrigin(kit::PointMake(x, tipsY));
        x += ButtonSlot;
    }
    // Replaces the 1 point gap after the tips with the right margin. With tips 200 wide and no
    // extras, x is 24 + 200 + 1 = 225 and the width 228, which is 24 + 200 + 4.
    const double width = x + Margin - 1.0;
    backgroundBox_->SetFrameSize(kit::SizeMake(width, PaletteHeight));
    if (devLabel_)
        devLabel_->SetFrameOrigin(kit::PointMake(Margin, PaletteHeight - 14.0));
}

// Puts the resize off until the current call has returned to the main queue. The block holds a
// reference, so the controller lives until it has run. Several queued resizes do no more than set
// the latest size again.
void PenolithBrushPickerViewController::queueReloadWindowSize()
{
    Ref<PenolithBrushPickerViewController> self = foundation::RetainRef(this);
    kit::MainQueue_Async([self] { self->reloadWindowSize(); });
}

void PenolithBrushPickerViewController::reloadWindowSize()
{
    // A resize can be due while the palette has no window yet; it is dropped, and ViewDidAppear
    // makes up for it.
    kit::Window* window = paletteWindow();
    if (!window || !GetView())
        return;
    const kit::Size size = kit::SizeMake(backgroundBox_->Frame().size.width, GetView()->Frame().size.height);
    // Equal minimum and maximum fix the size against resizing by the user. They change before the
    // frame does, so that the old limits do not stand against the new size. The origin is kept, so
    // the palette grows and shrinks at its right side.
    window->SetMinSize(size);
    window->SetMaxSize(size);
    const kit::Rect frame = window->Frame();
    // The kit draws no frame animations: the stroke check of an animated
    // resize has nothing to hold back.
    window->SetFrame(kit::RectMake(frame.origin.x, frame.origin.y, size.width, size.height));
}

// --- Actions -------------------------------------------------------------------------------

void PenolithBrushPickerViewController::brushTipButtonPressed(foundation::Object* sender)
{
    // The delegate call and the rebuild below can release both this controller and the pressed
    // button while its action is still running; the two references keep them until the end.
    Ref<PenolithBrushPickerViewController> keep = foundation::RetainRef(this);
    auto* button = foundation::As<PenolithPaletteBrushTipButton>(sender);
    if (!button)
        return;
    Ref<PenolithPaletteBrushTipButton> held = foundation::RetainRef(button);
    // A press on the selected tip may have switched it off, so it is put on again. The delegate
    // hears nothing, as the brush has not changed.
    if (button == currentSelectedButton_) {
        button->SetState(kit::ControlState::On);
    } else {
        if (currentSelectedButton_)
            currentSelectedButton_->SetState(kit::ControlState::Off);
        // Set before the delegate is called, because the delegate may reconfigure the palette,
        // which replaces or clears this pointer. Nothing after the call relies on it.
        currentSelectedButton_ = button;
        if (delegate_)
            delegate_->pickerBrushPicked(this, toolName_, static_cast<uint64_t>(button->brushTipSize()));
    }
    // Rebuilds from selectedSize_, which a press does not set. The delegate is expected to report
    // the new size back, through markBrushButtonAsSelectedForSize or configureWithToolName, during
    // the call above; otherwise the rebuild shows the earlier size as selected.
    reloadData();
}

void PenolithBrushPickerViewController::multiplyButtonToggled(foundation::Object* sender)
{
    // A sender that is not a button gives null and is reported as off, mode 0.
    auto* button = foundation::As<kit::Button>(sender);
    if (delegate_)
        delegate_->pickerCompositingModeChanged(this, toolName_,
                                                button && button->State() == kit::ControlState::On ? 5 : 0);
}

void PenolithBrushPickerViewController::dryButtonToggled(foundation::Object*)
{
    if (delegate_)
        delegate_->pickerDidRequestDry(this);
}

void PenolithBrushPickerViewController::alphaLockButtonToggled(foundation::Object* sender)
{
    auto* button = foundation::As<kit::Button>(sender);
    // Goes straight to the engine wrapper and not through the delegate, so it works without one.
    engineWrapper()->setAlphaLocked(button && button->State() == kit::ControlState::On);
}

void PenolithBrushPickerViewController::helpButtonToggled(foundation::Object*)
{
    if (toolName_ == "fill")
        showHelp("help.pattern", true);
    else if (toolName_ == "cutter")
        showHelp("help.cutter", true);
    else if (toolName_ == "pastel")
        showHelp("help.pastel", true);
    else if (toolName_ == "watercolor")
        showHelp("help.watercolor", true);
}

void PenolithBrushPickerViewController::dismiss(foundation::Object*)
{
    // Runs the application's own command with its menu item as sender instead of closing the
    // window here, so the close button and the menu take the same path.
    if (PenolithAppDelegate* delegate = PenolithAppDelegate::shared())
        delegate->toolSizes(delegate->outlets().toggleBrushTipsMenuItem.Get());
}

// --- The pastel brush editor ----------------------------------------------------------------

void PenolithBrushPickerViewController::edit(foundation::Object*)
{
    Ref<PenolithBrushPickerViewController> keep = foundation::RetainRef(this);
    kit::Button* settings = brushSettingsButton();
    // The same action opens and closes: an existing window controller means the editor is open.
    // reloadEditorData uses this branch to close it.
    if (editorWindowController_) {
        if (settings)
            settings->SetState(kit::ControlState::Off);
        // Moved out of the member first, so anything called during the closing already finds no
        // editor. The local reference keeps the window alive until this branch returns.
        Ref<kit::WindowController> editor = std::move(editorWindowController_);
        // The content knows the picker by pointer; it is cut loose here because it could outlive
        // the palette's interest in it.
        if (auto* content = dynamic_cast<PenolithBrushPastelEditorContent*>(editor->ContentViewController()))
            content->setPicker(nullptr);
        if (kit::Window* window = editor->GetWindow())
            window->OrderOut();
        return;
    }
    if (!isBrushEditable(std::nullopt))
        return;
    if (settings)
        settings->SetState(kit::ControlState::On);
    // Each opening makes a new editor from the storyboard, so its fields hold no values until
    // reloadEditorData fills them.
    Ref<kit::WindowController> editor = kit::Storyboard_InstantiateWindowController(StoryboardName(), EditorIdentifier());
    kit::Window* window = editor ? editor->GetWindow() : nullptr;
    if (!window) {
        // No editor to open: the button tells so by going off again.
        if (settings)
            settings->SetState(kit::ControlState::Off);
        return;
    }
    // Has to be set before the placement and the reload below, since both return at once when
    // there is no editor.
    editorWindowController_ = editor;
    window->SetFloatingPanel(true);
    window->OrderFront();
    setEditorWindowControllerFrame();
    reloadEditorData();
}

void PenolithBrushPickerViewController::reloadEditorData()
{
    if (!editorWindowController_)
        return;
    // The tool has changed to one the editor cannot handle. As the editor is open, edit takes its
    // closing branch; it cannot come back here from there.
    if (!isBrushEditable(std::nullopt)) {
        edit(nullptr);
        return;
    }
    auto* editor = dynamic_cast<PenolithBrushPastelEditorContent*>(editorWindowController_->ContentViewController());
    if (!editor)
        return;
    editor->setPicker(this);
    // The size index comes from the store, the dictionary from the last configuration. If it has
    // no such size, the properties are null and the brush name is shown empty.
    auto* properties = brushProperties_ ? foundation::As<foundation::Dictionary>(brushProperties_->ObjectForKey(
                                              std::to_string(store()->currentBrushSizeIndex())))
                                        : nullptr;
    editor->setBrushName(PropertyString(properties, PenolithBrushPropertyNameKey).value_or(std::string()));
    Ref<foundation::Dictionary> parameters = store()->brushParametersForCurrentTool();
    const PenolithBrushParameterValues values = PenolithBrushParametersStore::valuesOf(parameters.Get());
    // The store keeps these values as fractions and the editor takes percentages: 0.35 is shown as
    // 35. Mode, blending and the texture switch are passed on unscaled.
    editor->setOpacity(values.opacity * 100.0);
    editor->setRelativeSize(values.relativeSize * 100.0);
    editor->setTextureEnabled(values.textureEnabled);
    editor->setTexture(values.texture * 100.0);
    editor->setContrast(values.contrast * 100.0);
    editor->setCompositingMode(static_cast<int>(values.compositingMode));
    editor->setColorBlending(values.colorBlending);
}

void PenolithBrushPickerViewController::setEditorWindowControllerFrame()
{
    kit::Window* editor = editorWindowController_ ? editorWindowController_->GetWindow() : nullptr;
    kit::Window* palette = paletteWindow();
    Ref<kit::Screen> screen = referenceScreen();
    if (!editor || !palette || !screen)
        return;
    const kit::Rect p = palette->Frame();
    // Right of the palette with the tops level. A palette at (160, 700) sized 300 by 60 puts the
    // editor at x = 160 + 300 + 100 = 560 and y = 700 + 60 - 529 = 231.
    kit::Rect frame = kit::RectMake(p.origin.x + p.size.width + EditorGap, p.origin.y + p.size.height - EditorHeight,
                                    EditorWidth, EditorHeight);
    if (std::optional<kit::Rect> stored = PenolithPalettePlacement_UsableFrame(
            foundation::UserDefaults::Standard(), PenolithBrushPastelEditorClassName, screen.Get()))
        frame = *stored;
    // The stored frame is looked up for the canvas's screen, but the fit is judged on the screen
    // the palette stands on.
    Ref<kit::Screen> paletteScreen = palette->GetScreen();
    const kit::Rect visible = paletteScreen ? paletteScreen->VisibleFrame() : screen->VisibleFrame();
    // Applies to a stored frame as well as to the default one, and tests the right edge only. In
    // the example above a visible right edge at 800 is passed by 560 + 260 = 820, so the editor
    // moves to x = 160 and y = 700 - 529 - 20 = 151, under the palette.
    if (frame.origin.x + frame.size.width > visible.origin.x + visible.size.width) {
        frame.origin.x = p.origin.x;
        frame.origin.y = p.origin.y - frame.size.height - EditorBelowGap;
    }
    editor->SetFrame(frame);
}

void PenolithBrushPickerViewController::resetExtendedBrushEditorPosition()
{
    Ref<kit::Screen> screen = referenceScreen();
    if (!screen)
        return;
    // Has to come before the placement, which prefers a stored frame to the default one. With no
    // editor open this is the whole effect, and the next opening uses the default place.
    PenolithPalettePlacement_Forget(foundation::UserDefaults::Standard(), PenolithBrushPastelEditorClassName,
                                    screen.Get());
    setEditorWindowControllerFrame();
}

// --- Placement -------------------------------------------------------------------------------

kit::Window* PenolithBrushPickerViewController::paletteWindow()
{
    if (kit::WindowController* controller = GetWindowController())
        if (kit::Window* window = controller->GetWindow())
            return window;
    // The view is asked for only once it is loaded, so a mere search for the window does not bring
    // the view into being.
    kit::View* view = IsViewLoaded() ? GetView() : nullptr;
    return view ? view->GetWindow() : nullptr;
}

// Prefers the canvas's screen, so the palettes appear next to the drawing, then the palette's own,
// then the main one. The result can still be null, and callers test it.
Ref<kit::Screen> PenolithBrushPickerViewController::referenceScreen()
{
    PenolithDocument* document = currentDocument();
    PenolithView* canvas = document ? document->penolithView() : nullptr;
    if (kit::Window* canvasWindow = canvas ? canvas->GetWindow() : nullptr)
        if (Ref<kit::Screen> screen = canvasWindow->GetScreen())
            return screen;
    if (kit::Window* window = paletteWindow())
        if (Ref<kit::Screen> screen = window->GetScreen())
            return screen;
    return kit::Screen::Main();
}

kit::Point PenolithBrushPickerViewController::defaultOffset(kit::Screen* screen, bool reset)
{
    kit::Window* window = paletteWindow();
    const double h = window ? window->Frame().size.height : PaletteHeight;
    const double top = screen->Frame().size.height;
    // Coordinates grow upwards. On a screen 1000 high with a window 60 high the factory palette
    // gets y = 1000 - 110 - 60 = 830.
    double y = top - DefaultTopInset - h;
    // In the same example a development palette stands at 930, above the factory one; after a
    // reset it stands at 1000 - 110 - 120 - 10 = 760, so its top is 10 points below the factory
    // palette's bottom edge.
    if (isDevPalette_)
        y = reset ? top - DefaultTopInset - 2.0 * h - 10.0 : y + DevelopmentRaise;
    return kit::PointMake(DefaultLeftInset, y);
}

void PenolithBrushPickerViewController::addPaletteInCurrentScreen()
{
    kit::Window* window = paletteWindow();
    Ref<kit::Screen> screen = referenceScreen();
    if (!window || !screen)
        return;
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    bool restored = false;
    if (isDevPalette_) {
        // The two kinds share one stored frame; the development palette
        // stands 100 points above the frame the factory one saved.
        if (std::optional<kit::Rect> stored =
                PenolithPalettePlacement_UsableFrame(defaults, ClassName(), screen.Get())) {
            window->SetFrame(kit::RectMake(stored->origin.x, stored->origin.y + DevelopmentRaise, stored->size.width,
                                           stored->size.height));
            restored = true;
        }
    }
    // Reached by the factory palette and by a development palette for which this screen has no
    // usable stored frame.
    if (!restored)
        PenolithPalettePlacement_AddInScreen(defaults, ClassName(), window, screen.Get(),
                                             defaultOffset(screen.Get(), false));
    // The editor's default place is measured from the palette, so it is set after the palette has
    // its frame.
    setEditorWindowControllerFrame();
}

void PenolithBrushPickerViewController::resetPalettePosition()
{
    kit::Window* window = paletteWindow();
    Ref<kit::Screen> screen = referenceScreen();
    if (!window || !screen)
        return;
    // Passes true for reset, which puts a development palette under the factory one's default
    // place instead of above it.
    PenolithPalettePlacement_Reset(foundation::UserDefaults::Standard(), ClassName(), window, screen.Get(),
                                   defaultOffset(screen.Get(), true));
    resetExtendedBrushEditorPosition();
}

// Called by the background box, which is the drag handle; the frame saved here is the one
// addPaletteInCurrentScreen looks up.
void PenolithBrushPickerViewController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), paletteWindow());
}

// --- Tip drags ---------------------------------------------------------------------------------

std::string PenolithBrushPickerViewController::ownPathType() const
{
    // This and otherPathType are exact opposites, so one flag decides which drags count as the
    // palette's own and which come from the other one.
    return isDevPalette_ ? PenolithBrushTipDevelopPathType : PenolithBrushTipFactoryPathType;
}

std::string PenolithBrushPickerViewController::otherPathType() const
{
    return isDevPalette_ ? PenolithBrushTipFactoryPathType : PenolithBrushTipDevelopPathType;
}

std::optional<std::string> PenolithBrushPickerViewController::userDefaultsCategory(bool ownKind) const
{
    // Asking for the other kind flips the flag. In a development palette the own kind gives
    // "development" and the other kind nothing; in a factory palette it is the reverse.
    const bool development = ownKind ? isDevPalette_ : !isDevPalette_;
    if (development)
        return std::string(DevelopmentCategory);
    return std::nullopt;
}

int PenolithBrushPickerViewController::draggingUpdatedInStackView(PenolithBrushPickerStackView*, const std::string&,
                                                                  const std::string& pathType, long)
{
    // A tip of this palette changes its place, a tip from the other palette would stay where it
    // is, hence move against copy. An unknown type is refused.
    if (pathType == ownPathType())
        return kit::DragOperationMaskMove;
    if (pathType == otherPathType())
        return kit::DragOperationMaskCopy;
    return kit::DragOperationMaskNone;
}

void PenolithBrushPickerViewController::brushTipDidDropWithPath(const std::string&, const std::string& pathType,
                                                               long index)
{
    // The row handles reordering within the palette; tips of the other kind are handled when
    // dropped on a button, in brushTipDidDropInButton.
    if (pathType != ownPathType())
        return;
    PenolithBrushPickerStackView* stack = brushPickerStackView();
    // Both numbers count from 1, and the second is the separator's position plus 1. With the
    // pointer at x = 130 the position is 130 / 50 = 2.6, rounded to 3, so the target passed on is
    // 4. It is 0 when there is no row.
    moveBrushFromIndex(index, stack ? stack->separatorIndex() : 0);
}

void PenolithBrushPickerViewController::brushTipDidDropInButton(PenolithPaletteBrushTipButton* button,
                                                               const std::string& path)
{
    if (!button)
        return;
    // Keeps the button alive while the alert waits for an answer, even if the row is rebuilt in
    // the meantime.
    Ref<PenolithPaletteBrushTipButton> held = foundation::RetainRef(button);
    const std::string own = isDevPalette_ ? "Dev" : "Factory";
    const std::string other = isDevPalette_ ? "Factory" : "Dev";
    const std::string target = button->brushTipFilePath().value_or("(null)");
    Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert)
        return;
    // Shown as written: these texts are not in the string table.
    alert->SetMessageText("Are you sur you want to replace " + target + " in " + own + " by " + path + " in " + other);
    // The returned codes are what RunModal answers with, so the order of the buttons can change
    // without touching the tests below. Cancel's code is not kept: any other answer leaves both
    // palettes as they are.
    const long overwrite = alert->AddButtonWithTitle("overwrite existing xml");
    const long create = alert->AddButtonWithTitle("create a new xml");
    alert->AddButtonWithTitle("Cancel");
    const long answer = alert->RunModal();
    if (answer == overwrite) {
        // The button's tip is the target in this palette's category, the dragged tip the source in
        // the other one; the flag passed to userDefaultsCategory tells them apart.
        replaceToolWithPath(target, userDefaultsCategory(true), path, userDefaultsCategory(false));
    } else if (answer == create) {
        long position = 0;
        for (size_t i = 0; i < tipButtons_.size(); ++i)
            if (tipButtons_[i].Get() == button)
                position = static_cast<long>(i);
        // Adds 1 because the list counts from 0 and 1 more to land behind the button. For the
        // third button, position 2, the result is 4, the same number separatorIndex gives for a
        // separator right after it.
        pasteToolWithPath(path, userDefaultsCategory(false), userDefaultsCategory(true), position + 2);
    }
}

// Copies the source's file over the target's; the source itself is left unchanged, whatever the
// name suggests. True means that the whole file was written.
bool PenolithBrushPickerViewController::swapXMLToolWithPath(const std::string& targetPath,
                                                            const std::optional<std::string>& targetCategory,
                                                            const std::string& sourcePath,
                                                            const std::optional<std::string>& sourceCategory)
{
    // CategoryDefaults switches the shared category twice below, so the present one is saved first
    // and restored on each way out.
    const std::string previous = UserDefaultsCategory_Category();
    auto unreadable = [&]() {
        UserDefaultsCategory_SetCategory(previous);
        foundation::ConsoleLog("%s (%d) %s - Unable to read brush tips data for %s in category %s", SourceFile, 91,
                               SwapName, targetPath.c_str(), Describe(targetCategory).c_str());
        return false;
    };
    // The source is read completely before the target is opened, so a source that cannot be read
    // leaves the target file as it was.
    const std::string sourceFolder = CachesDirectory(CategoryDefaults(sourceCategory));
    if (sourceFolder.empty() || !StaysInside(sourcePath) || !StaysInside(targetPath))
        return unreadable();
    std::ifstream in(std::filesystem::path(sourceFolder) / sourcePath, std::ios::binary);
    if (!in)
        return unreadable();
    std::string bytes;
    char chunk[4096];
    // A read that hits the end of the file fails but may still have delivered bytes, so the count
    // is tested too. A file of 5000 bytes comes as 4096, then 904 with a failed read, then 0,
    // which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so memory use stays within the limit plus one chunk however
        // large the file is.
        if (bytes.size() > PenolithBrushTipPropertiesMaximumFileSize)
            return unreadable(); // no preset file is that large
    }
    // The loop also ends on a real input error; bad() tells that from the normal end of the file,
    // so a partly read preset is not written out.
    if (in.bad())
        return unreadable();
    const std::string targetFolder = CachesDirectory(CategoryDefaults(targetCategory));
    // Restored as soon as the target folder is known, so the return below and the writing need no
    // restoring of their own.
    UserDefaultsCategory_SetCategory(previous);
    if (targetFolder.empty())
        return false;
    std::ofstream out(std::filesystem::path(targetFolder) / targetPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream remembers a failed open, write or close, so this one test covers all three.
    return static_cast<bool>(out);
}

void PenolithBrushPickerViewController::displayLockedAlert()
{
    Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert)
        return;
    alert->SetMessageText("This palette is locked - please unlock it before any action");
    alert->AddButtonWithTitle("Ok");
    alert->RunModal();
}

// --- View ------------------------------------------------------------------------------------------

void PenolithBrushPickerViewController::LoadView()
{
    // Starts as narrow as the window from the storyboard; layoutPalette widens it for the row and
    // the extras.
    backgroundBox_ = PenolithDraggableView::make(kit::RectMake(0, 0, 2 * Margin + CloseSide, PaletteHeight));
    brushesStackView_ = PenolithBrushPickerStackView::make(kit::RectMake(Margin + CloseSide + Margin, 5, 0, TipSide));
    closeButton_ = kit::Button::Make(kit::RectMake(Margin, (PaletteHeight - CloseSide) / 2.0, CloseSide, CloseSide));
    lockPaletteButton_ = kit::Button::Make(kit::RectMake(Margin, 2, CloseSide, 12));
    devLabel_ = kit::TextField::MakeLabel("DEV", kit::RectMake(Margin, PaletteHeight - 14, 40, 12));
    dryConstraint_ = PenolithLayoutConstraint::make();
    helpConstraint_ = PenolithLayoutConstraint::make();
    // Without one of these controls no view is set at all, rather than one with gaps that later
    // methods would run into.
    if (!backgroundBox_ || !brushesStackView_ || !closeButton_ || !lockPaletteButton_ || !devLabel_ ||
        !dryConstraint_ || !helpConstraint_)
        return;
    backgroundBox_->setDelegate(this);
    brushesStackView_->setDropDelegate(this);
    closeButton_->SetBordered(false);
    closeButton_->SetTitle("\xC3\x97");
    // The blocks borrow this controller, which owns the controls.
    closeButton_->SetAction([this](kit::Button* sender) { dismiss(sender); });
    lockPaletteButton_->SetBordered(false);
    // Starts hidden, so the lock is not offered until something else shows it.
    lockPaletteButton_->SetHidden(true);
    lockPaletteButton_->SetAction([this](kit::Button* sender) { toggleLock(sender); });
    backgroundBox_->AddSubview(closeButton_.Get());
    backgroundBox_->AddSubview(lockPaletteButton_.Get());
    backgroundBox_->AddSubview(brushesStackView_.Get());

    struct ExtraSpec {
        const char* title;
        kit::ButtonType type;
        void (PenolithBrushPickerViewController::*action)(foundation::Object*);
    };
    // Indexed by the Extra values, so the entries must keep the order of that enumeration. The
    // order on screen is a different one and is set in layoutPalette. Toggle buttons keep a state
    // for their actions to read; the momentary ones only trigger.
    const ExtraSpec specs[ExtraCount] = {
        {"\xE2\x9A\x99", kit::ButtonType::Toggle, &PenolithBrushPickerViewController::edit},
        {"\xC3\x97", kit::ButtonType::Toggle, &PenolithBrushPickerViewController::multiplyButtonToggled},
        {"\xE2\x97\x8C", kit::ButtonType::MomentaryPushIn, &PenolithBrushPickerViewController::dryButtonToggled},
        {"\xCE\xB1", kit::ButtonType::Toggle, &PenolithBrushPickerViewController::alphaLockButtonToggled},
        {"?", kit::ButtonType::MomentaryPushIn, &PenolithBrushPickerViewController::helpButtonToggled},
    };
    for (int i = 0; i < ExtraCount; ++i) {
        Ref<kit::View> background = foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 5, TipSide, TipSide)));
        Ref<kit::Button> button = kit::Button::Make(kit::RectMake(0, 0, TipSide, TipSide));
        if (!background || !button)
            return;
        button->SetBordered(false);
        button->SetButtonType(specs[i].type);
        button->SetTitle(specs[i].title);
        button->SetTitleFont(kit::Font_System(20.0));
        // Copied into a local so that the block holds the pointer by value; the table is gone by
        // the time a button is pressed.
        auto action = specs[i].action;
        button->SetAction([this, action](kit::Button* sender) { (this->*action)(sender); });
        // The button sits inside its background, so layoutPalette moves both by moving the
        // background.
        background->AddSubview(button.Get());
        backgroundBox_->AddSubview(background.Get());
        extraBackgrounds_[i] = background;
        extraButtons_[i] = button;
    }
    backgroundBox_->AddSubview(devLabel_.Get());
    SetView(backgroundBox_.Get());
    // Gives the row and the extras their first places before any tool is configured; no extra has
    // been hidden yet at this point.
    layoutPalette();
}

void PenolithBrushPickerViewController::ViewDidLoad()
{
    // Tints both the normal and the alternate image, so the button keeps its look in either state.
    // LoadView gives these buttons titles and no images, and a missing image is skipped.
    for (Extra extra : {Extra::Help, Extra::Settings}) {
        kit::Button* button = extraButtons_[static_cast<int>(extra)].Get();
        if (!button)
            continue;
        if (button->GetImage())
            button->SetImage(tintedImage(button->GetImage()).Get());
        if (button->AlternateImage())
            button->SetAlternateImage(tintedImage(button->AlternateImage()).Get());
    }
}

void PenolithBrushPickerViewController::ViewWillAppear()
{
    if (kit::Window* window = paletteWindow()) {
        // The background is the drag handle; the kit's panels float and
        // hide with the application by themselves.
        window->SetFloatingPanel(true);
        window->SetBackgroundColor(kit::Color_Clear());
    }
    // Places the window before it is seen, so it does not appear in one spot and jump to another.
    addPaletteInCurrentScreen();
    if (devLabel_)
        devLabel_->SetHidden(!isDevPalette_);
}

// Resizes at once instead of queueing: the window exists by now, and earlier requests may have
// been dropped for lack of one.
void PenolithBrushPickerViewController::ViewDidAppear() { reloadWindowSize(); }

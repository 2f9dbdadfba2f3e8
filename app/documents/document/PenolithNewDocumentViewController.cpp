/*
 * Keeps a canvas size, a paper and a colour in step with the controls that show them. Loading
 * merges the preset list with the remembered choices and then applies the selected preset through
 * the same path as a user's pick; disappearing writes the choices back. Presets, typing and
 * swapping all end in the two size setters, which update both the stored number and its field. The
 * custom flag decides whether the current size belongs to the "custom" preset, so it has to be
 * right before a preset is applied or the defaults are written.
 */
#include "documents/document/PenolithNewDocumentViewController.h"

#include "documents/document/PenolithNewDocumentDefaults.h"
#include "documents/document/PenolithNumberFormatter.h"
#include "shell/PenolithDataMenuItem.h"

#include "foundation/ConsoleLog.h"
#include "foundation/UserDefaults.h"
#include "kit/Window.h"

#include <climits>
#include <new>
#include <utility>

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files. All controllers share this one value.
PenolithNewDocumentSheetServices& Services()
{
    static PenolithNewDocumentSheetServices services;
    return services;
}

// A plain cast would wrap a negative entry around: -1 would become 18446744073709551615. It
// becomes 0 instead.
uint64_t AsDimension(long long value) { return value < 0 ? 0 : static_cast<uint64_t>(value); }

// A preset given as a real number can exceed the signed range: 1e19 is accepted by the preset
// reader but shown as 9223372036854775807. Only the field's text is capped; the stored size keeps
// its value.
long long AsFieldValue(uint64_t value)
{
    return value > static_cast<uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(value);
}

// The sheet's OK button colour.
const kit::Color OkButtonColor = kit::Color_MakeSRGB(0.89, 0.24, 0.14, 1.0);

} // namespace

const foundation::Class* PenolithNewDocumentViewController::StaticClass()
{
    static const foundation::Class type("PenolithNewDocumentViewController", kit::ViewController::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithNewDocumentViewController> PenolithNewDocumentViewController::make()
{
    return foundation::Ref<PenolithNewDocumentViewController>::Adopt(new (std::nothrow)
                                                                          PenolithNewDocumentViewController());
}

PenolithNewDocumentViewController::~PenolithNewDocumentViewController()
{
    // The picker borrows this controller as its delegate.
    if (colorPickerWindowController_) {
        if (auto* picker = foundation::As<PenolithColorPickerViewController>(
                colorPickerWindowController_->ContentViewController())) {
            // The picker may have been given another delegate since, and that one must be left in
            // place.
            if (picker->delegate() == this)
                picker->setDelegate(nullptr);
        }
    }
    // The fields are shared references and can outlive this controller, so their delegate must not
    // go on pointing to it.
    if (widthField)
        widthField->SetDelegate(nullptr);
    if (heightField)
        heightField->SetDelegate(nullptr);
}

void PenolithNewDocumentViewController::setServices(PenolithNewDocumentSheetServices services)
{
    Services() = std::move(services);
}

const PenolithNewDocumentSheetServices& PenolithNewDocumentViewController::services() { return Services(); }

void PenolithNewDocumentViewController::ViewDidLoad()
{
    kit::View* view = IsViewLoaded() ? GetView() : nullptr;
    kit::Window* window = view ? view->GetWindow() : nullptr;
    // Called with null as well, which clears the number of an earlier sheet's window.
    PenolithNumberFormatter_SetSheetWindow(window);
    if (window)
        window->SetContentViewController(this);

    setInternalColor(kit::Color_MakeWhite(1.0));

    std::string path = Services().presetListPath ? Services().presetListPath() : std::string();
    predefinedSizes_ = PenolithNewDocumentSizes_Read(path.empty() ? PenolithNewDocumentSizes_BundlePath() : path);
    // Must be false before presetButtonClicked runs below. Otherwise that call would first save
    // the current width and height, still 0 x 0 on a first load, over the custom preset.
    isCustomSize_ = false;

    PenolithNewDocumentDefaults remembered = PenolithNewDocumentDefaults_Read(foundation::UserDefaults::Standard());
    // Each remembered dimension replaces the list's own independently: a list size of 800 x 600
    // with only a width of 1000 remembered gives 1000 x 600. If the list has no "custom" preset,
    // the remembered values are not used.
    if (std::optional<PenolithPixelSize> custom = predefinedSizes_.SizeForKey(PenolithNewDocumentSizes_CustomKey)) {
        if (remembered.customHeight)
            custom->height = *remembered.customHeight;
        if (remembered.customWidth)
            custom->width = *remembered.customWidth;
        predefinedSizes_.SetSize(PenolithNewDocumentSizes_CustomKey, *custom);
    }

    // Editing callbacks start only now, when the presets they can interact with are ready.
    if (widthField)
        widthField->SetDelegate(this);
    if (heightField)
        heightField->SetDelegate(this);

    if (presetsPopupButton) {
        // The handler is called directly to bring the size in line with the restored selection.
        // This has to follow the merge above, so that a restored "custom" shows the remembered
        // size and not the list's.
        presetsPopupButton->SelectItemAtIndex(static_cast<long>(remembered.sizeIndex));
        presetButtonClicked(presetsPopupButton.Get());
    }
    if (papersPopupButton)
        papersPopupButton->SelectItemAtIndex(static_cast<long>(remembered.paperIndex));

    if (okButton) {
        okButton->SetBackgroundColor(OkButtonColor);
        okButton->SetBordered(false);
        okButton->SetCornerRadius(3.0);
        okButton->SetTitleColor(kit::Color_MakeWhite(1.0));
    }
}

void PenolithNewDocumentViewController::presetButtonClicked(kit::PopUpButton* sender)
{
    const PenolithDataMenuItem* item = foundation::As<PenolithDataMenuItem>(sender ? sender->SelectedItem() : nullptr);
    if (!item)
        return;
    // Leaving "custom" saves its size before the new one overwrites the fields. Doing it before
    // the lookup also makes picking "custom" again harmless: with 1000 x 700 entered, that size is
    // stored and then read straight back.
    if (isCustomSize_) {
        predefinedSizes_.SetSize(PenolithNewDocumentSizes_CustomKey,
                                 PenolithPixelSize{newDocumentWidth_, newDocumentHeight_});
    }
    const std::string& key = item->data();
    foundation::ConsoleLog("%s : selected item = %s", "-[PenolithNewDocumentViewController presetButtonClicked:]",
                           key.c_str());
    std::optional<PenolithPixelSize> size = predefinedSizes_.SizeForKey(key);
    if (size) {
        setNewDocumentHeight(size->height);
        setNewDocumentWidth(size->width);
    } else {
        // A pop-up item without a preset in the list: the size shown stays,
        // rather than falling to nothing.
        foundation::ConsoleLog("%s : no size preset \"%s\"", __func__, key.c_str());
    }
    // Follows the chosen key even when no preset was found for it, so the flag agrees with the
    // pop-up. It is set last because the save above needs the previous value.
    isCustomSize_ = key == PenolithNewDocumentSizes_CustomKey;
}

// Moves the pop-up to "custom" without applying the stored custom size, so the figures on screen
// are the starting point: editing the width of 1920 x 1080 keeps the height of 1080.
bool PenolithNewDocumentViewController::controlTextShouldBeginEditing(kit::TextField*)
{
    if (!isCustomSize_) {
        if (presetsPopupButton)
            presetsPopupButton->SelectItemAtIndex(presetsPopupButton->GetMenu()->IndexOfItem(customSizeMenuItem.Get()));
        isCustomSize_ = true;
    }
    return true;
}

// The value goes back through the setter, which rewrites the field, so a negative entry ends up
// shown as 0. The presets are not touched here; the custom one is updated when the user picks from
// the pop-up.
void PenolithNewDocumentViewController::controlTextDidEndEditing(kit::TextField* field)
{
    if (field == widthField.Get())
        setNewDocumentWidth(AsDimension(field->IntegerValue()));
    else if (field == heightField.Get())
        setNewDocumentHeight(AsDimension(field->IntegerValue()));
}

void PenolithNewDocumentViewController::commitEditing()
{
    if (widthField)
        widthField->CommitEditing();
    if (heightField)
        heightField->CommitEditing();
}

void PenolithNewDocumentViewController::setNewDocumentWidth(uint64_t width)
{
    newDocumentWidth_ = width;
    if (widthField)
        widthField->SetIntegerValue(AsFieldValue(width));
}

void PenolithNewDocumentViewController::setNewDocumentHeight(uint64_t height)
{
    newDocumentHeight_ = height;
    if (heightField)
        heightField->SetIntegerValue(AsFieldValue(height));
}

// The width is saved first because the first setter overwrites it: 1920 x 1080 becomes 1080 x
// 1920. The pop-up and the custom flag stay as they are, so a swapped preset size is not
// remembered as the custom one.
void PenolithNewDocumentViewController::swapButtonPressed()
{
    uint64_t width = newDocumentWidth_;
    setNewDocumentWidth(newDocumentHeight_);
    setNewDocumentHeight(width);
}

void PenolithNewDocumentViewController::colorPickerButtonClicked()
{
    foundation::Ref<kit::WindowController> picker = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::PanelIdentifier());
    if (!picker)
        return; // another picker is open
    auto* content = foundation::As<PenolithColorPickerViewController>(picker->ContentViewController());
    if (!content)
        return;
    // Keeping the reference lets the destructor find the picker and withdraw this controller as
    // its delegate.
    colorPickerWindowController_ = picker;
    content->setDelegate(this);
    content->setupWithColor(internalColor_);
    picker->ShowWindow();
}

void PenolithNewDocumentViewController::colorPickerAcceptedWithColor(PenolithColorPickerViewController*,
                                                                     kit::Color color)
{
    setInternalColor(color);
    colorPickerWindowController_ = nullptr;
}

void PenolithNewDocumentViewController::setInternalColor(kit::Color color)
{
    internalColor_ = color;
    if (colorPickerButton)
        colorPickerButton->SetBackgroundColor(color);
}

kit::Size PenolithNewDocumentViewController::documentSize() const
{
    return kit::SizeMake(static_cast<double>(newDocumentWidth_), static_cast<double>(newDocumentHeight_));
}

std::string PenolithNewDocumentViewController::documentPaperName() const
{
    if (!papersPopupButton)
        return std::string();
    // With nothing selected, the first paper in the pop-up stands in; an empty name results only
    // when there is no item or the name itself is empty.
    const kit::MenuItem* item = papersPopupButton->SelectedItem();
    if (!item)
        item = papersPopupButton->ItemAtIndex(0);
    if (!item)
        return std::string();
    // A data item without data counts as a plain one.
    const PenolithDataMenuItem* dataItem = foundation::As<PenolithDataMenuItem>(item);
    return dataItem && !dataItem->data().empty() ? dataItem->data() : item->Title();
}

void PenolithNewDocumentViewController::ViewWillDisappear()
{
    long long sizeIndex = presetsPopupButton ? presetsPopupButton->IndexOfSelectedItem() : -1;
    long long paperIndex = papersPopupButton ? papersPopupButton->IndexOfSelectedItem() : -1;
    PenolithPixelSize custom{newDocumentWidth_, newDocumentHeight_};
    // While another preset is selected, the current width and height belong to it, so the stored
    // custom size is written instead. Without a "custom" preset that is 0 x 0.
    if (!isCustomSize_) {
        std::optional<PenolithPixelSize> stored = predefinedSizes_.SizeForKey(PenolithNewDocumentSizes_CustomKey);
        custom = stored.value_or(PenolithPixelSize{});
    }
    PenolithNewDocumentDefaults_Write(foundation::UserDefaults::Standard(), sizeIndex, paperIndex, custom.width,
                                      custom.height);
    kit::ViewController::ViewWillDisappear();
}

// Static because the busy flag belongs to the process, not to one controller.
bool PenolithNewDocumentViewController::canDismiss() { return !PenolithNumberFormatter_IsBusy(); }

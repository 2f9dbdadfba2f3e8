// The palette windows of a document: their flags, the flags' user-defaults
// state, showing and hiding one palette or the whole group, and placing them
// on the screen.
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithBrushPickerContent.h"
#include "documents/document/PenolithColorPaletteContent.h"
#include "documents/document/PenolithDocumentServices.h"

#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"

#include <cstdlib>
#include <strings.h>

// One user-defaults entry holds the flags as a dictionary under this key: synchronizePalettesState
// writes it and restorePalettesState reads it. With another key the stored state is not found and
// the built-in defaults apply.
const char* const PenolithPalettesStateKey = "PenolithPalettesState";

namespace {

// The keys of the stored flags (the symmetry picker's is not stored).
const char* const PalettesHiddenKey = "palettesHidden";
// These names are part of the stored format. An entry looked up under a changed name is missing,
// and EntryIsTrue reads a missing entry as false, so that palette would come back shown.
const char* const BrushTipsHiddenKey = "brushTipsHidden";
const char* const ColorMixerHiddenKey = "colorMixerHidden";
const char* const ColorPaletteHiddenKey = "colorPaletteHidden";
const char* const LayerPanelHiddenKey = "layerPanelHidden";
const char* const TouchBarHiddenKey = "touchBarHidden";
const char* const BrushOrientationEditorHiddenKey = "brushOrientationEditorHidden";

// A stored entry's truth, as the user defaults read one: a number's, or a
// "YES"/"true" string or one starting with a non-zero integer. Missing or
// anything else: NO.
bool EntryIsTrue(const foundation::Dictionary* state, const char* key)
{
    foundation::Object* value = state->ObjectForKey(std::string_view(key));
    if (const auto* number = foundation::As<foundation::Number>(value))
        return number->BoolValue();
    if (const auto* text = foundation::As<foundation::String>(value)) {
        std::string s = text->UTF8String();
        // The comparison covers the whole string and ignores case, so "yes" and "Y" match, while
        // "yes please" does not and falls through to the integer test.
        if (strcasecmp(s.c_str(), "YES") == 0 || strcasecmp(s.c_str(), "true") == 0 || strcasecmp(s.c_str(), "y") == 0)
            return true;
        // strtol stops at the first character that does not fit a number: "12abc" gives 12 and
        // counts as true, "0" and "abc" give 0 and count as false.
        return std::strtol(s.c_str(), nullptr, 10) != 0;
    }
    return false;
}

bool WindowIsVisible(kit::WindowController* controller)
{
    // IsWindowLoaded is tested before GetWindow, so a controller whose window is not loaded counts
    // as not visible and GetWindow is not called on it.
    return controller && controller->IsWindowLoaded() && controller->GetWindow()->IsVisible();
}

void OrderOut(kit::WindowController* controller)
{
    if (controller && controller->GetWindow())
        controller->GetWindow()->OrderOut();
}

} // namespace

void PenolithDocument::restorePalettesState()
{
    foundation::Ref<foundation::Dictionary> state =
        foundation::UserDefaults::Standard()->DictionaryForKey(PenolithPalettesStateKey);
    if (state) {
        // The entry tells hidden while the member tells visible, hence the negation: a stored 1
        // gives false, and 0 or a missing entry gives true.
        palettesVisible_ = !EntryIsTrue(state.Get(), PalettesHiddenKey);
        hidden_[Index(PenolithDocumentPalette::BrushTips)] = EntryIsTrue(state.Get(), BrushTipsHiddenKey);
        hidden_[Index(PenolithDocumentPalette::ColorMixer)] = EntryIsTrue(state.Get(), ColorMixerHiddenKey);
        hidden_[Index(PenolithDocumentPalette::ColorPalette)] = EntryIsTrue(state.Get(), ColorPaletteHiddenKey);
        hidden_[Index(PenolithDocumentPalette::LayerPanel)] = EntryIsTrue(state.Get(), LayerPanelHiddenKey);
        hidden_[Index(PenolithDocumentPalette::TouchBar)] = EntryIsTrue(state.Get(), TouchBarHiddenKey);
    } else {
        // Nothing stored yet: the group is visible, and of the five palettes set here only the
        // touch bar starts hidden. A stored dictionary that merely lacks the touch bar's entry
        // gives false instead, so it would be shown.
        palettesVisible_ = true;
        hidden_[Index(PenolithDocumentPalette::BrushTips)] = false;
        hidden_[Index(PenolithDocumentPalette::ColorMixer)] = false;
        hidden_[Index(PenolithDocumentPalette::ColorPalette)] = false;
        hidden_[Index(PenolithDocumentPalette::LayerPanel)] = false;
        hidden_[Index(PenolithDocumentPalette::TouchBar)] = true;
    }
    hidden_[Index(PenolithDocumentPalette::SymmetryPicker)] = true;
    hidden_[Index(PenolithDocumentPalette::BrushOrientationEditor)] = true;
}

// Rebuilds the whole dictionary from the current flags and replaces the stored one, so callers
// must change their flag before calling.
void PenolithDocument::synchronizePalettesState()
{
    foundation::Ref<foundation::Dictionary> state = foundation::Dictionary::Make();
    if (!state)
        return;
    auto flag = [&](const char* key, bool value) { state->SetObjectForKey(foundation::Number::MakeBool(value).Get(), key); };
    state->SetObjectForKey(foundation::Number::MakeLongLong(palettesVisible_ ? 0 : 1).Get(), PalettesHiddenKey);
    flag(BrushTipsHiddenKey, areBrushTipsHidden());
    flag(ColorMixerHiddenKey, isColorMixerHidden());
    flag(ColorPaletteHiddenKey, isColorPaletteHidden());
    flag(LayerPanelHiddenKey, isLayerPanelHidden());
    flag(TouchBarHiddenKey, isTouchBarHidden());
    flag(BrushOrientationEditorHiddenKey, isBrushOrientationEditorHidden());
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    defaults->SetObjectForKey(state.Get(), PenolithPalettesStateKey);
    defaults->Synchronize();
}

// Changes and stores the flag only; it moves no window. showPalettes shows or hides the windows
// first and then calls this, and an unchanged value skips the write to the user defaults.
void PenolithDocument::setPalettesVisible(bool visible)
{
    if (visible == palettesVisible_)
        return;
    palettesVisible_ = visible;
    synchronizePalettesState();
}

// The colour palette is shown through its own content object, which gets the document as argument.
// Without that content it falls through to the window controller like the others, and a palette
// without a controller is passed over.
void PenolithDocument::showPalette(PenolithDocumentPalette palette)
{
    if (palette == PenolithDocumentPalette::ColorPalette) {
        if (PenolithColorPaletteContent* content = colorPalette()) {
            content->showWindow(this);
            return;
        }
    }
    if (kit::WindowController* controller = paletteWindowController(palette))
        controller->ShowWindow();
}

// Mirrors showPalette, with the same detour for the colour palette. The hidden_ flag is left
// alone, which lets showPalettes hide the group without losing each palette's own setting.
void PenolithDocument::hidePalette(PenolithDocumentPalette palette)
{
    if (palette == PenolithDocumentPalette::ColorPalette) {
        if (PenolithColorPaletteContent* content = colorPalette()) {
            content->hideWindow(this);
            return;
        }
    }
    OrderOut(paletteWindowController(palette));
}

void PenolithDocument::setPaletteHidden(PenolithDocumentPalette palette, bool hidden)
{
    bool& flag = hidden_[Index(palette)];
    if (flag == hidden)
        return;
    flag = hidden;
    // While the group is hidden only the flag changes: a palette set to shown here appears when
    // showPalettes next shows the group.
    if (palettesVisible_) {
        if (hidden) {
            hidePalette(palette);
        } else {
            showPalette(palette);
            if (palette == PenolithDocumentPalette::LayerPanel)
                loadLayerPaletteIfNeeded();
        }
    }
    synchronizePalettesState();
}

void PenolithDocument::setBrushOrientationEditorHidden(bool) { hidden_[Index(PenolithDocumentPalette::BrushOrientationEditor)] = true; }

// Read from the window itself, not from hidden_, so a window that is not loaded or not on screen
// reports hidden.
bool PenolithDocument::isBrushDebugSettingsEditorHidden() const { return !WindowIsVisible(brushDebugSettingsPLWindowController_.Get()); }

bool PenolithDocument::isTextureDebugViewControllerHidden() const { return !WindowIsVisible(textureDebugViewController_.Get()); }

void PenolithDocument::setBrushDebugSettingsEditorHidden(bool hidden)
{
    // Without a controller, or with the group hidden, the request changes no window and is not
    // remembered, since the getter asks the window.
    if (palettesVisible_ && brushDebugSettingsPLWindowController_) {
        if (hidden)
            OrderOut(brushDebugSettingsPLWindowController_.Get());
        else
            brushDebugSettingsPLWindowController_->ShowWindow();
    }
    synchronizePalettesState();
}

void PenolithDocument::setTextureDebugViewControllerHidden(bool hidden)
{
    if (palettesVisible_ && textureDebugViewController_) {
        if (hidden)
            OrderOut(textureDebugViewController_.Get());
        else
            textureDebugViewController_->ShowWindow();
    }
    synchronizePalettesState();
}

void PenolithDocument::showPalettes(bool show, bool synchronize)
{
    // The members are used down to the last line, after many calls into windows and services, so
    // this reference keeps the document alive should one of them release it.
    foundation::Ref<PenolithDocument> keep = foundation::RetainRef(this);
    // The brush picker's editor is not among the palettes listed below, so no hidden_ flag is
    // asked for it and it follows the group directly.
    kit::WindowController* editor = brushPicker() ? brushPicker()->editorWindowController() : nullptr;
    if (show) {
        constexpr PenolithDocumentPalette order[] = {
            PenolithDocumentPalette::BrushTips,  PenolithDocumentPalette::ColorPalette,
            PenolithDocumentPalette::ColorMixer, PenolithDocumentPalette::SymmetryPicker,
            PenolithDocumentPalette::LayerPanel, PenolithDocumentPalette::TouchBar,
            PenolithDocumentPalette::BrushOrientationEditor,
        };
        for (PenolithDocumentPalette palette : order) {
            if (!hidden_[Index(palette)])
                showPalette(palette);
        }
        if (editor)
            editor->ShowWindow();
    } else {
        constexpr PenolithDocumentPalette order[] = {
            PenolithDocumentPalette::BrushTips,  PenolithDocumentPalette::ColorMixer,
            PenolithDocumentPalette::ColorPalette, PenolithDocumentPalette::LayerPanel,
            PenolithDocumentPalette::TouchBar,   PenolithDocumentPalette::BrushOrientationEditor,
            PenolithDocumentPalette::SymmetryPicker,
        };
        for (PenolithDocumentPalette palette : order)
            hidePalette(palette);
        OrderOut(editor);
    }
    // Runs after showing and after hiding alike, and after the palette windows, so that help and
    // then a modal window are ordered front last.
    const PenolithDocumentServices& services = PenolithDocumentServices_Shared();
    if (services.isHelpDisplayed && services.isHelpDisplayed() && services.orderHelpFront)
        services.orderHelpFront();
    if (kit::Window* modal = kit::Application_ModalWindow())
        modal->OrderFront();
    // Without synchronize the new state stays in memory until some later synchronizePalettesState
    // writes it along with the other flags.
    if (synchronize)
        setPalettesVisible(show);
    else
        palettesVisible_ = show;
    if (palettesVisible_)
        refreshLayerPaletteThumbnails();
}

void PenolithDocument::togglePalettes() { showPalettes(!palettesVisible_, true); }

// Goes by content, not by flags: hidden palettes are placed as well, and those without a content
// object are skipped.
void PenolithDocument::addPalettesInCurrentScreen()
{
    constexpr PenolithDocumentPalette order[] = {
        PenolithDocumentPalette::BrushTips,  PenolithDocumentPalette::ColorMixer,
        PenolithDocumentPalette::ColorPalette, PenolithDocumentPalette::LayerPanel,
        PenolithDocumentPalette::TouchBar,   PenolithDocumentPalette::BrushOrientationEditor,
        PenolithDocumentPalette::SymmetryPicker,
    };
    for (PenolithDocumentPalette palette : order) {
        if (PenolithPaletteContent* content = paletteContent(palette))
            content->addPaletteInCurrentScreen();
    }
}

void PenolithDocument::resetPalettes()
{
    if (PenolithPaletteContent* content = paletteContent(PenolithDocumentPalette::BrushTips))
        content->resetPalettePosition();
    // dynamic_cast gives null both for a missing controller and for one that is no palette
    // content, so either is skipped.
    if (auto* developer = dynamic_cast<PenolithPaletteContent*>(brushPickerDevViewController_.Get()))
        developer->resetPalettePosition();
    constexpr PenolithDocumentPalette rest[] = {
        PenolithDocumentPalette::ColorMixer, PenolithDocumentPalette::ColorPalette,
        PenolithDocumentPalette::LayerPanel, PenolithDocumentPalette::TouchBar,
        PenolithDocumentPalette::BrushOrientationEditor, PenolithDocumentPalette::SymmetryPicker,
    };
    for (PenolithDocumentPalette palette : rest) {
        if (PenolithPaletteContent* content = paletteContent(palette))
            content->resetPalettePosition();
    }
}

// The window is shown or hidden here whatever palettesVisible_ says. The flag follows in the
// opposite sense: show true passes hidden false.
void PenolithDocument::showSymmetryPalette(bool show)
{
    if (show) {
        if (kit::WindowController* controller = symmetryPickerWindowController())
            controller->ShowWindow();
    } else {
        OrderOut(symmetryPickerWindowController());
    }
    setSymmetryPaletteHidden(!show);
}

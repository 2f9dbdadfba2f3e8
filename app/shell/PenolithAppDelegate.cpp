/*
 * Receives the application's events and the menu's commands and passes them to the document
 * window's controller, the panels, the engine and the layer wrapper. The window and its panels are
 * reached through a shared table of optional hooks, and an unset hook makes a command do nothing
 * or a question take a default. Launch trims the menus and waits for the first document before it
 * syncs the palette items. ValidateMenuItem refreshes titles and check marks as well as enabling
 * items, so the commands that flip an item's state build on what it last set.
 */
#include "shell/PenolithAppDelegate.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"
#include "shell/PenolithLocalization.h"
#include "shell/PenolithShellServices.h"

#include "PenolithEngine.h"
#include "foundation/Bundle.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Button.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"
#include "kit/PasteboardImage.h"
#include "kit/TextView.h"
#include "kit/Workspace.h"

#include <functional>

using foundation::Object;
using foundation::Ref;

namespace {

// The information property list keys of the maker's pages and address.
constexpr const char* HelpPageKey = "PenolithHelpURL";
constexpr const char* ToolsPageKey = "PenolithToolsURL";
constexpr const char* SupportMailKey = "PenolithSupportMail";

constexpr double FirstDocumentPollInterval = 0.05;
constexpr double ColorMixerEditingDelay = 0.5;

const PenolithShellServices& Services() { return PenolithShellServices_Get(); }

// An unset hook counts as no document, so the commands guarded by this do nothing until the hook
// is installed.
bool HasDocument()
{
    const PenolithShellServices& services = Services();
    return services.hasCurrentDocument && services.hasCurrentDocument();
}

bool HasViewController()
{
    const PenolithShellServices& services = Services();
    return services.hasCurrentViewController && services.hasCurrentViewController();
}

// The message is dropped when there is no controller or no hook. It is matched by its text, so the
// strings used below must stay as the receiver knows them.
void PerformOnViewController(std::string_view message)
{
    const PenolithShellServices& services = Services();
    if (HasViewController() && services.viewControllerPerform)
        services.viewControllerPerform(message);
}

// No controller, no hook and a negative answer all give false, which leaves the menu items that
// depend on the answer disabled.
bool AskViewController(std::string_view question)
{
    const PenolithShellServices& services = Services();
    return HasViewController() && services.viewControllerAnswer && services.viewControllerAnswer(question);
}

// The argument types are deduced from the hook and from the values together, and both must agree.
// That is why callers cast a 64-bit layer index to unsigned: without the cast the two deductions
// would differ and the call would not compile.
template <class... Arguments>
void Call(const std::function<void(Arguments...)>& hook, Arguments... arguments)
{
    if (hook)
        hook(arguments...);
}

// An unset hook counts as shown, so the check marks derived from this are then on.
bool PaletteHidden(PenolithPalette palette)
{
    const PenolithShellServices& services = Services();
    return services.isPaletteHidden && services.isPaletteHidden(palette);
}

long MixerMinimum()
{
    const PenolithShellServices& services = Services();
    return services.mixColorViewMinimumPosition ? services.mixColorViewMinimumPosition() : 0;
}

// With no hooks set the mixer runs from 0 to 120 and stands at 0, which gives the stepping
// functions a step of 10.
long MixerMaximum()
{
    const PenolithShellServices& services = Services();
    return services.mixColorViewMaximumPosition ? services.mixColorViewMaximumPosition() : 120;
}

long MixerPosition()
{
    const PenolithShellServices& services = Services();
    return services.mixColorViewPosition ? services.mixColorViewPosition() : 0;
}

// Takes null, so callers can pass outlets that were not connected.
void SetCheck(kit::MenuItem* item, bool on)
{
    if (item)
        item->SetState(on ? kit::ControlState::On : kit::ControlState::Off);
}

// A text view or a control holds the key window's focus.
kit::View* TextResponder()
{
    kit::Window* key = kit::Application_KeyWindow();
    kit::View* responder = key ? key->FirstResponder() : nullptr;
    // A dynamic_cast of null gives null, so having no key window or no first responder ends in the
    // null return below.
    if (dynamic_cast<kit::TextView*>(responder) || dynamic_cast<kit::Button*>(responder))
        return responder;
    return nullptr;
}

// Stops at the first item that yields plain text; the items after it are not asked.
bool FirstString(const std::vector<Ref<kit::PasteboardItem>>& items, std::string* text)
{
    for (const Ref<kit::PasteboardItem>& item : items)
        if (item->StringForType(kit::PasteboardTypeString, text))
            return true;
    return false;
}

// The link of an item offering one, file links first; false for none.
bool ItemURL(const kit::PasteboardItem* item, std::string* url)
{
    // The plain link is asked for only when the item has no file link.
    return item->StringForType(kit::PasteboardTypeFileURL, url) || item->StringForType(kit::PasteboardTypeURL, url);
}

std::string PathExtension(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "/a.b/c" gives nothing, while
    // "/a/b.tar.gz" gives "gz". A path that ends in a dot also gives an empty string.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

// What another program put on the pasteboard is read as outside input:
// within the limits of an imported image, refused with a log line.
kit::PasteboardImageLimits PasteboardLimits()
{
    kit::PasteboardImageLimits limits;
    PenolithView* view = PenolithView::currentViewAfterCreate(false, false);
    // A live canvas supplies its own side limit, and the class constant stands in when there is
    // none. The pixel limit is the same in both cases.
    limits.maximumSide = view ? view->importMaximumSide() : PenolithView::ImportMaximumSide;
    limits.maximumPixels = PenolithView::ImportMaximumPixels;
    return limits;
}

Ref<kit::Image> PasteboardImageChecked(Ref<kit::Image> image, const std::string& refusal)
{
    // Passes the image through unchanged, so that callers can log a refusal and return in one
    // step.
    if (!image)
        foundation::ConsoleLog("%s : the pasteboard's image is refused: %s", "-[PenolithAppDelegate paste:]",
                               refusal.c_str());
    return image;
}

// The image the pasteboard offers, in the order canPaste examines it; with
// `load` NO only whether one would be made.
Ref<kit::Image> PasteboardImage(bool load, bool* offered)
{
    *offered = false;
    std::string refusal;
    for (const Ref<kit::PasteboardItem>& item : kit::Pasteboard::General()->Items()) {
        std::string url;
        // The first item that offers a link or image data decides the outcome. A link to something
        // other than an image ends the search, even if a later item holds a picture.
        if (ItemURL(item.Get(), &url)) {
            std::string path = kit::Pasteboard_PathOfFileURL(url);
            bool image = !path.empty() && !kit::Pasteboard_ImageTypeForPathExtension(PathExtension(path)).empty();
            *offered = image;
            // The offer is already recorded here, so a caller that only asks gets its answer from
            // the file extension, without the file being read.
            if (!image || !load)
                return nullptr;
            return PasteboardImageChecked(kit::Pasteboard_ReadImageFile(path, PasteboardLimits(), &refusal), refusal);
        }
        if (foundation::Data* data = item->ImageData()) {
            *offered = true;
            // As with files, asking alone stops before the data is decoded.
            if (!load)
                return nullptr;
            return PasteboardImageChecked(kit::Pasteboard_ReadImageData(data, PasteboardLimits(), &refusal), refusal);
        }
    }
    return nullptr;
}

} // namespace

// The address and the version are inserted as given, and %20 is an encoded space: version 12 makes
// the subject end in "Mac%2012".
std::string PenolithAppDelegate_ContactMailURL(const std::string& address, const std::string& version)
{
    std::string url = "mailto:";
    url.append(address).append("?subject=Penolith%20for%20Mac").append("%20").append(version);
    return url;
}

// Moves to the next lower multiple of a twelfth of the range. With limits 0 and 120 the step is
// 10, so 37 goes to 30 and 30 goes to 20.
long PenolithAppDelegate_ColorMixerUpPosition(long position, long minimum, long maximum)
{
    long step = (maximum - minimum) / 12;
    // A range shorter than 12 rounds the step down to 0, and the remainder below would then divide
    // by zero.
    if (step == 0)
        return position;
    long remainder = position % step;
    return remainder != 0 ? position - remainder : position - step;
}

// The counterpart toward the maximum: with limits 0 and 120, 37 goes to 40 and 40 goes to 50. The
// limits set the step size and do not clamp the result.
long PenolithAppDelegate_ColorMixerDownPosition(long position, long minimum, long maximum)
{
    long step = (maximum - minimum) / 12;
    if (step == 0)
        return position;
    return position - position % step + step;
}

const foundation::Class* PenolithAppDelegate::StaticClass()
{
    using D = PenolithAppDelegate;
    // Maps selector names to methods for messages sent by name, among them the delayed
    // stopColorMixerEditing, so a renamed entry must be renamed where it is sent too. The two
    // casts pick the overload that takes an object, because plain C++ overloads share those names.
    static const foundation::Class type(
        "PenolithAppDelegate", foundation::Object::StaticClass(),
        {
            foundation::Method("applicationDidFinishLaunching:", &D::applicationDidFinishLaunching),
            foundation::Method("applicationDidBecomeActive:", &D::applicationDidBecomeActive),
            foundation::Method("applicationWillTerminate:", &D::applicationWillTerminate),
            foundation::Method("resetTools:", &D::resetTools),
            foundation::Method("resetPalettes:", &D::resetPalettes),
            foundation::Method("togglePalettes:", &D::togglePalettes),
            foundation::Method("zoomIn:", &D::zoomIn),
            foundation::Method("zoomOut:", &D::zoomOut),
            foundation::Method("zoomToFit:", &D::zoomToFit),
            foundation::Method("zoom100Percent:", &D::zoom100Percent),
            foundation::Method("resetZoomPosition:", &D::resetZoomPosition),
            foundation::Method("zoomMarquee:", &D::zoomMarquee),
            foundation::Method("moveMode:", &D::moveMode),
            foundation::Method("copy:", &D::copy),
            foundation::Method("cut:", &D::cut),
            foundation::Method("enableColorMix:", &D::enableColorMix),
            foundation::Method("colorMixer:", &D::colorMixer),
            foundation::Method("layers:", &D::layers),
            foundation::Method("brushOrientation:", &D::brushOrientation),
            foundation::Method("colorPalette:", &D::colorPalette),
            foundation::Method("hsl:", &D::hsl),
            foundation::Method("toolSizes:", &D::toolSizes),
            foundation::Method("brushDebugSettings:", &D::brushDebugSettings),
            foundation::Method("textureDebug:", &D::textureDebug),
            foundation::Method("duplicateLayer:", &D::duplicateLayer),
            foundation::Method("deleteLayer:", &D::deleteLayer),
            foundation::Method("hideLayer:", &D::hideLayer),
            foundation::Method("eraseLayer:", &D::eraseLayer),
            foundation::Method("transformLayer:", &D::transformLayer),
            foundation::Method("mergeDownLayer:", &D::mergeDownLayer),
            foundation::Method("toggleLayerAlphaLocked:", &D::toggleLayerAlphaLocked),
            foundation::Method("flipLayerHorizontal:", &D::flipLayerHorizontal),
            foundation::Method("flipLayerVertical:", &D::flipLayerVertical),
            foundation::Method("setLayerBlendingMode:", &D::setLayerBlendingMode),
            foundation::Method("dryLayer:", &D::dryLayer),
            foundation::Method("cutSelectionToNewLayer:", &D::cutSelectionToNewLayer),
            foundation::Method("copySelectionToNewLayer:", &D::copySelectionToNewLayer),
            foundation::Method("fillLayerWithColor:", &D::fillLayerWithColor),
            foundation::Method("colorPicker:", &D::colorPicker),
            foundation::Method("record:", &D::record),
            foundation::Method("replay:", &D::replay),
            foundation::Method("showHelp:", &D::showHelp),
            foundation::Method("helpOnline:", &D::helpOnline),
            foundation::Method("toolsInfo:", &D::toolsInfo),
            foundation::Method("contactUs:", &D::contactUs),
            foundation::Method("colorMixerUp:", &D::colorMixerUp),
            foundation::Method("colorMixerDown:", &D::colorMixerDown),
            foundation::Method("stopColorMixerEditing", &D::stopColorMixerEditing),
            foundation::Method("enablePressure:", &D::enablePressure),
            foundation::Method("importPhoto:", &D::importPhoto),
            foundation::Method("paste:", &D::paste),
            foundation::Method("stylusPreferences:", &D::stylusPreferences),
            foundation::Method("markMenuItemAsSelectedForToolName:",
                               static_cast<void (D::*)(Object*)>(&D::markMenuItemAsSelectedForToolName)),
            foundation::Method("markMenuItemAsSelectedForBrushSizeIndex:",
                               static_cast<void (D::*)(Object*)>(&D::markMenuItemAsSelectedForBrushSizeIndex)),
            foundation::Method("updateMenuTitles", &D::updateMenuTitles),
            // Offered by the menu, not built on this platform.
            foundation::Method("showReleaseNotes:", &D::doNothing),
            foundation::Method("pullFromCloud:", &D::doNothing),
            foundation::Method("pushToCloud:", &D::doNothing),
            foundation::Method("uploadRecords:", &D::doNothing),
            foundation::Method("resetAllPresets:", &D::doNothing),
            foundation::Method("updateCompletionTextView:", &D::doNothing),
            foundation::Method("removeCompletionTextView", &D::doNothing),
        });
    return &type;
}

Ref<PenolithAppDelegate> PenolithAppDelegate::make()
{
    return Ref<PenolithAppDelegate>::Adopt(new (std::nothrow) PenolithAppDelegate());
}

PenolithAppDelegate* PenolithAppDelegate::shared()
{
    // Null when the application has no delegate or one of another class.
    return foundation::As<PenolithAppDelegate>(kit::Application_Delegate());
}

kit::ViewController* PenolithAppDelegate::currentViewController() const
{
    const PenolithShellServices& services = Services();
    return services.currentViewController ? services.currentViewController() : nullptr;
}

PenolithAppDelegate::~PenolithAppDelegate()
{
    // The timer's closure holds a plain pointer to this object and a delayed call may still target
    // it, so both are cancelled before the object goes.
    stopWaitingForFirstDocument();
    kit::RunLoop_CancelPreviousPerformRequests(this);
}

PenolithEngineWrapper* PenolithAppDelegate::wrapper() const
{
    // A wrapper set on this delegate takes precedence over the shared one.
    return wrapper_ ? wrapper_ : PenolithEngineWrapper::sharedInstance();
}

// --- Start-up -----------------------------------------------------------------

void PenolithAppDelegate::applicationDidFinishLaunching(Object*)
{
    Ref<foundation::Dictionary> defaults = foundation::Dictionary::Make();
    Ref<foundation::Number> yes = foundation::Number::MakeBool(true);
    if (defaults && yes) {
        defaults->SetObjectForKey(yes.Get(), "NSApplicationCrashOnExceptions");
        foundation::UserDefaults::Standard()->RegisterDefaults(defaults.Get());
    }

    // The order carries meaning: entry 0 is brush size 1, as
    // markMenuItemAsSelectedForBrushSizeIndex expects.
    toolSizeMenuItems_.assign(outlets_.toolSizeMenuItem.begin(), outlets_.toolSizeMenuItem.end());

    if (outlets_.togglePalettesMenuItem)
        outlets_.togglePalettesMenuItem->SetKeyEquivalent("\t");

    // Works from the end of the menu and reads the last item again after each step, because a
    // removal exposes the next one. A tail of separator, dictation and character palette is
    // removed completely. A separator in last place goes even if neither command was there.
    if (Ref<kit::Menu> edit = outlets_.editMenu) {
        kit::MenuItem* last = edit->LastItem();
        if (last && last->Action() == "orderFrontCharacterPalette:")
            edit->RemoveItem(last);
        last = edit->LastItem();
        if (last && last->Action() == "startDictation:")
            edit->RemoveItem(last);
        last = edit->LastItem();
        if (last && last->IsSeparatorItem())
            edit->RemoveItem(last);
    }

    if (Ref<kit::Menu> file = outlets_.fileMenu) {
        // Walks a copy of the list, since removing an item changes the menu's own list during the
        // loop.
        for (const Ref<kit::MenuItem>& item : std::vector<Ref<kit::MenuItem>>(file->Items())) {
            foundation::ConsoleDebugLog("%s : %s - %s", __PRETTY_FUNCTION__, item->Title().c_str(), item->Action().c_str());
            if (item->Action() == "saveDocumentAs:")
                item->SetKeyEquivalentModifierMask(kit::EventModifierFlagShift | kit::EventModifierFlagCommand);
            if (item->Action() == "duplicateDocument:") {
                file->RemoveItem(item.Get());
                // The walk ends at the first duplicate command, so a "Save As" item gets its
                // Shift-Command mask only when it stands before it.
                break;
            }
        }
    }

    if (outlets_.editorMenuItem) {
        // The item is removed only when it sits directly in the main menu; the outlet is released
        // either way.
        if (outlets_.mainMenu && outlets_.editorMenuItem->GetMenu() == outlets_.mainMenu.Get())
            outlets_.mainMenu->RemoveItem(outlets_.editorMenuItem.Get());
        outlets_.editorMenuItem.Reset();
    }

    // The items leave their menus but stay held by their outlets, so syncPaletteMenuItems can
    // still set the state of the brush orientation item.
    for (kit::MenuItem* item : {outlets_.toggleBrushDebugSettingsMenuItem.Get(), outlets_.toggleTextureDebugMenuItem.Get(),
                                outlets_.toggleBrushOrientationMenuItem.Get()}) {
        if (item && item->GetMenu())
            item->GetMenu()->RemoveItem(item);
    }

    // With a document already open the items are synced at once and no timer is started.
    if (HasDocument()) {
        syncPaletteMenuItems();
        return;
    }
    // The document is made on the main thread: wait for it without blocking.
    stopWaitingForFirstDocument();
    // A repeating timer: ticks without a document do nothing, and the first tick that finds one
    // stops the timer and syncs once. Any earlier timer was stopped above, so no two of them wait
    // together.
    firstDocumentTimer_ = kit::Timer::Schedule(FirstDocumentPollInterval, true, [this](kit::Timer*) {
        if (!HasDocument())
            return;
        // Holds the delegate for the rest of the tick, so that a release during the calls below
        // cannot destroy it midway.
        Ref<PenolithAppDelegate> keep = foundation::RetainRef(this);
        stopWaitingForFirstDocument();
        syncPaletteMenuItems();
    });
}

void PenolithAppDelegate::stopWaitingForFirstDocument()
{
    // Does nothing when no timer runs, so it can be called before scheduling, from the tick itself
    // and from the destructor.
    if (firstDocumentTimer_) {
        firstDocumentTimer_->Invalidate();
        firstDocumentTimer_.Reset();
    }
}

void PenolithAppDelegate::syncPaletteMenuItems()
{
    const PenolithShellServices& services = Services();
    // Without a document the group counts as hidden and its title offers to show the palettes. The
    // single palettes below are asked one by one and do not depend on this value.
    bool visible = HasDocument() && services.arePalettesVisible && services.arePalettesVisible();
    if (kit::MenuItem* item = outlets_.togglePalettesMenuItem.Get()) {
        item->SetTitle(Localize(visible ? "Hide palettes" : "Show palettes"));
        SetCheck(item, visible);
    }
    SetCheck(outlets_.toggleTouchBarMenuItem.Get(), !PaletteHidden(PenolithPalette::TouchBar));
    SetCheck(outlets_.toggleBrushTipsMenuItem.Get(), !PaletteHidden(PenolithPalette::BrushTips));
    SetCheck(outlets_.toggleColorPaletteMenuItem.Get(), !PaletteHidden(PenolithPalette::ColorPalette));
    SetCheck(outlets_.toggleColorMixerMenuItem.Get(), !PaletteHidden(PenolithPalette::ColorMixer));
    SetCheck(outlets_.toggleLayerPanelMenuItem.Get(), !PaletteHidden(PenolithPalette::LayerPanel));
    SetCheck(outlets_.toggleBrushOrientationMenuItem.Get(), !PaletteHidden(PenolithPalette::BrushOrientation));
}

void PenolithAppDelegate::applicationDidBecomeActive(Object*)
{
    const PenolithShellServices& services = Services();
    // Help is brought forward only if it is already displayed, so becoming active does not open
    // it.
    if (services.isHelpDisplayed && services.isHelpDisplayed())
        Call(services.helpOrderFront);
}

// --- Forwarding to the document window's controller --------------------------

void PenolithAppDelegate::resetTools(Object*) { PerformOnViewController("resetTools"); }
void PenolithAppDelegate::resetPalettes(Object*) { PerformOnViewController("resetPalettes"); }
// The message sent is singular and ends in a colon, unlike the name of this method.
void PenolithAppDelegate::togglePalettes(Object*) { PerformOnViewController("togglePalette:"); }
void PenolithAppDelegate::zoomIn(Object*) { PerformOnViewController("zoomIn"); }
void PenolithAppDelegate::zoomOut(Object*) { PerformOnViewController("zoomOut"); }
void PenolithAppDelegate::zoomToFit(Object*) { PerformOnViewController("zoomToFit"); }
void PenolithAppDelegate::zoom100Percent(Object*) { PerformOnViewController("zoom100Percent"); }
// The controller knows this command by another name, so a search for the menu action alone will
// not find its handler.
void PenolithAppDelegate::resetZoomPosition(Object*) { PerformOnViewController("resetDrawFrame:"); }
void PenolithAppDelegate::zoomMarquee(Object*) { PerformOnViewController("startZoomMarqueeMode"); }
void PenolithAppDelegate::moveMode(Object*) { PerformOnViewController("toggleMoveMode"); }
void PenolithAppDelegate::copy(Object*) { PerformOnViewController("copy"); }
void PenolithAppDelegate::cut(Object*) { PerformOnViewController("cut"); }

void PenolithAppDelegate::enableColorMix(Object*)
{
    const PenolithShellServices& services = Services();
    if (!HasViewController())
        return;
    // The blending state is read, inverted and set before the tool's parameters are stored, so
    // that the stored parameters can include the new value.
    bool blending = AskViewController("brushColorBlending");
    Call(services.viewControllerSetBrushColorBlending, !blending);
    PerformOnViewController("storeCurrentToolParameters");
}

// --- Palette toggles -----------------------------------------------------------

void PenolithAppDelegate::togglePalette(Object* sender, int palette)
{
    if (!HasDocument())
        return;
    kit::MenuItem* item = foundation::As<kit::MenuItem>(sender);
    // The item's own state is flipped first and the palette then follows it: an item that was on
    // goes off and its palette is hidden. This relies on ValidateMenuItem having set the state
    // from the palette on screen.
    if (item)
        item->SetState(item->State() == kit::ControlState::On ? kit::ControlState::Off : kit::ControlState::On);
    // A sender that is not a menu item has no state to follow, so the palette is hidden.
    bool on = item && item->State() == kit::ControlState::On;
    Call(Services().setPaletteHidden, static_cast<PenolithPalette>(palette), !on);
}

void PenolithAppDelegate::colorMixer(Object* sender) { togglePalette(sender, static_cast<int>(PenolithPalette::ColorMixer)); }
void PenolithAppDelegate::layers(Object* sender) { togglePalette(sender, static_cast<int>(PenolithPalette::LayerPanel)); }
void PenolithAppDelegate::brushOrientation(Object* sender)
{
    togglePalette(sender, static_cast<int>(PenolithPalette::BrushOrientation));
}
void PenolithAppDelegate::colorPalette(Object* sender) { togglePalette(sender, static_cast<int>(PenolithPalette::ColorPalette)); }
void PenolithAppDelegate::hsl(Object* sender) { togglePalette(sender, static_cast<int>(PenolithPalette::TouchBar)); }
void PenolithAppDelegate::toolSizes(Object* sender) { togglePalette(sender, static_cast<int>(PenolithPalette::BrushTips)); }

void PenolithAppDelegate::brushDebugSettings(Object*)
{
    const PenolithShellServices& services = Services();
    if (!HasDocument())
        return;
    // An unset query counts as shown, so the toggle then asks for the panel to be hidden.
    bool hidden = services.isDeveloperPanelHidden &&
                  services.isDeveloperPanelHidden(PenolithDeveloperPanel::BrushDebugSettings);
    Call(services.setDeveloperPanelHidden, PenolithDeveloperPanel::BrushDebugSettings, !hidden);
}

void PenolithAppDelegate::textureDebug(Object*)
{
    const PenolithShellServices& services = Services();
    if (!HasDocument())
        return;
    // Unlike the palettes, the state comes from the panel itself and not from the menu item's
    // check mark.
    bool hidden = services.isDeveloperPanelHidden && services.isDeveloperPanelHidden(PenolithDeveloperPanel::TextureDebug);
    Call(services.setDeveloperPanelHidden, PenolithDeveloperPanel::TextureDebug, !hidden);
}

// --- Layers ------------------------------------------------------------------

void PenolithAppDelegate::duplicateLayer(Object*)
{
    // The index is read once, before the layer list changes, because the current layer may be
    // another one afterwards.
    uint64_t index = wrapper()->currentLayerIndex();
    wrapper()->duplicateLayerAtIndex(index);
    Call(Services().layerPanelRefreshThumbnails);
}

void PenolithAppDelegate::deleteLayer(Object*)
{
    // The panel has to be told which row went away, so the index is kept from before the deletion
    // and not asked for again.
    uint64_t index = wrapper()->currentLayerIndex();
    wrapper()->deleteLayerAtIndex(index);
    Call(Services().layerPanelDeletedLayerAtIndex, static_cast<unsigned>(index));
}

void PenolithAppDelegate::hideLayer(Object*)
{
    uint64_t index = wrapper()->currentLayerIndex();
    // The new value is worked out once and given to both the wrapper and the panel, so the two
    // cannot disagree: a shown layer sends true to each.
    bool hidden = wrapper()->isLayerHiddenAtIndex(index);
    wrapper()->setLayerHidden(!hidden, index);
    Call(Services().layerPanelSetLayerHidden, !hidden, static_cast<unsigned>(index));
}

void PenolithAppDelegate::eraseLayer(Object*)
{
    uint64_t index = wrapper()->currentLayerIndex();
    wrapper()->eraseLayerAtIndex(index);
    Call(Services().layerPanelEraseThumbnailLayerAtIndex, static_cast<unsigned>(index));
}

void PenolithAppDelegate::transformLayer(Object*) { wrapper()->resizeLayer(wrapper()->currentLayerIndex()); }

void PenolithAppDelegate::mergeDownLayer(Object*)
{
    // The index taken before the merge names the row whose removal the panel animates.
    uint64_t index = wrapper()->currentLayerIndex();
    wrapper()->mergeLayerDownAtIndex(index);
    Call(Services().layerPanelAnimateDeletionAtIndex, static_cast<unsigned>(index));
}

void PenolithAppDelegate::toggleLayerAlphaLocked(Object*)
{
    uint64_t index = wrapper()->currentLayerIndex();
    // Works like hideLayer: one inverted value goes to the wrapper first and then to the panel.
    bool locked = wrapper()->isLayerAlphaLockedAtIndex(index);
    wrapper()->setLayerAlphaLocked(!locked, index);
    Call(Services().layerPanelSetLayerAlphaLock, !locked, static_cast<unsigned>(index));
}

void PenolithAppDelegate::flipLayerHorizontal(Object*)
{
    // The flag picks the direction: true here for horizontal, false in flipLayerVertical.
    wrapper()->flipLayerAtIndex(static_cast<int64_t>(wrapper()->currentLayerIndex()), true);
    Call(Services().layerPanelRefreshThumbnails);
}

void PenolithAppDelegate::flipLayerVertical(Object*)
{
    wrapper()->flipLayerAtIndex(static_cast<int64_t>(wrapper()->currentLayerIndex()), false);
    Call(Services().layerPanelRefreshThumbnails);
}

void PenolithAppDelegate::setLayerBlendingMode(Object* sender)
{
    uint64_t index = wrapper()->currentLayerIndex();
    kit::MenuItem* item = foundation::As<kit::MenuItem>(sender);
    // The menu item's tag is the blend mode itself, and ValidateMenuItem compares the same tag to
    // place the check mark. A sender that is not a menu item selects mode 0.
    uint32_t mode = static_cast<uint32_t>(item ? item->Tag() : 0);
    wrapper()->setLayerBlendMode(static_cast<int32_t>(mode), index);
}

// --- Engine and wrapper -------------------------------------------------------

void PenolithAppDelegate::dryLayer(Object*) { wrapper()->dryIfNeeded(); }

void PenolithAppDelegate::cutSelectionToNewLayer(Object*)
{
    // The flag is the only difference between the two commands: false cuts the selection, true
    // copies it.
    wrapper()->createLayerFromSticker(false);
    Call(Services().refreshLayerPaletteThumbnails);
}

void PenolithAppDelegate::copySelectionToNewLayer(Object*)
{
    wrapper()->createLayerFromSticker(true);
    Call(Services().refreshLayerPaletteThumbnails);
}

void PenolithAppDelegate::fillLayerWithColor(Object*)
{
    wrapper()->fillCurrentLayerWithColor();
    Call(Services().refreshLayerPaletteThumbnails);
}

void PenolithAppDelegate::colorPicker(Object*)
{
    if (HasDocument())
        Call(Services().colorPaletteDisplayColorPicker);
}

void PenolithAppDelegate::record(Object*)
{
    // The canvas has no recording of its own: the message is offered and
    // usually goes unanswered.
    if (PenolithView* canvas = PenolithView::currentViewAfterCreate(false, false))
        foundation::PerformSelector(canvas, "record:", nullptr);
}

void PenolithAppDelegate::replay(Object*)
{
    if (PenolithView* canvas = PenolithView::currentViewAfterCreate(false, false))
        foundation::PerformSelector(canvas, "replay:", nullptr);
}

// --- Help and outside pages -----------------------------------------------------

void PenolithAppDelegate::showHelp(Object*)
{
    const PenolithShellServices& services = Services();
    if (services.showHelp)
        services.showHelp("help", 0, true);
}

void PenolithAppDelegate::openInfoPage(const char* key)
{
    std::string url = foundation::Bundle_StringForInfoKey(key);
    // ValidateMenuItem disables the item for an empty address; this check covers calls that arrive
    // by another way.
    if (url.empty()) {
        foundation::ConsoleLog("%s : no address under %s", __PRETTY_FUNCTION__, key);
        return;
    }
    kit::Workspace_OpenURL(url);
}

void PenolithAppDelegate::helpOnline(Object*) { openInfoPage(HelpPageKey); }
void PenolithAppDelegate::toolsInfo(Object*) { openInfoPage(ToolsPageKey); }

void PenolithAppDelegate::contactUs(Object*)
{
    std::string address = foundation::Bundle_StringForInfoKey(SupportMailKey);
    if (address.empty()) {
        foundation::ConsoleLog("%s : no address under %s", __PRETTY_FUNCTION__, SupportMailKey);
        return;
    }
    // The bundle version goes into the mail's subject, so a message names the build it is about.
    kit::Workspace_OpenURL(PenolithAppDelegate_ContactMailURL(address, foundation::Bundle_StringForInfoKey("CFBundleVersion")));
}

// --- Colour mixer -----------------------------------------------------------------

void PenolithAppDelegate::stepColorMixer(bool up)
{
    if (!HasDocument())
        return;
    const PenolithShellServices& services = Services();
    long position = MixerPosition();
    // The position and both limits are read before the editing run begins, so the step starts from
    // the value the mixer had when the key was pressed.
    long next = up ? PenolithAppDelegate_ColorMixerUpPosition(position, MixerMinimum(), MixerMaximum())
                   : PenolithAppDelegate_ColorMixerDownPosition(position, MixerMinimum(), MixerMaximum());
    // Sent for each press, while the matching finish comes once after the last one.
    Call(services.colorMixerDidBeginSettingPosition);
    Call(services.setMixColorViewPosition, next);
    // One editing run for a burst of presses: it ends after the last one.
    kit::RunLoop_CancelPreviousPerformRequests(this, "stopColorMixerEditing", nullptr);
    // Uses the same target, name and null argument as the cancel above, which is how the next
    // press finds this call. With the delay of 0.5, presses at 0 and 0.3 end the run once, at 0.8.
    kit::RunLoop_PerformAfterDelay(this, "stopColorMixerEditing", nullptr, ColorMixerEditingDelay);
}

void PenolithAppDelegate::colorMixerUp(Object*) { stepColorMixer(true); }
void PenolithAppDelegate::colorMixerDown(Object*) { stepColorMixer(false); }

void PenolithAppDelegate::stopColorMixerEditing(Object*)
{
    // The document may have closed during the delay, so it is checked again.
    if (HasDocument())
        Call(Services().colorMixerDidFinishSettingPosition);
}

// --- Pressure, import, paste, stylus preferences --------------------------------

void PenolithAppDelegate::enablePressure(Object* sender)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // The stored key means disabled, so true turns pressure off. The title is read after the
    // change: going from false to true makes the item say "Enable Stroke Pressure".
    defaults->SetBoolForKey(!defaults->BoolForKey(PenolithPressureDisabledKey), PenolithPressureDisabledKey);
    defaults->Synchronize();
    if (kit::MenuItem* item = foundation::As<kit::MenuItem>(sender))
        item->SetTitle(pressureToolTitle());
}

void PenolithAppDelegate::importPhoto(Object*)
{
    const PenolithShellServices& services = Services();
    if (!services.runImageOpenPanel)
        return;
    // The panel gets a null parent when there is no controller or no hook for its window.
    kit::Window* parent = HasViewController() && services.viewControllerWindow ? services.viewControllerWindow() : nullptr;
    services.runImageOpenPanel(parent, [](const std::string& path) {
        // The chosen file is outside input like a pasted one: its declared
        // size is checked before it is decoded.
        std::string refusal;
        Ref<kit::Image> image = kit::Pasteboard_ReadImageFile(path, PasteboardLimits(), &refusal);
        if (!image) {
            foundation::ConsoleLog("%s : %s is refused: %s", __PRETTY_FUNCTION__, path.c_str(), refusal.c_str());
            return;
        }
        // The hooks and the controller are asked again after the choice, since the window may have
        // changed while the panel was open. The closure captures nothing, so it does not depend on
        // this delegate staying alive.
        const PenolithShellServices& current = Services();
        if (HasViewController())
            Call(current.viewControllerStartImportWithImage, image.Get());
    });
}

void PenolithAppDelegate::paste(Object*)
{
    // Focus decides first: with a text view or a button focused, the pasteboard's image is not
    // considered. Only the text view takes the text; a focused button just ends the command.
    if (kit::View* responder = TextResponder()) {
        std::string text;
        if (!FirstString(kit::Pasteboard::General()->Items(), &text))
            return;
        if (auto* textView = dynamic_cast<kit::TextView*>(responder))
            textView->SetStringValue(text);
        return;
    }
    bool offered = false;
    Ref<kit::Image> image = PasteboardImage(true, &offered);
    // A refused image is null and was already logged, so nothing more is said here.
    if (image && HasViewController())
        Call(Services().viewControllerStartImportWithImage, image.Get());
}

void PenolithAppDelegate::stylusPreferences(Object*)
{
    if (stylusPreferencesWindow_) {
        // The command works as a switch. The member is cleared before the window is ordered out,
        // so a call arriving in the meantime finds no window, while the local reference keeps the
        // window alive until it is closed.
        Ref<kit::Window> window = stylusPreferencesWindow_;
        stylusPreferencesWindow_.Reset();
        window->OrderOut();
        return;
    }
    const PenolithShellServices& services = Services();
    if (!services.makeStylusPreferencesWindow)
        return;
    stylusPreferencesWindow_ = services.makeStylusPreferencesWindow();
    if (stylusPreferencesWindow_)
        stylusPreferencesWindow_->MakeKeyAndOrderFront();
}

// --- Check marks ---------------------------------------------------------------

void PenolithAppDelegate::markMenuItemAsSelectedForToolName(Object* name)
{
    // The entry for messages sent by name: it unwraps the string for the overload below and
    // ignores any other object.
    if (const foundation::String* text = foundation::As<foundation::String>(name))
        markMenuItemAsSelectedForToolName(std::string(text->View()));
}

void PenolithAppDelegate::markMenuItemAsSelectedForToolName(const std::string& requested)
{
    // The text and fill tools share one item.
    std::string name = requested == "text" ? "fill" : requested;
    // Compares after the renaming, so "text" followed by "fill" returns here with the mark left in
    // place.
    if (currentSelectedToolItem_ && currentSelectedToolItem_->data() == name)
        return;
    if (currentSelectedToolItem_)
        currentSelectedToolItem_->SetState(kit::ControlState::Off);
    if (!outlets_.paletteToolsMenu)
        return;
    for (const Ref<kit::MenuItem>& item : outlets_.paletteToolsMenu->Items()) {
        // Only items that carry data can stand for a tool; others in the menu are passed over.
        PenolithDataMenuItem* tool = foundation::As<PenolithDataMenuItem>(item.Get());
        if (tool && tool->data() == name) {
            tool->SetState(kit::ControlState::On);
            currentSelectedToolItem_ = foundation::RetainRef(tool);
            return;
        }
    }
}

void PenolithAppDelegate::markMenuItemAsSelectedForBrushSizeIndex(Object* index)
{
    // A negative number becomes a very large unsigned one, which lies outside the list, so -1
    // clears all the marks.
    if (const foundation::Number* number = foundation::As<foundation::Number>(index))
        markMenuItemAsSelectedForBrushSizeIndex(static_cast<unsigned long>(number->LongLongValue()));
}

void PenolithAppDelegate::markMenuItemAsSelectedForBrushSizeIndex(unsigned long index)
{
    for (const Ref<kit::MenuItem>& item : toolSizeMenuItems_)
        SetCheck(item.Get(), false);
    // The index counts from 1: 3 marks entry 2. After the loop above, 0 or a value past the end
    // leaves no size marked.
    if (index >= 1 && index <= toolSizeMenuItems_.size())
        SetCheck(toolSizeMenuItems_[index - 1].Get(), true);
}

std::vector<kit::MenuItem*> PenolithAppDelegate::itemsWithAction(const std::string& action) const
{
    std::vector<kit::MenuItem*> found;
    // A std::function, because the closure has to call itself by name for submenus. An item comes
    // before those in its submenu, so the result follows the menu from top to bottom. The pointers
    // are borrowed from the menus.
    std::function<void(kit::Menu*)> walk = [&](kit::Menu* menu) {
        for (const Ref<kit::MenuItem>& item : menu->Items()) {
            if (item->Action() == action)
                found.push_back(item.Get());
            if (item->Submenu())
                walk(item->Submenu());
        }
    };
    if (outlets_.mainMenu)
        walk(outlets_.mainMenu.Get());
    return found;
}

void PenolithAppDelegate::updateMenuTitles(Object*)
{
    // The title is made once and given to each matching item, since the command may appear in
    // several menus.
    std::string title = colorMixToolTitle();
    for (kit::MenuItem* item : itemsWithAction("enableColorMix:"))
        item->SetTitle(title);
}

// --- Validation and properties -------------------------------------------------

bool PenolithAppDelegate::ValidateMenuItem(kit::MenuItem* item)
{
    if (!item)
        return false;
    // The first matching action decides and returns. Several branches also write the item's title
    // or check mark, so calling this changes the item.
    const std::string& action = item->Action();
    PenolithEngineWrapper* layers = wrapper();
    uint64_t index = layers->currentLayerIndex();
    // Layer 0 is the paper, and the layer commands below are refused while it is current.
    bool notPaper = index != 0;
    if (action == "duplicateLayer:" || action == "deleteLayer:" || action == "eraseLayer:" ||
        action == "transformLayer:" || action == "mergeDownLayer:" || action == "flipLayerHorizontal:" ||
        action == "flipLayerVertical:")
        return notPaper;
    if (action == "hideLayer:") {
        // The title names what the command would do: a hidden layer offers "Show". It is updated
        // even for the paper, where the item is disabled.
        item->SetTitle(Localize(layers->isLayerHiddenAtIndex(index) ? "Show" : "Hide"));
        return notPaper;
    }
    if (action == "toggleLayerAlphaLocked:") {
        item->SetTitle(Localize(layers->isLayerAlphaLockedAtIndex(index) ? "Unlock transparency" : "Lock transparency"));
        return notPaper;
    }
    if (action == "setLayerBlendingMode:") {
        // The tag is narrowed to 32 bits as setLayerBlendingMode does, so the mark lands on the
        // item that would set the current mode.
        bool current = static_cast<int32_t>(item->Tag()) == layers->layerBlendModeAtIndex(index);
        SetCheck(item, current);
        return notPaper;
    }
    // The group's title follows the palettes as they are now: the first
    // sync can come while the document window holds them back for a moment.
    if (action == "togglePalettes:") {
        const PenolithShellServices& services = Services();
        bool visible = HasDocument() && services.arePalettesVisible && services.arePalettesVisible();
        item->SetTitle(Localize(visible ? "Hide palettes" : "Show palettes"));
        SetCheck(item, visible);
        return HasDocument();
    }
    // The palette toggles' check marks follow the palettes on screen, also
    // after a palette was closed by its own button or the document changed.
    static const std::pair<const char*, PenolithPalette> toggles[] = {
        {"hsl:", PenolithPalette::TouchBar},          {"toolSizes:", PenolithPalette::BrushTips},
        {"colorPalette:", PenolithPalette::ColorPalette}, {"colorMixer:", PenolithPalette::ColorMixer},
        {"layers:", PenolithPalette::LayerPanel},     {"brushOrientation:", PenolithPalette::BrushOrientation},
    };
    for (const auto& [toggle, palette] : toggles) {
        if (action == toggle) {
            // togglePalette inverts this very state, so it must match the screen before the click.
            // Without a document the item is unmarked and disabled.
            SetCheck(item, HasDocument() && !PaletteHidden(palette));
            return HasDocument();
        }
    }
    // The items bound to a property of the delegate.
    if (action == "enableColorMix:") {
        item->SetTitle(colorMixToolTitle());
        return hasColorMixDefinition();
    }
    if (action == "enablePressure:") {
        item->SetTitle(pressureToolTitle());
        return canUsePressure();
    }
    if (action == "colorMixerUp:")
        return isColorMixerUpEnabled();
    if (action == "colorMixerDown:")
        return isColorMixerDownEnabled();
    if (action == "zoomIn:")
        return canZoomIn();
    if (action == "zoomOut:")
        return canZoomOut();
    if (action == "dryLayer:")
        return canDryLayer();
    if (action == "paste:")
        return canPaste();
    if (action == "copy:")
        return canCopy();
    if (action == "cut:")
        return canCut();
    if (action == "showReleaseNotes:")
        return canShowReleaseNotes();
    // The outside pages are offered only where the bundle names them.
    if (action == "helpOnline:")
        return !foundation::Bundle_StringForInfoKey(HelpPageKey).empty();
    if (action == "toolsInfo:")
        return !foundation::Bundle_StringForInfoKey(ToolsPageKey).empty();
    if (action == "contactUs:")
        return !foundation::Bundle_StringForInfoKey(SupportMailKey).empty();
    // An action not named above is enabled, so a new command that needs a condition has to be
    // added here.
    return true;
}

bool PenolithAppDelegate::hasPreviousToolSelected() const { return AskViewController("hasPreviousToolSelected"); }

std::string PenolithAppDelegate::colorMixToolTitle() const
{
    // The title names the change the command would make, so it says "Disable" while mixing is on.
    return Localize(PEIsColorMixEnabled() ? "Disable Color Mix" : "Enable Color Mix");
}

// The wrapper's readiness is tested first, so the engine is not asked for a definition before
// then.
bool PenolithAppDelegate::hasColorMixDefinition() const { return wrapper()->isReady() && PEHasColorMixDefinition(); }

std::string PenolithAppDelegate::pressureToolTitle() const
{
    bool disabled = foundation::UserDefaults::Standard()->BoolForKey(PenolithPressureDisabledKey);
    return Localize(disabled ? "Enable Stroke Pressure" : "Disable Stroke Pressure");
}

// Up moves toward the minimum, so it is disabled there, and Down is disabled at the maximum.
bool PenolithAppDelegate::isColorMixerUpEnabled() const { return HasDocument() && MixerPosition() != MixerMinimum(); }

bool PenolithAppDelegate::isColorMixerDownEnabled() const { return HasDocument() && MixerPosition() != MixerMaximum(); }

bool PenolithAppDelegate::canZoomIn() const { return AskViewController("canZoomIn"); }

bool PenolithAppDelegate::canZoomOut() const { return AskViewController("canZoomOut"); }

bool PenolithAppDelegate::canDryLayer() const { return PEIsMainLayerWet(); }

// A focused text view or button is enough; the controller is asked only when neither has the
// focus.
bool PenolithAppDelegate::canCopy() const { return TextResponder() || AskViewController("canCopy"); }

bool PenolithAppDelegate::canCut() const { return TextResponder() || AskViewController("canCut"); }

bool PenolithAppDelegate::canPaste() const
{
    // Follows the order of paste: with such a focus only text counts, and a picture on the
    // pasteboard leaves the item disabled.
    if (TextResponder()) {
        std::string text;
        return FirstString(kit::Pasteboard::General()->Items(), &text);
    }
    bool offered = false;
    // Nothing is decoded here, so an image that paste later refuses for its size still enables the
    // item.
    PasteboardImage(false, &offered);
    return offered;
}

// PenolithAppDelegate: the application's delegate and the target of the
// main menu.
//
// Start-up (applicationDidFinishLaunching:): registers the default
// "NSApplicationCrashOnExceptions" = YES; gathers the five brush size items;
// gives the palettes item the Tab key; trims the end of the Edit menu (the
// character palette item, then the dictation item, then a separator, each
// only when it is last at that moment); walks the File menu, logging each
// item, giving "saveDocumentAs:" Shift-Command and removing the first
// "duplicateDocument:" item (the walk stops there); removes the editor item
// and the two developer and the brush orientation items; then brings the
// palette items in line with the current document, at once or, while there
// is none, as soon as one exists (a 0.05 s main-thread timer, no limit).
// The Touch Bar customisation item of the platform has no counterpart here.
//
// Palette menu state rule (syncPaletteMenuItems): the palettes item reads
// the localized "Hide palettes" and is checked while the document's palettes
// are visible, "Show palettes" and unchecked otherwise; each palette item is
// checked exactly when the document reports its palette not hidden.
//
// Actions (selectors in the class table, each taking the sender, a menu item
// or null) forward to the current document, the document window's
// controller, the palettes and the help panel through PenolithShellServices
// (a missing one: nothing happens), to the engine wrapper and to the engine.
// Validation (ValidateMenuItem): the layer items are enabled exactly when
// the current layer is not the paper layer (0) and show the current layer's
// state; other items whose enabled state or title follow a property of this
// object (the menu's bindings, PenolithMainMenu.h) take it from there; the
// rest are enabled.
//
// Ownership: the delegate keeps its outlets (items of the main menu), the
// tool item with the check mark, the stylus preferences window while open
// and the launch-time timer; it borrows the engine wrapper
// (PenolithEngineWrapper::sharedInstance unless set). Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"
#include "shell/PenolithDataMenuItem.h"

#include <array>
#include <string>
#include <vector>

class PenolithEngineWrapper;
namespace kit {
class ViewController;
}

// The menu objects start-up and the actions use (the nib's outlets). Any may
// be null: the steps that need a missing one do nothing.
struct PenolithAppDelegateOutlets {
    foundation::Ref<kit::Menu> mainMenu;
    foundation::Ref<kit::Menu> editMenu;
    foundation::Ref<kit::Menu> fileMenu;
    foundation::Ref<kit::Menu> paletteToolsMenu;
    foundation::Ref<kit::MenuItem> editorMenuItem;
    std::array<foundation::Ref<kit::MenuItem>, 5> toolSizeMenuItem;
    foundation::Ref<kit::MenuItem> togglePalettesMenuItem;
    foundation::Ref<kit::MenuItem> toggleTouchBarMenuItem;
    foundation::Ref<kit::MenuItem> toggleBrushTipsMenuItem;
    foundation::Ref<kit::MenuItem> toggleColorPaletteMenuItem;
    foundation::Ref<kit::MenuItem> toggleColorMixerMenuItem;
    foundation::Ref<kit::MenuItem> toggleLayerPanelMenuItem;
    foundation::Ref<kit::MenuItem> toggleBrushOrientationMenuItem;
    foundation::Ref<kit::MenuItem> toggleBrushDebugSettingsMenuItem;
    foundation::Ref<kit::MenuItem> toggleTextureDebugMenuItem;
};

// The mail link of contactUs: the support address, and the subject
// "Penolith%20for%20Mac" followed by "%20" and the bundle version.
std::string PenolithAppDelegate_ContactMailURL(const std::string& address, const std::string& version);
// The colour mixer's step positions (integer steps of (max - min) / 12).
long PenolithAppDelegate_ColorMixerUpPosition(long position, long minimum, long maximum);
long PenolithAppDelegate_ColorMixerDownPosition(long position, long minimum, long maximum);

class PenolithAppDelegate : public foundation::Object, public kit::MenuItemValidation {
    FOUNDATION_CLASS(PenolithAppDelegate)

    static foundation::Ref<PenolithAppDelegate> make();
    // The kit application's delegate when it is one; null otherwise.
    static PenolithAppDelegate* shared();

    PenolithAppDelegateOutlets& outlets() { return outlets_; }
    void setWrapper(PenolithEngineWrapper* wrapper) { wrapper_ = wrapper; }
    PenolithEngineWrapper* wrapper() const;

    // --- Start-up and application notifications -----------------------
    void applicationDidFinishLaunching(foundation::Object* notification);
    void applicationDidBecomeActive(foundation::Object* notification);
    void applicationWillTerminate(foundation::Object* notification) {}
    void syncPaletteMenuItems();
    // YES while start-up waits for the first document.
    bool isWaitingForFirstDocument() const { return firstDocumentTimer_ != nullptr; }
    const std::vector<foundation::Ref<kit::MenuItem>>& toolSizeMenuItems() const { return toolSizeMenuItems_; }

    // --- Forwarding to the document window's controller ---------------
    void resetTools(foundation::Object* sender);
    void resetPalettes(foundation::Object* sender);
    void togglePalettes(foundation::Object* sender);
    void zoomIn(foundation::Object* sender);
    void zoomOut(foundation::Object* sender);
    void zoomToFit(foundation::Object* sender);
    void zoom100Percent(foundation::Object* sender);
    void resetZoomPosition(foundation::Object* sender);
    void zoomMarquee(foundation::Object* sender);
    void moveMode(foundation::Object* sender);
    void copy(foundation::Object* sender);
    void cut(foundation::Object* sender);
    void enableColorMix(foundation::Object* sender);

    // --- Palette toggles -------------------------------------------------
    void colorMixer(foundation::Object* sender);
    void layers(foundation::Object* sender);
    void brushOrientation(foundation::Object* sender);
    void colorPalette(foundation::Object* sender);
    void hsl(foundation::Object* sender);
    void toolSizes(foundation::Object* sender);
    void brushDebugSettings(foundation::Object* sender);
    void textureDebug(foundation::Object* sender);

    // --- Layers ------------------------------------------------------------
    void duplicateLayer(foundation::Object* sender);
    void deleteLayer(foundation::Object* sender);
    void hideLayer(foundation::Object* sender);
    void eraseLayer(foundation::Object* sender);
    void transformLayer(foundation::Object* sender);
    void mergeDownLayer(foundation::Object* sender);
    void toggleLayerAlphaLocked(foundation::Object* sender);
    void flipLayerHorizontal(foundation::Object* sender);
    void flipLayerVertical(foundation::Object* sender);
    void setLayerBlendingMode(foundation::Object* sender);

    // --- Engine and wrapper ---------------------------------------------
    void dryLayer(foundation::Object* sender);
    void cutSelectionToNewLayer(foundation::Object* sender);
    void copySelectionToNewLayer(foundation::Object* sender);
    void fillLayerWithColor(foundation::Object* sender);
    void colorPicker(foundation::Object* sender);
    void record(foundation::Object* sender);
    void replay(foundation::Object* sender);

    // --- Help and outside pages -------------------------------------------
    void showHelp(foundation::Object* sender);
    void helpOnline(foundation::Object* sender);
    void toolsInfo(foundation::Object* sender);
    void contactUs(foundation::Object* sender);

    // --- Others ---------------------------------------------------------------
    void colorMixerUp(foundation::Object* sender);
    void colorMixerDown(foundation::Object* sender);
    void stopColorMixerEditing(foundation::Object* unused = nullptr);
    void enablePressure(foundation::Object* sender);
    void importPhoto(foundation::Object* sender);
    void paste(foundation::Object* sender);
    void stylusPreferences(foundation::Object* sender);
    bool isStylusPreferencesOpen() const { return stylusPreferencesWindow_.Get() != nullptr; }
    // `name`: a String with the tool name.
    void markMenuItemAsSelectedForToolName(foundation::Object* name);
    void markMenuItemAsSelectedForToolName(const std::string& name);
    // `index`: a Number with the brush size index.
    void markMenuItemAsSelectedForBrushSizeIndex(foundation::Object* index);
    void markMenuItemAsSelectedForBrushSizeIndex(unsigned long index);
    PenolithDataMenuItem* currentSelectedToolItem() const { return currentSelectedToolItem_.Get(); }
    // Re-reads the colour mix title into the items bound to it.
    void updateMenuTitles(foundation::Object* unused = nullptr);
    void doNothing(foundation::Object* sender) {}

    bool ValidateMenuItem(kit::MenuItem* item) override;

    // --- Properties the menu items follow -----------------------------------
    // The document window's controller (PenolithShellServices); none
    // without a current document or window controller.
    kit::ViewController* currentViewController() const;
    bool viewControllerIsPresent() const { return viewControllerIsPresent_; }
    void setViewControllerIsPresent(bool present) { viewControllerIsPresent_ = present; }
    bool hasNoDocumentOpened() const { return !viewControllerIsPresent_; }
    bool hasPreviousToolSelected() const;
    std::string colorMixToolTitle() const;
    bool hasColorMixDefinition() const;
    std::string pressureToolTitle() const;
    bool canUsePressure() const { return true; }
    bool isColorMixerUpEnabled() const;
    bool isColorMixerDownEnabled() const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    bool canDryLayer() const;
    bool canPaste() const;
    bool canShowReleaseNotes() const { return false; }
    bool canCopy() const;
    bool canCut() const;

    ~PenolithAppDelegate() override;

private:
    PenolithAppDelegate() = default;
    void togglePalette(foundation::Object* sender, int palette);
    void stepColorMixer(bool up);
    void openInfoPage(const char* key);
    // The items of the main menu that send `action`.
    std::vector<kit::MenuItem*> itemsWithAction(const std::string& action) const;
    void stopWaitingForFirstDocument();

    PenolithAppDelegateOutlets outlets_;
    std::vector<foundation::Ref<kit::MenuItem>> toolSizeMenuItems_;
    foundation::Ref<PenolithDataMenuItem> currentSelectedToolItem_;
    bool viewControllerIsPresent_ = false;
    foundation::Ref<kit::Window> stylusPreferencesWindow_;
    foundation::Ref<kit::Timer> firstDocumentTimer_;
    PenolithEngineWrapper* wrapper_ = nullptr;
};

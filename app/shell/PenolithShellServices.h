// PenolithShellServices: what the application shell (the application
// object, its delegate and the menu actions) asks of the modules around it:
// the document controller and its current document, the document window's
// controller, the palettes, the help panel, the stylus preferences window and
// the open panel.
//
// The program fills it once at start-up (PenolithShellServices_Set), as the
// modules behind it exist; tests fill what they need. An empty entry means
// the module (or the object) is not there, and then, as a message to a
// missing controller does, the call does nothing and answers zero, NO or
// none:
//   hasCurrentDocument, hasCurrentViewController   NO
//   arePalettesVisible, isPaletteHidden,
//   isDeveloperPanelHidden                          NO
//   mixColorViewPosition                            0
//   mixColorViewMinimumPosition / Maximum           0 and 120 (the strip's)
//   brushPickerRightClickToolIndex                  -1
//   layerPanelCanDisplayRightClickMenu              NO
//   layerPanelRightClickMenu, brushPickerRightClickMenu,
//   viewControllerWindow, makeStylusPreferencesWindow,
//   currentViewController                           none
//   isHelpDisplayed                                 NO
//   every other entry                               nothing is done
// Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Event;
class Image;
class Menu;
class ViewController;
class Window;
} // namespace kit

// The palettes a menu item shows or hides, each with a check mark.
enum class PenolithPalette { TouchBar, BrushTips, ColorPalette, ColorMixer, LayerPanel, BrushOrientation };
// The two developer panels, toggled without a check mark.
enum class PenolithDeveloperPanel { BrushDebugSettings, TextureDebug };

struct PenolithShellServices {
    // --- The responder chain's tail (kit Application_SendAction) ---------
    // Tried after the key window: the document window's controller and the
    // current document; after the application and its delegate: the
    // document controller. Empty: none.
    std::function<std::vector<foundation::Ref<foundation::Object>>()> respondersBeforeApplication;
    std::function<std::vector<foundation::Ref<foundation::Object>>()> respondersAfterDelegate;

    // --- The document controller and its current document ---------------
    std::function<bool()> hasCurrentDocument;
    std::function<bool()> arePalettesVisible;
    std::function<bool(PenolithPalette palette)> isPaletteHidden;
    std::function<void(PenolithPalette palette, bool hidden)> setPaletteHidden;
    std::function<bool(PenolithDeveloperPanel panel)> isDeveloperPanelHidden;
    std::function<void(PenolithDeveloperPanel panel, bool hidden)> setDeveloperPanelHidden;
    std::function<void()> refreshLayerPaletteThumbnails;

    // --- The document's palettes -----------------------------------------
    // Layer panel.
    std::function<void(kit::Event* event)> layerPanelConfigureLayerIndexForEvent;
    std::function<bool()> layerPanelCanDisplayRightClickMenu;
    std::function<kit::Menu*()> layerPanelRightClickMenu;
    std::function<void()> layerPanelRefreshThumbnails;
    std::function<void(unsigned index)> layerPanelDeletedLayerAtIndex;
    std::function<void(bool hidden, unsigned index)> layerPanelSetLayerHidden;
    std::function<void(unsigned index)> layerPanelEraseThumbnailLayerAtIndex;
    std::function<void(unsigned index)> layerPanelAnimateDeletionAtIndex;
    std::function<void(bool locked, unsigned index)> layerPanelSetLayerAlphaLock;
    // Brush picker.
    std::function<void(kit::Event* event)> brushPickerConfigureToolIndexForEvent;
    std::function<long()> brushPickerRightClickToolIndex;
    std::function<kit::Menu*()> brushPickerRightClickMenu;
    // Color palette.
    std::function<void()> colorPaletteDisplayColorPicker;
    // Color mixer and its mix color strip.
    std::function<long()> mixColorViewPosition;
    std::function<long()> mixColorViewMinimumPosition;
    std::function<long()> mixColorViewMaximumPosition;
    // Sets the strip's position (clamped, announced by the strip).
    std::function<void(long position)> setMixColorViewPosition;
    std::function<void()> colorMixerDidBeginSettingPosition;
    std::function<void()> colorMixerDidFinishSettingPosition;

    // --- The document window's controller --------------------------------
    std::function<bool()> hasCurrentViewController;
    // The content view controller of the current document's first window
    // controller; none without one.
    std::function<kit::ViewController*()> currentViewController;
    // Sends a message without argument (resetTools, resetPalettes,
    // togglePalette:, zoomIn, zoomOut, zoomToFit, zoom100Percent,
    // resetDrawFrame:, startZoomMarqueeMode, toggleMoveMode, copy, cut,
    // storeCurrentToolParameters).
    std::function<void(std::string_view message)> viewControllerPerform;
    // Asks a yes-or-no question (hasPreviousToolSelected, canZoomIn,
    // canZoomOut, canCopy, canCut, brushColorBlending).
    std::function<bool(std::string_view question)> viewControllerAnswer;
    std::function<void(bool blending)> viewControllerSetBrushColorBlending;
    std::function<void(kit::Image* image)> viewControllerStartImportWithImage;
    std::function<kit::Window*()> viewControllerWindow;

    // --- Help panel -------------------------------------------------------
    std::function<bool()> isHelpDisplayed;
    std::function<void()> helpOrderFront;
    std::function<void(const std::string& helpType, long firstPage, bool contextual)> showHelp;

    // --- Launch -----------------------------------------------------------
    // Opens the first documents: the files named at launch, or without any
    // (or when none of them opens) the document controller's new-document
    // sheet; answers whether a document window is up. Empty or NO: the shell
    // shows its own start window.
    std::function<bool(const std::vector<std::string>& files)> openFirstDocument;

    // --- Windows and panels made on demand --------------------------------
    // The stylus preferences window, made afresh (from its storyboard).
    std::function<foundation::Ref<kit::Window>()> makeStylusPreferencesWindow;
    // An open panel for one image file as a sheet on `parent` (may be null);
    // `done` receives the chosen path, or is not called on Cancel.
    std::function<void(kit::Window* parent, std::function<void(const std::string& path)> done)> runImageOpenPanel;
};

void PenolithShellServices_Set(PenolithShellServices services);
const PenolithShellServices& PenolithShellServices_Get();

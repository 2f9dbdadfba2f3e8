// PenolithLayerPanelViewController: the floating layer panel of the document
// window: one row per engine layer (PenolithLayerPanelThumbnailView), paper
// (layer 0) at the bottom, a 5-point marker on the current row's left edge,
// a settings bar on top (opacity slider, blend-mode button) and a plus bar
// below (add-layer and close buttons), and the layer context menu.
//
// The panel keeps no layer state: the layer count, the current layer and
// every layer's hidden, alpha-lock, opacity and blend-mode values are read
// from and written to the engine wrapper, which tells the engine and records
// undo. The panel turns the person's actions into wrapper calls and keeps its
// rows in step with the wrapper's layer count.
//
// Geometry, in the scroll view's content coordinates (y up), with w x h the
// thumbnail size, W = max(72, w) and pitch = h + 1:
//   row i          (0, i x pitch, W, h)
//   separator k    (0, (k + 1) x pitch - 1, W, 1), white 0.8, behind all
//   marker         (0, c x pitch, 5, h) for the current layer c
//   content        W x (n x h + n - 1) for n rows; the panel is 80 points
//                  higher (the two bars), at most 0.9 of its screen's height
// Rows sit just below the marker in the drawing order.
//
// Thumbnails (PenolithLayerPanelViewControllerThumbnails.cpp): the thumbnail
// size is 128 points on the long side with the document's aspect ratio; the
// panel asks the document for each layer's pixels at twice the main
// screen's backing scale, and the answers (`onLayerRawDataReady:` with
// [index, pixels or the null marker]) come inside the asking call; each is
// halved with smooth interpolation into the row's picture. A full refresh
// first drops surplus rows from the top and adds missing ones.
//
// Reordering (PenolithLayerPanelViewControllerDrag.cpp): a long press on a
// row's thumbnail lifts the row into a borderless full-screen floating
// window; a 1/60 s timer moves it with the pointer, scrolls the list at 200
// points per second when the pointer is above or below it, and lets the
// other rows slide aside as it passes their slots; the release puts the row
// into its slot and sends one `moveLayerFrom:toIndex:`. The paper neither
// moves nor is a target.
//
// The kit has no animator: "animated" view changes happen at once; where a
// completion follows an animation (selection 0.1 s, lift 0.1 s, drop 0.25 s)
// it runs from a run-loop timer after that duration.
//
// Operations on an index without a row, or beyond the wrapper's layers
// (rows out of step), are refused and logged as
// "%s : layer index out of bounds : %ld - %ld layers".
//
// What the panel reaches of other modules goes through
// PenolithLayerPanelServices; an empty entry falls back on the represented
// object, the document (PenolithDocument), or the platform:
//   engineWrapper      the document's wrapper, else the shared one
//   documentSize       the document's size (pixels); none: 0 x 0
//   readAllLayers      the document's layerRawDataThumbnailsAtSize
//   readLayer          the document's layerRawDataThumbnailForLayerIndex
//   canvasWindow       the window of the document's canvas
//   mainScreenScale    the main screen's backing scale (1 without one)
//   mouseLocation      the pointer on the screens (the drag follows it)
//   toggleLayerPanel   the application delegate's `layers:` with the main
//                      menu's item of that action
//
// The storyboard "PenolithLayerPanelViewController", identifier "Layer
// Panel Window Controller", makes a borderless panel window controller
// holding a new panel (registerStoryboard).
//
// Ownership: the window controller owns the window, the window this
// controller, the controller its views, rows, menu and the drag's floating
// window; the document (represented object) is borrowed. Main thread only.
#pragma once

#include "documents/document/PenolithLayerPanelContent.h"
#include "panels/color-layers/PenolithBlendModeMenuStates.h"
#include "panels/color-layers/PenolithLayerBackedView.h"
#include "panels/color-layers/PenolithLayerPanelSelectedView.h"
#include "panels/color-layers/PenolithLayerPanelThumbnailContainerView.h"
#include "panels/color-layers/PenolithLayerPanelThumbnailView.h"
#include "panels/tools/PenolithDraggableView.h"
#include "panels/tools/PenolithDraggableViewDelegate.h"
#include "panels/tools/PenolithScrollView.h"

#include "foundation/Array.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Event.h"
#include "kit/Geometry.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Slider.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PenolithEngineWrapper;
struct PenolithShellServices;

struct PenolithLayerPanelServices {
    std::function<PenolithEngineWrapper*()> engineWrapper;
    std::function<kit::Size()> documentSize;
    std::function<void(kit::Size size, foundation::Object* handler)> readAllLayers;
    std::function<void(int64_t index, kit::Size size, foundation::Object* handler, bool wet)> readLayer;
    std::function<kit::Window*()> canvasWindow;
    std::function<double()> mainScreenScale;
    std::function<kit::Point()> mouseLocation;
    // The mouse buttons held down (bit 1: left); empty: the application's.
    std::function<uint32_t()> pressedMouseButtons;
    std::function<void()> toggleLayerPanel;
};

class PenolithLayerPanelViewController final : public kit::ViewController,
                                               public PenolithLayerPanelContent,
                                               public PenolithDraggableViewDelegate {
    FOUNDATION_CLASS(PenolithLayerPanelViewController)

    static constexpr double MinimumRowWidth = 72.0;
    static constexpr double BarHeight = 40.0;
    static constexpr double BarsHeight = 2 * BarHeight;
    static constexpr double MarkerWidth = 5.0;
    // The long side of a thumbnail, points.
    static constexpr double ThumbnailSide = 128.0;
    // 1/60 s.
    static constexpr double DragInterval = 0.016666666666666666;
    static constexpr double AutoScrollSpeed = 200.0; // points per second

    // "PenolithLayerPanelViewController": the storyboard's name and the
    // stem of the placement key.
    static const char* ClassName();
    // "Layer Panel Window Controller".
    static const char* WindowControllerIdentifier();
    static void registerStoryboard(PenolithLayerPanelServices services = {});
    // The main menu's and the event dispatch's entries for the layer panel
    // of the current document (none: the calls do nothing).
    static void fillShellServices(PenolithShellServices* services);

    // Null when memory runs out.
    static foundation::Ref<PenolithLayerPanelViewController> make(PenolithLayerPanelServices services = {});
    ~PenolithLayerPanelViewController() override;

    // --- State ------------------------------------------------------------
    const std::vector<foundation::Ref<PenolithLayerPanelThumbnailView>>& thumbnails() const { return thumbnails_; }
    const std::vector<foundation::Ref<PenolithLayerBackedView>>& separators() const { return separators_; }
    kit::Size thumbnailSize() const { return thumbnailSize_; }
    void setThumbnailSize(kit::Size size) { thumbnailSize_ = size; }
    PenolithLayerPanelSelectedView* selectedView() const { return selectedView_.Get(); }
    uint64_t rightClickLayerIndex() const { return rightClickLayerIndex_; }
    void setRightClickLayerIndex(uint64_t index);
    bool canEditSettings() const { return canEditSettings_; }
    bool canDisplayRightClickMenu() const { return canDisplayRightClickMenu_; }
    bool updateEngine() const { return updateEngine_; }
    bool updatingAllThumbnails() const { return updatingAllThumbnails_; }
    PenolithBlendModeMenuStates* blendModeMenuStates() const { return menuStates.Get(); }
    foundation::Object* currentDocument() const { return RepresentedObject(); }

    // Outlets (made with the view; null before).
    PenolithDraggableView* settingsBar() const { return settingsBar_.Get(); }
    PenolithDraggableView* plusBar() const { return plusBar_.Get(); }
    kit::Button* addLayerButton() const { return addLayerButton_.Get(); }
    kit::Button* closeButton() const { return closeButton_.Get(); }
    kit::Button* blendModeButton() const { return blendModeButton_.Get(); }
    kit::Slider* opacitySlider() const { return opacitySlider_.Get(); }
    PenolithScrollView* scrollView() const { return scrollView_.Get(); }
    kit::Menu* rightClickMenu() const { return rightClickMenu_.Get(); }
    kit::MenuItem* hideLayerMenuItem() const { return hideLayerMenuItem_.Get(); }
    kit::MenuItem* alphaLockMenuItem() const { return alphaLockMenuItem_.Get(); }

    // Percent; 100 while the paper is current.
    double layerOpacity() const;
    // The slider's live value: a preview without undo (when `updateEngine`
    // and the current layer is not the paper).
    void setLayerOpacity(double percent);

    // --- Actions ----------------------------------------------------------
    void addLayer(foundation::Object* sender);
    void duplicateLayer(foundation::Object* sender);
    void mergeDown(foundation::Object* sender);
    void deleteLayer(foundation::Object* sender);
    void eraseLayer(foundation::Object* sender);
    void hideLayer(foundation::Object* sender);
    void toggleAlphaLocked(foundation::Object* sender);
    void flipHorizontal(foundation::Object* sender);
    void flipVertical(foundation::Object* sender);
    void resizeLayer(foundation::Object* sender);
    // Commits the slider's value, only at a left mouse-up.
    void setOpacity(foundation::Object* sender);
    void selectLayer(foundation::Object* sender);
    // A row's blend button: the next mode of the row cycle.
    void setBlendMode(foundation::Object* sender);
    // The settings bar's blend button: the context menu's blend modes for
    // the current layer, popped up at the button.
    void showBlendModeMenu(foundation::Object* sender);
    // A blend-mode item of the context menu (its represented object is the
    // state property's name): flips that state.
    void chooseBlendModeItem(foundation::Object* sender);
    void dismiss(foundation::Object* sender);

    // --- Calls from the document, the main menu and the event dispatch -----
    size_t thumbnailCount() const override { return thumbnails_.size(); }
    void populateScrollView() override;
    void refreshThumbnails() override;
    bool refreshThumbnailAtIndex(uint64_t index) override;
    void deletedLayerAtIndex(uint64_t index);
    void animateDeletionAtIndex(uint64_t index);
    void eraseThumbnailLayerAtIndex(uint64_t index);
    void setLayerHiddenAtIndex(bool hidden, uint64_t index);
    void setLayerAlphaLockAtIndex(bool locked, uint64_t index);
    void configureLayerIndexForEvent(kit::Event* event);
    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;
    void selectLayerAtIndex(uint64_t index, bool animated, std::function<void()> completion = {});
    void updateSettings();
    // The panel's view is loaded and its window on screen.
    bool isLoadedAndVisible() const;

    // --- Layout -----------------------------------------------------------
    void addLayerOnTop();
    void adjustPanelSize(kit::Size thumbnailSize);
    kit::Rect rowFrame(uint64_t index) const;

    // --- Thumbnails -------------------------------------------------------
    static kit::Size thumbnailSizeFromDocSize(kit::Size documentSize);
    // The pixel size asked of the engine: trunc(w x 2s) x trunc(h x 2s).
    kit::Size requestPixelSize() const;
    void onLayerRawDataReady(foundation::Object* arguments);
    void setThumbnailImage(foundation::Object* arguments);

    // --- Reordering by drag ------------------------------------------------
    void selectionDidStart(PenolithLayerPanelThumbnailButton* sender);
    void selectionDidUpdate(PenolithLayerPanelThumbnailButton* sender);
    void updateSelection(kit::Timer* timer);
    void selectionDidFinish(PenolithLayerPanelThumbnailButton* sender);
    bool isDragging() const { return selectionActive; }
    kit::Window* selectionWindow() const { return selectionWindow_.Get(); }
    kit::Timer* selectionTimer() const { return selectionTimer_.Get(); }
    uint64_t selectionIndex() const { return selectionIndex_; }
    double selectionScrollOffset() const { return selectionScrollOffset_; }

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;
    void ViewDidDisappear() override;

private:
    explicit PenolithLayerPanelViewController(PenolithLayerPanelServices services);

    struct DropSlot {
        kit::Rect frame;
        uint64_t index;
    };

    PenolithEngineWrapper* wrapper() const;
    kit::Window* paletteWindow() const;
    kit::Window* canvasWindow() const;
    foundation::Ref<kit::Screen> screenForPlacement() const;
    kit::Point defaultOffset(kit::Screen* screen) const;
    double mainScreenScale() const;
    double rowWidth() const;
    double pitch() const { return thumbnailSize_.height + 1.0; }
    kit::Rect markerFrame(uint64_t index) const;
    kit::Rect separatorFrame(uint64_t index) const;
    void layoutBars(kit::Size panelSize);
    void makeMenu();
    void wireRow(PenolithLayerPanelThumbnailView* row, uint64_t index);
    // The row's position in `thumbnails`; false when it has none.
    bool rowIndex(const kit::View* row, uint64_t* index) const;
    // The layer a hide or lock action works on; false when none.
    bool targetLayerForRowAction(foundation::Object* sender, uint64_t* index) const;
    // Logs and answers false when `index` is not a layer of the wrapper.
    bool checkLayer(const char* method, uint64_t index) const;
    void setCanEditSettings(bool value);
    void refreshOpacitySlider();
    void setAlphaLockTitle(bool locked);
    void removeLastRow();
    void observeAppearance(bool observe);
    void clearBarBackgrounds();
    void showBlendModeOnRow(uint64_t index, int32_t mode);
    void runAfter(double seconds, std::function<void()> block);

    // Drag steps.
    void lift(PenolithLayerPanelThumbnailButton* button);
    // A row of its own showing the row of layer `index`, to be dragged.
    foundation::Ref<PenolithLayerPanelThumbnailView> makeDraggedLikeness(PenolithLayerPanelThumbnailView* row,
                                                                         uint64_t index);
    void startSelectionTimer(PenolithLayerPanelThumbnailButton* button);
    bool moveDraggedRowToSlot(PenolithLayerPanelThumbnailView* row, uint64_t index);
    void finishDrop(PenolithLayerPanelThumbnailView* row, uint64_t target);
    void commitDrop(uint64_t target);
    void setRowButtonsAlphaForDrag(bool dragging, PenolithLayerPanelThumbnailView* dragged);
    kit::Point mouseLocation() const;
    kit::Point mouseLocationInView(const kit::View* view) const;

    // Selector adaptors.
    void onLayerRawDataReadySelector(foundation::Object* arguments) { onLayerRawDataReady(arguments); }
    void updateSelectionSelector(foundation::Object* timer);

    PenolithLayerPanelServices services;
    std::vector<foundation::Ref<PenolithLayerPanelThumbnailView>> thumbnails_;
    std::vector<foundation::Ref<PenolithLayerBackedView>> separators_;
    kit::Size thumbnailSize_{ThumbnailSide, ThumbnailSide};
    foundation::Ref<PenolithLayerPanelSelectedView> selectedView_;
    uint64_t rightClickLayerIndex_ = 0;
    bool canEditSettings_ = false;
    bool canDisplayRightClickMenu_ = false;
    bool updateEngine_ = true;
    bool updatingAllThumbnails_ = false;
    uint64_t appearanceToken = 0;
    foundation::Ref<PenolithBlendModeMenuStates> menuStates;
    std::vector<foundation::Ref<kit::Timer>> pendingTimers;

    foundation::Ref<PenolithDraggableView> settingsBar_;
    foundation::Ref<PenolithDraggableView> plusBar_;
    foundation::Ref<kit::Button> addLayerButton_;
    foundation::Ref<kit::Button> closeButton_;
    foundation::Ref<kit::Button> blendModeButton_;
    foundation::Ref<kit::Slider> opacitySlider_;
    foundation::Ref<PenolithScrollView> scrollView_;
    foundation::Ref<kit::Menu> rightClickMenu_;
    foundation::Ref<kit::MenuItem> hideLayerMenuItem_;
    foundation::Ref<kit::MenuItem> alphaLockMenuItem_;
    std::vector<foundation::Ref<kit::MenuItem>> blendModeItems;

    // Drag state.
    bool selectionActive = false;
    std::vector<DropSlot> selection;
    foundation::Ref<kit::Window> selectionWindow_;
    foundation::Ref<PenolithLayerPanelThumbnailContainerView> selectionContainer;
    foundation::Ref<kit::Timer> selectionTimer_;
    uint64_t selectionIndex_ = 0;
    kit::Point selectionOffset_;
    double selectionScrollOffset_ = 0.0;
    kit::Point selectionMouseStart;
    foundation::Ref<PenolithLayerPanelThumbnailButton> selectionButton;
};

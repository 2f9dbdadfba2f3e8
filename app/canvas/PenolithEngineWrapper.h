// PenolithEngineWrapper: the application's single gateway to the engine, and
// keeper of the per-layer information beside it.
//
// The engine takes no handle, so there is one wrapper for the process
// (`sharedInstance`); tests make their own with `make`. Beside the engine it
// keeps `layersInfo`: one entry per engine layer, bottom first, each its own
// dictionary with the keys
//   "LAYER_INFO_HIDDEN_KEY"        bool                            default NO
//   "LAYER_INFO_ALPHA_LOCKED_KEY"  bool, absent reads as NO        absent
//   "LAYER_INFO_OPACITY_KEY"       double, percent (100 = opaque)  100.0
//   "LAYER_INFO_BLENDMODE_KEY"     integer CompositingMode         0
//
// Undo-stack events. Once ready, the wrapper is the engine's undo-stack
// handler (PESetUndoStackHandler). The engine reports every record it stacks,
// undoes, redoes or drops by name (PenolithUndoRecord), from inside a frame
// on the main thread:
//   - stacked: the layers the record touched go into the current document's
//     modified layers;
//   - undone / redone: `layersInfo` is reverted / replayed by the record (the
//     engine restores its layers itself and reports no properties), then
//     every layer is marked modified;
//   - dropped: only logged.
// A record whose layer indices do not fit `layersInfo` changes nothing and
// logs "%s : layer index out of bounds : %ld - %ld layers".
//
// Modified layers. The current document owns its `modifiedLayers` array of
// layer-index numbers; the wrapper only adds to it (never an equal number
// twice). It reaches the array through the provider set with
// `setModifiedLayersProvider` (the document side installs one); a provider
// answering null, or none, means there is no current document and nothing is
// recorded.
//
// Layer operations (PenolithEngineWrapperLayers.cpp). Each one changes the
// engine and `layersInfo` together: most first dry wet paint or apply a
// pending sticker (`dryIfNeeded`), then call the engine (queued calls run in
// the canvas's next frame), update `layersInfo` and ask the canvas to redraw.
// Every layer index is checked against the layer count; a bad one logs
// "%s : layer index out of bounds : %ld - %ld layers" (method, index, count)
// and changes nothing. `currentLayerIndex` always names the same layer as the
// engine's current layer: when a layer below it is deleted, both move down
// with the layer.
//
// Tools and paper (PenolithEngineWrapperTools.cpp): tool selection builds the
// preset path (PenolithPresetPath.h), keeps it as `currentToolPath` and loads
// it, behind the activity indicator when the load dries edge-darkened paint.
//
// Drying (PenolithEngineWrapperDrying.cpp): `dryIfNeeded` dries the wet main
// layer (behind the activity indicator when it darkens edges) or applies a
// floating sticker; `scheduleDry` asks the main run loop (default mode, so
// never during a modal run) for a `dryIfNeeded` after the preset's drying
// delay; `cancelScheduledDry` drops every such request.
//
// Activity indicator (PenolithEngineWrapperActivity.cpp):
// `displayActivityIndicatorAndRun` shows the modal activity window and runs
// the work 250 ms later inside its modal run; it returns after the work. A
// call made while the window is shown runs its work at once. The modal run
// ends on every path: work that throws still takes the window down, and the
// exception then leaves the call.
//
// The rest of the application is reached through borrowed links set by its
// owners: the canvas (`setViewToRefresh`, PenolithEngineWrapperCanvas.h), the
// current document's modified layers, the view controller's brush
// compositing mode and the fill pattern picker's pattern mode (providers). A
// missing link reads as none: no redraw, no document, mode 0.
//
// Ownership: the wrapper owns `layersInfo` and its entries; `layersInfo()`
// lends the array. The engine retains the wrapper while it is the handler.
// Main thread only.
#pragma once

#include "canvas/PenolithEngineWrapperCanvas.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Image.h"
#include "kit/Window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

extern const char* const PenolithLayerInfoHiddenKey;      // "LAYER_INFO_HIDDEN_KEY"
extern const char* const PenolithLayerInfoAlphaLockedKey; // "LAYER_INFO_ALPHA_LOCKED_KEY"
extern const char* const PenolithLayerInfoOpacityKey;     // "LAYER_INFO_OPACITY_KEY"
extern const char* const PenolithLayerInfoBlendModeKey;   // "LAYER_INFO_BLENDMODE_KEY"
extern const char* const PenolithDefaultTimeConstantKey;  // "DEFAULT_TIME_CONSTANT_KEY"

// Answers the current document's modified layers (borrowed), or null when
// there is no current document.
using PenolithModifiedLayersProvider = std::function<foundation::Array*()>;
// Answers the compositing mode the last preset load reported (the view
// controller's brush compositing mode).
using PenolithBrushCompositingModeProvider = std::function<int()>;
// Answers the fill pattern picker's pattern mode (0 fill, 1 drawing with a
// pattern, 2 area).
using PenolithPatternModeProvider = std::function<long()>;

class PenolithEngineWrapper : public foundation::Object {
    FOUNDATION_CLASS(PenolithEngineWrapper)

    // The process's wrapper, made once (safely against concurrent first
    // calls) with two default entries and layer 1 current. Borrowed.
    static PenolithEngineWrapper* sharedInstance();
    // A wrapper of its own, as `sharedInstance` makes it but with
    // `currentLayerIndex` 0. Like `sharedInstance`, it passes its default
    // time constant to the engine and the standard user defaults.
    static foundation::Ref<PenolithEngineWrapper> make();

    // Ready flag. The first change to YES registers the wrapper as the
    // engine's undo-stack handler; a change to NO only stores the flag.
    bool isReady() const { return ready; }
    void setReady(bool value);

    // The canvas redrawn after each change (borrowed, may be null).
    PenolithEngineWrapperCanvas* viewToRefresh() const { return canvas; }
    void setViewToRefresh(PenolithEngineWrapperCanvas* view) { canvas = view; }

    void setModifiedLayersProvider(PenolithModifiedLayersProvider provider);
    void setBrushCompositingModeProvider(PenolithBrushCompositingModeProvider provider);
    void setPatternModeProvider(PenolithPatternModeProvider provider);

    // Layer information

    foundation::Array* layersInfo() const { return layersInfo_.Get(); }
    void setLayersInfo(foundation::Ref<foundation::Array> info);
    uint64_t numberOfLayers() const { return layersInfo_->Count(); }
    // A new entry: visible, 100 %, Normal, no alpha-lock key.
    static foundation::Ref<foundation::Dictionary> defaultLayerInfo();
    // Empties `layersInfo` and appends `count` default entries; 0 logs a
    // warning and configures one. No engine call; the current index stays.
    void configureNumberOfLayers(uint64_t count);

    // Readers; a bad index logs and answers NO, NO, 1.0 and 0.
    bool isLayerHiddenAtIndex(uint64_t index) const;
    bool isLayerAlphaLockedAtIndex(uint64_t index) const;
    double layerOpacityAtIndex(uint64_t index) const; // percent
    int32_t layerBlendModeAtIndex(uint64_t index) const;

    // Layer operations

    uint64_t currentLayerIndex() const { return currentLayerIndex_; }
    // The same index does nothing (no drying); otherwise dries first and, for
    // an index below the count, selects the layer in the engine at once.
    void setCurrentLayerIndex(uint64_t index);
    void setLayerHidden(bool hidden, uint64_t index, bool refresh = true);
    void setLayerAlphaLocked(bool locked, uint64_t index, bool refresh = true);
    void setLayerBlendMode(int32_t mode, uint64_t index, bool refresh = true);
    // Percent. With notify the value is committed (one undo record whose old
    // value is the last committed one) and stored; without, it is previewed
    // and the stored value stays the committed one.
    void setLayerOpacity(double percent, uint64_t index, bool notify, bool refresh = true);
    // A layer on top, in one undo group with its blend mode (Multiply when
    // the loaded brush composites, else Normal).
    void addLayer();
    void duplicateLayerAtIndex(uint64_t index);
    // Layer 0 is never deleted or merged down (silently).
    void deleteLayerAtIndex(uint64_t index);
    void eraseLayerAtIndex(uint64_t index);
    void mergeLayerDownAtIndex(uint64_t index);
    void moveLayerFrom(uint64_t from, uint64_t to);
    // No drying; draws at once.
    void flipLayerAtIndex(int64_t index, bool horizontal);
    // Lifts the current layer into a floating sticker (through the canvas).
    void resizeLayer(uint64_t index);
    // Puts the floating sticker on a new top layer and selects it; with
    // `restoreSource` the cut pixels first go back to their layer. Nothing
    // without a sticker.
    void createLayerFromSticker(bool restoreSource);
    // Fills the current layer with the canvas's colour (undoable).
    void fillCurrentLayerWithColor();

    // Tools, presets and paper

    void selectToolNamed(std::string_view tool, bool isDev, uint64_t brushSizeIndex, foundation::Object* loadHandler);
    // Applies a floating sticker, then loads the preset (through
    // `displayActivityIndicatorAndRun` when the load dries edge-darkened
    // paint) and draws a frame so that the load has run.
    void selectToolAtPath(const std::string& presetPath, foundation::Object* loadHandler);
    // Queues the paper in the given colour (opaque white unless told; not
    // undoable); the handler, or the wrapper itself when null, is sent
    // `onPaperSet`.
    void setPaper(std::string_view paperName, foundation::Object* handler,
                  kit::Color color = kit::Color_MakeWhite(1.0));
    // PESetPaperHandler and PELoadPresetHandler answers.
    void onPaperSet(foundation::Object* arguments);
    void onPresetLoaded(foundation::Object* arguments);

    const std::string& currentToolPath() const { return currentToolPath_; }
    void setCurrentToolPath(std::string path) { currentToolPath_ = std::move(path); }
    uint64_t maxBrushSizeIndexForCurrentTool() const { return maxBrushSizeIndex; }
    void setMaxBrushSizeIndexForCurrentTool(uint64_t index) { maxBrushSizeIndex = index; }
    uint64_t maxBrushSizeDevIndexForCurrentTool() const { return maxBrushSizeDevIndex; }
    void setMaxBrushSizeDevIndexForCurrentTool(uint64_t index) { maxBrushSizeDevIndex = index; }

    // Drying

    void dryIfNeeded();
    void scheduleDry();
    void cancelScheduledDry();

    // Modal activity indicator. `work` runs on the main thread inside the
    // modal run; the call returns after it. The shown window (null when
    // none) is borrowed.
    void displayActivityIndicatorAndRun(const std::function<void()>& work);
    kit::Window* activityIndicator() const { return activityWindow.Get(); }

    // Fill, gradient and brush settings: plain stored values, except that
    // `setDefaultTimeConstant` also writes the standard user defaults under
    // "DEFAULT_TIME_CONSTANT_KEY" and passes the value to the engine.
    float defaultTimeConstant() const { return timeConstant; }
    void setDefaultTimeConstant(float seconds);
    bool isAlphaLocked() const { return alphaLocked; }
    void setAlphaLocked(bool locked) { alphaLocked = locked; }
    bool isGradientActive() const { return gradientActive; }
    void setGradientActive(bool active) { gradientActive = active; }
    kit::Color selectedColor() const { return selectedColor_; }
    void setSelectedColor(kit::Color color) { selectedColor_ = color; }
    int64_t gradientIndex() const { return gradientIndex_; }
    void setGradientIndex(int64_t index) { gradientIndex_ = index; }
    std::optional<kit::Color> gradientStartColor() const { return gradientStartColor_; }
    void setGradientStartColor(std::optional<kit::Color> color) { gradientStartColor_ = color; }
    std::optional<kit::Color> gradientEndColor() const { return gradientEndColor_; }
    void setGradientEndColor(std::optional<kit::Color> color) { gradientEndColor_ = color; }
    std::optional<kit::Color> gradientColor() const { return gradientColor_; }
    void setGradientColor(std::optional<kit::Color> color) { gradientColor_ = color; }
    kit::Image* fillingImage() const { return fillingImage_.Get(); }
    void setFillingImage(foundation::Ref<kit::Image> image) { fillingImage_ = std::move(image); }
    // Arrays of strings and of numbers, kept as given (borrowed out).
    foundation::Array* fillingImageNames() const { return fillingImageNames_.Get(); }
    void setFillingImageNames(foundation::Ref<foundation::Array> names) { fillingImageNames_ = std::move(names); }
    foundation::Array* fillingImageFactors() const { return fillingImageFactors_.Get(); }
    void setFillingImageFactors(foundation::Ref<foundation::Array> factors)
    {
        fillingImageFactors_ = std::move(factors);
    }
    const std::optional<std::string>& fillingEdgePreset() const { return fillingEdgePreset_; }
    void setFillingEdgePreset(std::optional<std::string> preset) { fillingEdgePreset_ = std::move(preset); }
    double fillingAngle() const { return fillingAngle_; }
    void setFillingAngle(double angle) { fillingAngle_ = angle; }
    double fillingOpacity() const { return fillingOpacity_; }
    void setFillingOpacity(double opacity) { fillingOpacity_ = opacity; }
    double fillingScale() const { return fillingScale_; }
    void setFillingScale(double scale) { fillingScale_ = scale; }

    // PEUndoStackHandler; each takes the engine's one-element array holding
    // the record name as NUL-terminated UTF-8 bytes.
    void onUndoStackStackEvent(foundation::Object* arguments);
    void onUndoStackUndoEvent(foundation::Object* arguments);
    void onUndoStackRedoEvent(foundation::Object* arguments);
    void onUndoStackUnstackEvent(foundation::Object* arguments);

protected:
    PenolithEngineWrapper();
    ~PenolithEngineWrapper() override = default;

private:
    enum class Direction { Undo, Redo };

    void applyRecord(const char* method, const std::string& name, Direction direction);
    void addModifiedLayer(uint64_t index);
    void addModifiedLayers(uint64_t first, uint64_t end); // first .. end - 1
    void markEveryLayerModified();
    // Logs a bad index for `method` and answers false when index >= limit.
    bool checkIndex(const char* method, uint64_t index, uint64_t limit) const;
    // The same against the layer count.
    bool checkLayerIndex(const char* method, uint64_t index) const { return checkIndex(method, index, numberOfLayers()); }
    foundation::Dictionary* entryAt(uint64_t index) const;
    static foundation::Ref<foundation::Dictionary> copyOfLayerInfo(const foundation::Dictionary* entry);
    // The number under `key` of entry `index` after checking the index; null
    // for a bad index or a missing value.
    const foundation::Number* entryNumber(const char* method, uint64_t index, const char* key) const;
    // Sets one value of entry `index` after checking the index.
    void setEntryValue(const char* method, uint64_t index, foundation::Ref<foundation::Number> value,
                       const char* key);
    // Canvas requests; nothing without a canvas.
    void redraw();
    void drawNow();
    // The drying itself and the sticker's application (dryIfNeeded's steps).
    void dryMainLayer();
    void applyPendingSticker();
    // The run loop's delayed `dryIfNeeded`.
    void performDryIfNeeded(foundation::Object* argument);

    bool ready = false;
    bool alphaLocked = false;
    bool gradientActive = false;
    float timeConstant = 0.0f;
    foundation::Ref<kit::Window> activityWindow;
    uint64_t currentLayerIndex_ = 0;
    std::string currentToolPath_;
    PenolithEngineWrapperCanvas* canvas = nullptr;
    uint64_t maxBrushSizeIndex = 0;
    uint64_t maxBrushSizeDevIndex = 0;
    kit::Color selectedColor_ = kit::Color{0.0, 0.0, 0.0, 1.0};
    int64_t gradientIndex_ = 0;
    std::optional<kit::Color> gradientStartColor_;
    std::optional<kit::Color> gradientEndColor_;
    std::optional<kit::Color> gradientColor_;
    foundation::Ref<kit::Image> fillingImage_;
    foundation::Ref<foundation::Array> fillingImageNames_;
    foundation::Ref<foundation::Array> fillingImageFactors_;
    std::optional<std::string> fillingEdgePreset_;
    double fillingAngle_ = 0.0;
    double fillingOpacity_ = 0.0;
    double fillingScale_ = 0.0;
    foundation::Ref<foundation::Array> layersInfo_;
    PenolithModifiedLayersProvider modifiedLayersProvider;
    PenolithBrushCompositingModeProvider brushCompositingModeProvider;
    PenolithPatternModeProvider patternModeProvider;
};

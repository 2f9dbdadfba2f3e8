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
// Ownership: the wrapper owns `layersInfo` and its entries; `layersInfo()`
// lends the array. The engine retains the wrapper while it is the handler.
// Main thread only.
#pragma once

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

extern const char* const PenolithLayerInfoHiddenKey;      // "LAYER_INFO_HIDDEN_KEY"
extern const char* const PenolithLayerInfoAlphaLockedKey; // "LAYER_INFO_ALPHA_LOCKED_KEY"
extern const char* const PenolithLayerInfoOpacityKey;     // "LAYER_INFO_OPACITY_KEY"
extern const char* const PenolithLayerInfoBlendModeKey;   // "LAYER_INFO_BLENDMODE_KEY"

// Answers the current document's modified layers (borrowed), or null when
// there is no current document.
using PenolithModifiedLayersProvider = std::function<foundation::Array*()>;

class PenolithEngineWrapper : public foundation::Object {
    FOUNDATION_CLASS(PenolithEngineWrapper)

    // The process's wrapper, made once (safely against concurrent first
    // calls) with two default entries and layer 1 current. Borrowed.
    static PenolithEngineWrapper* sharedInstance();
    // A wrapper of its own, as `sharedInstance` makes it but with
    // `currentLayerIndex` 0.
    static foundation::Ref<PenolithEngineWrapper> make();

    // Ready flag. The first change to YES registers the wrapper as the
    // engine's undo-stack handler; a change to NO only stores the flag.
    bool isReady() const { return ready; }
    void setReady(bool value);

    uint64_t currentLayerIndex() const { return currentLayerIndex_; }

    foundation::Array* layersInfo() const { return layersInfo_.Get(); }
    void setLayersInfo(foundation::Ref<foundation::Array> info);
    uint64_t numberOfLayers() const { return layersInfo_->Count(); }
    // A new entry: visible, 100 %, Normal, no alpha-lock key.
    static foundation::Ref<foundation::Dictionary> defaultLayerInfo();
    // Empties `layersInfo` and appends `count` default entries; 0 logs a
    // warning and configures one.
    void configureNumberOfLayers(uint64_t count);

    void setModifiedLayersProvider(PenolithModifiedLayersProvider provider);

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
    foundation::Dictionary* entryAt(uint64_t index) const;
    // Sets one value of entry `index` after checking the index.
    void setEntryValue(const char* method, uint64_t index, foundation::Ref<foundation::Number> value,
                       const char* key);

    bool ready = false;
    uint64_t currentLayerIndex_ = 0;
    foundation::Ref<foundation::Array> layersInfo_;
    PenolithModifiedLayersProvider modifiedLayersProvider;
};

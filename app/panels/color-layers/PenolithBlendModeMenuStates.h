// PenolithBlendModeMenuStates: the blend-mode check states of the layer
// panel's context menu and the row button's mode cycle, for the layer panel
// controller, which owns one and answers its menu-state properties through
// it.
//
// Each mode has a state property (PenolithBlendMode.h): its value is 1 when
// the right-clicked layer's mode (read from the engine wrapper) is that
// mode, else 0; it is computed, never stored. Setting a non-zero state sets
// that mode on the right-clicked layer, while `updateEngine` is on; a zero
// state does nothing. "extraBlendModeItemMenuState" is a stored value that
// changes no layer. Every set is reported to the observer with the
// property's value after it (the bound menu items follow it).
//
// configureForLayer (the panel's right-click set-up) reads the layer's mode
// and, with `updateEngine` off, sets every state through its setter, in
// the menu's order: Normal, Multiply, Screen, Overlay, Lighten, Darken, the
// extra item, then ColorBurn to Luminosity; so observers see the states and
// no layer changes.
//
// Hooks (each optional):
//   isPanelVisible        the panel's view is loaded and its window shown;
//                         empty: no (rows are not updated)
//   showBlendModeOnRow    (layer index, mode): the row's setLayerBlendMode;
//                         empty: nothing
//   observeState          (property, value) after every state set
//
// Ownership: the engine wrapper is borrowed and must outlive this object.
// Bad layer indices are the wrapper's to log (it answers Normal and refuses
// sets). Main thread only.
#pragma once

#include "canvas/PenolithEngineWrapper.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct PenolithBlendModeMenuHooks {
    std::function<bool()> isPanelVisible;
    std::function<void(uint64_t index, int32_t mode)> showBlendModeOnRow;
    std::function<void(const std::string& property, long value)> observeState;
};

class PenolithBlendModeMenuStates final : public foundation::Object {
    FOUNDATION_CLASS(PenolithBlendModeMenuStates)

    static constexpr const char* ExtraProperty = "extraBlendModeItemMenuState";

    // Null when memory runs out.
    static foundation::Ref<PenolithBlendModeMenuStates> make(PenolithEngineWrapper* wrapper,
                                                             PenolithBlendModeMenuHooks hooks = {});

    uint64_t rightClickLayerIndex() const { return rightClickLayerIndex_; }
    void setRightClickLayerIndex(uint64_t index) { rightClickLayerIndex_ = index; }
    bool updateEngine() const { return updateEngine_; }
    void setUpdateEngine(bool value) { updateEngine_ = value; }

    // 1 when the right-clicked layer is in `mode`, else 0.
    long layerBlendModeState(int32_t mode) const;
    // A per-mode property or the extra one; 0 for an unknown name.
    long itemMenuState(std::string_view property) const;
    // Unknown names are ignored.
    void setItemMenuState(std::string_view property, long state);

    void setLayerBlendMode(int32_t mode);
    void updateLayerBlendModeAtIndex(uint64_t index);
    // The row button of layer `index` was clicked: the next mode of the
    // cycle, set and shown on the row.
    void setBlendModeFromRow(uint64_t index);
    // The context menu's set-up for the right-clicked layer `index`.
    void configureForLayer(uint64_t index);

private:
    PenolithBlendModeMenuStates(PenolithEngineWrapper* wrapper, PenolithBlendModeMenuHooks hooks)
        : wrapper(wrapper), hooks(std::move(hooks))
    {
    }

    PenolithEngineWrapper* wrapper;
    PenolithBlendModeMenuHooks hooks;
    uint64_t rightClickLayerIndex_ = 0;
    bool updateEngine_ = true;
    long extraBlendModeItemMenuState_ = 0;
};

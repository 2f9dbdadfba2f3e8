/*
 * Links the context menu's check marks and the row button to the layer modes held by the engine
 * wrapper. Reading a mode's state asks the wrapper afresh, while setting one goes to the wrapper,
 * then to the row, then to the observer. The right-clicked layer's index is shared by the menu
 * calls and has to be set before them. The row button bypasses it and names its layer directly.
 */
#include "panels/color-layers/PenolithBlendModeMenuStates.h"

#include "panels/color-layers/PenolithBlendMode.h"

#include <array>
#include <new>

namespace {

// The configuration's order: the menu's first items, then the rest by
// number. -1 stands for the extra item.
constexpr std::array<int32_t, 23> ConfigurationOrder{0, 1, 2, 11, 3, 4, -1, 7, 8, 9, 10, 12,
                                                     13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

} // namespace

const foundation::Class* PenolithBlendModeMenuStates::StaticClass()
{
    static const foundation::Class type("PenolithBlendModeMenuStates", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithBlendModeMenuStates> PenolithBlendModeMenuStates::make(PenolithEngineWrapper* wrapper,
                                                                               PenolithBlendModeMenuHooks hooks)
{
    return foundation::Ref<PenolithBlendModeMenuStates>::Adopt(new (std::nothrow)
                                                                   PenolithBlendModeMenuStates(wrapper, std::move(hooks)));
}

// Compares against the layer last stored as right-clicked. Without a wrapper each mode reads as
// unchecked, Normal included.
long PenolithBlendModeMenuStates::layerBlendModeState(int32_t mode) const
{
    if (!wrapper)
        return 0;
    return wrapper->layerBlendModeAtIndex(rightClickLayerIndex_) == mode ? 1 : 0;
}

long PenolithBlendModeMenuStates::itemMenuState(std::string_view property) const
{
    if (property == ExtraProperty)
        return extraBlendModeItemMenuState_;
    if (const PenolithBlendModeEntry* entry = PenolithBlendMode_FindByMenuStateProperty(property))
        return layerBlendModeState(entry->number);
    return 0;
}

void PenolithBlendModeMenuStates::setItemMenuState(std::string_view property, long state)
{
    if (property == ExtraProperty) {
        extraBlendModeItemMenuState_ = state;
    } else if (const PenolithBlendModeEntry* entry = PenolithBlendMode_FindByMenuStateProperty(property)) {
        // Zero cannot switch a mode off, because a layer is always in some mode; it leaves by
        // being given another one.
        if (state != 0)
            setLayerBlendMode(entry->number);
    } else {
        return;
    }
    // The value is read back instead of repeating `state`: setting Multiply to 1 on a Normal layer
    // while engine updates are off reports 0.
    if (hooks.observeState)
        hooks.observeState(std::string(property), itemMenuState(property));
}

void PenolithBlendModeMenuStates::setLayerBlendMode(int32_t mode)
{
    // This gate lets configureForLayer pass non-zero states through the ordinary setter without
    // writing the mode back to the layer.
    if (!updateEngine_ || !wrapper)
        return;
    wrapper->setLayerBlendMode(mode, rightClickLayerIndex_);
    // Runs after the set because it reads the mode from the wrapper again, so the row shows what
    // the layer really holds.
    updateLayerBlendModeAtIndex(rightClickLayerIndex_);
}

void PenolithBlendModeMenuStates::updateLayerBlendModeAtIndex(uint64_t index)
{
    if (!wrapper || !hooks.isPanelVisible || !hooks.isPanelVisible())
        return;
    if (hooks.showBlendModeOnRow)
        hooks.showBlendModeOnRow(index, wrapper->layerBlendModeAtIndex(index));
}

void PenolithBlendModeMenuStates::setBlendModeFromRow(uint64_t index)
{
    if (!wrapper)
        return;
    // Works on the clicked row's layer, whatever was right-clicked, and does not look at
    // `updateEngine_`. The row is told the computed mode without a new read or a visibility check.
    int32_t next = PenolithBlendMode_NextInRowCycle(wrapper->layerBlendModeAtIndex(index));
    wrapper->setLayerBlendMode(next, index);
    if (hooks.showBlendModeOnRow)
        hooks.showBlendModeOnRow(index, next);
}

void PenolithBlendModeMenuStates::configureForLayer(uint64_t index)
{
    // Stored first, since the values reported during the loop are read through this index. For a
    // layer in mode 12, the extra item and SoftLight are set to 1 and the others to 0.
    rightClickLayerIndex_ = index;
    int32_t mode = wrapper ? wrapper->layerBlendModeAtIndex(index) : 0;
    updateEngine_ = false;
    for (int32_t number : ConfigurationOrder) {
        if (number < 0) {
            setItemMenuState(ExtraProperty, PenolithBlendMode_IsExtra(mode) ? 1 : 0);
            continue;
        }
        // The lookup result is used unchecked, so each non-negative number in the configuration
        // order must have a row in the mode table.
        setItemMenuState(PenolithBlendMode_Find(number)->menuStateProperty, mode == number ? 1 : 0);
    }
    // Engine updates end up on, whatever the flag was before the call, so that the user's menu
    // choice reaches the layer.
    updateEngine_ = true;
}

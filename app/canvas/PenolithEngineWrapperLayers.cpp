// The engine wrapper's layer information and layer operations.
#include "canvas/PenolithEngineWrapper.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"

using foundation::Dictionary;
using foundation::Number;
using foundation::Object;
using foundation::Ref;

// Readers

bool PenolithEngineWrapper::isLayerHiddenAtIndex(uint64_t index) const
{
    const Number* value = entryNumber(__PRETTY_FUNCTION__, index, PenolithLayerInfoHiddenKey);
    return value && value->BoolValue();
}

bool PenolithEngineWrapper::isLayerAlphaLockedAtIndex(uint64_t index) const
{
    // An entry that never had its alpha lock set has no key: NO.
    const Number* value = entryNumber(__PRETTY_FUNCTION__, index, PenolithLayerInfoAlphaLockedKey);
    return value && value->BoolValue();
}

double PenolithEngineWrapper::layerOpacityAtIndex(uint64_t index) const
{
    if (!checkLayerIndex(__PRETTY_FUNCTION__, index))
        return 1.0;
    const Number* value = entryNumber(__PRETTY_FUNCTION__, index, PenolithLayerInfoOpacityKey);
    // Read at single precision, as the engine keeps opacities.
    return value ? static_cast<double>(value->FloatValue()) : 1.0;
}

int32_t PenolithEngineWrapper::layerBlendModeAtIndex(uint64_t index) const
{
    const Number* value = entryNumber(__PRETTY_FUNCTION__, index, PenolithLayerInfoBlendModeKey);
    return value ? value->IntValue() : 0;
}

// Selection and properties

void PenolithEngineWrapper::setCurrentLayerIndex(uint64_t index)
{
    if (index == currentLayerIndex_)
        return;
    dryIfNeeded();
    uint64_t count = numberOfLayers();
    if (index >= count) {
        foundation::ConsoleLog("%s : layer index out of bounds %ld - %ld", __PRETTY_FUNCTION__,
                               static_cast<long>(index), static_cast<long>(count));
        return;
    }
    PESetLayerIndex(static_cast<long>(index));
    currentLayerIndex_ = index;
}

void PenolithEngineWrapper::setLayerHidden(bool hidden, uint64_t index, bool refresh)
{
    dryIfNeeded();
    if (!checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PESetHidden(static_cast<long>(index), hidden);
    setEntryValue(__PRETTY_FUNCTION__, index, Number::MakeBool(hidden), PenolithLayerInfoHiddenKey);
    if (refresh)
        redraw();
}

void PenolithEngineWrapper::setLayerAlphaLocked(bool locked, uint64_t index, bool refresh)
{
    dryIfNeeded();
    if (!checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PESetAlphaLocked(static_cast<long>(index), locked);
    setEntryValue(__PRETTY_FUNCTION__, index, Number::MakeBool(locked), PenolithLayerInfoAlphaLockedKey);
    if (refresh)
        redraw();
}

void PenolithEngineWrapper::setLayerBlendMode(int32_t mode, uint64_t index, bool refresh)
{
    dryIfNeeded();
    if (!checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PESetCompositingMode(static_cast<long>(index), mode);
    setEntryValue(__PRETTY_FUNCTION__, index, Number::MakeLongLong(static_cast<uint32_t>(mode)),
                  PenolithLayerInfoBlendModeKey);
    if (refresh)
        redraw();
}

void PenolithEngineWrapper::setLayerOpacity(double percent, uint64_t index, bool notify, bool refresh)
{
    dryIfNeeded();
    if (!checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    if (notify) {
        // Back to the committed opacity first, so that the commit's undo
        // record holds it as the old value and not the last preview.
        double committed = layerOpacityAtIndex(index);
        PESetOpacity(static_cast<long>(index), static_cast<float>(committed / 100.0), false);
        setEntryValue(__PRETTY_FUNCTION__, index, Number::MakeDouble(percent), PenolithLayerInfoOpacityKey);
    }
    PESetOpacity(static_cast<long>(index), static_cast<float>(percent / 100.0), notify);
    if (refresh)
        redraw();
}

// Structure

void PenolithEngineWrapper::addLayer()
{
    dryIfNeeded();
    uint64_t count = numberOfLayers();
    if (count == 0)
        return;
    int brushMode = brushCompositingModeProvider ? brushCompositingModeProvider() : 0;
    int mode = brushMode != 0 ? 1 : 0;
    Ref<Dictionary> entry = defaultLayerInfo();
    entry->SetObjectForKey(Number::MakeLongLong(mode).Get(), PenolithLayerInfoBlendModeKey);
    // One undo step removes the layer with its mode; the engine adds on top,
    // so the new layer's index is the count before the call.
    PEOpenUndoGroup();
    PEAddLayer(true);
    PESetCompositingMode(static_cast<long>(count), mode);
    PECloseUndoGroup();
    layersInfo_->AddObject(entry.Get());
    redraw();
}

void PenolithEngineWrapper::duplicateLayerAtIndex(uint64_t index)
{
    dryIfNeeded();
    if (numberOfLayers() == 0 || !checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PEDuplicate(static_cast<long>(index));
    layersInfo_->InsertObjectAtIndex(copyOfLayerInfo(entryAt(index)).Get(), index + 1);
    redraw();
}

void PenolithEngineWrapper::deleteLayerAtIndex(uint64_t index)
{
    dryIfNeeded();
    if (index == 0 || !checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PEDeleteLayer(static_cast<long>(index));
    layersInfo_->RemoveObjectAtIndex(index);

    // The engine keeps its current index as a number. A layer deleted below
    // the current one moves that layer down, so both follow it to the index
    // below; deleting the top layer while it is current selects the new top.
    uint64_t count = numberOfLayers();
    uint64_t current = currentLayerIndex_;
    if (index < current)
        --current;
    if (current > count - 1)
        current = count - 1;
    setCurrentLayerIndex(current);
    redraw();
}

void PenolithEngineWrapper::eraseLayerAtIndex(uint64_t index)
{
    dryIfNeeded();
    if (!checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PEEraseLayer(static_cast<long>(index), true);
    redraw();
}

void PenolithEngineWrapper::mergeLayerDownAtIndex(uint64_t index)
{
    dryIfNeeded();
    if (index == 0 || !checkLayerIndex(__PRETTY_FUNCTION__, index))
        return;
    PEMerge(static_cast<long>(index), static_cast<long>(index - 1));
    // The merged layer stands where the lower one was, with a new layer's
    // properties.
    layersInfo_->RemoveObjectAtIndex(index);
    layersInfo_->RemoveObjectAtIndex(index - 1);
    layersInfo_->InsertObjectAtIndex(defaultLayerInfo().Get(), index - 1);
    setCurrentLayerIndex(index - 1);
}

void PenolithEngineWrapper::moveLayerFrom(uint64_t from, uint64_t to)
{
    if (from == to)
        return;
    dryIfNeeded();
    foundation::ConsoleDebugLog("%s current : %ld - destination : %ld", __PRETTY_FUNCTION__, static_cast<long>(from),
                           static_cast<long>(to));
    if (!checkLayerIndex(__PRETTY_FUNCTION__, from) || !checkLayerIndex(__PRETTY_FUNCTION__, to))
        return;
    PEMove(static_cast<long>(from), static_cast<long>(to));
    Ref<Object> entry = Ref<Object>::Retain(layersInfo_->ObjectAtIndex(from));
    layersInfo_->RemoveObjectAtIndex(from);
    layersInfo_->InsertObjectAtIndex(entry.Get(), to);
    redraw();
}

void PenolithEngineWrapper::flipLayerAtIndex(int64_t index, bool horizontal)
{
    // A negative index reads as a huge unsigned one, which the check refuses.
    if (!checkLayerIndex(__PRETTY_FUNCTION__, static_cast<uint64_t>(index)))
        return;
    PEFlip(static_cast<long>(index), horizontal);
    drawNow();
}

void PenolithEngineWrapper::resizeLayer(uint64_t index)
{
    dryIfNeeded();
    if (canvas)
        canvas->createStickerFromCurrentLayer();
}

void PenolithEngineWrapper::createLayerFromSticker(bool restoreSource)
{
    if (!PEStickerExists())
        return;
    PESetStickerCanCancel(false);
    PEApplyStickerOnNewLayer(restoreSource);
    redraw();
    // Outside the canvas's draw: the frame that makes the layer runs in the
    // canvas's GL context, or its pixels would go to no layer.
    if (canvas)
        canvas->performWithContext([] { PEOnDrawFrame(); });
    else
        PEOnDrawFrame();
    uint64_t count = numberOfLayers();
    if (count == 0) {
        // Nothing to select: the engine's new layer has no entry here.
        foundation::ConsoleLog("%s : layer index out of bounds : %ld - %ld layers", __PRETTY_FUNCTION__, -1L, 0L);
        return;
    }
    layersInfo_->AddObject(defaultLayerInfo().Get());
    // The engine made the new top layer current itself.
    currentLayerIndex_ = count;
}

void PenolithEngineWrapper::fillCurrentLayerWithColor()
{
    if (!checkLayerIndex(__PRETTY_FUNCTION__, currentLayerIndex_))
        return;
    kit::Color color = canvas ? canvas->currentColor() : kit::Color{0.0, 0.0, 0.0, 1.0};
    PEFillLayerWithColor(static_cast<long>(currentLayerIndex_), static_cast<float>(color.red),
                         static_cast<float>(color.green), static_cast<float>(color.blue));
}

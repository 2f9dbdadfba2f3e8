/*
 * Keeps a list with one dictionary of settings per layer in step with the engine's undo stack. The
 * engine's events arrive as record names, which are parsed into a kind and up to three numbers
 * used here. A newly stacked record only marks the layers it touched, because the list was changed
 * beforehand; undo and redo change the list first and then mark every layer. The marks go into an
 * array borrowed from a provider, and records are heard only after setReady(true) has registered
 * the wrapper with the engine.
 */
#include "canvas/PenolithEngineWrapper.h"

#include "canvas/PenolithUndoRecord.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <cstring>

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Object;
using foundation::Ref;

const char* const PenolithLayerInfoHiddenKey = "LAYER_INFO_HIDDEN_KEY";
const char* const PenolithLayerInfoAlphaLockedKey = "LAYER_INFO_ALPHA_LOCKED_KEY";
const char* const PenolithLayerInfoOpacityKey = "LAYER_INFO_OPACITY_KEY";
const char* const PenolithLayerInfoBlendModeKey = "LAYER_INFO_BLENDMODE_KEY";
const char* const PenolithDefaultTimeConstantKey = "DEFAULT_TIME_CONSTANT_KEY";

namespace {

// The record name the engine sends: the first element of the arguments, a
// data object of UTF-8 bytes ending in a NUL. Read up to the first NUL and
// never beyond the data; false when the arguments hold no data.
bool RecordName(Object* arguments, std::string* name)
{
    const Array* array = foundation::As<Array>(arguments);
    const foundation::Data* data = array ? foundation::As<foundation::Data>(array->FirstObject()) : nullptr;
    if (!data)
        return false;
    const char* bytes = reinterpret_cast<const char*>(data->Bytes());
    // The length bound keeps the read inside the data even when the closing NUL is missing.
    name->assign(bytes, strnlen(bytes, data->Length()));
    return true;
}

} // namespace

const foundation::Class* PenolithEngineWrapper::StaticClass()
{
    // The strings are the names under which the methods are registered, and they need not match
    // the C++ names: performDryIfNeeded is registered as "dryIfNeeded". Renaming a C++ method is
    // harmless, but changing a string breaks whoever sends that name.
    static const foundation::Class type("PenolithEngineWrapper", foundation::Object::StaticClass(), {
        foundation::Method("onUndoStackStackEvent:", &PenolithEngineWrapper::onUndoStackStackEvent),
        foundation::Method("onUndoStackUndoEvent:", &PenolithEngineWrapper::onUndoStackUndoEvent),
        foundation::Method("onUndoStackRedoEvent:", &PenolithEngineWrapper::onUndoStackRedoEvent),
        foundation::Method("onUndoStackUnstackEvent:", &PenolithEngineWrapper::onUndoStackUnstackEvent),
        foundation::Method("onPaperSet", &PenolithEngineWrapper::onPaperSet),
        foundation::Method("onPresetLoaded:", &PenolithEngineWrapper::onPresetLoaded),
        foundation::Method("dryIfNeeded", &PenolithEngineWrapper::performDryIfNeeded),
    });
    return &type;
}

PenolithEngineWrapper::PenolithEngineWrapper() : layersInfo_(Array::Make())
{
    configureNumberOfLayers(2);
    // The stored constant when there is one, so that it reaches the engine
    // (and the defaults) as soon as the wrapper exists.
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // Presence is tested apart from the value, so a stored 0 is passed on as 0 and not replaced by
    // 0.03.
    bool stored = defaults && defaults->ObjectForKey(PenolithDefaultTimeConstantKey);
    setDefaultTimeConstant(stored ? defaults->FloatForKey(PenolithDefaultTimeConstantKey) : 0.03f);
}

PenolithEngineWrapper* PenolithEngineWrapper::sharedInstance()
{
    // Kept for the whole process; a function-local static is made once.
    static PenolithEngineWrapper* shared = [] {
        // Detach gives up the reference without releasing it, so the object is never freed and
        // callers may keep the bare pointer. Only this instance gets the layer index set below;
        // one from make() keeps its initial value.
        PenolithEngineWrapper* wrapper = make().Detach();
        wrapper->currentLayerIndex_ = 1; // the engine's first drawing layer
        return wrapper;
    }();
    return shared;
}

Ref<PenolithEngineWrapper> PenolithEngineWrapper::make()
{
    return Ref<PenolithEngineWrapper>::Adopt(new PenolithEngineWrapper());
}

void PenolithEngineWrapper::setReady(bool value)
{
    // Setting the same value again does nothing, so a repeated true does not register the handler
    // twice. Going back to false does not unregister it.
    if (value == ready)
        return;
    if (value)
        PESetUndoStackHandler(this);
    ready = value;
}

void PenolithEngineWrapper::setLayersInfo(Ref<Array> info)
{
    // Null turns into an empty array, because the other methods use layersInfo_ without a null
    // check.
    layersInfo_ = info ? std::move(info) : Array::Make();
}

Ref<Dictionary> PenolithEngineWrapper::defaultLayerInfo()
{
    // A visible layer at 100 percent opacity with blend mode 0. No alpha-locked value is stored,
    // so a reader of that key has to cope with its absence.
    Ref<Dictionary> entry = Dictionary::Make();
    entry->SetObjectForKey(Number::MakeBool(false).Get(), PenolithLayerInfoHiddenKey);
    entry->SetObjectForKey(Number::MakeDouble(100.0).Get(), PenolithLayerInfoOpacityKey);
    entry->SetObjectForKey(Number::MakeLongLong(0).Get(), PenolithLayerInfoBlendModeKey);
    return entry;
}

// Every entry is its own dictionary; the values are immutable numbers and
// may be shared.
Ref<Dictionary> PenolithEngineWrapper::copyOfLayerInfo(const Dictionary* entry)
{
    Ref<Dictionary> copy = Dictionary::Make();
    if (copy && entry)
        entry->ForEach([&copy](Object* key, Object* value) { copy->SetObjectForKey(value, key); });
    return copy;
}

void PenolithEngineWrapper::configureNumberOfLayers(uint64_t count)
{
    if (count == 0) {
        foundation::ConsoleLog("%s : WARNING - min nb of layers = 2, configuration request for %ld",
                               __PRETTY_FUNCTION__, static_cast<long>(count));
        count = 1;
    }
    // The array is emptied and refilled in place: earlier settings are lost, and anyone holding
    // the same array sees the new entries.
    layersInfo_->RemoveAllObjects();
    for (uint64_t i = 0; i < count; ++i)
        layersInfo_->AddObject(defaultLayerInfo().Get());
}

void PenolithEngineWrapper::setModifiedLayersProvider(PenolithModifiedLayersProvider provider)
{
    // With an empty provider, or one that answers null, addModifiedLayer drops its marks silently.
    modifiedLayersProvider = std::move(provider);
}

void PenolithEngineWrapper::setBrushCompositingModeProvider(PenolithBrushCompositingModeProvider provider)
{
    brushCompositingModeProvider = std::move(provider);
}

void PenolithEngineWrapper::setPatternModeProvider(PenolithPatternModeProvider provider)
{
    patternModeProvider = std::move(provider);
}

void PenolithEngineWrapper::redraw()
{
    if (canvas)
        canvas->setNeedsDisplay();
}

void PenolithEngineWrapper::drawNow()
{
    if (canvas)
        canvas->displayNow();
}

// Undo-stack events

void PenolithEngineWrapper::onUndoStackStackEvent(Object* arguments)
{
    std::string name;
    bool named = RecordName(arguments, &name);
    foundation::ConsoleDebugLog("%s %s", __PRETTY_FUNCTION__, name.c_str());
    if (!named)
        return;

    // The wrapper changed `layersInfo` when it started the operation, so the
    // count is the one after it.
    uint64_t count = numberOfLayers();
    PenolithUndoRecord record = PenolithUndoRecord_Parse(name);
    const uint64_t* n = record.numbers;
    switch (record.kind) {
    case PenolithUndoRecordKind::Layer:
    case PenolithUndoRecordKind::FlipLayerH:
    case PenolithUndoRecordKind::FlipLayerV:
    case PenolithUndoRecordKind::HideLayer:
    case PenolithUndoRecordKind::CompositingMode:
    case PenolithUndoRecordKind::Opacity:
        // The work layers' 4294967295 and 4294967294 go in as they are: they
        // match no layer of the document.
        addModifiedLayer(n[0]);
        break;
    case PenolithUndoRecordKind::AddLayer:
        // The new layer is the last entry. The test keeps count - 1 from wrapping round when the
        // list is empty.
        if (count > 0)
            addModifiedLayer(count - 1);
        break;
    case PenolithUndoRecordKind::DeleteLayer:
    case PenolithUndoRecordKind::DuplicateLayer:
        // Layers from the changed index upwards have shifted, so all of them are marked. With 3
        // layers left after deleting layer 1, these are 1 and 2; deleting the top layer marks
        // none, as n[0] then equals count.
        addModifiedLayers(n[0], count);
        break;
    case PenolithUndoRecordKind::MergeLayer:
    case PenolithUndoRecordKind::Move:
        // Marking starts at the lower of the two indexes and runs to the top: a move from 3 to 1
        // among 5 layers marks 1, 2, 3 and 4, including layer 4, which kept its place.
        addModifiedLayers(std::min(n[0], n[1]), count);
        break;
    case PenolithUndoRecordKind::Other:
    case PenolithUndoRecordKind::Malformed:
        break;
    }
}

void PenolithEngineWrapper::onUndoStackUndoEvent(Object* arguments)
{
    std::string name;
    bool named = RecordName(arguments, &name);
    foundation::ConsoleDebugLog("%s %s", __PRETTY_FUNCTION__, name.c_str());
    if (!named)
        return;
    // The record is applied before the marking, so that the marks cover the layer count after the
    // undo. Marking happens even when the record changed nothing in the list.
    applyRecord(__PRETTY_FUNCTION__, name, Direction::Undo);
    markEveryLayerModified();
}

void PenolithEngineWrapper::onUndoStackRedoEvent(Object* arguments)
{
    std::string name;
    bool named = RecordName(arguments, &name);
    foundation::ConsoleDebugLog("%s %s", __PRETTY_FUNCTION__, name.c_str());
    if (!named)
        return;
    applyRecord(__PRETTY_FUNCTION__, name, Direction::Redo);
    markEveryLayerModified();
}

void PenolithEngineWrapper::onUndoStackUnstackEvent(Object* arguments)
{
    std::string name;
    // The result is ignored since the name is only logged; without a readable name the log shows
    // an empty one.
    RecordName(arguments, &name);
    foundation::ConsoleDebugLog("%s %s", __PRETTY_FUNCTION__, name.c_str());
}

// Reverts (undo) or replays (redo) one record on `layersInfo`. Every index is
// checked before anything changes, so a record either applies whole or not
// at all.
void PenolithEngineWrapper::applyRecord(const char* method, const std::string& name, Direction direction)
{
    PenolithUndoRecord record = PenolithUndoRecord_Parse(name);
    const uint64_t* n = record.numbers;
    Array* info = layersInfo_.Get();
    uint64_t count = info->Count();
    bool undo = direction == Direction::Undo;

    switch (record.kind) {
    case PenolithUndoRecordKind::AddLayer:
        if (!undo)
            info->AddObject(defaultLayerInfo().Get());
        else if (checkIndex(method, count == 0 ? 0 : count - 1, count))
            info->RemoveLastObject();
        break;
    case PenolithUndoRecordKind::DeleteLayer:
        // Undo inserts, so an index equal to count is valid and appends; redo removes and needs an
        // existing entry. The restored entry has default settings.
        if (undo ? checkIndex(method, n[0], count + 1) : checkIndex(method, n[0], count)) {
            if (undo)
                info->InsertObjectAtIndex(defaultLayerInfo().Get(), n[0]);
            else
                info->RemoveObjectAtIndex(n[0]);
        }
        break;
    case PenolithUndoRecordKind::MergeLayer: {
        uint64_t a = n[0];
        uint64_t b = n[1];
        // The index of b once a has been taken out. For a = 1 and b = 3 it is 2, since everything
        // above 1 moves down by one; for a = 2 and b = 1 it stays 1.
        uint64_t lower = b > a ? b - 1 : b;
        if (undo) {
            // The merged entry at b' becomes two default entries, at b' and a.
            if (!checkIndex(method, lower, count) || !checkIndex(method, a, count + 1))
                break;
            // With 3 entries, a = 1 and b = 3, entry 2 is replaced by a default one and another is
            // inserted at 1, which pushes the first up to 3, where b was. Inserting at a first
            // would shift the other index.
            info->RemoveObjectAtIndex(lower);
            info->InsertObjectAtIndex(defaultLayerInfo().Get(), lower);
            info->InsertObjectAtIndex(defaultLayerInfo().Get(), a);
        } else {
            // a is tested first, so with an empty list the check stops before count - 1 could wrap
            // round. The second limit is count - 1 because lower refers to the list without a.
            if (!checkIndex(method, a, count) || !checkIndex(method, lower, count - 1))
                break;
            info->RemoveObjectAtIndex(a);
            info->RemoveObjectAtIndex(lower);
            info->InsertObjectAtIndex(defaultLayerInfo().Get(), lower);
        }
        break;
    }
    case PenolithUndoRecordKind::DuplicateLayer:
        if (undo) {
            // The copy sits just above its source. The largest index is left as it is, since
            // adding 1 would wrap to 0 and remove the bottom layer; unchanged, it fails the check.
            uint64_t copy = n[0] == UINT64_MAX ? n[0] : n[0] + 1;
            if (checkIndex(method, copy, count))
                info->RemoveObjectAtIndex(copy);
        } else if (checkIndex(method, n[0], count)) {
            info->InsertObjectAtIndex(copyOfLayerInfo(entryAt(n[0])).Get(), n[0] + 1);
        }
        break;
    case PenolithUndoRecordKind::Move: {
        uint64_t from = undo ? n[1] : n[0];
        uint64_t to = undo ? n[0] : n[1];
        if (!checkIndex(method, from, count) || !checkIndex(method, to, count))
            break;
        // The entry is retained because removing it may drop the array's last reference. The
        // target index counts in the list after the removal: moving 0 to 2 in A, B, C gives B, C
        // and then B, C, A, and undo takes 2 back to 0.
        Ref<Object> entry = Ref<Object>::Retain(info->ObjectAtIndex(from));
        info->RemoveObjectAtIndex(from);
        info->InsertObjectAtIndex(entry.Get(), to);
        break;
    }
    case PenolithUndoRecordKind::HideLayer:
        // In this and the next two cases n[0] is the layer, n[1] the value that undo restores and
        // n[2] the value that redo sets.
        setEntryValue(method, n[0], Number::MakeBool(PenolithUndoRecord_Flag(undo ? n[1] : n[2])),
                      PenolithLayerInfoHiddenKey);
        break;
    case PenolithUndoRecordKind::CompositingMode:
        setEntryValue(method, n[0], Number::MakeLongLong(static_cast<long long>(undo ? n[1] : n[2])),
                      PenolithLayerInfoBlendModeKey);
        break;
    case PenolithUndoRecordKind::Opacity:
        setEntryValue(method, n[0], Number::MakeDouble(PenolithUndoRecord_OpacityPercent(undo ? n[1] : n[2])),
                      PenolithLayerInfoOpacityKey);
        break;
    case PenolithUndoRecordKind::Layer:
    case PenolithUndoRecordKind::FlipLayerH:
    case PenolithUndoRecordKind::FlipLayerV:
    case PenolithUndoRecordKind::Other:
    case PenolithUndoRecordKind::Malformed:
        break;
    }
}

bool PenolithEngineWrapper::checkIndex(const char* method, uint64_t index, uint64_t limit) const
{
    // The limit depends on the operation, one more than the count for an insertion. The log gives
    // the real layer count instead, so the two may differ.
    if (index < limit)
        return true;
    foundation::ConsoleLog("%s : layer index out of bounds : %ld - %ld layers", method, static_cast<long>(index),
                           static_cast<long>(numberOfLayers()));
    return false;
}

Dictionary* PenolithEngineWrapper::entryAt(uint64_t index) const
{
    // There is no range check here, so the index must have been checked before. The answer is
    // borrowed from the list, and null if the element is no dictionary.
    return foundation::As<Dictionary>(layersInfo_->ObjectAtIndex(index));
}

const Number* PenolithEngineWrapper::entryNumber(const char* method, uint64_t index, const char* key) const
{
    if (!checkLayerIndex(method, index))
        return nullptr;
    const Dictionary* entry = entryAt(index);
    // Null covers an index out of range, a missing key and a value that is no number alike, so a
    // caller needs its own fallback.
    return entry ? foundation::As<Number>(entry->ObjectForKey(std::string_view(key))) : nullptr;
}

void PenolithEngineWrapper::setEntryValue(const char* method, uint64_t index, Ref<Number> value, const char* key)
{
    if (!checkIndex(method, index, numberOfLayers()))
        return;
    Dictionary* entry = entryAt(index);
    // The dictionary in the list is changed itself, not a copy, so other holders of the entry see
    // the new value.
    if (entry && value)
        entry->SetObjectForKey(value.Get(), key);
}

void PenolithEngineWrapper::addModifiedLayer(uint64_t index)
{
    Array* modified = modifiedLayersProvider ? modifiedLayersProvider() : nullptr;
    if (!modified)
        return;
    Ref<Number> number = Number::MakeLongLong(static_cast<long long>(index));
    // The number is a new object at each call, so keeping duplicates out relies on ContainsObject
    // comparing by value.
    if (number && !modified->ContainsObject(number.Get()))
        modified->AddObject(number.Get());
}

void PenolithEngineWrapper::addModifiedLayers(uint64_t first, uint64_t end)
{
    // The end is excluded: 2 and 4 mark layers 2 and 3. A first index at or beyond the end marks
    // nothing.
    for (uint64_t index = first; index < end; ++index)
        addModifiedLayer(index);
}

void PenolithEngineWrapper::markEveryLayerModified()
{
    addModifiedLayers(0, numberOfLayers());
}

#include "documents/document/PenolithDocumentLoader.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageProperties.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <string>
#include <utility>
#include <vector>

using foundation::Ref;

namespace {

const char* const LoadMethod = "-[PenolithDocument loadDocumentImages]";
const char* const AnswerMethod = "-[PenolithDocument onLayerBasePNGSet:]";

void SizeAndDraw(const PenolithDocumentLoad& load)
{
    load.canvas->setConfiguredDrawableSize(load.documentSize);
    load.canvas->engineCanvas()->displayNow();
}

std::optional<kit::Color> ColorOf(const foundation::Dictionary* metadata, const char* key)
{
    std::optional<std::array<double, 4>> rgba = PenolithPackageProperties_Color(metadata, key);
    if (!rgba)
        return std::nullopt;
    return kit::Color_MakeSRGB((*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]);
}

void LoadColors(const PenolithDocumentLoad& load)
{
    const foundation::Dictionary* metadata = load.files.metaDataDict;
    PenolithDocumentColors colors;
    colors.colors = PenolithPackageProperties_Colors(metadata);
    colors.color0 = ColorOf(metadata, PenolithPackageColor0Key);
    colors.color1 = ColorOf(metadata, PenolithPackageColor1Key);
    if (load.colorsLoaded)
        load.colorsLoaded(colors);
}

foundation::Data* BytesNamed(const foundation::Dictionary* table, const std::string& name)
{
    return foundation::As<foundation::Data>(table->ObjectForKey(name));
}

// The legacy table: each named image into its layer; the table keeps the
// names that were loaded.
void LoadLegacyTable(const PenolithDocumentLoad& load, uint64_t numberOfLayers)
{
    PenolithDocumentFiles files = load.files;
    Ref<foundation::Dictionary> kept = foundation::Dictionary::Make();
    for (const PenolithPackageLegacyLayer& layer : PenolithPackageProperties_LegacyLayerTable(files.metaDataDict)) {
        foundation::Data* bytes = BytesNamed(files.imageNamesDict, layer.file);
        if (static_cast<uint64_t>(layer.index) >= numberOfLayers || !bytes) {
            foundation::ConsoleLog("%s : WARNING - image for layer index %ld not found - expected file name : %s",
                                   LoadMethod, static_cast<long>(layer.index), layer.file.c_str());
            continue;
        }
        PESetLayerBasePNG(static_cast<long>(layer.index), bytes, load.handler);
        Ref<foundation::Number> index = foundation::Number::MakeLongLong(layer.index);
        if (kept && index)
            kept->SetObjectForKey(index.Get(), layer.file);
    }
    if (kept)
        files.metaDataDict->SetObjectForKey(kept.Get(), PenolithPackageLayerIndexesKey);
}

// The "Layers" array: every entry with a File gets its image (or none),
// filed again under the entry's canonical name.
void LoadLayersArray(const PenolithDocumentLoad& load)
{
    PenolithDocumentFiles files = load.files;
    auto* layers = foundation::As<foundation::Array>(files.metaDataDict->ObjectForKey(PenolithPackageLayersKey));
    if (!layers)
        return;
    std::vector<PenolithPackageLayerEntry> entries = PenolithPackageProperties_Layers(files.metaDataDict);

    // Every lookup reads the table as it was read from the package; the
    // renaming happens after all of them, so that two entries naming one
    // file, or an entry naming another layer's canonical name, all find
    // their bytes.
    struct Loaded {
        size_t index;
        Ref<foundation::Data> bytes; // null: the file is missing
    };
    std::vector<Loaded> loaded;
    std::vector<size_t> withoutImage;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* entry = foundation::As<foundation::Dictionary>(layers->ObjectAtIndex(i));
        if (!entries[i].file.empty()) {
            loaded.push_back({i, foundation::RetainRef(BytesNamed(files.imageNamesDict, entries[i].file))});
            continue;
        }
        if (entry)
            entry->RemoveObjectForKey(PenolithPackageLayerFileKey); // an unsafe name loads nothing
        withoutImage.push_back(i);
        // The settings of every layer are applied at the answer for layer
        // 0: a bottom layer without an image still gets its (empty) call,
        // so that the answer comes.
        if (i == 0)
            loaded.push_back({0, nullptr});
    }
    for (const Loaded& layer : loaded)
        if (!entries[layer.index].file.empty())
            files.imageNamesDict->RemoveObjectForKey(entries[layer.index].file);
    // A stray file under the canonical name of a layer without an image is
    // no image of that layer: kept, the next save would write it for a
    // layer the engine shows empty.
    for (size_t i : withoutImage)
        files.imageNamesDict->RemoveObjectForKey(PenolithPackage_LayerFileName(static_cast<int64_t>(i)));
    for (const Loaded& layer : loaded) {
        std::string canonical = PenolithPackage_LayerFileName(static_cast<int64_t>(layer.index));
        auto* entry = foundation::As<foundation::Dictionary>(layers->ObjectAtIndex(layer.index));
        Ref<foundation::String> name = foundation::String::Make(canonical);
        if (layer.bytes && name && files.imageNamesDict->SetObjectForKey(layer.bytes.Get(), canonical)) {
            if (entry)
                entry->SetObjectForKey(name.Get(), PenolithPackageLayerFileKey);
        } else {
            files.imageNamesDict->RemoveObjectForKey(canonical);
            if (entry)
                entry->RemoveObjectForKey(PenolithPackageLayerFileKey);
        }
        PESetLayerBasePNG(static_cast<long>(layer.index), layer.bytes.Get(), load.handler);
    }
}

} // namespace

void PenolithDocumentLoader_LoadImages(const PenolithDocumentLoad& load)
{
    uint64_t numberOfLayers = load.wrapper->numberOfLayers();
    SizeAndDraw(load);

    // The engine starts every document with two layers.
    for (uint64_t added = 2; added < numberOfLayers; ++added)
        PEAddLayer(false);

    if (std::optional<std::string> paper = PenolithPackageProperties_PaperName(load.files.metaDataDict)) {
        kit::Color color = kit::Color_MakeWhite(1.0);
        if (std::optional<std::array<int64_t, 4>> stored = PenolithPackageProperties_PaperColor(load.files.metaDataDict))
            color = kit::Color{(*stored)[0] / 255.0, (*stored)[1] / 255.0, (*stored)[2] / 255.0, (*stored)[3] / 255.0};
        load.wrapper->setPaper(*paper, nullptr, color);
    }

    LoadColors(load);

    if (PenolithPackageProperties_HasLegacyLayerTable(load.files.metaDataDict))
        LoadLegacyTable(load, numberOfLayers);
    else
        LoadLayersArray(load);

    SizeAndDraw(load);
    // The answer for layer 0 queued the layer settings and the emptying of
    // the undo stack. Run them now: an engine that reports undo records (the
    // wrapper stays its handler from an earlier document) reports the
    // settings as changes, which are the loading's own and no edit.
    load.canvas->engineCanvas()->displayNow();
    load.files.modifiedLayers->RemoveAllObjects();
}

void PenolithDocumentLoader_LayerBasePNGSet(foundation::Object* arguments, PenolithDocumentFiles files,
                                            PenolithEngineWrapper* wrapper)
{
    foundation::ConsoleLog("%s layer set", AnswerMethod);
    const auto* array = foundation::As<foundation::Array>(arguments);
    const auto* index = array ? foundation::As<foundation::Number>(array->ObjectAtIndex(0)) : nullptr;
    if (!index || index->LongLongValue() != 0 || !PenolithPackageProperties_HasLayers(files.metaDataDict))
        return;

    std::vector<PenolithPackageLayerEntry> entries = PenolithPackageProperties_Layers(files.metaDataDict);
    for (size_t k = 0; k < entries.size(); ++k) {
        const PenolithPackageLayerEntry& entry = entries[k];
        wrapper->setLayerOpacity(entry.opacity, k, true, false);
        wrapper->setLayerHidden(entry.hidden, k, false);
        wrapper->setLayerBlendMode(entry.compositingMode, k, false);
        wrapper->setLayerAlphaLocked(entry.alphaLocked.value_or(false), k, false);
    }
    PEInitUndoManager();
    files.modifiedLayers->RemoveAllObjects();

    uint64_t current = static_cast<uint64_t>(PenolithPackageProperties_LayerIndex(files.metaDataDict));
    // The wrapper passes over the index it already holds (kept from the
    // previous document), but the engine's new document starts on layer 0:
    // tell the engine so that both name the same layer.
    if (current == wrapper->currentLayerIndex() && current < wrapper->numberOfLayers())
        PESetLayerIndex(static_cast<long>(current));
    else
        wrapper->setCurrentLayerIndex(current);
}

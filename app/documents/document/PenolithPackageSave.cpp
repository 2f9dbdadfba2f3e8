/*
 * Turns the open document into package pieces held in memory, then into package contents. Prepare
 * dries the paint, works out which layers need fresh bytes, and either reuses what is stored or
 * has ReadFromEngine pull pixels through the exporters while workers encode them. New bytes land
 * in the shared image dictionary, from which the file list and the `File` entries of the metadata
 * are built. Engine results wait in a local `Regenerated` until all have succeeded, so a failed
 * read leaves the dictionary alone. Assemble needs the parts and metadata of a successful Prepare.
 */
#include "documents/document/PenolithPackageSave.h"

#include "documents/document/PenolithParallelLayerEncoder.h"

#include "canvas/LayerExporter.h"
#include "canvas/PenolithEngineImage.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PreviewExporter.h"
#include "documents/PenolithImageData.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageProperties.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/Number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

using foundation::Ref;

namespace {

constexpr double PreviewCompressionFactor = 0.6;

// Null means "no bytes" to the callers: the layer is then read again, or its file is left out of
// the package.
foundation::Data* StoredBytes(const foundation::Dictionary* table, const std::string& name)
{
    return foundation::As<foundation::Data>(table->ObjectForKey(name));
}

// The modified layers below `count`, as indices.
std::set<uint64_t> ModifiedBelow(const foundation::Array* modified, uint64_t count)
{
    // A set drops duplicates and walks in ascending order. With a count of 3, the elements 0, 2,
    // 2.0, 1.5, 7 and true give {0, 2}.
    std::set<uint64_t> indices;
    for (const Ref<foundation::Object>& element : *modified) {
        // A boolean is turned away because its numeric value would otherwise name layer 0 or 1.
        const auto* number = foundation::As<foundation::Number>(element.Get());
        if (!number || number->IsBool())
            continue;
        // Any integer type, or a whole real, names the same layer.
        double value = number->DoubleValue();
        // The range is checked before the cast, which is undefined for a negative or too large
        // double. NaN fails the comparisons and is dropped as well.
        if (value >= 0.0 && value < static_cast<double>(count) && value == std::floor(value))
            indices.insert(static_cast<uint64_t>(value));
    }
    return indices;
}

// With three layers, bytes stored for 0 and 1, and layer 1 modified, this adds just 2. An empty
// layer has no stored bytes, so it is added again at the next save and keeps that save from taking
// the reuse path.
void CompleteModifiedLayers(PenolithDocumentFiles files, uint64_t count)
{
    std::set<uint64_t> modified = ModifiedBelow(files.modifiedLayers, count);
    for (uint64_t i = 0; i < count; ++i) {
        if (modified.count(i) || StoredBytes(files.imageNamesDict, PenolithPackage_LayerFileName(i)))
            continue;
        if (Ref<foundation::Number> number = foundation::Number::MakeLongLong(static_cast<long long>(i)))
            files.modifiedLayers->AddObject(number.Get());
    }
}

std::array<double, 4> Components(kit::Color color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

// Maps 0.0 .. 1.0 to 0 .. 255, rounding to nearest: 0.5 gives 127.5 and so 128, while 1.2 gives
// 306 and is clamped to 255. Infinity and NaN become 0 before lround, whose result for them is
// unspecified.
int64_t ByteComponent(double component)
{
    if (!std::isfinite(component))
        return 0;
    return std::clamp<int64_t>(std::lround(component * 255.0), 0, 255);
}

PenolithPackageDocumentValues DocumentValues(const PenolithPackageSaveSources& sources, uint64_t count)
{
    PenolithEngineWrapper* wrapper = sources.wrapper;
    PenolithPackageDocumentValues values;
    // One entry is pushed per layer, in order, so an entry's position is its layer index. Prepare
    // relies on this when it fills in `file` by index, and must pass the same count.
    for (uint64_t i = 0; i < count; ++i) {
        PenolithPackageLayerEntry entry;
        entry.opacity = wrapper->layerOpacityAtIndex(i);
        entry.hidden = wrapper->isLayerHiddenAtIndex(i);
        entry.compositingMode = wrapper->layerBlendModeAtIndex(i);
        entry.alphaLocked = wrapper->isLayerAlphaLockedAtIndex(i);
        values.layers.push_back(entry);
    }
    values.colors = sources.colors;
    // A colour the document lacks leaves its value unset, which is how the metadata step can tell
    // "keep what was read" from a real colour.
    if (sources.color0)
        values.color0 = Components(*sources.color0);
    if (sources.color1)
        values.color1 = Components(*sources.color1);
    values.orientation = 1;
    // A document of its own paper (a new one) writes it; an opened one
    // writes the paper it was read with; "Plain" and white otherwise.
    std::optional<std::string> readPaper = PenolithPackageProperties_PaperName(sources.readProperties);
    if (sources.paperName)
        values.paper = *sources.paperName;
    else
        values.paper = readPaper ? *readPaper : std::string(PenolithPackagePlainPaper);
    // Name and colour fall back separately: a document that gives a paper name but no colour gets
    // the new name with the colour read from the file. When neither source has a colour, the
    // default of `values` stands.
    if (sources.paperColor) {
        kit::Color paper = *sources.paperColor;
        values.paperColor = {ByteComponent(paper.red), ByteComponent(paper.green), ByteComponent(paper.blue),
                             ByteComponent(paper.alpha)};
    } else if (std::optional<std::array<int64_t, 4>> read = PenolithPackageProperties_PaperColor(sources.readProperties)) {
        values.paperColor = *read;
    }
    values.layerIndex = static_cast<int64_t>(wrapper->currentLayerIndex());
    return values;
}

// Truncates, so 1023.9 gives 1023. Zero, negative and non-finite sides give 0, which also keeps
// the cast from seeing NaN or infinity.
int64_t WholePixels(double side)
{
    return std::isfinite(side) && side > 0.0 ? static_cast<int64_t>(side) : 0;
}

// Frames a read may wait for: the engine holds reads back while a stroke's
// end or a tap is still being drawn, and answers them in a later frame.
constexpr int MaxFramesForAnAnswer = 32;

// The answer is tested before a frame is forced, so a read that is already answered costs no
// drawing. A null exporter gives false at once; without a canvas the present state is reported and
// nothing is waited for.
template <typename Exporter>
bool WaitForAnswer(PenolithEngineWrapperCanvas* frames, const Exporter* exporter)
{
    for (int frame = 0; exporter && !exporter->answered() && frames && frame < MaxFramesForAnAnswer; ++frame)
        frames->displayNow();
    return exporter && exporter->answered();
}

// Holds the new bytes apart from the document's dictionary, so the caller can discard the lot when
// `refused` is set. The other members may be partly filled in that case and must not be used.
struct Regenerated {
    bool refused = false;                                 // a read got no answer, or no encoding
    std::map<uint64_t, Ref<foundation::Data>> layers;     // modified layer -> new bytes, null: empty layer
    Ref<foundation::Data> preview;
    Ref<foundation::Data> thumbnail;
};

Regenerated ReadFromEngine(const PenolithPackageSaveSources& sources, const std::set<uint64_t>& modified)
{
    Regenerated result;
    PenolithEngineWrapperCanvas* frames = sources.canvas->engineCanvas();
    int64_t width = WholePixels(sources.documentSize.width);
    int64_t height = WholePixels(sources.documentSize.height);
    // Each layer is encoded on a worker while the next one is read back.
    PenolithParallelLayerEncoder encoder(sources.layerEncoder, PenolithParallelLayerEncoder::defaultWorkers());
    // An empty set skips the loop and leaves just the previews to render, as happens when the
    // layers are unchanged but a preview is not stored.
    for (uint64_t i : modified) {
        Ref<LayerExporter> exporter =
            LayerExporter::exporterWithCanvas(frames, static_cast<int64_t>(i), width, height);
        // Only an answer without pixels is an empty layer; no answer at all
        // would otherwise drop the layer's stored image.
        if (!WaitForAnswer(frames, exporter.Get())) {
            foundation::ConsoleLog("Save: the engine did not answer the read of layer %llu; nothing is written",
                                   static_cast<unsigned long long>(i));
            result.refused = true;
            // Leaving here destroys the encoder, whose destructor waits for the layers still being
            // encoded.
            return result;
        }
        // The exporter goes away at the end of this pass while a worker may still need the pixels,
        // so the encoder is given its own reference to the image.
        if (kit::Image* image = exporter->resultImage())
            encoder.add(i, foundation::RetainRef(image));
        else
            result.layers[i] = nullptr;
    }
    std::map<uint64_t, Ref<foundation::Data>> encoded;
    uint64_t failed = 0;
    // Waits for the remaining workers. Up to this point a failed encoding has gone unnoticed,
    // since `add` does not report one.
    if (!encoder.finish(&encoded, &failed)) {
        foundation::ConsoleLog("Save: layer %llu could not be encoded; nothing is written",
                               static_cast<unsigned long long>(failed));
        result.refused = true;
        return result;
    }
    // A layer is either encoded or already entered as null above, so the two groups never overlap
    // and together cover the modified layers.
    for (auto& [index, bytes] : encoded)
        result.layers[index] = bytes;

    kit::Size drawable = sources.canvas->drawableSize();
    int64_t drawableWidth = WholePixels(drawable.width);
    int64_t drawableHeight = WholePixels(drawable.height);
    Ref<PreviewExporter> preview = PreviewExporter::exporterWithCanvas(frames, drawableWidth, drawableHeight, true);
    PenolithPackagePixelSize render = PenolithPackage_ThumbnailRenderSize(drawableWidth, drawableHeight);
    Ref<PreviewExporter> thumbnail = PreviewExporter::exporterWithCanvas(frames, render.width, render.height, true);
    // An invalid size is not waited for. A canvas with a zero side would otherwise use up its
    // frames and refuse the whole save for want of a preview.
    bool previewAsked = PenolithEngineImage_IsValidSize(drawableWidth, drawableHeight);
    bool thumbnailAsked = PenolithEngineImage_IsValidSize(render.width, render.height);
    if ((previewAsked && !WaitForAnswer(frames, preview.Get())) ||
        (thumbnailAsked && !WaitForAnswer(frames, thumbnail.Get()))) {
        foundation::ConsoleLog("Save: the engine did not answer the preview reads; nothing is written");
        result.refused = true;
        return result;
    }
    result.preview = PenolithImageData_JPEG(preview ? preview->resultImage() : nullptr, PreviewCompressionFactor);
    result.thumbnail = PenolithImageData_PNG(thumbnail ? thumbnail->resultImage() : nullptr);
    return result;
}

// Removing on null matters as much as storing: bytes left from an earlier save would otherwise be
// packaged as the picture of a layer that is now empty. A failed store also ends with the entry
// removed.
void StoreOrRemove(foundation::Dictionary* table, const std::string& name, const Ref<foundation::Data>& bytes)
{
    if (!bytes || !table->SetObjectForKey(bytes.Get(), name))
        table->RemoveObjectForKey(name);
}

void AddFile(std::vector<PenolithPackageFile>* files, const foundation::Dictionary* table, const std::string& name)
{
    if (foundation::Data* bytes = StoredBytes(table, name))
        files->push_back({name, foundation::RetainRef(bytes)});
}

} // namespace

bool PenolithPackageSave_Prepare(PenolithDocumentFiles files, const PenolithPackageSaveSources& sources,
                                 PenolithPackageParts* parts, kit::Error* error)
{
    // Drying comes before the layers are counted and read, so that the pixels read back include
    // the dried paint.
    sources.wrapper->dryIfNeeded();
    uint64_t count = sources.wrapper->numberOfLayers();
    // Has to precede the reuse test below, which would otherwise see an empty list although a
    // layer has no stored bytes.
    CompleteModifiedLayers(files, count);
    bool previewsStored = StoredBytes(files.imageNamesDict, PenolithPackageThumbnailFileName) &&
                          StoredBytes(files.imageNamesDict, PenolithPackagePreviewFileName);
    *parts = PenolithPackageParts{};

    std::set<uint64_t> modified = ModifiedBelow(files.modifiedLayers, count);
    // Indices at or beyond the layer count are already filtered out, so a leftover 5 in a
    // three-layer document does not prevent reuse. One absent preview does, and then both are
    // rendered again.
    bool reuse = previewsStored && modified.empty() && count > 0;
    if (!reuse) {
        Regenerated regenerated = ReadFromEngine(sources, modified);
        if (regenerated.refused) {
            // Returns before the dictionary is changed. The modified list is kept too, so the next
            // attempt reads the same layers again.
            PenolithDocumentError_Set(error, 1, PenolithErrorLayerMissingText);
            return false;
        }
        for (const auto& [index, bytes] : regenerated.layers)
            StoreOrRemove(files.imageNamesDict, PenolithPackage_LayerFileName(static_cast<int64_t>(index)), bytes);
        StoreOrRemove(files.imageNamesDict, PenolithPackagePreviewFileName, regenerated.preview);
        StoreOrRemove(files.imageNamesDict, PenolithPackageThumbnailFileName, regenerated.thumbnail);
    }

    PenolithPackageSaveSources withRead = sources;
    // The paper is looked up in the same dictionary that SetDocumentValues writes further down, so
    // DocumentValues has to run first. The copy is needed because `sources` is const.
    withRead.readProperties = files.metaDataDict;
    PenolithPackageDocumentValues values = DocumentValues(withRead, count);
    for (uint64_t i = 0; i < count; ++i) {
        std::string name = PenolithPackage_LayerFileName(static_cast<int64_t>(i));
        // Covers reused and fresh bytes alike. If layers 0 and 2 have bytes and 1 is empty, two
        // files result but three layer entries, the middle one without a file name.
        if (foundation::Data* bytes = StoredBytes(files.imageNamesDict, name)) {
            parts->imageFiles.push_back({name, foundation::RetainRef(bytes)});
            values.layers[i].file = name;
        }
    }
    // Set even when neither preview is stored; the folder then has no files.
    parts->hasQuickLook = true;
    AddFile(&parts->quickLookFiles, files.imageNamesDict, PenolithPackagePreviewFileName);
    AddFile(&parts->quickLookFiles, files.imageNamesDict, PenolithPackageThumbnailFileName);

    // The image dictionary may already hold new bytes here. On failure the modified list stays
    // filled, so a later save regenerates those layers.
    if (!PenolithPackageProperties_SetDocumentValues(files.metaDataDict, values)) {
        PenolithDocumentError_Set(error, 3, PenolithErrorMetadataMissingText);
        return false;
    }
    // Cleared last, since these marks are what makes a failed save repeat its reads.
    files.modifiedLayers->RemoveAllObjects();
    return true;
}

Ref<foundation::Data> PenolithPackageSave_Properties(foundation::Dictionary* metaDataDict, kit::Error* error)
{
    // Changes the caller's dictionary itself, and must come before serialising or the key would be
    // written out.
    metaDataDict->RemoveObjectForKey(PenolithPackageLayerIndexesKey);
    std::string reason;
    Ref<foundation::Data> properties = PenolithPackageProperties_Serialize(metaDataDict, &reason);
    if (!properties) {
        foundation::ConsoleLog("Could not create metadata plist data: %s", reason.c_str());
        PenolithDocumentError_Set(error, 3, PenolithErrorMetadataMissingText);
    }
    return properties;
}

// Fills `contents` once the metadata has been serialised; on failure it is left as it was. The
// parts are copied, so they can serve for another assembly.
bool PenolithPackageSave_Assemble(foundation::Dictionary* metaDataDict, const PenolithPackageParts& parts,
                                  PenolithPackageContents* contents, kit::Error* error)
{
    Ref<foundation::Data> properties = PenolithPackageSave_Properties(metaDataDict, error);
    if (!properties)
        return false;
    contents->properties = properties;
    contents->files = parts.imageFiles;
    contents->hasQuickLook = parts.hasQuickLook;
    contents->quickLookFiles = parts.quickLookFiles;
    return true;
}

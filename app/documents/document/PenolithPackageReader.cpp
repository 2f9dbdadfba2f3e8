/*
 * Fills a document's containers from a package's files and decides whether the package can be
 * opened. Metadata comes first, because its layer count can refuse the package before any file is
 * stored. The files then go into the image table, and the document size is taken from the first of
 * them that reads as an image of acceptable size. The shared wrapper is changed last and only on
 * success.
 */
#include "documents/document/PenolithPackageReader.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageProperties.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/String.h"
#include "kit/Image.h"

#include <algorithm>
#include <optional>
#include <vector>

using foundation::Ref;

namespace {

// Copies the parsed metadata into the document's own dictionary.
void TakeMetadata(const foundation::Dictionary* parsed, foundation::Dictionary* metaDataDict)
{
    // Emptied before the null check, so that metadata which is absent or did not parse leaves
    // nothing from an earlier read behind.
    metaDataDict->RemoveAllObjects();
    if (!parsed)
        return;
    parsed->ForEach([&](foundation::Object* key, foundation::Object* value) {
        if (!metaDataDict->SetObjectForKey(value, key))
            foundation::ConsoleLog("Package: a metadata entry could not be kept");
    });
}

// Storing under a name already in the table replaces the entry, so the order of the calls decides
// which file wins. A file without bytes is passed over and leaves an earlier entry of its name in
// place.
void StoreFiles(const std::vector<PenolithPackageFile>& files, foundation::Dictionary* table, bool skipMetadata)
{
    for (const PenolithPackageFile& file : files) {
        if (!file.bytes || (skipMetadata && PenolithPackageFolder_IsMetadataFileName(file.name)))
            continue;
        if (!table->SetObjectForKey(file.bytes.Get(), file.name))
            foundation::ConsoleLog("Package: \"%s\" could not be kept", file.name.c_str());
    }
}

// The names to try for the document size: canonical layer files by index,
// then every other name in byte order.
std::vector<std::string> SizeProbeOrder(const std::vector<PenolithPackageFile>& files)
{
    // Sorting on the number puts layer 2 before layer 10, which byte order of the names would
    // reverse. Files with the same index fall back to the order of their names.
    std::vector<std::pair<int64_t, std::string>> layers;
    std::vector<std::string> others;
    for (const PenolithPackageFile& file : files) {
        if (PenolithPackageFolder_IsMetadataFileName(file.name))
            continue;
        if (std::optional<int64_t> index = PenolithPackage_LayerIndexFromFileName(file.name))
            layers.emplace_back(*index, file.name);
        else
            others.push_back(file.name);
    }
    std::sort(layers.begin(), layers.end());
    std::sort(others.begin(), others.end());
    std::vector<std::string> order;
    // The names are moved out, which is fine as both lists are discarded on return.
    for (auto& layer : layers)
        order.push_back(std::move(layer.second));
    for (std::string& other : others)
        order.push_back(std::move(other));
    return order;
}

std::optional<kit::Size> ImageSize(const foundation::Data* bytes)
{
    int width = 0;
    int height = 0;
    if (!bytes || !kit::Image::PixelSizeOfData(bytes->Bytes(), bytes->Length(), &width, &height))
        return std::nullopt;
    // An oversized image only counts as no match: the caller goes on to the next name, so a
    // package can still open on the size of another file.
    if (width > PenolithPackageMaximumSide || height > PenolithPackageMaximumSide) {
        foundation::ConsoleLog("Package: an image of %d x %d pixels is larger than a document can be", width, height);
        return std::nullopt;
    }
    return kit::Size{static_cast<double>(width), static_cast<double>(height)};
}

} // namespace

PenolithPackageReadResult PenolithPackageReader_Read(const PenolithPackageFolderFiles& package,
                                                     PenolithDocumentFiles files, PenolithEngineWrapper* wrapper,
                                                     kit::Error* error)
{
    PenolithPackageReadResult result;
    // These two are emptied here and the metadata in TakeMetadata, so even a refused read leaves
    // no entries from before.
    files.imageNamesDict->RemoveAllObjects();
    files.modifiedLayers->RemoveAllObjects();

    Ref<foundation::Dictionary> parsed;
    if (const PenolithPackageFile* metadata = PenolithPackageFolder_MetadataFile(package)) {
        parsed = PenolithPackageProperties_Read(metadata->bytes.Get(), &result.parseError);
        if (!parsed)
            foundation::ConsoleLog("Package: %s: %s", metadata->name.c_str(), result.parseError.c_str());
    }
    TakeMetadata(parsed.Get(), files.metaDataDict);

    // Counted from the document's own copy, which is empty when parsing failed, so a damaged
    // metadata file does not stop the read here. No value means too many layers, not an absent
    // table.
    std::optional<int64_t> layers = PenolithPackageProperties_NumberOfLayers(files.metaDataDict);
    if (!layers) {
        foundation::ConsoleLog("Package: it declares more than %lld layers; it is not opened",
                               static_cast<long long>(PenolithPackageMaximumLayers));
        // The image table is still empty at this point, so clearing the metadata leaves the
        // refused document with nothing in it.
        files.metaDataDict->RemoveAllObjects();
        PenolithDocumentError_Set(error, 8, PenolithErrorTooManyLayersText);
        return result;
    }
    // QuickLook files go in first so that a top-level file of the same name replaces them. The
    // metadata name is skipped only among the top-level files, where it was already read.
    StoreFiles(package.quickLookFiles, files.imageNamesDict, false);
    StoreFiles(package.files, files.imageNamesDict, true);

    // Only top-level names are tried, so a QuickLook preview under a name of its own never sets
    // the document size.
    for (const std::string& name : SizeProbeOrder(package.files)) {
        const auto* bytes = foundation::As<foundation::Data>(files.imageNamesDict->ObjectForKey(name));
        if (std::optional<kit::Size> size = ImageSize(bytes)) {
            result.documentSize = *size;
            break;
        }
    }
    // When no image was found the size is still zero and the read fails without setting an error,
    // so callers have to check this flag as well as the error.
    result.success = result.documentSize.width > 0.0 && result.documentSize.height > 0.0;
    // Only a package that opens changes the layer count: the process-wide
    // wrapper still serves the drawing on screen when this one is refused.
    // No table at all counts as one layer.
    if (result.success)
        wrapper->configureNumberOfLayers(static_cast<uint64_t>(std::max<int64_t>(*layers, 1)));
    return result;
}

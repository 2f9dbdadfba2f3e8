/*
 * Builds a native document package from a PSD in two stages joined by the scratch folder.
 * `synchronoulsyParseFile` has PSDFileParser fill that folder, then `makePenolithDocument` reads
 * back the list and, layer by layer, the image and property list, and feeds them to a
 * PSD2PNTDocument builder. The builder must be begun before its first layer is added and committed
 * before it is written. Results come back as an outcome code from the outer call and through the
 * completion from the inner one.
 */
#include "documents/PSDImportParser.h"

#include "documents/PSD2PNTDocument.h"
#include "documents/PSDFileParser.h"
#include "documents/PenolithPackage.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"
#include "kit/Image.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <vector>

const char* const PSDImportParserScratchFolderName = "psd_parse_results";

namespace {

// A layer's values as its property list gives them; the defaults are what a
// layer without its files reads as.
struct LayerValues {
    foundation::Ref<kit::Image> image;
    bool visible = false;
    bool plain = false;
    float opacity = 0.0f;
    int mode = 0;
};

// Accepts a null dictionary, so `ReadLayer` can ask for each value without first testing whether
// the property list was read; a null answer leaves the default in place.
const foundation::Number* NumberFor(const foundation::Dictionary* dictionary, const char* key)
{
    return dictionary ? foundation::As<foundation::Number>(dictionary->ObjectForKey(key)) : nullptr;
}

LayerValues ReadLayer(const std::string& imagePath)
{
    LayerValues values;
    std::error_code code;
    // The image file decides whether the layer exists: without it the property list is not looked
    // at, even when there is one.
    if (!std::filesystem::is_regular_file(imagePath, code))
        return values;
    values.image = kit::Image::MakeFromFile(imagePath);
    std::string error;
    foundation::Ref<foundation::Object> root = foundation::PropertyList_ReadFile((imagePath + ".plist").c_str(), &error);
    const foundation::Dictionary* properties = foundation::As<foundation::Dictionary>(root.Get());
    if (const foundation::Number* visible = NumberFor(properties, "visible"))
        values.visible = visible->BoolValue();
    if (const foundation::Number* plain = NumberFor(properties, "plain"))
        values.plain = plain->BoolValue();
    if (const foundation::Number* opacity = NumberFor(properties, "opacity"))
        values.opacity = static_cast<float>(static_cast<double>(opacity->LongLongValue()) / 255.0);
    // The lookup below is a direct call on the dictionary, so unlike `NumberFor` it needs its own
    // null test.
    if (properties) {
        if (const foundation::String* blend = foundation::As<foundation::String>(properties->ObjectForKey("blend mode")))
            values.mode = PSDImportParser::compositingModeForBlendName(std::string(blend->View()));
    }
    return values;
}

std::vector<std::string> ReadLayerNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::string error;
    std::string path = folder + "/" + PSDFileParserLayerListName;
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
        return names;
    foundation::Ref<foundation::Object> root = foundation::PropertyList_ReadFile(path.c_str(), &error);
    const foundation::Array* array = foundation::As<foundation::Array>(root.Get());
    if (!array)
        return names;
    for (size_t i = 0; i < array->Count(); ++i) {
        const foundation::String* name = foundation::As<foundation::String>(array->ObjectAtIndex(i));
        // An entry that is not a string becomes an empty name, which `makePenolithDocument` then
        // skips, so one bad entry does not lose the rest of the list.
        names.push_back(name ? std::string(name->View()) : std::string());
    }
    return names;
}

// The layer paths are made by our export, but a group name turned folder
// name must still never lead out of the scratch folder.
bool StaysInFolder(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    // Whole path components are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..")
            return false;
    return true;
}

} // namespace

// Matching is exact, including case and the lack of spaces: "ColorBurn" gives 7, but "Color Burn"
// falls back to 0 like an unknown name. Dissolve shares 0 with Normal, and no name maps to 5 or 6.
int PSDImportParser::compositingModeForBlendName(const std::string& name)
{
    static const std::map<std::string, int> modes = {
        {"Normal", 0},       {"Multiply", 1},    {"Screen", 2},      {"Lighten", 3},     {"Darken", 4},
        {"Dissolve", 0},     {"ColorBurn", 7},   {"LinearBurn", 8},  {"ColorDodge", 9},  {"LinearDodge", 10},
        {"Overlay", 11},     {"SoftLight", 12},  {"HardLight", 13},  {"VividLight", 14}, {"LinearLight", 15},
        {"PinLight", 16},    {"Hardmix", 17},    {"Difference", 18}, {"Exclusion", 19},  {"Hue", 20},
        {"Saturation", 21},  {"Color", 22},      {"Luminosity", 23},
    };
    auto found = modes.find(name);
    return found == modes.end() ? 0 : found->second;
}

std::string PSDImportParser::scratchFolderPath()
{
    return foundation::TemporaryDirectory() + "/" + PSDImportParserScratchFolderName;
}

bool PSDImportParser::makePenolithDocument(const PSDParseResult& result, const std::string& folder,
                                           const std::string& outputPath, const Completion& completion)
{
    std::vector<std::string> names = ReadLayerNames(folder);
    foundation::Ref<PSD2PNTDocument> builder = PSD2PNTDocument::make();
    if (!builder) {
        kit::Error error{kit::CocoaErrorDomain, -2, "out of memory"};
        if (completion)
            completion(&error);
        return false;
    }
    // This happens before any layer is added, so the new builder stays the current one even when
    // its commit is refused below.
    PSD2PNTDocument::setCurrentDocument(builder.Get());
    bool begun = false;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (!StaysInFolder(name)) {
            foundation::ConsoleLog("PSD import: layer path \"%s\" leaves the folder; passed over", name.c_str());
            continue;
        }
        LayerValues layer = ReadLayer(folder + "/" + name + ".png");
        // Beginning waits for the first accepted name because the paper depends on that layer's
        // values. Skipped names do not count, so the layer tested is the lowest one really added.
        // With no accepted name the builder is committed without having been begun.
        if (!begun) {
            // The four conditions must hold together. A visible, plain layer in mode 0 with stored
            // opacity 255 needs no paper; the same layer at 254 gives about 0.996 and gets one, as
            // does a layer whose files are missing.
            bool coversPaper = layer.visible && layer.mode == 0 && layer.opacity >= 1.0f && layer.plain;
            builder->beginEditingWithSize(result.documentSize, !coversPaper);
            begun = true;
        }
        builder->addLayerWithImage(layer.image.Get(), !layer.visible, layer.mode, layer.opacity);
    }
    std::string reason;
    if (!builder->commit(&reason)) {
        foundation::ConsoleLog("PSD - Error Call Stack Symbols:\n%s", reason.c_str());
        if (completion) {
            kit::Error error{kit::CocoaErrorDomain, -2, reason};
            completion(&error);
        }
        return false;
    }
    // The lambda holds its own copy of the completion, so it does not depend on the caller's
    // reference. A write failure reaches it as code -1, set apart from the -2 of a refused commit,
    // and does not change the answer below.
    builder->writeToURL(outputPath, PenolithPackageType, [completion](const std::string* writeError) {
        if (!completion)
            return;
        if (writeError) {
            kit::Error error{kit::CocoaErrorDomain, -1, *writeError};
            completion(&error);
        } else {
            completion(nullptr);
        }
    });
    return true;
}

PSDImportParserResult PSDImportParser::synchronoulsyParseFile(const std::string& path, const std::string& outputPath)
{
    PSDImportParserResult result;
    std::string scratch = scratchFolderPath();
    std::error_code code;
    std::filesystem::remove_all(scratch, code);
    // A failed removal is not fatal by itself; only the creation and the directory test that
    // follow decide.
    code.clear();
    std::filesystem::create_directories(scratch, code);
    if (code || !std::filesystem::is_directory(scratch)) {
        // ENOTDIR covers the case where creation reports no error but the path is still no folder,
        // so this exit cannot answer 0, which means success.
        result.outcome = code ? code.value() : ENOTDIR;
        return result;
    }
    // The parser empties the same folder again but ignores errors while doing so, which is why the
    // folder is tested here first.
    std::optional<PSDParseResult> parsed = PSDFileParser::synchronouslyParseFile(path, scratch);
    if (!parsed) {
        result.outcome = -1;
        return result;
    }
    if (!makePenolithDocument(*parsed, scratch, outputPath, nullptr)) {
        result.outcome = -2;
        return result;
    }
    // Set only after every step has succeeded, so the earlier exits leave the size at zero.
    result.documentSize = parsed->documentSize;
    return result;
}

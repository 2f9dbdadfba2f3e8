/*
 * Turns a tool name and a size into the property dictionary the brush picker shows. The path is
 * built first and may be replaced by one from the user defaults; the file found there is read
 * whole and fed to the parser, whose delegate collects the values. A failure on the way is logged
 * but does not stop the work: the dictionary is then filled from whatever the delegate holds, with
 * fallbacks for type, name and images. The small readers at the end take values back out of such a
 * dictionary.
 */
#include "panels/tools/PenolithBrushTipProperties.h"

#include "panels/tools/PenolithFillPatternPreview.h"
#include "panels/tools/PenolithImageResource.h"
#include "panels/tools/PenolithTipXMLParserDelegate.h"

#include "canvas/PenolithAssetLookup.h"
#include "canvas/PenolithXMLParser.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"

#include <QImage>

#include <cstdio>
#include <fstream>
#include <vector>

using foundation::Dictionary;
using foundation::Ref;

const char* const PenolithBrushPropertyTypeKey = "type";
const char* const PenolithBrushPropertyWidthKey = "width";
const char* const PenolithBrushPropertyFilePathKey = "filePath";
const char* const PenolithBrushPropertyNameKey = "name";
const char* const PenolithBrushPropertyImagesKey = "images";
const char* const PenolithBrushPropertyLowWidthKey = "lowWidth";
const char* const PenolithBrushPropertyLowOpacityKey = "lowOpacity";
const char* const PenolithBrushPropertyHighWidthKey = "highWidth";
const char* const PenolithBrushPropertyHighOpacityKey = "highOpacity";

namespace {

// The last fallbacks of the button images; they ship with the resources.
const char* const FallbackOnImage = "tip.02.on";
const char* const FallbackOffImage = "tip.02.off";
const char* const UntitledTipKey = "Brush editor";

// The file's bytes into `bytes`; false with a reason when there is no file,
// it cannot be read, or it is too large.
bool ReadWholeFile(const std::string& path, std::vector<char>* bytes, std::string* error)
{
    // An empty path counts as a missing file and gets its own reason, apart from a file that
    // exists but cannot be opened.
    if (path.empty()) {
        *error = "no such file";
        return false;
    }
    // Opening at the end makes the position reported by tellg the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        *error = "the file could not be opened";
        return false;
    }
    std::streamoff size = file.tellg();
    // tellg answers -1 on failure. This must be caught before the cast to unsigned below, where -1
    // would become a huge number and be reported as an oversized file.
    if (size < 0) {
        *error = "the file could not be read";
        return false;
    }
    // Checked before the buffer is resized, so a refused file costs no memory. A file of exactly
    // the maximum, 4194304 bytes, still passes.
    if (static_cast<unsigned long long>(size) > PenolithBrushTipPropertiesMaximumFileSize) {
        *error = "the file is larger than a preset file can be";
        return false;
    }
    bytes->resize(static_cast<size_t>(size));
    // The position is still at the end from opening; without going back the read would find no
    // bytes.
    file.seekg(0);
    // An empty file skips the read and succeeds with an empty buffer, leaving the verdict to the
    // parser. A short read makes the stream false and counts as a failure.
    if (size > 0 && !file.read(bytes->data(), size)) {
        *error = "the file could not be read";
        return false;
    }
    return true;
}

// Step 2: the relative path, or the path string the defaults keep under it.
std::string OverriddenPath(const std::string& relativePath)
{
    // The relative path itself is the defaults key, for example "xmls/pencil.03.xml".
    Ref<foundation::String> stored = foundation::UserDefaults::Standard()->StringForKey(relativePath);
    return stored ? std::string(stored->View()) : relativePath;
}

Ref<kit::Image> ImageNamed(const PenolithBrushTipLookups& lookups, const std::string& name)
{
    // Calling an empty std::function throws, so the lookup is tested before use.
    return lookups.imageNamed ? lookups.imageNamed(name) : PenolithImageResource_Named(name);
}

// The first of the tip's own image, the numbered one and the last fallback
// that exists; an empty picture when none does.
Ref<kit::Image> ButtonImage(const PenolithBrushTipLookups& lookups, const std::optional<std::string>& tipImage,
                            uint64_t size, const char* state, const char* fallback)
{
    Ref<kit::Image> image;
    if (tipImage)
        image = ImageNamed(lookups, *tipImage + "." + state);
    if (!image) {
        // The longest name is 28 characters (a 20-digit size and "off") plus the terminator, well
        // within the buffer.
        char numbered[64];
        std::snprintf(numbered, sizeof numbered, "tip.%02llu.%s", static_cast<unsigned long long>(size), state);
        image = ImageNamed(lookups, numbered);
    }
    if (!image)
        image = ImageNamed(lookups, fallback);
    if (!image) {
        // The fill is needed because a newly made QImage has uninitialised pixels.
        QImage empty(1, 1, QImage::Format_RGBA8888_Premultiplied);
        empty.fill(Qt::transparent);
        image = kit::Image::Make(empty);
    }
    return image;
}

std::string Localized(const PenolithBrushTipLookups& lookups, const std::string& key)
{
    return lookups.localizedString ? lookups.localizedString(key) : key;
}

void PutFloat(Dictionary* dictionary, const char* key, float value)
{
    dictionary->SetObjectForKey(foundation::Number::MakeFloat(value).Get(), key);
}

} // namespace

std::string PenolithBrushTipProperties_PresetPath(std::string_view tool, uint64_t size)
{
    char index[32];
    // The width pads but never cuts: 3 gives "03", 12 gives "12" and 100 gives "100".
    std::snprintf(index, sizeof index, "%02llu", static_cast<unsigned long long>(size));
    return "xmls/" + std::string(tool) + "." + index + ".xml";
}

Ref<Dictionary> PenolithBrushTipProperties_ForTool(std::string_view tool, uint64_t size,
                                                   const PenolithBrushTipLookups& lookups)
{
    // From here on the overridden path is the one located, logged and stored under "filePath", so
    // the dictionary names the file that was asked for.
    const std::string filePath = OverriddenPath(PenolithBrushTipProperties_PresetPath(tool, size));
    Ref<PenolithTipXMLParserDelegate> reader = PenolithTipXMLParserDelegate::make();

    std::vector<char> bytes;
    std::string error;
    // The parser runs only after a successful read, so `error` keeps the reason of the step that
    // failed. A fault midway leaves the values gathered so far in `reader`.
    bool parsed = ReadWholeFile(PenolithAssetLookup_Locate(filePath), &bytes, &error) &&
                  PenolithXMLParser_Parse(bytes.data(), bytes.size(), reader.Get(), &error);
    if (!parsed)
        foundation::ConsoleLog("%s: %s", filePath.c_str(), error.c_str());

    // The order matters: the on image goes in first and the off image second, and nothing but the
    // position tells them apart.
    Ref<foundation::Array> images = foundation::Array::Make();
    images->AddObject(
        PenolithBrushTipProperties_TintedImage(ButtonImage(lookups, reader->tipImageName(), size, "on", FallbackOnImage).Get())
            .Get());
    images->AddObject(
        PenolithBrushTipProperties_TintedImage(ButtonImage(lookups, reader->tipImageName(), size, "off", FallbackOffImage).Get())
            .Get());

    Ref<Dictionary> properties = Dictionary::Make();
    properties->SetObjectForKey(foundation::String::Make(reader->type().value_or("Unknown")).Get(),
                                PenolithBrushPropertyTypeKey);
    PutFloat(properties.Get(), PenolithBrushPropertyWidthKey, reader->width());
    properties->SetObjectForKey(foundation::String::Make(filePath).Get(), PenolithBrushPropertyFilePathKey);
    // The fallback name passes through the same lookup as a name from the file, because both are
    // keys and not finished text.
    properties->SetObjectForKey(
        foundation::String::Make(Localized(lookups, reader->tipName().value_or(UntitledTipKey))).Get(),
        PenolithBrushPropertyNameKey);
    properties->SetObjectForKey(images.Get(), PenolithBrushPropertyImagesKey);
    PutFloat(properties.Get(), PenolithBrushPropertyLowWidthKey, reader->lowWidth());
    PutFloat(properties.Get(), PenolithBrushPropertyLowOpacityKey, reader->lowOpacity());
    PutFloat(properties.Get(), PenolithBrushPropertyHighWidthKey, reader->highWidth());
    PutFloat(properties.Get(), PenolithBrushPropertyHighOpacityKey, reader->highOpacity());
    return properties;
}

Ref<kit::Image> PenolithBrushTipProperties_TintedImage(const kit::Image* image)
{
    return PenolithFillPatternPreview_TintedImage(image, kit::Color_MakeWhite(0.0));
}

float PenolithBrushTipProperties_Number(const Dictionary* properties, const char* key)
{
    // A null dictionary gives 0 as a missing number does, so a caller cannot tell either from a
    // stored zero.
    const foundation::Number* number =
        properties ? foundation::As<foundation::Number>(properties->ObjectForKey(key)) : nullptr;
    return number ? number->FloatValue() : 0.0f;
}

std::string PenolithBrushTipProperties_Type(const Dictionary* properties)
{
    const foundation::String* type =
        properties ? foundation::As<foundation::String>(properties->ObjectForKey(PenolithBrushPropertyTypeKey)) : nullptr;
    // The text is copied out, so the answer stays valid after the dictionary is gone.
    return type ? std::string(type->View()) : std::string();
}

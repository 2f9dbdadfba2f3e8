/*
 * Turns a property list into a table of named pixel sizes, leaving out entries that give no usable
 * width and height. Reading fills the table first and then overwrites the full-screen preset with
 * the main screen's size, so the list decides whether that preset exists at all. Afterwards the
 * table is a plain value: lookups return copies, and changes reach only keys already in it.
 */
#include "documents/document/PenolithNewDocumentSizes.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"
#include "kit/Screen.h"

#include <cmath>

const char* const PenolithNewDocumentSizes_CustomKey = "custom";
const char* const PenolithNewDocumentSizes_FullScreenKey = "Full Screen";

std::optional<PenolithPixelSize> PenolithNewDocumentSizes::SizeForKey(const std::string& key) const
{
    auto found = presets.find(key);
    if (found == presets.end())
        return std::nullopt;
    return found->second;
}

void PenolithNewDocumentSizes::SetSize(const std::string& key, PenolithPixelSize size)
{
    auto found = presets.find(key);
    if (found != presets.end())
        found->second = size;
}

namespace {

// A dimension of a preset entry; false when it cannot stand for a size.
bool ReadDimension(const foundation::Dictionary* entry, const char* name, uint64_t* value)
{
    const foundation::Number* number = foundation::As<foundation::Number>(entry->ObjectForKey(name));
    // Booleans arrive as Numbers too, so without this test a "true" in the list would pass as a
    // number.
    if (!number || number->IsBool())
        return false;
    // The range test has to come before the cast, because converting a double outside the range of
    // uint64_t is undefined. A real 1024.9 passes and becomes 1024, while -0.5 is refused rather
    // than truncated to 0.
    if (number->IsReal()) {
        double real = number->DoubleValue();
        // 2^64 and beyond, and NaN, cannot be a pixel count.
        if (!(real >= 0.0) || real >= 18446744073709551616.0)
            return false;
        *value = static_cast<uint64_t>(real);
        return true;
    }
    long long integer = number->LongLongValue();
    if (integer < 0)
        return false;
    *value = static_cast<uint64_t>(integer);
    return true;
}

// The main screen in backing pixels, truncated; none without a screen.
std::optional<PenolithPixelSize> MainScreenBackingSize()
{
    foundation::Ref<kit::Screen> screen = kit::Screen::Main();
    if (!screen)
        return std::nullopt;
    double scale = screen->BackingScaleFactor();
    // Scaling comes before truncation, so half points are not lost: a width of 1280.5 points at
    // scale 2 gives 2561 pixels, not 2560.
    double width = std::trunc(screen->Frame().size.width * scale);
    double height = std::trunc(screen->Frame().size.height * scale);
    // Written as a negated comparison so that NaN is refused as well as negative values.
    if (!(width >= 0.0) || !(height >= 0.0))
        return std::nullopt;
    return PenolithPixelSize{static_cast<uint64_t>(width), static_cast<uint64_t>(height)};
}

} // namespace

PenolithNewDocumentSizes PenolithNewDocumentSizes_Read(const std::string& path)
{
    PenolithNewDocumentSizes sizes;
    std::string error;
    foundation::Ref<foundation::Object> root = foundation::PropertyList_ReadFile(path.c_str(), &error);
    const foundation::Dictionary* list = foundation::As<foundation::Dictionary>(root.Get());
    if (!list) {
        foundation::ConsoleLog("%s : cannot read the size presets %s : %s", __func__, path.c_str(),
                               root ? "not a dictionary" : error.c_str());
        return sizes;
    }
    list->ForEach([&](foundation::Object* key, foundation::Object* value) {
        const foundation::String* name = foundation::As<foundation::String>(key);
        const foundation::Dictionary* entry = foundation::As<foundation::Dictionary>(value);
        PenolithPixelSize size;
        // A key that is not a string is skipped without a log line, as there is no name to report.
        if (!name)
            return;
        // Both dimensions must be read before anything is stored, so a preset with only one good
        // dimension never enters the table half filled.
        if (!entry || !ReadDimension(entry, "width", &size.width) || !ReadDimension(entry, "height", &size.height)) {
            foundation::ConsoleLog("%s : size preset \"%s\" left out : no whole width and height", __func__,
                                   name->UTF8String());
            return;
        }
        sizes.presets[std::string(name->View())] = size;
    });
    // SetSize would ignore a missing key anyway; testing first also avoids asking for the screen
    // when the list has no such preset.
    if (sizes.presets.count(PenolithNewDocumentSizes_FullScreenKey)) {
        if (std::optional<PenolithPixelSize> screen = MainScreenBackingSize())
            sizes.SetSize(PenolithNewDocumentSizes_FullScreenKey, *screen);
    }
    return sizes;
}

std::string PenolithNewDocumentSizes_BundlePath()
{
    return foundation::ResourcesDirectory() + "/NewDocumentSizes.plist";
}

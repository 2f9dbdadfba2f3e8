/*
 * Holds a sorted colour list and keeps its stored copies in step with it. Changes build a new
 * list, sort it and end in setup, which saves the list and lets the rebuild hook show it. Since a
 * tag is only a position in that order, adding or removing a colour can shift the tags of others,
 * and tags kept from before a change must be looked up again.
 */
#include "panels/color-layers/PenolithColorPaletteList.h"

#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithPaletteEntry.h"

#include "foundation/Array.h"
#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Empty means no override. The function-local static is built on first use, whatever order files
// are initialised in.
std::string& FactoryPathOverride()
{
    static std::string path;
    return path;
}

// Entries come in file order; the callers sort them.
std::vector<PaletteColor> ReadFactoryColors()
{
    std::string path = PenolithColorPaletteList::factoryColorsPath();
    if (path.empty())
        return {};
    foundation::Ref<foundation::Object> root = foundation::PropertyList_ReadFile(path.c_str(), nullptr);
    return PenolithPaletteEntry_ListFromArray(foundation::As<foundation::Array>(root.Get()));
}

// Differences are summed, not tested one by one: 100,100,100 matches 101,101,100 (total 2) but not
// 101,101,101 (total 3).
bool Matches(PaletteColor a, PaletteColor b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) < 3;
}

long IndexOfEqual(const std::vector<PaletteColor>& list, PaletteColor entry)
{
    auto found = std::find(list.begin(), list.end(), entry);
    return found == list.end() ? -1 : static_cast<long>(found - list.begin());
}

} // namespace

const char* PenolithColorPaletteList::UserDefaultsKey() { return "PenolithColorPalette"; }

std::string PenolithColorPaletteList::factoryColorsPath()
{
    if (!FactoryPathOverride().empty())
        return FactoryPathOverride();
    std::string resources = foundation::ResourcesDirectory();
    return resources.empty() ? std::string() : resources + "/colors.plist";
}

void PenolithColorPaletteList::setFactoryColorsPath(const std::string& path) { FactoryPathOverride() = path; }

std::vector<PaletteColor> PenolithColorPaletteList::sortedColors(std::vector<PaletteColor> colors)
{
    std::sort(colors.begin(), colors.end(), [](PaletteColor a, PaletteColor b) {
        // The comparison has to stay strict: std::sort requires that equal entries are not ordered
        // before each other.
        return ColorSpaceRGBA_Compare(PenolithPaletteEntry_Color(a), PenolithPaletteEntry_Color(b)) < 0;
    });
    return colors;
}

std::vector<PaletteColor> PenolithColorPaletteList::defaultColors() { return sortedColors(ReadFactoryColors()); }

// Because this ends in setup, the chosen list also becomes the user defaults' list, which the next
// document without its own list will get.
void PenolithColorPaletteList::setupWithDocument(PenolithColorPaletteDocument newDocument)
{
    document = std::move(newDocument);
    std::optional<std::vector<PaletteColor>> chosen;
    if (document.colors)
        chosen = document.colors();
    if (!chosen) {
        foundation::Ref<foundation::Object> stored = foundation::UserDefaults::Standard()->ObjectForKey(UserDefaultsKey());
        if (stored)
            chosen = PenolithPaletteEntry_ListFromArray(foundation::As<foundation::Array>(stored.Get()));
    }
    // An empty document list lands here without the user defaults being consulted, as it still
    // counts as a choice above.
    if (!chosen || chosen->empty())
        chosen = ReadFactoryColors();
    list = sortedColors(std::move(*chosen));
    setup();
}

void PenolithColorPaletteList::reset()
{
    // The key does not stay absent: setup below stores the factory list under it.
    foundation::UserDefaults::Standard()->RemoveObjectForKey(UserDefaultsKey());
    list = defaultColors();
    if (document.setColors)
        document.setColors(list);
    setup();
}

// Takes the first entry within tolerance, not the nearest, so an earlier entry 2 away wins over a
// later exact one.
long PenolithColorPaletteList::tagForColor(kit::Color color) const
{
    PaletteColor entry = PenolithPaletteEntry_FromColor(color);
    for (size_t i = 0; i < list.size(); i++) {
        if (Matches(list[i], entry))
            return static_cast<long>(i);
    }
    return -1;
}

// Sorts a copy with the colour added and finds it by exact equality. Near matches are ignored, so
// the answer can differ from what addColor gives.
long PenolithColorPaletteList::indexForColor(kit::Color color) const
{
    PaletteColor entry = PenolithPaletteEntry_FromColor(color);
    std::vector<PaletteColor> copy = list;
    copy.push_back(entry);
    return IndexOfEqual(sortedColors(std::move(copy)), entry);
}

long PenolithColorPaletteList::addColor(kit::Color color)
{
    // A match returns early: nothing is saved or rebuilt.
    long match = tagForColor(color);
    if (match >= 0)
        return match;
    PaletteColor entry = PenolithPaletteEntry_FromColor(color);
    std::vector<PaletteColor> added = list;
    added.push_back(entry);
    list = sortedColors(std::move(added));
    setup();
    return IndexOfEqual(list, entry);
}

// A tag outside the list removes nothing, yet the list is still saved and the strip rebuilt.
void PenolithColorPaletteList::removeColorWithTag(long tag)
{
    std::vector<PaletteColor> kept;
    kept.reserve(list.size());
    for (size_t i = 0; i < list.size(); i++) {
        if (static_cast<long>(i) != tag)
            kept.push_back(list[i]);
    }
    list = sortedColors(std::move(kept));
    setup();
}

std::optional<kit::Color> PenolithColorPaletteList::colorWithTag(long tag) const
{
    // The eraser swatch's tag equals the list's size, so it has no colour here.
    if (tag < 0 || static_cast<size_t>(tag) >= list.size())
        return std::nullopt;
    return PenolithPaletteEntry_Color(list[static_cast<size_t>(tag)]);
}

// The rebuild hook comes last, when the list is already saved. It must not lead back into this
// method, or the two would call each other without end.
void PenolithColorPaletteList::setup()
{
    if (document.setColors)
        document.setColors(list);
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    foundation::Ref<foundation::Array> stored = PenolithPaletteEntry_ArrayFromList(list);
    // Without an array the user defaults keep their previous value.
    if (stored)
        defaults->SetObjectForKey(stored.Get(), UserDefaultsKey());
    defaults->Synchronize();
    if (rebuild)
        rebuild();
}

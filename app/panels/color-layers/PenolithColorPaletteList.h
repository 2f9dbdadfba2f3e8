// PenolithColorPaletteList: the colour list behind the colour palette strip,
// always in palette order (ColorSpaceRGBA_Compare): where it comes from, how
// it is written back, reset, searched and changed.
//
// The list lives in three places: the document's own list (first choice),
// the user defaults under "PenolithColorPalette" (the list shown last by any
// document) and the factory palette, the property-list array "colors.plist"
// of the application's resources. setupWithDocument chooses: the document's
// list when it has one (even an empty one), else the user defaults' value,
// else the factory palette; an empty choice falls back to the factory
// palette. Every change (setup, reset, add, remove) ends with `setup`: the
// list is written back to the document and to the user defaults
// (synchronized), then the rebuild hook runs (the strip rebuilds its
// swatches from `colors`).
//
// Tags are indices into `colors`. Matching (tagForColor): the first entry
// whose red, green and blue differ from the colour's entry by less than 3 in
// total. addColor answers the match instead of adding when there is one.
//
// The document is reached through PenolithColorPaletteDocument, whose
// entries may be empty (no document): then it offers no list and takes none.
// A missing or unreadable factory file gives an empty list, silently.
// Main thread only.
#pragma once

#include "documents/PaletteColor.h"

#include "kit/Color.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PenolithColorPaletteDocument {
    // The document's own list; no value when it has none.
    std::function<std::optional<std::vector<PaletteColor>>()> colors;
    // Replaces the document's list with a copy of this one.
    std::function<void(const std::vector<PaletteColor>&)> setColors;
};

class PenolithColorPaletteList {
public:
    // "PenolithColorPalette".
    static const char* UserDefaultsKey();
    // The factory palette's file: the resources' "colors.plist" unless a
    // path was set (tests). An empty path returns to the resources' file.
    static std::string factoryColorsPath();
    static void setFactoryColorsPath(const std::string& path);

    // A new array sorted ascending by the palette order.
    static std::vector<PaletteColor> sortedColors(std::vector<PaletteColor> colors);
    // The factory palette, sorted.
    static std::vector<PaletteColor> defaultColors();

    // Runs after every write-back; empty: nothing is rebuilt.
    void setRebuild(std::function<void()> rebuild) { this->rebuild = std::move(rebuild); }

    // Keeps the document, chooses, sorts, then `setup`.
    void setupWithDocument(PenolithColorPaletteDocument document);
    // Forgets the user defaults' list and takes the factory palette.
    void reset();
    // The new entry's index in the sorted list, or the matching entry's.
    long addColor(kit::Color color);
    void removeColorWithTag(long tag);
    // The first matching entry's index; -1 when none matches.
    long tagForColor(kit::Color color) const;
    // Where the colour's entry would go if it were added.
    long indexForColor(kit::Color color) const;
    // The entry's colour; none for a tag outside the list.
    std::optional<kit::Color> colorWithTag(long tag) const;
    const std::vector<PaletteColor>& colors() const { return list; }

    // Writes the list back (document, user defaults), then rebuilds.
    void setup();

private:
    PenolithColorPaletteDocument document;
    std::vector<PaletteColor> list;
    std::function<void()> rebuild;
};

// PenolithNewDocumentSizes: the size presets of the new-document sheet, read
// from the bundle's property list "NewDocumentSizes".
//
// The list is a dictionary from a preset key to a dictionary with the
// whole-number entries "width" and "height" in pixels. Two keys are special:
// "custom" holds the remembered custom size (changed with SetSize), and
// "Full Screen" is replaced at load by the main screen's size in backing
// pixels (each dimension truncated); without a main screen it keeps the
// list's size. A preset whose entry is not a dictionary, or whose width or
// height is missing, not a number or negative, is left out with a logged
// line; an unreadable list gives no presets (logged). Real numbers are
// truncated, as the platform's unsigned value of them is.
//
// A plain value record, copied freely. Main thread only (the screen).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct PenolithPixelSize {
    uint64_t width = 0;
    uint64_t height = 0;
    bool operator==(const PenolithPixelSize&) const = default;
};

extern const char* const PenolithNewDocumentSizes_CustomKey;     // "custom"
extern const char* const PenolithNewDocumentSizes_FullScreenKey; // "Full Screen"

struct PenolithNewDocumentSizes {
    std::map<std::string, PenolithPixelSize> presets;

    // None when no preset has that key.
    std::optional<PenolithPixelSize> SizeForKey(const std::string& key) const;
    // Replaces a preset's size; does nothing for a key that is not there
    // (a missing "custom" stays missing).
    void SetSize(const std::string& key, PenolithPixelSize size);
};

// Reads the list at `path` and prepares "Full Screen" as above.
PenolithNewDocumentSizes PenolithNewDocumentSizes_Read(const std::string& path);
// The bundle's "NewDocumentSizes.plist" (in the application's resources).
std::string PenolithNewDocumentSizes_BundlePath();

// PenolithBrushTipProperties: what one brush size of a tool shows in the
// brush picker and tells the document window, read from the tool's brush
// preset file for that size (the brush picker's brushPropertiesForToolName:
// size:, which it asks once per size at every rebuild of its buttons).
//
// The file: "xmls/<tool>.<size as two digits>.xml" (pencil size 3:
// xmls/pencil.03.xml), unless the standard user defaults hold a path string
// under that relative path as key, which is then read instead. The path is
// read as it is when a file is there, else under the resources' "assets"
// folder. It is read whole (at most PenolithBrushTipPropertiesMaximumFileSize
// bytes) and parsed by PenolithTipXMLParserDelegate. A missing, oversized,
// unreadable or malformed file logs "<path>: <reason>" and the dictionary is
// built from what was read before the fault (nothing for a missing file).
//
// The brush property dictionary, nine entries, never null:
//   "type"        string: Brush, Smudge, Pixelator, or "Unknown"
//   "width"       number (float): the brush's largest width
//   "filePath"    string: the relative path, or the override from the defaults
//   "name"        string: the localized tipName, or the localized
//                 "Brush editor" when the file names none
//   "images"      array of two images, [on (selected), off], both tinted
//   "lowWidth", "lowOpacity", "highWidth", "highOpacity"
//                 numbers (float); -1 where the preset has no such variant,
//                 0 when the file had no Preset element at all
// The images: "<tipImage>.on" / "<tipImage>.off" when the file names a tip
// image and that image exists, else "tip.<size>.on" / "tip.<size>.off"
// (two digits), else "tip.02.on" / "tip.02.off"; the two are chosen
// independently. An image found nowhere leaves an empty image (1 x 1 point,
// transparent) in its place, so the array always holds two.
//
// Lookups (empty: the plain application behaviour):
//   localizedString  the interface text for a key; empty: the key itself
//   imageNamed       an image by name; empty: PenolithImageResource_Named
//
// Nothing is cached. The answer is new and owned by the caller. Main thread
// only.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

extern const char* const PenolithBrushPropertyTypeKey;        // "type"
extern const char* const PenolithBrushPropertyWidthKey;       // "width"
extern const char* const PenolithBrushPropertyFilePathKey;    // "filePath"
extern const char* const PenolithBrushPropertyNameKey;        // "name"
extern const char* const PenolithBrushPropertyImagesKey;      // "images"
extern const char* const PenolithBrushPropertyLowWidthKey;    // "lowWidth"
extern const char* const PenolithBrushPropertyLowOpacityKey;  // "lowOpacity"
extern const char* const PenolithBrushPropertyHighWidthKey;   // "highWidth"
extern const char* const PenolithBrushPropertyHighOpacityKey; // "highOpacity"

// Preset files are a few kilobytes; anything past this is refused unread.
constexpr size_t PenolithBrushTipPropertiesMaximumFileSize = 4 * 1024 * 1024;

struct PenolithBrushTipLookups {
    std::function<std::string(const std::string& key)> localizedString;
    std::function<foundation::Ref<kit::Image>(const std::string& name)> imageNamed;
};

// "xmls/<tool>.<size, two digits>.xml".
std::string PenolithBrushTipProperties_PresetPath(std::string_view tool, uint64_t size);

foundation::Ref<foundation::Dictionary> PenolithBrushTipProperties_ForTool(std::string_view tool, uint64_t size,
                                                                           const PenolithBrushTipLookups& lookups = {});

// A copy of the image in which every visible pixel is black with its alpha
// kept (black filled over it, source atop). Null for a null image.
foundation::Ref<kit::Image> PenolithBrushTipProperties_TintedImage(const kit::Image* image);

// Readers of a brush property dictionary: the number under a key as a
// float (0 when missing), the type ("" when missing).
float PenolithBrushTipProperties_Number(const foundation::Dictionary* properties, const char* key);
std::string PenolithBrushTipProperties_Type(const foundation::Dictionary* properties);

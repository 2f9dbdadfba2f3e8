// Font: a typeface and a size, as the views and text layouts take them.
//
// The size is in points; one point is one logical pixel of the toolkit, so
// text of size 80 is 80 points tall on screen at any backing scale, as the
// platform's fonts are. An empty family is the system font. Font existence
// is asked of the toolkit's font database, which needs a display: without
// one no named font exists and every font is the system font.
#pragma once

#include <string>
#include <vector>

class QFont;

namespace kit {

struct Font {
    std::string family; // empty: the system font
    double size = 12.0;
    bool bold = false;
};

Font Font_System(double size);
// The system font's bold face.
Font Font_BoldSystem(double size);
// Whether the toolkit knows a typeface of that family name; false without a
// display or for an empty name.
bool Font_FamilyExists(const std::string& family);
// The font of that family and size when it exists, else the system font of
// that size (the platform's fallback for a missing font).
Font Font_Named(const std::string& family, double size);
bool Font_IsSystem(const Font& font);
// The toolkit's font: pixel size = the size rounded, at least 1. Needs a
// display (the font database).
QFont Font_ToQFont(const Font& font);

// Makes the typefaces of a font file (TrueType, OpenType) known to the
// toolkit for this process, and lets `name` (a font's own name, such as its
// PostScript name, which is not always its family name) stand for the
// file's first family in Font_FamilyExists, Font_Named and Font_ToQFont. An
// empty name registers the file alone. False, with nothing registered,
// without a display, for a file that is no regular file, is larger than
// 32 MB or holds no font the toolkit reads.
bool Font_RegisterFile(const std::string& path, const std::string& name);
// The family a name stands for: the registered family of that name, else
// the name itself.
std::string Font_ResolvedFamily(const std::string& name);
// The typeface families the toolkit knows, sorted; empty without a display.
std::vector<std::string> Font_Families();

} // namespace kit

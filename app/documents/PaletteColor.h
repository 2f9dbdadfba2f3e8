// PaletteColor: one colour of a document's colour palette.
//
// A plain value: red, green and blue as integers 0 to 255, no alpha (palette
// swatches are opaque). The palette itself is a std::vector<PaletteColor> in
// palette order; the swatch file reader and writer (ASEReader, ASEWriter)
// produce and take it.
#pragma once

struct PaletteColor {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};

inline PaletteColor PaletteColorMake(int red, int green, int blue)
{
    return PaletteColor{red, green, blue};
}

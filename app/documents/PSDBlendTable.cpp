#include "documents/PSDBlendTable.h"

namespace {

const int kIndexForMode[24] = {
    1,  // 0 Normal: "norm"
    4,  // 1 Multiply: "mul "
    9,  // 2 Screen: "scrn"
    8,  // 3 Lighten: "lite"
    3,  // 4 Darken: "dark"
    4,  // 5 automatic, painted as Multiply: "mul "
    2,  // 6: "diss"
    5,  // 7 ColorBurn: "idiv"
    6,  // 8 LinearBurn: "lbrn"
    10, // 9 ColorDodge: "div "
    11, // 10 LinearDodge: "lddg"
    13, // 11 Overlay: "over"
    14, // 12 SoftLight: "sLit"
    15, // 13 HardLight: "hLit"
    16, // 14 VividLight: "vLit"
    17, // 15 LinearLight: "lLit"
    18, // 16 PinLight: "pLit"
    19, // 17 Hardmix: "hMix"
    20, // 18 Difference: "diff"
    21, // 19 Exclusion: "smud"
    24, // 20 Hue: "hue "
    25, // 21 Saturation: "sat "
    26, // 22 Color: "colr"
    27, // 23 Luminosity: "lum "
};

} // namespace

int PSDBlendTable_IndexForMode(int compositing_mode)
{
    if (compositing_mode < 0 || compositing_mode > 23)
        return 1;
    return kIndexForMode[compositing_mode];
}

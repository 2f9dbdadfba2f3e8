// PsdLayerRecord: one layer record of a PSD file, as the layer tree takes it.
//
// `type` is what the layer is: a pixel layer, a group folder (a section
// divider of type 1 or 2, open or closed) or a section end marker (a divider
// of type 3, which closes a group below its members). `blend_mode` is the
// index of the blend key in the layer tree's table ("norm" 0 ... "lum " 22,
// "pass" 23); a byte-swapped key ("mron", as some writers store it) reads
// as its key, and keys outside that table read as 0 (normal). When the
// section divider block carries a blend key, that key is the blend mode. `image_data` holds
// width x height words 0xAARRGGBB, rows top first, colour not premultiplied;
// a layer without a transparency channel is opaque. `unicode_name` holds the
// UTF-16 code units of the 'luni' block as stored, big-endian bytes, less
// any terminating zero units some writers count in.
//
// `PsdLayerRecord_Read` reads the record part (bounds, channel list, blend
// key, flags, extra data) from the layer info; the pixels come later, from
// the channel image data, through `PsdImage_Load`. A record owns its vectors.
#pragma once

#include "psdparser/reader/ByteCursor.h"
#include "psdparser/reader/PsdLimits.h"
#include "psdparser/reader/PsdStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace psdparser {

enum PsdLayerType : int {
    PsdLayerTypeNormal = 0,
    PsdLayerTypeSectionEnd = 1,
    PsdLayerTypeFolder = 2,
};

struct PsdChannelInfo {
    int16_t id = 0;       // 0, 1, 2 colour (0 alone in grayscale), -1 transparency, -2 and below masks
    uint32_t length = 0;  // bytes of its data block, compression code included
};

struct PsdLayerRecord {
    int type = PsdLayerTypeNormal;
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;
    int blend_mode = 0;
    uint8_t opacity = 255;
    bool transparency_protected = false;
    bool visible = true;
    std::string name;
    std::vector<uint32_t> image_data;
    std::vector<uint16_t> unicode_name;
    std::vector<PsdChannelInfo> channels;
};

// Index in the layer tree's blend table for a four-byte PSD key; 0 for keys
// it does not know.
int PsdBlendMode_FromKey(const uint8_t key[4]);

PsdStatus PsdLayerRecord_Read(ByteCursor& layer_info, const PsdLimits& limits, PsdLayerRecord* record);

} // namespace psdparser

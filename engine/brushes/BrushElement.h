// BrushElement: the attributes of a preset file's `Brush` element.
//
// Each known attribute sets one parameter of the target brush through its
// accessor; many also give the same value to the brush's tap variant (the
// parameters a tap stamps with). That tap copy is skipped once the
// attribute's "tapBrush." form has been read anywhere in the file, so the
// tap flags belong to the whole reader, not to one element: a "tapBrush."
// value always wins over the plain one, whichever comes first.
// `colorLuminosityJitter` and `colorJitterMode` have no "tapBrush." form and
// always copy.
//
// Choosing the target brush, the `id` attribute and the unknown-attribute
// message are the preset reader's (XMLParserDelegate.h).
#pragma once

#include <cstdint>

struct Brush;

// One flag per tap-copied attribute, in this order.
enum BrushTapFlag : int32_t {
    BrushTapFlagBrushWidth,
    BrushTapFlagColorR,
    BrushTapFlagColorG,
    BrushTapFlagColorB,
    BrushTapFlagColorA,
    BrushTapFlagSquash,
    BrushTapFlagRotation,
    BrushTapFlagShader,
    BrushTapFlagBlendSrcFactor,
    BrushTapFlagBlendDstFactor,
    BrushTapFlagBrushName,
    BrushTapFlagSizeJitter,
    BrushTapFlagPositionJitter,
    BrushTapFlagColorHueJitter,
    BrushTapFlagColorSaturationJitter,
    BrushTapFlagColorLuminosityJitter,
    BrushTapFlagColorJitterMode,
    BrushTapFlagAngleJitter,
    BrushTapFlagOpacityJitter,
    BrushTapFlagCount,
};

struct BrushTapFlags {
    bool set[BrushTapFlagCount];
};

// The shader every plain `shader` attribute gives the tap variant.
inline constexpr const char* BrushElementTapShaderName = "coloredPremultipliedAlphaOnlyShader";

// Applies one attribute (name and value borrowed) to brush. Answers false,
// changing nothing, for a name the element does not know.
bool BrushElement_ApplyAttribute(Brush* brush, const char* name, const char* value, BrushTapFlags* flags);

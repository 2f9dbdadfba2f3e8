/*
 * Maps a preset element name to the functions that make, fill and free its renderer. A caller
 * finds the entry with PresetRendererKind_ForElement, creates an object with its allocate, and
 * hands that same object to the entry's other functions. These cast the untyped pointer without a
 * check, so all functions in one row must belong to the same kind. The table is static and
 * constant, so entry pointers stay valid for the whole run.
 */
#include "brushes/PresetRendererKinds.h"

#include "brushes/AlphaBrush.h"
#include "brushes/Brush.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/Pixelator.h"
#include "brushes/PresetValues.h"
#include "brushes/Smudge.h"
#include "runtime/Layer.h"

#include <cstring>

namespace {

// Shared by the four rows that report unknown attributes, so the text says Brush for a Dual,
// Smudge or Pixelator too. The one %s takes the attribute name.
const char unknownBrushAttribute[] = "Unknown Brush attribute %s.\n";

bool ApplyDualAttribute(void* renderer, const char* name, const char* value)
{
    DualBrush* d = static_cast<DualBrush*>(renderer);
    // Names are matched exactly, case included. The final false tells the caller that the name was
    // not recognised; it says nothing about whether a value was well formed.
    if (std::strcmp(name, "alphaMode") == 0)
        DualBrush_SetAlphaMode(d, AlphaModeFromString(value));
    else if (std::strcmp(name, "alphaModeLevel") == 0)
        DualBrush_SetAlphaModeLevel(d, String_FloatValue(value));
    else if (std::strcmp(name, "alphaModeWetOpacity") == 0)
        DualBrush_SetAlphaModeWetOpacity(d, String_FloatValue(value));
    else
        return false;
    return true;
}

bool ApplyAlphaBrushAttribute(void* renderer, const char* name, const char* value)
{
    AlphaBrush* b = static_cast<AlphaBrush*>(renderer);
    // The word null in a preset means no texture, so it becomes a null pointer instead of being
    // passed on as a texture name.
    if (std::strcmp(name, "textureName") == 0)
        AlphaBrush_SetTextureName(b, std::strcmp(value, "null") == 0 ? nullptr : value);
    else if (std::strcmp(name, "tilable") == 0)
        AlphaBrush_SetTilable(b, String_BoolValue(value));
    else if (std::strcmp(name, "noisy") == 0)
        AlphaBrush_SetNoisy(b, String_BoolValue(value));
    else
        return false;
    return true;
}

// The first Brush element after a Dual configures its mask brush, the
// second its colour brush; an Eraser or AlphaBrush takes one.
Brush* DualInnerBrush(void* renderer, int32_t index)
{
    DualBrush* d = static_cast<DualBrush*>(renderer);
    if (index == 0)
        return DualBrush_GetAlphaBrush(d);
    // An index of 2 or more gives null, so a third Brush element finds nothing to configure.
    return index == 1 ? DualBrush_GetBrush(d) : nullptr;
}

Brush* EraserInnerBrush(void* renderer, int32_t index)
{
    return index == 0 ? Eraser_GetBrush(static_cast<Eraser*>(renderer)) : nullptr;
}

Brush* AlphaBrushInnerBrush(void* renderer, int32_t index)
{
    return index == 0 ? AlphaBrush_GetBrush(static_cast<AlphaBrush*>(renderer)) : nullptr;
}

bool ApplyPixelatorAttribute(void* renderer, const char* name, const char* value)
{
    Pixelator* p = static_cast<Pixelator*>(renderer);
    // The order of the keys matches the component order of the colour array, so the index of the
    // matching key is also the index to write: color.b is entry 2.
    const char* const colorKeys[] = {"color.r", "color.g", "color.b", "color.a"};
    for (int i = 0; i < 4; i++) {
        if (std::strcmp(name, colorKeys[i]) == 0) {
            Pixelator_GetColor(p)[i] = String_FloatValue(value);
            return true;
        }
    }
    // Width passes through its setter and so is held to the size limits. Blend factors must be
    // written as the numbers of the GL constants, such as 1 for GL_ONE, because they reach the
    // blend call unchanged.
    if (std::strcmp(name, "width") == 0)
        Pixelator_SetWidth(p, String_FloatValue(value));
    else if (std::strcmp(name, "shader") == 0)
        Renderer_SetShader(&p->renderer, value);
    else if (std::strcmp(name, "blendSrcFactor") == 0)
        Pixelator_SetBlendSrcFactor(p, static_cast<uint32_t>(String_IntValue(value)));
    else if (std::strcmp(name, "blendDstFactor") == 0)
        Pixelator_SetBlendDstFactor(p, static_cast<uint32_t>(String_IntValue(value)));
    else if (std::strcmp(name, "autocolor") == 0)
        Pixelator_SetAutoColorMode(p, AutoColorModeFromString(value));
    else
        return false;
    return true;
}

bool ApplySmudgeAttribute(void* renderer, const char* name, const char* value)
{
    Smudge* s = static_cast<Smudge*>(renderer);
    // Each value goes through the smudge's own setter, so any rule a setter applies holds for
    // preset values too.
    if (std::strcmp(name, "brushName") == 0)
        Smudge_SetBrushName(s, value);
    else if (std::strcmp(name, "width") == 0)
        Smudge_SetWidth(s, String_FloatValue(value));
    else if (std::strcmp(name, "flow") == 0)
        Smudge_SetFlow(s, String_FloatValue(value));
    else if (std::strcmp(name, "angleJitter") == 0)
        Smudge_SetAngleJitter(s, String_FloatValue(value));
    else if (std::strcmp(name, "positionJitter") == 0)
        Smudge_SetPositionJitter(s, String_FloatValue(value));
    else if (std::strcmp(name, "rate") == 0)
        Smudge_SetRate(s, String_FloatValue(value));
    else if (std::strcmp(name, "opacity") == 0)
        Smudge_SetOpacity(s, String_FloatValue(value));
    else
        return false;
    return true;
}

// Fields are given by position: name, allocate, free, install order, id registration, setter,
// message, attribute reader, inner brush. Dual registers its id with no setter, so users of a
// registered id must allow for null. Eraser has no attribute reader because its attributes are not
// read, while Brush has none because its attributes belong to the brush element reader.
const PresetRendererKind kinds[] = {
    {"Dual", DualBrush_Create, DualBrush_Free, PresetRendererInstall::AfterAttributes, true, nullptr,
     unknownBrushAttribute, ApplyDualAttribute, DualInnerBrush},
    {"Eraser", Eraser_Create, Eraser_Free, PresetRendererInstall::WithoutAttributes, false, nullptr, nullptr,
     nullptr, EraserInnerBrush},
    {"AlphaBrush", AlphaBrush_Create, AlphaBrush_Free, PresetRendererInstall::BeforeAttributes, false, nullptr,
     nullptr, ApplyAlphaBrushAttribute, AlphaBrushInnerBrush},
    {"Smudge", Smudge_Create, Smudge_Free, PresetRendererInstall::AfterAttributes, true, Smudge_SetValue,
     unknownBrushAttribute, ApplySmudgeAttribute, nullptr},
    {"Pixelator", Pixelator_Create, Pixelator_Free, PresetRendererInstall::AfterAttributes, true,
     Pixelator_SetValue, unknownBrushAttribute, ApplyPixelatorAttribute, nullptr},
    {"Brush", Brush_Create, Brush_Free, PresetRendererInstall::AfterAttributes, true, Brush_SetValue,
     unknownBrushAttribute, nullptr, nullptr},
};

} // namespace

const PresetRendererKind* PresetRendererKind_ForElement(const char* element)
{
    if (!element)
        return nullptr;
    // A plain search in table order is enough for six rows. Element names must stay unique, since
    // the first match wins and a later duplicate would never be found.
    for (const PresetRendererKind& kind : kinds) {
        if (std::strcmp(kind.element, element) == 0)
            return &kind;
    }
    return nullptr;
}

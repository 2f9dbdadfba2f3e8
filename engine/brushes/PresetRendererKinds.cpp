#include "brushes/PresetRendererKinds.h"

#include "brushes/Brush.h"
#include "brushes/Pixelator.h"
#include "brushes/PresetValues.h"
#include "brushes/Smudge.h"

#include <cstring>

namespace {

const char unknownBrushAttribute[] = "Unknown Brush attribute %s.\n";

// Eraser, DualBrush and AlphaBrush are not built yet:
// their entries carry only the reader's rules for them until they are.
bool ApplyPixelatorAttribute(void* renderer, const char* name, const char* value)
{
    Pixelator* p = static_cast<Pixelator*>(renderer);
    const char* const colorKeys[] = {"color.r", "color.g", "color.b", "color.a"};
    for (int i = 0; i < 4; i++) {
        if (std::strcmp(name, colorKeys[i]) == 0) {
            Pixelator_GetColor(p)[i] = String_FloatValue(value);
            return true;
        }
    }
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

const PresetRendererKind kinds[] = {
    {"Dual", nullptr, nullptr, PresetRendererInstall::AfterAttributes, true, nullptr, unknownBrushAttribute,
     nullptr, nullptr},
    {"Eraser", nullptr, nullptr, PresetRendererInstall::WithoutAttributes, false, nullptr, nullptr, nullptr,
     nullptr},
    {"AlphaBrush", nullptr, nullptr, PresetRendererInstall::BeforeAttributes, false, nullptr, nullptr, nullptr,
     nullptr},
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
    for (const PresetRendererKind& kind : kinds) {
        if (std::strcmp(kind.element, element) == 0)
            return &kind;
    }
    return nullptr;
}

#include "brushes/PresetRendererKinds.h"

#include "brushes/Brush.h"

#include <cstring>

namespace {

const char unknownBrushAttribute[] = "Unknown Brush attribute %s.\n";

// Eraser, DualBrush, AlphaBrush, Smudge and Pixelator are not built yet:
// their entries carry only the reader's rules for them until they are.
const PresetRendererKind kinds[] = {
    {"Dual", nullptr, nullptr, PresetRendererInstall::AfterAttributes, true, nullptr, unknownBrushAttribute,
     nullptr, nullptr},
    {"Eraser", nullptr, nullptr, PresetRendererInstall::WithoutAttributes, false, nullptr, nullptr, nullptr,
     nullptr},
    {"AlphaBrush", nullptr, nullptr, PresetRendererInstall::BeforeAttributes, false, nullptr, nullptr, nullptr,
     nullptr},
    {"Smudge", nullptr, nullptr, PresetRendererInstall::AfterAttributes, true, nullptr, unknownBrushAttribute,
     nullptr, nullptr},
    {"Pixelator", nullptr, nullptr, PresetRendererInstall::AfterAttributes, true, nullptr, unknownBrushAttribute,
     nullptr, nullptr},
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

/*
 * Keeps the layer scale and the paper's file name in module variables behind plain setters and
 * getters.
 */
#include "brushes/BrushEnvironment.h"

#include <string>

namespace {

Point layerScale = {1.0f, 1.0f};
// Tells an empty name apart from none, which the string alone cannot.
bool hasPaperFileName = false;
std::string paperFileName;

} // namespace

void BrushEnvironment_SetLayerScale(Point scale)
{
    layerScale = scale;
}

Point BrushEnvironment_GetLayerScale()
{
    return layerScale;
}

void BrushEnvironment_SetPaperFileName(const char* name)
{
    hasPaperFileName = name != nullptr;
    paperFileName = name ? name : "";
}

const char* BrushEnvironment_GetPaperFileName()
{
    return hasPaperFileName ? paperFileName.c_str() : nullptr;
}

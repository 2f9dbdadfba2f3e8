/*
 * Holds two scale factors in module variables, stored and returned unchanged by plain setters and
 * getters.
 */
#include "brushes/BrushScale.h"

namespace {

Point contentScaleFactor = {1.0f, 1.0f};
Point layerScale = {1.0f, 1.0f};

} // namespace

void BrushScale_SetContentScaleFactor(Point scale)
{
    contentScaleFactor = scale;
}

Point BrushScale_GetContentScaleFactor()
{
    return contentScaleFactor;
}

void BrushScale_SetLayerScale(Point scale)
{
    layerScale = scale;
}

Point BrushScale_GetLayerScale()
{
    return layerScale;
}

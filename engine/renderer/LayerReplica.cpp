/*
 * Draws a source layer into a new blank layer, flipped by a negative-sized quad if asked, then
 * copies the settings over. The source's blend state is changed just for the draw.
 */
#include "renderer/LayerReplica.h"

#include "renderer/LayerBlank.h"
#include "renderer/LayerProperties.h"
#include "runtime/Layer.h"

#include <epoxy/gl.h>

Layer* LayerReplica_Make(Layer* source, LayerReplicaMirror mirror)
{
    if (!source)
        return nullptr;
    Layer* copy = LayerBlank_Make(Layer_GetBackgroundColor(source), Layer_GetWidth(source), Layer_GetHeight(source),
                                  Layer_GetFrame(source), false);
    if (!copy)
        return nullptr;
    const float* b = Layer_GetBounds(copy);
    float bounds[4] = {b[0], b[1], b[2], b[3]};
    float quad[4] = {bounds[0], bounds[1], bounds[2], bounds[3]};
    if (mirror == LayerReplicaMirror::Horizontal) {
        // With bounds {0, 0, 100, 50} the quad becomes {100, 0, -100, 50}: it starts at the right
        // edge and runs left.
        quad[0] = bounds[2];
        quad[2] = -bounds[2];
    } else if (mirror == LayerReplicaMirror::Vertical) {
        quad[1] = bounds[3];
        quad[3] = -bounds[3];
    }

    Layer_Use(copy);
    if (mirror != LayerReplicaMirror::None)
        glCullFace(GL_FRONT);
    GLenum sourceFactor = Layer_GetBlendSrcFactor(source);
    GLenum destinationFactor = Layer_GetBlendDstFactor(source);
    float opacity = Layer_GetOpacity(source);
    // One and zero make the draw overwrite the target with the source's pixels; the saved factors
    // and opacity go back afterwards.
    Layer_SetBlendSrcFactor(source, GL_ONE);
    Layer_SetBlendDstFactor(source, GL_ZERO);
    Layer_SetOpacity(source, 1.0f);
    Layer_Render(source, false, bounds, quad);
    Layer_SetBlendSrcFactor(source, sourceFactor);
    Layer_SetBlendDstFactor(source, destinationFactor);
    Layer_SetOpacity(source, opacity);
    glCullFace(GL_BACK);

    LayerProperties_Copy(copy, source);
    Layer_SetEmpty(copy, false);
    return copy;
}

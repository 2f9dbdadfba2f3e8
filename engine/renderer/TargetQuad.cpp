/*
 * Draws one pass over a whole layer: it binds the layer and the program, saves both matrices,
 * draws a four-vertex strip under identity, then clears the array pointers and reloads the
 * matrices. The blend function stays at (ONE, ZERO), so a caller that blends next sets its own.
 */
#include "renderer/TargetQuad.h"

#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"

namespace {

// Strip order: bottom left, bottom right, top left, top right. TargetQuad_Coordinates follows the
// same order, so corner (1, -1) samples (1, 0).
const float kQuad[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

const float TargetQuad_Coordinates[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

void TargetQuad_Draw(Shader* shader, Layer* target, GLuint texture0, GLuint texture1, const float* coordinates1)
{
    Layer_Use(target);
    Shader_Use(shader);
    float projection[16];
    float modelView[16];
    Context_GlBeginProjection();
    Context_GlGetMatrix(projection);
    Context_GlLoadIdentity();
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlGetMatrix(modelView);
    Context_GlLoadIdentity();
    Context_GlEndModelView();
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    Context_GlVertexPointer(kQuad, 0, shader);
    Context_GlTexCoordPointerUnit(TargetQuad_Coordinates, GL_TEXTURE0, 0, shader);
    // texture1 is bound only together with coordinates1; without them it is ignored.
    if (coordinates1) {
        Context_GlTexCoordPointerUnit(coordinates1, GL_TEXTURE1, 0, shader);
        Context_GlBindTextureUnit(texture1, GL_TEXTURE1, shader);
    }
    Context_GlBindTextureUnit(texture0, GL_TEXTURE0, shader);
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, shader);
    // The arrays are borrowed, so no pointer to coordinates1 stays set after the call.
    Context_GlVertexPointer(nullptr, 0, shader);
    Context_GlTexCoordPointerUnit(nullptr, GL_TEXTURE0, 0, shader);
    if (coordinates1)
        Context_GlTexCoordPointerUnit(nullptr, GL_TEXTURE1, 0, shader);
    Context_GlBeginProjection();
    Context_GlLoadMatrix(projection);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadMatrix(modelView);
    Context_GlEndModelView();
}

void TargetQuad_SetColor(Shader* shader, float r, float g, float b, float a, int unit)
{
    const float rgba[4] = {r, g, b, a};
    Context_GlColorUnit(rgba, unit, shader);
}

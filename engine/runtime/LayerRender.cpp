// Layer drawing and compositing: program choice, Layer_Render and the
// operations that draw into a layer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "renderer/DrawingRendererState.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"
#include "runtime/Textures.h"

namespace {

// Picks the GL program that composites a layer, draws the layer with it, and runs the drawing jobs
// that fill, erase, mask or sample a layer's own pixels. Layer_SetupShader stores a program chosen
// from the layer's links and grains, and Layer_Render later reads those same fields again to
// number its colour, texture and coordinate units, so a change to the links or grains needs a new
// Layer_SetupShader before the next render. The jobs that draw into a layer go through
// LayerDraw_Begin and LayerDraw_End, which bracket one full-layer quad. Vertex and coordinate
// arrays are passed by pointer, so they must outlive the draw call and are cleared after it.
const char* const kTag = "LAYER";

// Texture coordinates of a quad drawn as (0, h), (w, h), (0, 0), (w, 0).
const float kCoordsUp[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
// The vertical mirror of kCoordsUp. Under the projections used here, kCoordsUp puts v = 0 on the
// bottom row of the framebuffer, while these coordinates put v = 1 there.
const float kCoordsDown[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};

// Scales red, green and blue by the opacity and puts the opacity itself in alpha: a tint of (1,
// 0.5, 0) at opacity 0.5 gives (0.5, 0.25, 0, 0.5).
void Premultiplied(const Layer* layer, float out[4])
{
    out[0] = layer->color[0] * layer->opacity;
    out[1] = layer->color[1] * layer->opacity;
    out[2] = layer->color[2] * layer->opacity;
    out[3] = layer->opacity;
}

// Acts on the texture bound to the active unit, so it has to follow directly after that texture's
// bind. GL keeps the filter with the texture object, so it stays in force for later draws of the
// same texture.
void SetFilter(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

GLenum Unit(int n)
{
    return static_cast<GLenum>(GL_TEXTURE0 + n);
}

// A draw into the layer: its framebuffer, the program, a projection of its
// size with y growing downwards, and the full-layer quad.
struct LayerDraw {
    // One reference, held from LayerDraw_Begin to LayerDraw_End.
    Shader* program;
    // The vertex pointer refers to this array until LayerDraw_End, so the struct must stay in
    // place between the two calls.
    float quad[8];
};

// On false nothing is left to release and LayerDraw_End must not be called, but the layer's
// framebuffer is already bound. On true the caller sets blending, colour, textures and
// coordinates, then calls LayerDraw_End.
bool LayerDraw_Begin(LayerDraw* draw, Layer* layer, const char* programName)
{
    Layer_Use(layer);
    draw->program = Shader_Create(programName);
    if (!draw->program) {
        Log(0, kTag, "No program %s to draw into the layer.\n", programName);
        return false;
    }
    Shader_Use(draw->program);
    Context_GlBeginProjection();
    // Passing the height as the bottom edge and 0 as the top makes y grow downwards, so the quad's
    // first two corners, at y = height, land on the framebuffer's bottom row.
    Context_GlOrtho(0.0f, layer->width, layer->height, 0.0f, 1.0f, 100.0f);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    // The near plane is at distance 1, so the flat quad has to be moved to z = -1 to fall inside
    // the depth range.
    Context_GlTranslate(0.0f, 0.0f, -1.0f);
    Context_GlEndModelView();
    const float quad[8] = {0.0f, layer->height, layer->width, layer->height, 0.0f, 0.0f, layer->width, 0.0f};
    std::copy(quad, quad + 8, draw->quad);
    Context_GlVertexPointer(draw->quad, 0, draw->program);
    return true;
}

// Draws, then clears the pointers to the caller's arrays and drops the program.
void LayerDraw_End(LayerDraw* draw, int coordinateSets)
{
    // The draw must come before the pointers are cleared, since it is what reads the arrays.
    // `coordinateSets` has to count the sets the caller filled, starting from unit 0, or a pointer
    // to a dead array would remain.
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, draw->program);
    Context_GlVertexPointer(nullptr, 0, draw->program);
    for (int c = 0; c < coordinateSets; c++)
        Context_GlTexCoordPointerUnit(nullptr, Unit(c), 0, draw->program);
    Shader_Free(draw->program);
}

// Coordinates tiling a texture of the given rectangle over the layer.
void TilingCoordinates(const Layer* layer, const float rect[4], float out[8])
{
    // Coordinates are counted in tiles, so the rectangle's width and height must not be 0. A 1000
    // x 500 layer with the rectangle (0, 0, 250, 250) gives u from 0 to 4 and v from 0 at the
    // quad's y = height to -2 at y = 0; going outside 0 to 1 relies on a repeating texture.
    float ox = rect[0] / rect[2];
    float oy = rect[1] / rect[3];
    float sx = layer->width / rect[2];
    float sy = layer->height / rect[3];
    const float coords[8] = {ox, oy, ox + sx, oy, ox, oy - sy, ox + sx, oy - sy};
    std::copy(coords, coords + 8, out);
}

// A grain slot's coordinates: its tile keeps its pixel size and turns by its
// angle whatever the layer's size.
void GrainCoordinates(const Layer* layer, const GrainSlot& g, float out[8])
{
    float w = g.offset[2];
    float h = g.offset[3];
    float ox = g.offset[0] / w;
    float oy = g.offset[1] / h;
    // The turn is applied to distances in pixels, and only then are they divided by the tile's
    // width and height, so a tile that is not square turns without shearing. The pivot is the
    // quad's first corner, (0, height). At angle 0 the result is the same as that of
    // TilingCoordinates.
    float co = std::cos(g.angle);
    float si = std::sin(g.angle);
    float W = layer->width;
    float H = layer->height;
    const float coords[8] = {ox,
                             oy,
                             ox + co * W / w,
                             oy + si * W / h,
                             ox + si * H / w,
                             oy - co * H / h,
                             ox + (co * W + si * H) / w,
                             oy + (si * W - co * H) / h};
    std::copy(coords, coords + 8, out);
}

// Where an auxiliary layer (a scratch layer smaller than the layer, placed at
// the layer's auxiliary offset in points) falls on the layer.
void AuxiliaryCoordinates(const Layer* layer, const Layer* auxiliary, float out[8])
{
    Point s = contentScaleFactor;
    float aw = auxiliary->width;
    float ah = auxiliary->height;
    // The layer's corners are expressed in the auxiliary layer's own 0 to 1 range. With a 1000 x
    // 800 layer, a 200 x 100 auxiliary, scale 2 and offset (50, 100), x0 is -0.5 and fx is 5, so u
    // runs 0 to 1 between x = 100 and 300.
    float x0 = -(s.x * layer->auxiliaryLayerOffset[0]) / aw;
    // The offset is measured from the top while v rises from the bottom, hence the subtraction
    // from the height. In the same example y0 is 1 - (800 - 200) / 100 = -5 and fy is 8, which
    // puts v = 1 at y = 200 and v = 0 at y = 300.
    float y0 = 1.0f - (layer->height - s.y * layer->auxiliaryLayerOffset[1]) / ah;
    float fx = layer->width / aw;
    float fy = layer->height / ah;
    const float coords[8] = {x0, y0, x0 + fx, y0, x0, y0 + fy, x0 + fx, y0 + fy};
    std::copy(coords, coords + 8, out);
}

// A slot with an image but a factor of 0 does not count, so it neither calls for a grain program
// nor gets its texture bound.
bool SlotActive(const GrainSlot& g)
{
    return g.texture != 0 && g.factor > 0.0f;
}

}  // namespace

// Program choice -------------------------------------------------------------

Shader* Layer_CreateShaderForCompositingMode(const char* baseName, int32_t mode, int32_t auxiliaryMode,
                                             int32_t alphaAuxiliaryMode)
{
    // Mapped before the key is built, so modes 5 and 1 share one cached program instead of making
    // two identical ones.
    if (mode == CompositingMode_Auto)
        mode = CompositingMode_Multiply;
    char line[64];
    std::string key = baseName;
    // The key has to carry every value that goes into the prefix, because two different sources
    // under one key would be taken for the same program. Multiply without auxiliary layers on
    // "layersShader" gives "layersShader:1,26,26".
    snprintf(line, sizeof line, ":%d,%d,%d", mode, auxiliaryMode, alphaAuxiliaryMode);
    key += line;
    snprintf(line, sizeof line, "#define layerBlendMode %d\n", mode);
    std::string prefix = line;
    // Mode 26 writes no line at all, so the fragment source sees the name undefined rather than
    // defined as 26.
    if (auxiliaryMode != CompositingMode_None) {
        snprintf(line, sizeof line, "#define auxiliaryLayerBlendMode %d\n", auxiliaryMode);
        prefix += line;
    }
    if (alphaAuxiliaryMode != CompositingMode_None) {
        snprintf(line, sizeof line, "#define auxiliaryAlphaLayerBlendMode %d\n", alphaAuxiliaryMode);
        prefix += line;
    }
    return Shader_CreateWithExtra(key.c_str(), nullptr, prefix.c_str());
}

bool Layer_IsGrainNeeded(Layer* layer)
{
    for (const GrainSlot& g : layer->grains)
        if (SlotActive(g))
            return true;
    return false;
}

bool Layer_IsAlphaBlended(Layer* layer)
{
    return layer->opacity < 1.0f || layer->alphaLayer || layer->needsEraser || Layer_IsGrainNeeded(layer);
}

// Grain outranks the alpha layer and the alpha layer outranks the eraser, so `needsEraser` matters
// only to a layer with neither. With a superlayer, an alpha layer, no active grain, Multiply and
// no auxiliary layers, the choice is "layersAlphaShader:1,26,26".
Shader* Layer_SetupShader(Layer* layer)
{
    bool grain = Layer_IsGrainNeeded(layer);
    Shader* program = nullptr;
    // With no layer below there is nothing to mix with in the program, so the compositing mode,
    // alpha layer and eraser flag have no say in this branch.
    if (!layer->superlayer) {
        program = Shader_Create(grain ? "basicGrainShader" : "basicShader");
    } else {
        int32_t auxiliaryMode = layer->auxiliaryLayer ? layer->auxiliaryLayerBlendMode : CompositingMode_None;
        int32_t alphaAuxiliaryMode = layer->alphaLayer && layer->alphaLayer->auxiliaryLayer
                                         ? layer->alphaLayer->auxiliaryLayerBlendMode
                                         : CompositingMode_None;
        const char* name = nullptr;
        if (grain)
            name = layer->alphaLayer ? "layersGrainAlphaShader" : "layersGrainShader";
        else if (layer->alphaLayer)
            name = "layersAlphaShader";
        else if (layer->needsEraser)
            program = Shader_Create("layersEraserShader");
        else
            name = "layersShader";
        // `name` stays null only for the eraser program, which is created directly because it
        // takes no mode defines.
        if (name)
            program = Layer_CreateShaderForCompositingMode(name, layer->compositingMode, auxiliaryMode,
                                                           alphaAuxiliaryMode);
    }
    // Taken before the old one is dropped, so an unchanged program stays alive.
    if (layer->shader)
        Shader_Free(layer->shader);
    // May be null when the program could not be made; Layer_Render then logs and draws nothing.
    // The layer holds the one reference, and the returned pointer is not an extra one for the
    // caller to free.
    layer->shader = program;
    return program;
}

// Compositing ----------------------------------------------------------------

void Layer_Render(Layer* layer, bool linear, const float view[4], const float draw[4])
{
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // An attached animation's program wins even over a valid program of the layer, and a null one
    // is not replaced by the layer's own.
    Shader* program = layer->animation ? layer->animation->shader : layer->shader;
    if (!program) {
        Log(0, kTag, "Layer without a compositing program; not drawn.\n");
        return;
    }
    Shader_Use(program);
    Context_GlBeginProjection();
    // `view` is the visible region in the same units as `draw`, with y growing downwards.
    Context_GlOrtho(view[0], view[0] + view[2], view[1] + view[3], view[1], 1.0f, 100.0f);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlTranslate(0.0f, 0.0f, -1.0f);

    // The corner order must match the coordinate tables: bottom left, bottom right, top left, top
    // right.
    const float quad[8] = {draw[0],           draw[1] + draw[3], draw[0] + draw[2], draw[1] + draw[3],
                           draw[0],           draw[1],           draw[0] + draw[2], draw[1]};
    Context_GlBlendFunc(layer->blendSrcFactor, layer->blendDstFactor);
    float tint[4];
    Premultiplied(layer, tint);
    Context_GlColorUnit(tint, 0, program);

    // Colour units: tints, the animation's values, then grain or mode
    // parameters, then the mask colour.
    int n = 1;
    Layer* superlayer = layer->superlayer;
    if (superlayer) {
        if (layer->animation && layer->animation->apply) {
            // The animation takes the place of the superlayer's tint and may use several units: if
            // it reports 2, n becomes 3 and the grain or mode parameters start there.
            n = 1 + layer->animation->apply(layer->animation, layer);
        } else {
            float superTint[4];
            Premultiplied(superlayer, superTint);
            Context_GlColorUnit(superTint, 1, program);
            n = 2;
        }
    }
    bool grain = Layer_IsGrainNeeded(layer);
    int grainModes[3] = {0, 0, 0};
    int grainFormats[3] = {0, 0, 0};
    if (grain) {
        float factors[4];
        float gammas[4];
        for (int i = 0; i < 3; i++) {
            const GrainSlot& g = layer->grains[i];
            // A slot without an image sends factor 0, whatever factor was set on it.
            factors[i] = g.texture ? g.factor : 0.0f;
            // The limits keep the inverse finite and within 0.1 to 10: a gamma of 0 is treated as
            // 0.1 and sends 10, and a gamma of 2 sends 0.5.
            gammas[i] = 1.0f / std::clamp(g.gamma, 0.1f, 10.0f);
            grainModes[i] = g.mode;
            grainFormats[i] = g.format != GL_ALPHA ? 1 : 0;
        }
        // The fourth components carry the wet opacity and the level, so the grain case needs no
        // third colour unit for them. With a superlayer and no animation, these vectors take units
        // 2 and 3 and the mask colour takes 4.
        factors[3] = layer->alphaModeWetOpacity;
        gammas[3] = layer->alphaModeLevel;
        Context_GlColorUnit(factors, n, program);
        Context_GlColorUnit(gammas, n + 1, program);
        n += 2;
    } else {
        // Without grain a single vector is enough, so the mask colour follows one unit earlier
        // than in the grain case.
        const float parameters[4] = {0.0f, layer->alphaModeLevel, 0.0f, layer->alphaModeWetOpacity};
        Context_GlColorUnit(parameters, n, program);
        n += 1;
    }
    Context_GlConfig(layer->compositingMode, layer->alphaMode, grainModes, grainFormats, layer->alphaLocked ? 1 : 0,
                     layer->wet ? 1 : 0, program);

    Context_GlVertexPointer(quad, 0, program);
    if (layer->texture) {
        Context_GlBindTextureUnit(layer->texture, Unit(0), program);
        SetFilter(filter);
        Context_GlTexCoordPointerUnit(kCoordsUp, Unit(0), 0, program);
    }

    // Texture units never skip: the units of a combination of links are fixed.
    int t = 1;
    if (superlayer) {
        if (superlayer->texture) {
            Context_GlBindTextureUnit(superlayer->texture, Unit(1), program);
            SetFilter(filter);
            t = 2;
        }
        // The alpha layer is bound only together with a superlayer. When both have textures, t is
        // 3 from here on.
        if (layer->alphaLayer && layer->alphaLayer->texture) {
            Context_GlBindTextureUnit(layer->alphaLayer->texture, Unit(2), program);
            SetFilter(filter);
            t += 1;
        }
    }
    int c = 1;
    float grainCoords[3][8];
    if (grain) {
        for (int i = 0; i < 3; i++) {
            const GrainSlot& g = layer->grains[i];
            if (SlotActive(g)) {
                // Each slot has its own row in `grainCoords`, because GL reads all the arrays only
                // at the draw call and a shared buffer would then hold just the last slot's
                // values.
                GrainCoordinates(layer, g, grainCoords[i]);
                Context_GlTexCoordPointerUnit(grainCoords[i], Unit(c), 0, program);
                Context_GlBindTextureUnit(g.texture, Unit(t), program);
                SetFilter(filter);
            }
            // Advanced for inactive slots too, so a slot keeps its number whichever others are on.
            // With superlayer and alpha layer the grains own units 3 to 5, a mask then gets 6, and
            // the auxiliary layers 7 and 8.
            t++;
            c++;
        }
    }
    // The programs tell a bound mask by the mask colour's alpha: -2 means
    // none is bound (the auxiliary layers then sit one unit lower).
    static const float kNoMask[4] = {0.0f, 0.0f, 0.0f, -2.0f};
    if (layer->maskLayer) {
        Context_GlBindTextureUnit(layer->maskLayer->texture, Unit(t), program);
        t++;
        Context_GlColorUnit(layer->maskColor, n, program);
    } else {
        Context_GlColorUnit(kNoMask, n, program);
    }
    float auxiliaryCoords[8];
    float alphaAuxiliaryCoords[8];
    bool auxiliaryCoordsSet = false;
    if (layer->auxiliaryLayer) {
        Context_GlBindTextureUnit(layer->auxiliaryLayer->texture, Unit(t), program);
        SetFilter(filter);
        AuxiliaryCoordinates(layer, layer->auxiliaryLayer, auxiliaryCoords);
        Context_GlTexCoordPointerUnit(auxiliaryCoords, Unit(c), 0, program);
        auxiliaryCoordsSet = true;
    }
    if (layer->alphaLayer && layer->alphaLayer->auxiliaryLayer) {
        Layer* alphaAuxiliary = layer->alphaLayer->auxiliaryLayer;
        // t was not advanced for the layer's own auxiliary layer, so this one sits at t + 1
        // whether or not the other is linked.
        Context_GlBindTextureUnit(alphaAuxiliary->texture, Unit(t + 1), program);
        SetFilter(filter);
        AuxiliaryCoordinates(layer, alphaAuxiliary, alphaAuxiliaryCoords);
        Context_GlTexCoordPointerUnit(alphaAuxiliaryCoords, Unit(c), 0, program);
        auxiliaryCoordsSet = true;
    }
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, program);
    Context_GlEndModelView();

    // The arrays above live on this stack frame: leave no pointer to them.
    Context_GlVertexPointer(nullptr, 0, program);
    // c is the next free set and is not advanced for auxiliary coordinates, hence the extra one.
    // With grain and an auxiliary layer c is 4, so sets 0 to 4 are cleared; without either, only
    // set 0.
    int sets = auxiliaryCoordsSet ? c + 1 : c;
    for (int k = 0; k < sets; k++)
        Context_GlTexCoordPointerUnit(nullptr, Unit(k), 0, program);
}

void Layer_RenderColor(Layer* layer, bool linear, const float view[4], const float draw[4])
{
    // An extra reference keeps the layer's own program cached while the
    // alpha layer is away, so the layer gets the very same one back.
    Shader* kept = layer->shader ? Shader_Create(Shader_GetName(layer->shader)) : nullptr;
    Layer* alphaLayer = layer->alphaLayer;
    // The link is cleared before the program is chosen so that both Layer_SetupShader and the unit
    // numbering in Layer_Render see a layer without an alpha layer.
    layer->alphaLayer = nullptr;
    Layer_SetupShader(layer);
    Layer_Render(layer, linear, view, draw);
    // The link has to be back before the second Layer_SetupShader, or the layer would keep the
    // program for the case without an alpha layer.
    layer->alphaLayer = alphaLayer;
    Layer_SetupShader(layer);
    if (kept)
        Shader_Free(kept);
}

// Drawing into a layer -------------------------------------------------------

namespace {

// Texture 0 switches to the flat colour program, and `coords` is then not used.
void RenderTextureWithCoordinates(Layer* layer, GLuint texture, const float color[4], const float coords[8])
{
    LayerDraw draw;
    if (!LayerDraw_Begin(&draw, layer, texture ? "basicShader" : "colorShader"))
        return;
    // Replaces the old pixels, alpha included, so a translucent colour or texture is stored as it
    // is instead of being mixed with what was there.
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    Context_GlColor(color, draw.program);
    if (texture) {
        Context_GlBindTexture(texture, draw.program);
        Context_GlTexCoordPointer(coords, 0, draw.program);
    }
    LayerDraw_End(&draw, texture ? 1 : 0);
}

}  // namespace

void Layer_RenderTexture(Layer* layer, GLuint texture, const float color[4], const float rect[4])
{
    float coords[8];
    TilingCoordinates(layer, rect, coords);
    RenderTextureWithCoordinates(layer, texture, color, coords);
}

void Layer_RenderRotatedTexture(Layer* layer, GLuint texture, const float color[4], int orientation,
                                const float rect[4])
{
    // The offset is in tiles, as in TilingCoordinates, and every orientation except the default
    // one starts from it at the quad's corner (0, height).
    float ox = rect[0] / rect[2];
    float oy = rect[1] / rect[3];
    float sx = layer->width / rect[2];
    float sy = layer->height / rect[3];
    if (orientation == 1 || orientation == 2) {
        sx = layer->width / rect[3];
        sy = layer->height / rect[2];
    }
    float coords[8];
    switch (orientation) {
    case 0: {
        const float c[8] = {ox, oy, ox + sx, oy, ox, oy - sy, ox + sx, oy - sy};
        std::copy(c, c + 8, coords);
        break;
    }
    // Here u follows the layer's vertical direction and v its horizontal one, which turns the
    // image a quarter clockwise as seen with y growing downwards.
    case 1: {
        const float c[8] = {ox, oy, ox, oy - sy, ox - sx, oy, ox - sx, oy - sy};
        std::copy(c, c + 8, coords);
        break;
    }
    // The opposite quarter turn: both directions run the other way from case 1.
    case 2: {
        const float c[8] = {ox, oy, ox, oy + sy, ox + sx, oy, ox + sx, oy + sy};
        std::copy(c, c + 8, coords);
        break;
    }
    // A half turn: the axes are those of case 0 with both signs reversed.
    case 3: {
        const float c[8] = {ox, oy, ox - sx, oy, ox, oy + sy, ox - sx, oy + sy};
        std::copy(c, c + 8, coords);
        break;
    }
    // Any other orientation stretches the texture once over the whole layer, and the rectangle
    // plays no part.
    default:
        std::copy(kCoordsDown, kCoordsDown + 8, coords);
        break;
    }
    RenderTextureWithCoordinates(layer, texture, color, coords);
}

void Layer_Erase(Layer* layer, bool withAlphaLayer)
{
    Layer_MarkWritten(layer);
    layer->empty = true;
    // The background image wins over a plain clear. It is drawn with replacing blend factors, so
    // no old pixels shine through it.
    if (layer->backgroundTexture) {
        Layer_RenderTexture(layer, layer->backgroundTexture, layer->backgroundColor, layer->backgroundRect);
    } else {
        Layer_Use(layer);
        // A clear is not blended, so a transparent background colour really makes the pixels
        // transparent.
        glClearColor(layer->backgroundColor[0], layer->backgroundColor[1], layer->backgroundColor[2],
                     layer->backgroundColor[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Layer_EraseAll passes true again, so the erase runs down a whole chain of alpha layers. The
    // test stops a layer that is its own alpha layer; longer loops of alpha links must not be
    // formed.
    if (withAlphaLayer && layer->alphaLayer && layer->alphaLayer != layer)
        Layer_EraseAll(layer->alphaLayer);
}

void Layer_EraseAll(Layer* layer)
{
    Layer_Erase(layer, true);
}

void Layer_FillWithColor(Layer* layer, const float color[4])
{
    int width = static_cast<int>(layer->width);
    int height = static_cast<int>(layer->height);
    if (width <= 0 || height <= 0)
        return;
    // GL leaves sampling a texture attached to the framebuffer being drawn
    // undefined: read the layer's pixels from a copy.
    Layer_Use(layer);
    // Same size and format as the layer, with no pixels yet; the copy below fills it.
    GLuint scratch = Textures_LoadTexture(nullptr, width, height, static_cast<int32_t>(layer->format), nullptr, 0, 0, 1);
    if (!scratch)
        return;
    Context_GlBindTexture(scratch, nullptr);
    // Copies from the bound framebuffer into the bound texture, so Layer_Use and the bind of the
    // scratch texture must both come first.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    LayerDraw draw;
    if (LayerDraw_Begin(&draw, layer, "basicPremultipliedAlphaOnlyShader")) {
        Context_GlBlendFunc(GL_ONE, GL_ZERO);
        Context_GlColor(color, draw.program);
        Context_GlBindTexture(scratch, draw.program);
        // The copy and the layer have the same size, so nearest sampling takes each pixel from its
        // own texel and does not soften the edges of the alpha.
        SetFilter(GL_NEAREST);
        Context_GlTexCoordPointer(kCoordsUp, 0, draw.program);
        LayerDraw_End(&draw, 1);
    }
    // Reached also when the program is missing, so the scratch texture is released on both paths.
    Textures_ReleaseTextureWithName(scratch);
}

void Layer_EraseWithMaskTexture(Layer* layer, GLuint maskTexture, GLenum sourceFactor, bool flipMask)
{
    if (!maskTexture)
        return;
    LayerDraw draw;
    if (!LayerDraw_Begin(&draw, layer, "maskShader"))
        return;
    // The layer keeps one minus the source alpha of its old value: where the program gives alpha
    // 0.25, 75 percent remains. `sourceFactor` decides how much of the background is put in its
    // place, with GL_ZERO adding none.
    Context_GlBlendFunc(sourceFactor, GL_ONE_MINUS_SRC_ALPHA);
    // The fourth component is not the background's alpha but a switch for the program: 1 when a
    // background image is bound, 0 for the flat colour.
    const float color[4] = {layer->backgroundColor[0], layer->backgroundColor[1], layer->backgroundColor[2],
                            layer->backgroundTexture ? 1.0f : 0.0f};
    Context_GlColor(color, draw.program);
    float backgroundCoords[8];
    if (layer->backgroundTexture)
        TilingCoordinates(layer, layer->backgroundRect, backgroundCoords);
    else
        std::copy(kCoordsDown, kCoordsDown + 8, backgroundCoords);
    Context_GlBindTextureUnit(layer->backgroundTexture, Unit(0), draw.program);
    Context_GlTexCoordPointerUnit(backgroundCoords, Unit(0), 0, draw.program);
    Context_GlBindTextureUnit(maskTexture, Unit(1), draw.program);
    // Not flipped, v = 0 of the mask falls on the quad's y = 0 edge; flipped, on its y = height
    // edge.
    Context_GlTexCoordPointerUnit(flipMask ? kCoordsUp : kCoordsDown, Unit(1), 0, draw.program);
    LayerDraw_End(&draw, 2);
}

// Takes over the format, size and background colour only; links, grains, tint and opacity of the
// source are not passed on.
Layer* Layer_CreateWithMask(Layer* layer, GLuint maskTexture)
{
    Layer* masked = Layer_Create(layer->format, layer->backgroundColor, nullptr, layer->width, layer->height);
    if (!masked)
        return nullptr;
    Layer_EraseAll(masked);
    LayerDraw draw;
    // Without the program the caller still gets a layer, holding only the background, so a
    // non-null answer does not prove that the mask was applied.
    if (!LayerDraw_Begin(&draw, masked, "maskShader"))
        return masked;
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    // White leaves the sampled pixels untinted, so the layer's own tint and opacity are not baked
    // into the copy.
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Context_GlColor(white, draw.program);
    Context_GlBindTextureUnit(layer->texture, Unit(0), draw.program);
    Context_GlTexCoordPointerUnit(kCoordsDown, Unit(0), 0, draw.program);
    Context_GlBindTextureUnit(maskTexture, Unit(1), draw.program);
    Context_GlTexCoordPointerUnit(kCoordsUp, Unit(1), 0, draw.program);
    LayerDraw_End(&draw, 2);
    return masked;
}

void Layer_GetColorAtPixel(Layer* layer, float out[4], uint32_t x, uint32_t y)
{
    // Set first, so that the early returns for an empty layer answer transparent black.
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    int width = static_cast<int>(layer->width);
    int height = static_cast<int>(layer->height);
    if (width <= 0 || height <= 0)
        return;
    // The 3 x 3 block around the point, its centre kept one pixel inside the
    // edges; on layers under 3 pixels the block is cut to the layer.
    auto centre = [](uint32_t v, int size) {
        // With a size of 100, 0 becomes 1 and 99 becomes 98, giving blocks 0 to 2 and 97 to 99.
        // With a size of 2 the centre is 0 and the block 0 to 1; with a size of 1 it is -1, and
        // the limits below cut the block to the single pixel 0.
        long c = v == 0 ? 1 : static_cast<long>(v);
        return std::min(c, static_cast<long>(size) - 2);
    };
    long cx = centre(x, width);
    long cy = centre(y, height);
    int x0 = static_cast<int>(std::max(0L, cx - 1));
    int y0 = static_cast<int>(std::max(0L, cy - 1));
    int x1 = static_cast<int>(std::min(static_cast<long>(width) - 1, cx + 1));
    int y1 = static_cast<int>(std::min(static_cast<long>(height) - 1, cy + 1));
    int bw = x1 - x0 + 1;
    int bh = y1 - y0 + 1;
    if (bw <= 0 || bh <= 0)
        return;
    // glReadPixels reads the bound framebuffer, so the layer's has to be bound here, and it stays
    // bound on return. Rows count from the bottom.
    Layer_Use(layer);
    std::vector<unsigned char> pixels(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Puts back 4, GL's default packing, for later reads elsewhere.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    unsigned sums[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < pixels.size(); i++)
        sums[i % 4] += pixels[i];
    // Averages and scales to 0 to 1 in one division: nine pixels of 255 sum to 2295, and 9 * 255
    // is 2295, which gives 1.
    float count = static_cast<float>(bw * bh) * 255.0f;
    for (int i = 0; i < 4; i++)
        out[i] = static_cast<float>(sums[i]) / count;
    // Only red, green and blue are tinted; the layer's opacity is left out, so alpha is the plain
    // mean of the stored pixels.
    for (int i = 0; i < 3; i++)
        out[i] *= layer->color[i];
}

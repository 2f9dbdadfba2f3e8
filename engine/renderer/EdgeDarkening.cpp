/*
 * Turns wet paint into dried paint with a darker rim, working through scratch layers used in
 * pairs. The stroke's coverage seeds an edge band in one layer, repeated edge passes widen it, and
 * each set of settings then blurs, clips, roughens and colours its own band. The rims are
 * composited over the wet paint, and that result goes onto the main layer in a single draw.
 * Opacities, masks and blend factors of the shared layers are changed on the way and put back, so
 * an added early exit must restore them as well.
 */
#include "renderer/EdgeDarkening.h"

#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/GaussianBlur.h"
#include "renderer/LayerCopy.h"
#include "renderer/PresetLoading.h"
#include "renderer/StrokeCommit.h"
#include "renderer/TargetQuad.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"
#include "runtime/TextureAssets.h"
#include "runtime/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// One darkening set's settings.
struct DarkenSet {
    // Below 0.5 the set is not blurred at all.
    float blurSize;
    // How many times the two-pass blur is repeated with the same sigma; zero or less leaves the
    // band sharp.
    int32_t blurMultiplier;
    float noise;
    // Null means no noise texture is loaded; the pointer is borrowed from the settings.
    const char* noiseFile;
};

// B := the edge band of the coverage in source (one point as the step).
void DrawEdges(Shader* shader, Layer* target, GLuint source, Point scale, Point pixels)
{
    Layer_Use(target);
    Shader_Use(shader);
    TargetQuad_SetColor(shader, 1.0f, 1.0f, 1.0f, 1.0f, 0);
    // The step is in texture coordinates: at scale 2 on a layer 1000 pixels wide, one point is 2 /
    // 1000 = 0.002.
    TargetQuad_SetColor(shader, scale.x / pixels.x, scale.y / pixels.y, 1.0f, 1.0f, 1);
    TargetQuad_Draw(shader, target, source, 0, nullptr);
}

// Renders source onto the bound target with (ONE, ZERO) and no mask: a copy.
void RenderCopy(Layer* target, Layer* source)
{
    // The blend factors are taken from source and not set here, so a caller that has changed them
    // must put (ONE, ZERO) back first, or the copy blends with what target holds.
    Layer_SetMaskEnabled(source, false);
    Layer_Use(target);
    Layer_Render(source, false, Layer_GetBounds(source), Layer_GetBounds(source));
}

// Answers an erased layer of the given size in pixels, or null when none can be made. The caller
// frees it.
Layer* CreateScratch(Point pixels)
{
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* layer = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, pixels.x, pixels.y);
    if (layer)
        Layer_EraseAll(layer);
    return layer;
}

// Blurs the band in x with y as the second layer of the two passes; Clip then reads the band from
// x and overwrites y.
void Blur(Layer* x, Layer* y, const DarkenSet& set, Point scale)
{
    if (set.blurSize < 0.5f)
        return;
    float sigma = GaussianBlur_Sigma(set.blurSize, scale);
    for (int32_t i = 0; i < set.blurMultiplier; ++i)
        GaussianBlur_TwoPass(x, y, sigma);
}

// Unit 1's coordinates for the noise texture of the pass b: a tile of half
// the texture's size in points, from a random origin. An origin offset below
// one point is skipped (it would divide by zero).
void NoiseCoordinates(const char* file, Layer* y, Point scale, float coordinates[8], GLuint* texture)
{
    float tileWidth = 1.0f;
    float tileHeight = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    *texture = 0;
    if (file) {
        *texture = Textures_LoadPNGAssetIntoTexture(file, 0, GL_RGBA);
        if (*texture) {
            int32_t width = Textures_GetTextureWidth(file);
            int32_t height = Textures_GetTextureHeight(file);
            tileWidth = std::max(width / 2.0f, 1.0f);
            tileHeight = std::max(height / 2.0f, 1.0f);
            // The origin is a fraction of a tile, from 0 up to but not including 1: a remainder of
            // 64 on a 256-point tile gives 0.25. It differs between dryings, so the grain of the
            // rim does not repeat in place.
            if (static_cast<int>(tileWidth) >= 1)
                originX = static_cast<float>(std::rand() % static_cast<int>(tileWidth)) / tileWidth;
            if (static_cast<int>(tileHeight) >= 1)
                originY = static_cast<float>(std::rand() % static_cast<int>(tileHeight)) / tileHeight;
        }
    }
    // The number of tiles across the layer: 2048 pixels at scale 2 are 1024 points, and a
    // 512-pixel texture makes a 256-point tile, so u is 4.
    float u = Layer_GetWidth(y) / (scale.x * tileWidth);
    float v = Layer_GetHeight(y) / (scale.y * tileHeight);
    const float values[8] = {originX, originY, originX + u, originY, originX, originY + v, originX + u, originY + v};
    std::copy(values, values + 8, coordinates);
}

// Three draws that alternate between the layers, since a layer can't be read while it is drawn to.
// The band enters in x; the coloured rim leaves in y, and x is left holding the roughened
// coverage.
void Clip(Layer* x, Layer* y, const DarkenSet& set, GLuint alphaTexture, Point scale)
{
    Shader* clip = Shader_Create("clipShader");
    if (!clip)
        return;
    // a: the blurred band clipped to the paint's coverage.
    Layer_Use(y);
    Shader_Use(clip);
    TargetQuad_SetColor(clip, 0.0f, 1.0f, 1.0f, 1.0f, 0);
    TargetQuad_Draw(clip, y, Layer_GetTextureID(x), alphaTexture, TargetQuad_Coordinates);
    // b: roughened by the noise.
    float noiseCoordinates[8];
    GLuint noise = 0;
    NoiseCoordinates(set.noiseFile, y, scale, noiseCoordinates, &noise);
    // The coordinates run past 1 whenever the layer is larger than a tile, so the texture has to
    // repeat instead of stretching its border pixels.
    if (noise) {
        Context_GlBindTextureUnit(noise, GL_TEXTURE1, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // This draw runs even without a noise texture, because the last one takes its coverage from x.
    Layer_Use(x);
    Shader_Use(clip);
    TargetQuad_SetColor(clip, 1.0f, set.noise, 1.0f, 1.0f, 0);
    TargetQuad_Draw(clip, x, Layer_GetTextureID(y), noise, noiseCoordinates);
    // Released only after the draw that samples it, and only when the load gave a texture.
    if (noise)
        Textures_ReleaseTexture(set.noiseFile);
    // c: the super layer's paint where the rim is.
    Layer_Use(y);
    Shader_Use(clip);
    TargetQuad_SetColor(clip, 0.0f, 1.0f, 1.0f, 1.0f, 0);
    TargetQuad_Draw(clip, y, Layer_GetTextureID(superLayer), Layer_GetTextureID(x), TargetQuad_Coordinates);
    Shader_Free(clip);
}

// The super layer's paper grain becomes part of its pixels.
void BakePaperGrain()
{
    // Mode and factor come from the render layer, so the baked grain matches the one the stroke is
    // shown with.
    if (paperTextures) {
        Layer_SetGrain1FileName(superLayer, StrokeCommit_RandomEntry(paperTextures));
        Layer_SetGrainMode(superLayer, 1, Layer_GetGrainMode(renderLayer, 1));
        Layer_SetGrainFactor(superLayer, 1, Layer_GetGrainFactor(renderLayer, 1));
        Layer_SetGrainPower(superLayer, grainPower);
    }
    Layer_SetMaskEnabled(superLayer, false);
    GLenum source = Layer_GetBlendSrcFactor(superLayer);
    GLenum destination = Layer_GetBlendDstFactor(superLayer);
    // The layer is rendered onto itself, so its grained pixels must replace the old ones; other
    // factors could blend the paint with itself and change its strength.
    Layer_SetBlendSrcFactor(superLayer, GL_ONE);
    Layer_SetBlendDstFactor(superLayer, GL_ZERO);
    LayerCopy_RenderOnto(superLayer, superLayer, false);
    Layer_SetBlendSrcFactor(superLayer, source);
    Layer_SetBlendDstFactor(superLayer, destination);
    // The grain is in the pixels now. Left set, it would be applied a second time whenever the
    // layer is drawn.
    if (paperTextures) {
        Layer_SetGrain1FileName(superLayer, nullptr);
        Layer_SetGrainMode(superLayer, 1, 0);
        Layer_SetGrainFactor(superLayer, 1, 0.0f);
        Layer_SetGrainPower(superLayer, 1.0f);
    }
}

// Composites the rim over all the wet paint in a.
void RenderRim(Layer* a, Layer* rim, int32_t mode, float opacity)
{
    // Layer a is both target and superlayer: the mode combines the rim with the paint below it,
    // and (ONE, ZERO) then stores that result unblended. The superlayer is cleared afterwards so
    // that the rim keeps no pointer to a scratch layer about to be freed.
    Layer_SetCompositingMode(rim, mode);
    Layer_SetOpacity(rim, opacity);
    Layer_SetSuperlayer(rim, a);
    Layer_SetBlendSrcFactor(rim, GL_ONE);
    Layer_SetBlendDstFactor(rim, GL_ZERO);
    LayerCopy_RenderOnto(a, rim, false);
    Layer_SetSuperlayer(rim, nullptr);
}

} // namespace

void DrawingRenderer_DarkenMainLayerEdges(DrawingRendererEvent*)
{
    if (!DrawingRenderer_IsWetAndNotEmpty() || !superLayer)
        return;
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return;
    // The rim may appear along any edge of the paint, so the whole document counts as changed. The
    // undo step is recorded before any of the layers below are altered.
    curveArea = StrokeCommit_WholeDocument();
    StrokeCommit_RecordUndo(true, !StrokeCommit_DryAuto(), true);

    float mainOpacity = Layer_GetOpacity(main);
    float superOpacity = Layer_GetOpacity(superLayer);
    // With their own opacity these layers would put it into the pixels, and it would apply again
    // when the frame composites them. At 0.5, paint would end up at 0.25.
    Layer_SetOpacity(main, 1.0f);
    Layer_SetOpacity(superLayer, 1.0f);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "DarkenMainLayerEdges");
    BakePaperGrain();

    Point scale = DrawingRenderer_GetContentScaleFactor();
    Point pixels = PointMake(Layer_GetWidth(main), Layer_GetHeight(main));
    bool second = needsDarkenEdges1;
    Layer* a = CreateScratch(pixels);
    Layer* b = CreateScratch(pixels);
    Layer* c = second ? CreateScratch(pixels) : nullptr;
    Layer* d = second ? CreateScratch(pixels) : nullptr;
    Shader* edges = Shader_Create("edgesShader");
    // If any of these is missing, the shared layers are restored and the stroke is applied the
    // ordinary way, so the paint still dries. The coverage layer made further down is not among
    // them, as drying can go on without it.
    if (!a || !b || (second && (!c || !d)) || !edges) {
        Log(0, DrawingRendererTag, "DarkenMainLayerEdges: out of memory; the paint dries without darkening.\n");
        Shader_Free(edges);
        Layer_Free(a);
        Layer_Free(b);
        Layer_Free(c);
        Layer_Free(d);
        Layer_SetOpacity(main, mainOpacity);
        Layer_SetOpacity(superLayer, superOpacity);
        Layer_SetMaskEnabled(superLayer, true);
        if (currentLayer != renderLayer)
            currentLayer = renderLayer;
        DrawingRenderer_ApplyStrokeToMainLayer(nullptr);
        return;
    }
    GLuint alphaTexture =
        Layer_GetAlphalayer(renderLayer) ? Layer_GetAlphaTextureID(renderLayer) : Layer_GetTextureID(renderLayer);

    // The seed: the edge band of the stroke's coverage. With the super layer
    // holding merged strokes the coverage is theirs too.
    Layer* coverage = CreateScratch(pixels);
    GLuint seedSource = alphaTexture;
    // A render layer without a separate alpha layer is drawn unmasked into the scratch layer, with
    // a zero destination factor so that it replaces the contents. Clip must cut with the same
    // coverage that seeded the band, hence alphaTexture changes too. If the scratch layer is null,
    // the render layer's own texture serves for both.
    if (coverage && !Layer_GetAlphalayer(renderLayer)) {
        Layer_SetMaskEnabled(renderLayer, false);
        GLenum destination = Layer_GetBlendDstFactor(renderLayer);
        Layer_SetBlendDstFactor(renderLayer, GL_ZERO);
        Layer_Use(coverage);
        Layer_Render(renderLayer, false, Layer_GetBounds(renderLayer), Layer_GetBounds(renderLayer));
        Layer_SetBlendDstFactor(renderLayer, destination);
        seedSource = Layer_GetTextureID(coverage);
        alphaTexture = seedSource;
    }
    DrawEdges(edges, a, seedSource, scale, pixels);

    // Sizes are cut to whole passes, so 3.7 gives 3. Both sets share one loop: with sizes 2 and 5
    // it runs 5 times, and the state after 2 passes is saved for the narrower set.
    int size0 = static_cast<int>(darkenEdgesSize);
    int size1 = static_cast<int>(darkenEdgesSize1);
    int maxN = second ? std::max(size0, size1) : size0;
    int minN = second ? std::min(size0, size1) : 0;
    bool swapSets = maxN != size0;
    // The save inside the loop waits for i == minN - 1, which is never reached for 0, so the
    // unwidened seed is saved here.
    if (second && minN == 0)
        RenderCopy(c, a);
    // Each pass finds the edges of the band so far and adds them to it with (ONE, ONE), which
    // widens the band.
    for (int i = 0; i < maxN; ++i) {
        DrawEdges(edges, b, Layer_GetTextureID(a), scale, pixels);
        Layer_SetMaskEnabled(b, false);
        Layer_SetBlendSrcFactor(b, GL_ONE);
        Layer_SetBlendDstFactor(b, GL_ONE);
        Layer_Use(a);
        Layer_Render(b, false, Layer_GetBounds(b), Layer_GetBounds(b));
        if (second && i == minN - 1) {
            RenderCopy(c, a);
            // The copy of b needs a zero destination factor; adding is switched back on for the
            // remaining passes.
            Layer_SetBlendDstFactor(b, GL_ZERO);
            RenderCopy(d, b);
            Layer_SetBlendDstFactor(b, GL_ONE);
        }
    }
    Layer_SetBlendDstFactor(b, GL_ZERO);
    // The wider band is in a and b. With sizes 2 and 5 that is set 1's, so the pairs trade places
    // and set 0 again goes with a and b; with 5 and 2 nothing moves.
    if (swapSets && second) {
        std::swap(a, c);
        std::swap(b, d);
    }
    Shader_Free(edges);

    const DarkenSet set0 = {darkenEdgesBlurSize, darkenEdgesBlurMultiplier, darkenEdgesNoise, darkenEdgesNoiseFile};
    const DarkenSet set1 = {darkenEdgesBlurSize1, darkenEdgesBlurMultiplier1, darkenEdgesNoise1,
                            darkenEdgesNoiseFile1};
    Blur(a, b, set0, scale);
    Clip(a, b, set0, alphaTexture, scale);
    if (second) {
        Blur(c, d, set1, scale);
        Clip(c, d, set1, alphaTexture, scale);
    }

    // a := all the wet paint: the stroke over the super layer.
    GLenum renderDestination = Layer_GetBlendDstFactor(renderLayer);
    // The rim is finished in b, so a can be reused; the zero destination factor overwrites the
    // coverage left in it.
    Layer_SetBlendDstFactor(renderLayer, GL_ZERO);
    Layer_SetMaskEnabled(renderLayer, false);
    Layer_Use(a);
    Layer_Render(renderLayer, false, Layer_GetBounds(renderLayer), Layer_GetBounds(renderLayer));
    Layer_SetBlendDstFactor(renderLayer, renderDestination);

    // The second rim is composited over a result that already contains the first, so the order
    // matters for the modes.
    RenderRim(a, b, darkenEdgesMode, darkenEdgesOpacity);
    if (second)
        RenderRim(a, d, darkenEdgesMode1, darkenEdgesOpacity1);

    // Drawn with the render layer's mode over main, the paint and its rim land together as one
    // stroke would.
    Layer_SetBlendSrcFactor(a, GL_ONE);
    Layer_SetBlendDstFactor(a, GL_ZERO);
    Layer_SetSuperlayer(a, main);
    Layer_SetCompositingMode(a, Layer_GetCompositingMode(renderLayer));
    LayerCopy_RenderOnto(main, a, false);
    Layer_SetSuperlayer(a, nullptr);
    Layer_SetEmpty(main, false);

    Layer_Free(coverage);
    Layer_Free(b);
    Layer_Free(a);
    Layer_Free(c);
    Layer_Free(d);
    // The wet paint is on the main layer now; left here, it would be shown and dried again.
    Layer_EraseAll(renderLayer);
    Layer_EraseAll(superLayer);
    DrawingRenderer_UpdateBoundLayers();
    usingRenderLayer = false;
    currentLayer = main;

    StrokeCommit_PrepareNextStroke();
    // Opacities and masks go back only after the last draw that relied on the neutral values.
    Layer_SetOpacity(main, mainOpacity);
    Layer_SetOpacity(superLayer, superOpacity);
    Layer_SetMaskEnabled(renderLayer, true);
    Layer_SetMaskEnabled(superLayer, true);
}

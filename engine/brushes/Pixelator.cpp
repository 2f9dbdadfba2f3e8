/*
 * Turns stroke segments and taps into squares of a fixed grid. The drawing calls get the cell side
 * from Pixelator_GetRenderSize, let BeginSquares load the shader, colour and cell-sized matrix,
 * move by whole cells, draw, and end the model-view selection. The record carries a stroke from
 * call to call: Pixelator_BeginCurve resets it, segments leave their last drawn cell and end cell
 * in it, and Pixelator_EndCurve settles the end cell. Auto colour takes its cell from lastCellX
 * and lastCellY, so these are set before it runs.
 */
#include "brushes/Pixelator.h"

#include "brushes/BrushEnvironment.h"
#include "brushes/SettingLimits.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Slots are filled by position, so the order must match RendererOperations; a null marks an
// operation the pixelator does not provide.
const RendererOperations pixelatorOperations = {
    Pixelator_BeginCurve,
    Pixelator_RenderLine,
    nullptr,
    Pixelator_RenderTap,
    Pixelator_EndCurve,
    Pixelator_SetShader,
    Pixelator_GetShader,
    nullptr,
    nullptr,
    Pixelator_GetDependencies,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The unit square centred on the origin, as a triangle strip.
const float unitSquare[8] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f};

Pixelator* AsPixelator(Renderer* renderer)
{
    return reinterpret_cast<Pixelator*>(renderer);
}

// Shader, identity model-view scaled to one cell with its corner at the
// origin, blending and colour. The caller ends the model-view selection.
void BeginSquares(Pixelator* p, float side)
{
    Shader_Use(p->shader);
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlVertexPointer(unitSquare, 0, p->shader);
    Context_GlBlendFunc(p->blendSrcFactor, p->blendDstFactor);
    Context_GlColor(p->color, p->shader);
    // The matrix calls build on each other, so after the scale one unit of translation is one
    // cell. With side 12, a further move by (3, 2) puts the square over x 36 to 48 and y 24 to 36.
    Context_GlScale(side, side, 1);
    Context_GlTranslate(0.5f, 0.5f, -1);
}

void DrawSquare(Pixelator* p)
{
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, p->shader);
}

// Rounds down rather than towards zero: with side 12, x = -3 falls in cell -1, where a plain cast
// would put it in cell 0 together with x = 3.
void CellOf(Point point, float side, int32_t* x, int32_t* y)
{
    *x = static_cast<int32_t>(std::floor(point.x / side));
    *y = static_cast<int32_t>(std::floor(point.y / side));
}

void SetNull(Rect* dirty)
{
    if (dirty)
        *dirty = RectNull;
}

} // namespace

int32_t AutoColorModeFromString(const char* text)
{
    if (!text)
        return 0;
    if (std::strcmp(text, "paper") == 0 || std::strcmp(text, "true") == 0)
        return 1;
    if (std::strcmp(text, "main") == 0)
        return 2;
    return 0;
}

Pixelator* Pixelator_Alloc()
{
    // The braces zero the other fields, so a new pixelator is black with fixed colour and has no
    // shader until Pixelator_SetShader gives it one.
    Pixelator* p = new (std::nothrow) Pixelator{};
    if (!p)
        return nullptr;
    p->renderer.operations = &pixelatorOperations;
    p->color[3] = 0.05f;
    p->width = 12.0f;
    p->lastCellX = p->lastCellY = -1;
    p->blendSrcFactor = GL_ONE;
    p->blendDstFactor = GL_ONE_MINUS_SRC_ALPHA;
    return p;
}

void* Pixelator_Create()
{
    return Pixelator_Alloc();
}

void Pixelator_Free(void* object)
{
    Pixelator* p = static_cast<Pixelator*>(object);
    if (!p)
        return;
    Shader_Free(p->shader);
    Array_Free(p->dependencies);
    delete p;
}

void Pixelator_SetShader(const RendererShaderArguments* arguments)
{
    Pixelator* p = AsPixelator(arguments->renderer);
    // The new shader is obtained before the old reference is dropped, so if both are one shared
    // object its last reference does not go in between.
    Shader* shader = Shader_Create(arguments->name);
    Shader_Free(p->shader);
    p->shader = shader;
}

Shader* Pixelator_GetShader(Renderer* renderer)
{
    return AsPixelator(renderer)->shader;
}

float* Pixelator_GetColor(Pixelator* p) { return p->color; }
// A tiny positive cell would take a walk of countless cells: it is raised to
// the smallest cell; 0 and less stay (nothing is drawn).
void Pixelator_SetWidth(Pixelator* p, float width)
{
    p->width = SettingLimits_Positive(width, SettingLimits_MinimumPixelatorWidth, SettingLimits_MaximumBrushWidth);
}
float Pixelator_GetWidth(Pixelator* p) { return p->width; }
void Pixelator_SetBlendSrcFactor(Pixelator* p, uint32_t factor) { p->blendSrcFactor = factor; }
uint32_t Pixelator_GetBlendSrcFactor(Pixelator* p) { return p->blendSrcFactor; }
void Pixelator_SetBlendDstFactor(Pixelator* p, uint32_t factor) { p->blendDstFactor = factor; }
uint32_t Pixelator_GetBlendDstFactor(Pixelator* p) { return p->blendDstFactor; }
void Pixelator_SetAutoColorMode(Pixelator* p, int32_t mode) { p->autoColorMode = mode; }
int32_t Pixelator_AutoColorMode(Pixelator* p) { return p->autoColorMode; }

void Pixelator_SetValue(const ObjectSetterArguments* arguments)
{
    Pixelator* p = static_cast<Pixelator*>(arguments->object);
    if (!p || !arguments->key)
        return;
    float value = FloatFromPtr(arguments->value);
    const char* key = arguments->key;
    // Width goes through its setter so that animated values meet the same limits as preset ones.
    // Colour components are stored as given and reach the shader at the next BeginSquares.
    if (std::strcmp(key, "width") == 0)
        Pixelator_SetWidth(p, value);
    else if (std::strcmp(key, "color.r") == 0)
        p->color[0] = value;
    else if (std::strcmp(key, "color.g") == 0)
        p->color[1] = value;
    else if (std::strcmp(key, "color.b") == 0)
        p->color[2] = value;
    else if (std::strcmp(key, "color.a") == 0)
        p->color[3] = value;
}

float Pixelator_GetRenderSize(Pixelator* p)
{
    Point scale = BrushEnvironment_GetLayerScale();
    // The smaller scale keeps cells square when the axes differ: width 12 with scales 2 and 1.5
    // gives a side of 18.
    return p->width * std::min(scale.x, scale.y);
}

void Pixelator_AutoColor(Pixelator* p)
{
    Layer* sample = p->autoColorMode == 1 ? DrawingRenderer_GetLayer(0) : DrawingRenderer_GetMainLayer();
    if (!sample)
        return;
    float k = std::min(contentScaleFactor.x, contentScaleFactor.y);
    float c = p->width * k;
    float layerWidth = Layer_GetWidth(sample);
    float layerHeight = Layer_GetHeight(sample);
    float x0 = std::max(p->lastCellX * c, 0.0f);
    // Layer rows count down from the top while glReadPixels counts up from the bottom, so y is
    // mirrored. With c = 24 in a layer 100 high, row 0 reads y 76 to 100, and row 4, cut by the
    // edge, reads y 0 to 4.
    float y0 = std::max(layerHeight - c - p->lastCellY * c, 0.0f);
    float x1 = std::min(p->lastCellX * c + c, layerWidth);
    float y1 = std::min(layerHeight - p->lastCellY * c, layerHeight);
    int32_t x = static_cast<int32_t>(x0);
    int32_t y = static_cast<int32_t>(y0);
    int32_t w = static_cast<int32_t>(x1 - x0);
    int32_t h = static_cast<int32_t>(y1 - y0);
    // Besides cells outside the layer, this catches cells that cover less than one whole pixel.
    if (w <= 0 || h <= 0)
        return;

    GLint previous = 0;
    // The squares go to the framebuffer bound on entry, so it is remembered here and bound again
    // once the pixels are read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, Layer_GetTextureFrameBuffer(sample));
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));

    double sum[3] = {0, 0, 0};
    size_t count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Fully transparent pixels have no colour to add, and skipping them keeps the division by
        // alpha away from zero.
        if (pixels[i + 3] == 0)
            continue;
        double alpha = pixels[i + 3] / 255.0;
        // Dividing by alpha undoes premultiplication: a red byte of 64 with alpha 128 counts as
        // 0.5. Each visible pixel then weighs the same, however faint it is.
        for (int channel = 0; channel < 3; channel++)
            sum[channel] += pixels[i + channel] / 255.0 / alpha;
        count++;
    }
    // A cell with no visible pixel gets all zeros, alpha included. Otherwise the alpha is the
    // pixelator's own, not the sampled one.
    float color[4] = {0, 0, 0, 0};
    if (count > 0) {
        for (int channel = 0; channel < 3; channel++)
            color[channel] = static_cast<float>(sum[channel] / count);
        color[3] = p->color[3];
    }
    // Only the current drawing colour changes; p->color keeps the fixed colour, which BeginSquares
    // loads again for the next segment or tap.
    Context_GlColor(color, p->shader);
}

void Pixelator_BeginCurve(Renderer* renderer)
{
    Pixelator* p = AsPixelator(renderer);
    p->lastCellX = p->lastCellY = -1;
    p->drewCell = false;
    p->hasEndCell = false;
}

void Pixelator_RenderLine(const RendererLineArguments* arguments)
{
    Pixelator* p = AsPixelator(arguments->renderer);
    SetNull(arguments->dirty);
    float s = Pixelator_GetRenderSize(p);
    // A zero or negative cell would never advance the walk.
    if (!(s > 0))
        return;
    Point from = arguments->from;
    Point to = arguments->to;
    // The end cell is noted before the walk, which may stop short of it, so that
    // Pixelator_EndCurve can find it.
    CellOf(to, s, &p->endCellX, &p->endCellY);
    p->hasEndCell = true;

    Point d = PointMake(to.x - from.x, to.y - from.y);
    float length = std::hypot(d.x, d.y);
    // A segment of no length keeps a zero direction, so the walk handles its one cell and then
    // stops because the point does not move.
    if (length > 0) {
        d.x /= length;
        d.y /= length;
    }
    BeginSquares(p, s);
    Point point = from;
    int32_t drawnX = 0;
    int32_t drawnY = 0;
    // Each step moves one cell on; a step too small to move the point, or a
    // walk past the segment's cells, ends it.
    float cells = std::min(length / s + 2.0f, static_cast<float>(SettingLimits_MaximumDabsPerSegment));
    // A length of 120 with side 12 gives a limit of 12, so at most 13 passes run.
    for (int32_t walked = 0; walked <= static_cast<int32_t>(cells); ++walked) {
        int32_t cellX, cellY;
        CellOf(point, s, &cellX, &cellY);
        // The last cell outlives the segment, so the cell where two segments join is not painted
        // twice, which would build up a translucent colour. A cell the stroke leaves and enters
        // again is painted again.
        if (cellX != p->lastCellX || cellY != p->lastCellY) {
            p->lastCellX = cellX;
            p->lastCellY = cellY;
            if (p->autoColorMode != 0)
                Pixelator_AutoColor(p);
            // Translations add up within one segment, so each moves by the difference from the
            // cell drawn before: cell 2 and then cell 3 need moves of 2 and 1.
            Context_GlTranslate(float(cellX - drawnX), float(cellY - drawnY), 0);
            DrawSquare(p);
            p->drewCell = true;
            drawnX = cellX;
            drawnY = cellY;
        }
        Point next = PointMake(point.x + d.x * s, point.y + d.y * s);
        if (next.x == point.x && next.y == point.y)
            break;
        point = next;
        // From x = 6 to 20 with side 12, the walk draws cell 0 and stops at 18, leaving cell 1 to
        // the next segment or to Pixelator_EndCurve.
        if (std::hypot(to.x - point.x, to.y - point.y) <= s)
            break;
    }
    Context_GlEndModelView();
}

void Pixelator_RenderTap(const RendererTapArguments* arguments)
{
    Pixelator* p = AsPixelator(arguments->renderer);
    SetNull(arguments->dirty);
    float s = Pixelator_GetRenderSize(p);
    if (!(s > 0))
        return;
    int32_t cellX, cellY;
    CellOf(arguments->point, s, &cellX, &cellY);
    BeginSquares(p, s);
    // The last cell is needed here only to tell Pixelator_AutoColor where to sample. A tap sets
    // neither drewCell nor hasEndCell, so a tap alone leaves Pixelator_EndCurve nothing to draw.
    if (p->autoColorMode != 0) {
        p->lastCellX = cellX;
        p->lastCellY = cellY;
        Pixelator_AutoColor(p);
    }
    Context_GlTranslate(float(cellX), float(cellY), 0);
    DrawSquare(p);
    Context_GlEndModelView();
}

// The walk leaves the cell of a segment's end point to the next segment; the
// last segment has none, so its end cell is drawn here.
void Pixelator_EndCurve(Renderer* renderer)
{
    Pixelator* p = AsPixelator(renderer);
    if (!p->hasEndCell || !p->drewCell)
        return;
    // Cleared before the remaining checks, so a repeated call without a new segment draws nothing.
    p->hasEndCell = false;
    if (p->endCellX == p->lastCellX && p->endCellY == p->lastCellY)
        return;
    float s = Pixelator_GetRenderSize(p);
    if (!(s > 0))
        return;
    p->lastCellX = p->endCellX;
    p->lastCellY = p->endCellY;
    BeginSquares(p, s);
    if (p->autoColorMode != 0)
        Pixelator_AutoColor(p);
    Context_GlTranslate(float(p->endCellX), float(p->endCellY), 0);
    DrawSquare(p);
    Context_GlEndModelView();
}

Array* Pixelator_GetDependencies(Renderer* renderer)
{
    Pixelator* p = AsPixelator(renderer);
    // The list is built on the first request and then reused. It stays with the pixelator, so
    // callers must not free it.
    if (!p->dependencies) {
        p->dependencies = Array_Alloc();
        Array_AddLast(p->dependencies, p);
    }
    return p->dependencies;
}

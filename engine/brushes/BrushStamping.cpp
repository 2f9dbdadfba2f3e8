/*
 * Turns stroke segments and taps into textured quads, collected in static arrays and drawn in
 * batches. Brush_BeginCurve resets the brush, Brush_RenderLine walks each segment and places
 * stamps, a full batch draws itself, and Brush_Flush draws what is left. If nothing was drawn by
 * Brush_EndCurve, the stroke is marked as a tap, which a later flush renders. The arrays are
 * shared by all brushes while the write indices live in each brush, so one brush's pending batch
 * must be drawn before another brush writes to the same set.
 */
#include "brushes/BrushStamping.h"

#include "brushes/Brush.h"
#include "brushes/BrushColorMixing.h"
#include "brushes/BrushJitter.h"
#include "brushes/BrushSpeed.h"
#include "brushes/ColorHSL.h"
#include "brushes/ColorMap.h"
#include "brushes/SettingLimits.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/TouchState.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"

#include <algorithm>
#include <cmath>

namespace {

// Vertex numbers are stored as bytes, so a batch can address at most 64 quads, or 256 vertices.
constexpr int kQuads = BrushStamping_BatchQuads;
constexpr int kVertices = kQuads * 4;
constexpr int kIndices = kQuads * 6;
constexpr float kEpsilon = 0.00001f;
constexpr float kPi = 3.14159265358979f;
constexpr GLenum kBlendMax = 32776; // GL_MAX
constexpr GLenum kBlendAdd = 32774; // GL_FUNC_ADD

struct VertexSet {
    float positions[kVertices * 2];
    float colors[kVertices * 4];
    // Only the first component of each vertex is rewritten, with the grain's blend factor; the
    // other three keep the 1 set by the constructor.
    float blendColors[kVertices * 4];
};

// The two vertex sets are selected by Brush_SetUnit. Grain coordinates, tip coordinates and
// indices exist once and serve both.
struct Buffers {
    VertexSet sets[2];
    float grainCoordinates[kVertices * 2];
    float tipCoordinates[kVertices * 2];
    uint8_t indices[kIndices];
    int current = 0;

    Buffers()
    {
        // The corner order must match the one WriteQuad uses for positions, or the tip image would
        // appear flipped or twisted.
        static const float corners[8] = {0, 0, 0, 1, 1, 0, 1, 1};
        for (int q = 0; q < kQuads; q++) {
            for (int k = 0; k < 8; k++)
                tipCoordinates[q * 8 + k] = grainCoordinates[q * 8 + k] = corners[k];
            const uint8_t base = static_cast<uint8_t>(4 * q);
            // The two triangles share the edge between the second and third corners. Quad 1 starts
            // at vertex 4 and gets 4, 5, 6 and 5, 7, 6.
            const uint8_t triangles[6] = {base, uint8_t(base + 1), uint8_t(base + 2),
                                          uint8_t(base + 1), uint8_t(base + 3), uint8_t(base + 2)};
            for (int k = 0; k < 6; k++)
                indices[q * 6 + k] = triangles[k];
        }
        for (VertexSet& set : sets) {
            std::fill(std::begin(set.positions), std::end(set.positions), 0.0f);
            std::fill(std::begin(set.colors), std::end(set.colors), 1.0f);
            std::fill(std::begin(set.blendColors), std::end(set.blendColors), 1.0f);
        }
    }
};

Buffers buffers;
float grainColor[4];
const float white[4] = {1, 1, 1, 1};
BrushPositionHandler positionHandler = nullptr;
// Set by Brush_WillRender and read by DrawBatch. While it is null, batches are counted and emptied
// but not drawn.
Shader* renderShader = nullptr; // the program of the current batch sequence

VertexSet& CurrentSet()
{
    return buffers.sets[buffers.current];
}

bool Active(float amount)
{
    return std::fabs(amount) >= kEpsilon;
}

float AngleOf(float c, float s)
{
    // Rounding can push a cosine slightly past 1, where acos gives NaN, hence the clamp. The sine
    // then supplies the sign that acos loses.
    float a = std::acos(std::clamp(c, -1.0f, 1.0f));
    return s > 0 ? a : -a;
}

// The inputs are taken by value, so a caller may pass the same variables for input and output, as
// the tap code does.
void Rotate(float c, float s, float theta, float* outC, float* outS)
{
    float ct = std::cos(theta), st = std::sin(theta);
    *outC = c * ct - s * st;
    *outS = s * ct + c * st;
}

float Length(Point p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// Nearest whole tile count of a grain scale, at least 1 (a tiny or unread
// scale would otherwise give 0 and a division by it).
int TileCount(float scale)
{
    float n = std::round(1.0f / scale);
    if (!std::isfinite(n) || n < 1.0f)
        return 1;
    // Converting a float beyond the range of int is undefined, so the cap is applied before the
    // cast.
    return n > 1e6f ? 1000000 : static_cast<int>(n);
}

// Shifts the grain by a whole number of tile fractions: a scale of 0.25 gives 4 tiles and an
// offset of 0, 0.25, 0.5 or 0.75. Both draws are made even when there is just one tile, so the
// seed always advances by two.
void DrawTextureOffsets(Brush* b)
{
    int nu = TileCount(b->textureScaleU);
    int nv = TileCount(b->textureScaleV);
    b->textureOffsetU = static_cast<float>(Random(&b->seed) % nu) / nu;
    b->textureOffsetV = static_cast<float>(Random(&b->seed) % nv) / nv;
}

// Overwrites the whole current set, including quads already written but not yet drawn. Without
// alpha, the alpha of those quads is kept.
void FillColors(float rgba[4], bool withAlpha)
{
    float* colors = CurrentSet().colors;
    for (int v = 0; v < kVertices; v++)
        for (int k = 0; k < (withAlpha ? 4 : 3); k++)
            colors[v * 4 + k] = rgba[k];
}

Array* HandlerPositions(Point* p)
{
    return positionHandler ? positionHandler(p) : nullptr;
}

// The positions to stamp for p: the handler's list, or p alone.
template <typename Visit> void ForEachPosition(Point p, Visit visit)
{
    // The handler gets the address of this local copy, so anything it writes there is what the
    // single visit below receives.
    Array* list = HandlerPositions(&p);
    if (!list || Array_Length(list) == 0) {
        visit(p);
        return;
    }
    for (ArrayIterator i = Array_Iterator(list); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        const Point* q = static_cast<const Point*>(ArrayIterator_GetData(i));
        if (q)
            visit(*q);
    }
}

bool SameRect(Rect a, Rect b)
{
    return std::fabs(a.origin.x - b.origin.x) < kEpsilon && std::fabs(a.origin.y - b.origin.y) < kEpsilon &&
           std::fabs(a.size.width - b.size.width) < kEpsilon && std::fabs(a.size.height - b.size.height) < kEpsilon;
}

void AddToDirty(Rect* dirty, Rect box)
{
    *dirty = SameRect(*dirty, RectNull) ? box : RectUnion(*dirty, box);
}

// A quad's corner factors and half extents.
struct Corners {
    float a, b, c, d;
    float mx, my;
};

// Rotates a stretched square and keeps its corner offsets as factors of the half size. Unrotated
// and unstretched, all four factors are 1. At 45 degrees a and c are 0 while b and d are about
// 1.414, so the quad is a diamond and its box is 1.414 times as wide. mx and my give the box that
// encloses the rotated quad.
Corners MakeCorners(float sx, float sy, float c, float s)
{
    Corners k;
    k.a = sx * c - sy * s;
    k.b = sx * c + sy * s;
    k.c = sy * c - sx * s;
    k.d = sy * c + sx * s;
    k.mx = std::max(std::fabs(k.a), std::fabs(k.b));
    k.my = std::max(std::fabs(k.c), std::fabs(k.d));
    return k;
}

Rect StampBox(Point q, float h, const Corners& k)
{
    return RectMake(q.x - h * k.mx, q.y - h * k.my, 2 * h * k.mx, 2 * h * k.my);
}

// Writes the quad's four positions and, with a grain, its grain coordinates
// (origin g, offsets ou, ov) at the brush's vertex index.
void WriteQuad(Brush* b, Point q, float h, const Corners& k, Point g, float ou, float ov)
{
    // Needs room for four vertices at `vertexIndex`. CountQuad provides it by emptying a batch as
    // soon as it is full.
    const float xs[4] = {q.x - h * k.a, q.x - h * k.b, q.x + h * k.b, q.x + h * k.a};
    const float ys[4] = {q.y - h * k.d, q.y + h * k.c, q.y - h * k.c, q.y + h * k.d};
    float* positions = CurrentSet().positions;
    for (int v = 0; v < 4; v++) {
        int index = b->vertexIndex + v;
        positions[index * 2] = xs[v];
        positions[index * 2 + 1] = ys[v];
        if (b->textureId != 0) {
            buffers.grainCoordinates[index * 2] = ou + (xs[v] - g.x) * b->textureScaleU;
            buffers.grainCoordinates[index * 2 + 1] = ov + (ys[v] - g.y) * b->textureScaleV;
        }
    }
    b->vertexIndex += 4;
}

// Keeps its own index beside the vertex index, so it must run exactly once for each WriteQuad or
// colours would land on the wrong quads.
void WriteQuadColor(Brush* b, const float rgb[3], float alpha)
{
    VertexSet& set = CurrentSet();
    for (int v = 0; v < 4; v++) {
        int index = b->colorIndex + v;
        for (int k = 0; k < 3; k++)
            set.colors[index * 4 + k] = rgb[k];
        set.colors[index * 4 + 3] = alpha;
        if (b->textureId != 0)
            set.blendColors[index * 4] = b->textureBlendFactor;
    }
    b->colorIndex += 4;
}

void DrawBatch(Brush* b, int32_t count, int32_t blendFunc)
{
    if (renderShader && count > 0) {
        const void* indices = buffers.indices;
        // The maximum applies to alpha only. The first pass writes alpha alone with the maximum
        // equation, the second writes colour alone with addition, and then the full mask is
        // restored. The equation is left at addition, which the ordinary path relies on.
        if (blendFunc == static_cast<int32_t>(kBlendMax)) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            glBlendEquation(kBlendMax);
            Context_GlDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, indices, renderShader);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            glBlendEquation(kBlendAdd);
            Context_GlDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, indices, renderShader);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            Context_GlDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_BYTE, indices, renderShader);
        }
    }
    // Done even when nothing could be drawn, so the indices never run past the arrays. The batch
    // still counts as drawn stamps.
    b->stampsDrawn += b->batchCount;
    b->batchCount = b->vertexIndex = b->colorIndex = 0;
}

// Counts a quad; a full batch is drawn at once.
void CountQuad(Brush* b, bool tap)
{
    b->batchCount += 1;
    if (b->batchCount < kQuads)
        return;
    // Does nothing if rendering is already open, so several full batches of one segment share a
    // single setup. The caller closes it with Brush_DidRender.
    Brush_WillRender(b, tap);
    if (tap)
        DrawBatch(b, kIndices, static_cast<int32_t>(kBlendAdd));
    else
        Brush_DrawElements(b, kIndices);
}

bool CurrentLayerIsWet()
{
    Layer* layer = DrawingRenderer_GetCurrentLayer();
    return layer && Layer_IsWet(layer);
}

bool MixingActive(Brush* b)
{
    return Brush_IsColorMixActive(b);
}

// Per-segment values of RenderLine that a stamp placement reads.
struct Segment {
    Point dir;
    float c, s;          // stamp rotation
    // Includes the stretch left over from the previous segment, so it can be longer than the
    // segment itself.
    float distance;      // D
    float travelled;
    bool stampsMode;
    bool resting; // a stamp by time where the walk has ended (no spacing left)
    bool angleJitter, positionJitter, opacityJitter, sizeJitter, colorJitter;
    Rect dirty;
};

// The result times the stamp's size is the step between stamps. Squashed tips are spaced more
// closely when moving along their short side: with a flow of 0.1 and a squash of 0.5 the factor is
// 0.05 there and 0.1 at a right angle to it. Pencil tilt divides the factor when `tiltFlow` is
// positive.
float SpacingFactor(Brush* b, const Segment& seg, bool withTilt)
{
    float f = b->flow;
    if (std::fabs(b->squash - 1.0f) >= kEpsilon) {
        float stampAngle = AngleOf(seg.c, seg.s);
        f = b->flow * (1.0f + std::fabs(std::sin(std::atan2(seg.dir.y, seg.dir.x) - stampAngle)) * (b->squash - 1.0f));
    }
    if (withTilt && usePencil)
        f = f / (1.0f + b->tiltFlow * b->tilt);
    return f;
}

void JitterColor(float rgb[3], float dh, float ds, float dl)
{
    float hsl[3];
    RGBToHSL(rgb, hsl);
    // Adding 360 first keeps the remainder positive for a negative shift: 10 + 360 - 30 gives 340,
    // where 10 - 30 alone would give -20.
    hsl[0] = std::fmod(hsl[0] + 360.0f + dh, 360.0f);
    hsl[1] = ColorHSL_ClampUnit(hsl[1] + ds);
    hsl[2] = ColorHSL_ClampUnit(hsl[2] + dl);
    HSLToRGB(hsl, rgb);
}

// Builds one stamp from the brush's current position, size and alpha, then writes a quad for each
// position the handler returns. The jitters work on local copies, so the walk itself is not
// displaced. The order of the draws on the brush's seed is part of how a stroke replays.
void PlaceStamp(Brush* b, Segment& seg)
{
    Point p = b->position;
    // Records how far this stamp lies from the segment's end, for the next segment to start with.
    // A resting stamp has already walked past the end, and the subtraction would carry over a
    // wrong length.
    if (!seg.resting)
        b->remainder = seg.distance - seg.travelled;
    float t, u;
    Brush_ComputeJitters(b, &t, &u);
    const BrushJitterState& j = b->jitter;

    float h = seg.stampsMode && b->stampsWidth > 0 ? b->stampsHalfSize : b->halfSize;
    float alpha = seg.stampsMode && b->stampsOpacity > 0 ? b->stampsOpacity : b->currentAlpha;
    float c = seg.c, s = seg.s;
    float k = b->dabScale;

    if (seg.angleJitter) {
        float aj = b->angleJitter;
        Rotate(seg.c, seg.s, -kPi * aj + 2 * kPi * aj * Random_Unit(&b->seed), &c, &s);
    }
    if (seg.positionJitter) {
        // The y offset runs along the direction of travel and the x offset across it. Both scale
        // with the half size before size jitter is applied, so the two jitters stay independent.
        float jx = j.previousX * u + j.nextX * t;
        float jy = j.previousY * u + j.nextY * t;
        p.x += h * k * (jy * seg.dir.x - jx * seg.dir.y);
        p.y += h * k * (jy * seg.dir.y + jx * seg.dir.x);
    }
    if (seg.opacityJitter) {
        float oj = b->opacityJitter;
        // Opacity jitter can only lower alpha: with 0.4 and an alpha of 0.5 the result lies
        // between 0.3 and 0.5.
        alpha = (1 - oj) * alpha + oj * alpha * Random_Unit(&b->seed);
    }
    float rgb[3] = {b->color[0], b->color[1], b->color[2]};
    if (seg.colorJitter)
        JitterColor(rgb, j.previousColor[0] * u + j.nextColor[0] * t, j.previousColor[1] * u + j.nextColor[1] * t,
                    j.previousColor[2] * u + j.nextColor[2] * t);
    if (seg.sizeJitter)
        h = h * (j.previousSize * u + j.nextSize * t);
    h = h * k;

    float sx = 1.0f, sy = b->squash;
    if (usePencil) {
        Point az = azimuthVector;
        float rx = b->tilt * (-b->tiltScatterX / 2 + b->tiltScatterX * Random_Unit(nullptr));
        float ry = b->tilt * b->tiltScatterY * Random_Unit(nullptr);
        p.x += h * k * (ry * az.x - rx * az.y);
        p.y += h * k * (ry * az.y + rx * az.x);
        // a1 and a2 tell how far the pen's azimuth lies along and across the stamp. When they line
        // up, a1 is 1 and a2 is 0, so `tiltScaleX` stretches the first axis and `tiltScaleY` the
        // second; with `tiltScaleX` 2 and tilt 0.5, sx is 2. At a right angle the two scales swap.
        float a1 = std::fabs(az.x * c + az.y * s);
        float a2 = std::fabs(az.y * c - az.x * s);
        sx = 1 + (a1 * b->tiltScaleX + a2 * b->tiltScaleY) * b->tilt;
        sy = b->squash * (1 + (a2 * b->tiltScaleX + a1 * b->tiltScaleY) * b->tilt);
    }
    Corners corners = MakeCorners(sx, sy, c, s);

    BrushColorMixing& m = b->mixing;
    bool mixing = MixingActive(b);
    // Comes before the quads are written, because their colour reads `mixedColor` below.
    if (mixing && m.mixDistance >= m.mixStartDistance)
        Brush_MixColor(b, p);

    Point scale = contentScaleFactor;
    Point depositPoint = PointMake(p.x * scale.x, p.y * scale.y);
    // The wet paint is as wide as the dab: a procedural dab's quad is padded
    // beyond it (by k) for its soft fall-off and texture size.
    float depositSize = 2 * std::max(scale.x, scale.y) * h / k;
    bool mixSwitch = Brush_IsColorMixEnabled(b) && m.hasColorMix;

    ForEachPosition(p, [&](Point q) {
        AddToDirty(&seg.dirty, StampBox(q, h, corners));
        // Drawn again for every position, so the number of positions the handler returns affects
        // the seed.
        if (b->textureSpace == BrushTextureSpaceRandom)
            DrawTextureOffsets(b);
        // Decides how the grain follows the brush. At intensity 0 the origin is fixed and the
        // grain stays pinned to the page; at 1 it moves with the stamp, so each stamp shows the
        // same piece of grain.
        Point g = PointMake((q.x - b->textureAnchor.x) * b->textureCurveFlowIntensity,
                            (q.y - b->textureAnchor.y) * b->textureCurveFlowIntensity);
        WriteQuad(b, q, h, corners, g, b->textureOffsetU, b->textureOffsetV);
        if (m.mixRateIn <= 0) {
            WriteQuadColor(b, rgb, alpha);
            if (mixSwitch && ColorMap_GetMask() != 0 && m.writeColorMap) {
                const float colour[4] = {b->color[0], b->color[1], b->color[2], alpha};
                Brush_WriteColorMap(b, colour, depositPoint, depositSize);
            }
        } else {
            // Squared, so the brush's own colour fades quickly: a `mixColor` of 0.5 leaves a
            // quarter of it and takes three quarters from the mixed colour.
            float mm = m.mixColor * m.mixColor;
            float base[3];
            for (int i = 0; i < 3; i++) {
                base[i] = m.mixWithTransparency ? 1.0f : rgb[i];
                if (mixSwitch)
                    base[i] = base[i] * mm + m.mixedColor[i] * (1 - mm);
            }
            WriteQuadColor(b, base, alpha);
            if (mixSwitch) {
                // The quad has already been written with its mixed colour; only what goes into the
                // colour map is reset to white.
                if (m.mixWithTransparency)
                    base[0] = base[1] = base[2] = 1.0f;
                if (m.writeColorMap) {
                    const float colour[4] = {base[0], base[1], base[2], alpha};
                    Brush_WriteColorMap(b, colour, depositPoint, depositSize);
                }
            }
        }
        // Must follow both writes, because it may draw the batch and reset the indices they use.
        CountQuad(b, false);
    });
}

// Orientation at the segment start; false when an auto-oriented brush is
// still counting down (the segment draws nothing).
bool OrientSegment(Brush* b, Segment& seg, float target, float* angleStep)
{
    *angleStep = 0;
    // The pencil's azimuth takes precedence over every other orientation setting, and after it a
    // fixed rotation applies when neither following mode is on.
    if (b->pencilOriented && usePencil) {
        Point az = azimuthVector;
        float pc = b->pencilRotation[0], ps = b->pencilRotation[1];
        seg.c = az.x * pc - az.y * ps;
        seg.s = az.y * pc + az.x * ps;
        return true;
    }
    if (!b->oriented && !b->autoOriented) {
        seg.c = b->rotation[0];
        seg.s = b->rotation[1];
        return true;
    }
    if (b->oriented) {
        if (b->period < 1) {
            b->angle = target;
        } else {
            float twoPi = 2 * kPi;
            // Moves the angle by a full turn when that makes the way to the target shorter. From
            // 3.0 to -3.0 the difference is 6.0, but from 3.0 - 6.28 it is only about 0.28, so the
            // stamp turns by 0.28 instead of almost all the way round.
            if (std::fabs(b->angle - target) > std::fabs(b->angle + twoPi - target))
                b->angle += twoPi;
            else if (std::fabs(b->angle - target) > std::fabs(b->angle - twoPi - target))
                b->angle -= twoPi;
            *angleStep = (target - b->angle) / b->period;
            b->angle += *angleStep;
        }
    } else {
        // While counting down, the angle follows the stroke and nothing is drawn. The length of
        // those segments stays in `remainder` and the position does not move, so the walk later
        // starts from where the stroke began. After the countdown this branch no longer changes
        // the angle.
        b->autoOrientCountdown -= 1;
        if (b->autoOrientCountdown > 0) {
            b->angle = target;
            return false;
        }
    }
    float rc = b->rotation[0], rs = b->rotation[1];
    seg.c = rc * std::cos(b->angle) - rs * std::sin(b->angle);
    seg.s = rs * std::cos(b->angle) + rc * std::sin(b->angle);
    return true;
}

float TiltTarget(Brush* b, float share)
{
    if (!usePencil)
        return 0;
    const float low = 0.31415927f;
    // Moves from the altitude of the last completed step towards the present one by `share`. The
    // result is 0 for a steep pen and 1 for a flat one: with a `tiltMinimum` of 0, an altitude of
    // 0.942 lies halfway between 0.314 and 1.571 and gives 0.5.
    float alt = b->altitude + (altitudeAngle - b->altitude) * share;
    float maxAlt = kPi / 2 - b->tiltMinimum;
    if (alt > maxAlt)
        return 0;
    if (alt < low)
        return 1;
    return 1 - (alt - low) / (maxAlt - low);
}

} // namespace

void Brush_SetHandler(BrushPositionHandler handler)
{
    positionHandler = handler;
}

BrushPositionHandler Brush_GetHandler()
{
    return positionHandler;
}

// Any value other than 1 selects set 0. The position and colour getters then return different
// arrays, so pointers taken earlier still refer to the old set.
void Brush_SetUnit(int32_t unit)
{
    buffers.current = unit == 1 ? 1 : 0;
}

int32_t Brush_GetUnit()
{
    return buffers.current == 1 ? 1 : 0;
}

const float* Brush_GetVertexPositions()
{
    return CurrentSet().positions;
}

const float* Brush_GetVertexColors()
{
    return CurrentSet().colors;
}

const float* Brush_GetGrainCoordinates()
{
    return buffers.grainCoordinates;
}

const uint8_t* Brush_GetIndexTable()
{
    return buffers.indices;
}

void Brush_NotifyColorChange(Brush* b)
{
    FillColors(b->color, false);
}

void Brush_AnimateBrushWidth(Brush* b, float x)
{
    // Keeps a quarter of the present width and takes the rest from the interpolated one, which
    // softens sudden changes. From 10 towards 20, repeated calls with x = 1 give 17.5 and then
    // 19.375, approaching the target without reaching it at once.
    b->width = 0.25f * b->width + 0.75f * ((1 - x) * b->widthStart + x * b->widthTarget);
}

void Brush_BeginCurve(Renderer* renderer)
{
    // The cast is valid only while the renderer is the first member of Brush; the other entry
    // points depend on this too.
    Brush* b = reinterpret_cast<Brush*>(renderer);
    b->curveBegun = true;
    b->stampCredit = 0;
    b->inRender = false;
    b->noStampYet = true;
    b->tapPending = false;
    b->stampsDrawn = b->batchCount = b->vertexIndex = b->colorIndex = 0;
    b->remainder = 0;
    b->textureAnchor = PointMake(0, 0);
    b->anchorSet = false;
    FillColors(b->color, true);
    if (MixingActive(b))
        Brush_ResetColorMixing(b);
    if (Brush_HasKeyedJitter(b)) {
        // The keys are not drawn here. The first stamp draws them, so a stroke that places nothing
        // leaves these draws unspent.
        b->jitter.first = true;
        b->jitter.travelled = 0;
    }
    if (b->autoOriented)
        b->autoOrientCountdown = b->period;
    if (b->textureId != 0) {
        if (b->textureSpace == BrushTextureSpaceBrush || b->textureSpace == BrushTextureSpaceRandom) {
            DrawTextureOffsets(b);
        } else {
            b->textureOffsetU = b->textureOffsetV = 0;
        }
    }
}

// Places the stamps of one segment at even spacing, carrying the unfinished step over to the next.
// With a step of 4, a first segment of 10 gets stamps at 0, 4 and 8 and leaves 2. A straight
// continuation of 10 then has a distance of 12 measured from the last stamp, gets stamps at 4 and
// 8, and leaves 4. Quads that do not fill a batch stay in the arrays until Brush_Flush.
void Brush_RenderLine(const RendererLineArguments* arguments)
{
    Brush* b = reinterpret_cast<Brush*>(arguments->renderer);
    Point from = arguments->from, to = arguments->to;
    float share = arguments->share;
    bool first = b->curveBegun || b->debug;

    if (!b->anchorSet) {
        b->textureAnchor = from;
        b->anchorSet = true;
    }
    if (first)
        b->altitude = altitudeAngle;
    // Has to run before the altitude is updated below, since it interpolates from the old value.
    float tiltTarget = TiltTarget(b, share);
    if (share >= 1)
        b->altitude = altitudeAngle;
    if (first) {
        b->width = b->widthStart;
        b->position = from;
        b->stampsHalfSize = Brush_GetRenderSize(b, true) / 2;
        b->halfSize = Brush_GetRenderSize(b, false) / 2;
        b->currentAlpha = b->color[3];
        b->tilt = tiltTarget;
        b->curveBegun = false;
    } else {
        // The next width change then begins at the width the last segment actually reached.
        b->widthStart = b->width;
    }

    Segment seg{};
    // Aims from the last stamp rather than from the segment's start, so the walk heads for the new
    // end point even after a bend.
    seg.dir = PointMake(to.x - b->position.x, to.y - b->position.y);
    float dirLength = Length(seg.dir);
    // A segment of zero length keeps a zero direction instead of dividing by zero.
    if (dirLength > 0)
        seg.dir = PointMake(seg.dir.x / dirLength, seg.dir.y / dirLength);
    seg.distance = b->remainder + Length(PointMake(to.x - from.x, to.y - from.y));
    b->remainder = seg.distance;

    float target = b->oriented || b->autoOriented ? -std::atan2(seg.dir.x, seg.dir.y) : b->angle;
    if (first)
        b->angle = target;
    float angleStep = 0;
    if (!OrientSegment(b, seg, target, &angleStep)) {
        if (arguments->dirty)
            *arguments->dirty = RectNull;
        return;
    }
    float f = SpacingFactor(b, seg, true);

    seg.travelled = 0;
    float alphaStart = b->currentAlpha, alphaEnd = b->color[3];
    float tiltStart = b->tilt, tiltEnd = tiltTarget;
    seg.angleJitter = Active(b->angleJitter);
    seg.positionJitter = Active(b->positionJitter);
    seg.opacityJitter = Active(b->opacityJitter);
    seg.sizeJitter = Active(b->sizeJitter);
    seg.colorJitter = Active(b->hueJitter) || Active(b->saturationJitter) || Active(b->lightnessJitter);
    seg.dirty = RectNull;

    seg.stampsMode = b->speedThreshold > 0 && Brush_Speed < b->speedThreshold;
    // Credit builds up over calls: 30 stamps per second at a full share adds 0.5 each time. A
    // resting brush therefore stamps on the first call, which takes the credit to -0.5, skips the
    // second at 0 and stamps again on the third.
    if (seg.stampsMode) {
        // Credit beyond what one segment may place is never spent, and a
        // credit that large would no longer count down by one.
        b->stampCredit = std::min(b->stampCredit + b->stampsPerSecond * share / 60.0f,
                                  static_cast<float>(SettingLimits_MaximumDabsPerSegment));
        if (b->stampCredit > 0)
            first = true;
    }
    // A walk that cannot advance places nothing (it would never end).
    bool stalled = !(f * b->halfSize * 2 > 0);
    bool mixing = MixingActive(b);

    // The bound counts passes, not stamps. In a continued segment the first pass may only take a
    // step.
    for (int32_t placed = 0; (!stalled || seg.stampsMode) && placed <= SettingLimits_MaximumDabsPerSegment;
         ++placed) {
        // A slow brush stamps by time, and still walks the segment at its
        // spacing: the stroke reaches where the pen went however slowly it
        // went, and time stamps left over pile up where it rests.
        bool walking = !stalled && seg.distance > seg.travelled;
        bool timed = seg.stampsMode && b->stampCredit > 0;
        if (!walking && !timed && !b->debug)
            break;
        if (timed)
            b->stampCredit -= 1;
        seg.resting = seg.stampsMode && !walking;
        // False just on the first pass of a continued segment, where the current position already
        // holds the previous segment's last stamp.
        if (first)
            PlaceStamp(b, seg);
        if (b->debug)
            break;
        first = true;
        float step = SettingLimits_WalkStep(f * b->halfSize * 2, seg.distance);
        // Written as a negation so that a NaN step is caught as well.
        if (!(step > 0)) {
            if (!seg.stampsMode)
                break;
            step = 0;
        }
        // A step too small to move the count on would never end the walk.
        if (seg.travelled + step == seg.travelled) {
            if (!seg.stampsMode)
                break;
            // Ends the walk but not the loop: the remaining passes only use up the timed credit.
            stalled = true;
        }
        seg.travelled += step;
        // State moves on only while the step ends inside the segment. Otherwise the position stays
        // at the last stamp, and `remainder` carries the rest.
        if (seg.travelled < seg.distance) {
            float x = seg.travelled / seg.distance;
            if (mixing)
                b->mixing.mixDistance += step;
            b->jitter.travelled += step;
            b->position.x += step * seg.dir.x;
            b->position.y += step * seg.dir.y;
            Brush_AnimateBrushWidth(b, x);
            b->halfSize = Brush_GetRenderSize(b, false) / 2;
            if (alphaEnd != alphaStart)
                b->currentAlpha = alphaStart + x * (alphaEnd - alphaStart);
            float tilt = tiltStart + x * (tiltEnd - tiltStart);
            // Tilt changes by at most 0.001 per step, so a sudden change of the pen is spread over
            // many stamps.
            b->tilt = std::clamp(tilt, b->tilt - 0.001f, b->tilt + 0.001f);
        } else if (seg.stampsMode) {
            // Slow or resting, the brush has reached the segment's end: its
            // dabs by time take the width and alpha it is heading to (the
            // pressure of the held pen), not the ones it had when it stopped.
            Brush_AnimateBrushWidth(b, 1.0f);
            b->halfSize = Brush_GetRenderSize(b, false) / 2;
            b->currentAlpha = alphaEnd;
        }
        // Turns one step per pass until less than a step from the target is left. The spacing
        // depends on the stamp's angle, so it is worked out again.
        if (!b->pencilOriented && !usePencil && b->oriented && std::fabs(b->angle - target) > std::fabs(angleStep)) {
            b->angle += angleStep;
            float rc = b->rotation[0], rs = b->rotation[1];
            seg.c = rc * std::cos(b->angle) - rs * std::sin(b->angle);
            seg.s = rs * std::cos(b->angle) + rc * std::sin(b->angle);
            f = SpacingFactor(b, seg, false);
        }
    }
    // Closes a setup opened by a full batch, and does nothing when none was opened.
    Brush_DidRender(b);
    if (arguments->dirty)
        *arguments->dirty = seg.dirty;
}

// Sets program, blending, grain, tip and arrays once per opened rendering. The flag is raised even
// without a program, so that Brush_DidRender still pairs with this call.
void Brush_WillRender(Brush* b, bool tap)
{
    if (b->inRender)
        return;
    b->inRender = true;
    Shader* shader = tap && b->tapShader ? b->tapShader : b->shader;
    renderShader = shader;
    if (!shader)
        return; // nothing can be drawn without a program
    Shader_Use(shader);
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    if (tap)
        Context_GlBlendFunc(b->tapBlendSrcFactor, b->tapBlendDstFactor);
    else
        Context_GlBlendFunc(b->blendSrcFactor, b->blendDstFactor);
    bool grain = b->textureId != 0;
    if (grain) {
        grainColor[0] = b->textureBlendFactor;
        grainColor[1] = static_cast<float>(b->textureMode);
        grainColor[2] = b->textureHasColor ? 1.0f : 0.0f;
        grainColor[3] = b->textureInverted ? 1.0f : 0.0f;
        const float unit1[4] = {0, b->textureGamma, b->textureHeightFactor, tap ? 0.0f : b->textureModeFactor};
        const float unit2[4] = {b->textureModeLevelClip, b->textureModeLevelGamma, 0, 0};
        Context_GlColorUnit(unit1, 1, shader);
        Context_GlColorUnit(unit2, 2, shader);
    }
    Context_GlColor(grain ? grainColor : white, shader);
    Array* tips = tap && Array_Length(b->tapTipTextures) > 0 ? b->tapTipTextures : b->tipTextures;
    uint32_t count = Array_Length(tips);
    if (count > 0) {
        // One tip is picked per setup, so all batches drawn before the next Brush_DidRender share
        // it. The draw uses the process-wide generator and leaves the brush's seed alone.
        uint32_t pick = static_cast<uint32_t>(Random(nullptr)) % count;
        // An image of the list that did not load is passed over: texture 0
        // would stamp a solid square.
        for (uint32_t tried = 0; tried < count && !Array_Get(tips, pick); ++tried)
            pick = (pick + 1) % count;
        Context_GlBindTexture(static_cast<GLuint>(reinterpret_cast<uintptr_t>(Array_Get(tips, pick))), shader);
    }
    if (grain)
        Context_GlBindTextureUnit(b->textureId, GL_TEXTURE1, shader);
    Context_GlTexCoordPointer(buffers.tipCoordinates, 0, shader);
    if (grain)
        Context_GlTexCoordPointerUnit(buffers.grainCoordinates, GL_TEXTURE1, 0, shader);
    Context_GlTranslate(0, 0, -1);
    Context_GlVertexPointer(CurrentSet().positions, 0, shader);
    Context_GlColorPointer(CurrentSet().colors, 0, shader);
    if (grain)
        Context_GlColorPointerUnit(CurrentSet().blendColors, 1, 0, shader);
}

void Brush_DrawElements(Brush* b, int32_t count)
{
    DrawBatch(b, count, b->blendFunc);
}

void Brush_DidRender(Brush* b)
{
    if (!b->inRender)
        return;
    if (renderShader)
        Context_GlEndModelView();
    b->inRender = false;
    // Cleared by an actual drawing, not by placing a stamp; Brush_EndCurve relies on this to
    // recognise a tap.
    b->noStampYet = false;
}

bool Brush_Flush(const RendererFlushArguments* arguments)
{
    Brush* b = reinterpret_cast<Brush*>(arguments->renderer);
    if (b->stampsDrawn == 0 && b->tapPending) {
        // Only unit 0 renders the tap. The other unit is cleared to white unless the layer is wet,
        // and the tap stays pending.
        if (Brush_GetUnit() == 0) {
            Renderer_RenderTap(arguments->renderer, b->position, arguments->dirty);
            b->tapPending = false;
        } else if (!CurrentLayerIsWet()) {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        return true;
    }
    // A single stamp is held back unless the flush is forced, so a very short stroke can still end
    // as a tap instead of showing both.
    if (!arguments->force && b->stampsDrawn + b->batchCount < 2)
        return false;
    if (b->batchCount > 0) {
        Brush_WillRender(b, false);
        Brush_DrawElements(b, 6 * b->batchCount);
        Brush_DidRender(b);
    }
    return true;
}

void Brush_EndCurve(Renderer* renderer)
{
    Brush* b = reinterpret_cast<Brush*>(renderer);
    // Stamps still waiting in the batch do not count. The tap discards them when it is rendered.
    if (b->noStampYet)
        b->tapPending = true;
    if (MixingActive(b) && b->mixing.ringCount > 0)
        Brush_FlushColorMap(b);
}

void Brush_RenderTap(const RendererTapArguments* arguments)
{
    Brush* b = reinterpret_cast<Brush*>(arguments->renderer);
    Point point = arguments->point;
    // Forces Brush_WillRender to set up again, now with the tap's program and tip, and drops any
    // stroke stamps still in the batch.
    b->inRender = false;
    b->batchCount = b->vertexIndex = b->colorIndex = 0;

    float h = Brush_GetTapRenderSize(b) / 2;
    float alpha = b->tapColor[3];
    float c = b->tapRotation[0], s = b->tapRotation[1];
    // The tap's jitters all draw on the process-wide generator, so they do not shift the brush's
    // seed.
    if (Active(b->tapAngleJitter)) {
        float aj = b->tapAngleJitter;
        Rotate(c, s, -kPi * aj + 2 * kPi * aj * Random_Unit(nullptr), &c, &s);
    }
    if (Active(b->tapPositionJitter)) {
        float pj = b->tapPositionJitter;
        // With a half size of 10 and a jitter of 0.5 the point moves by up to 5 on each axis.
        point.x += h * (-pj + 2 * pj * Random_Unit(nullptr));
        point.y += h * (-pj + 2 * pj * Random_Unit(nullptr));
    }
    if (Active(b->tapOpacityJitter)) {
        float oj = b->tapOpacityJitter;
        alpha = (1 - oj) * alpha + oj * alpha * Random_Unit(nullptr);
    }
    float rgb[3] = {b->tapColor[0], b->tapColor[1], b->tapColor[2]};
    if (Active(b->tapHueJitter) || Active(b->tapSaturationJitter) || Active(b->tapLightnessJitter)) {
        float hj = b->tapHueJitter, sj = b->tapSaturationJitter, lj = b->tapLightnessJitter;
        float dh = -180 * hj + 360 * hj * Random_Unit(nullptr);
        float ds = -sj + 2 * sj * Random_Unit(nullptr);
        float dl = -lj + 2 * lj * Random_Unit(nullptr);
        JitterColor(rgb, dh, ds, dl);
    }
    if (Active(b->tapSizeJitter)) {
        float sj = b->tapSizeJitter;
        h = h * ((1 - sj) + sj * Random_Unit(nullptr));
    }
    // Must choose by the same test as the tip lookup in Brush_WillRender, or the quad would be
    // scaled for a different image.
    h = h * (Array_Length(b->tapTipTextures) > 0 ? b->tapDabScale : b->dabScale);
    Corners corners = MakeCorners(1, b->tapSquash, c, s);
    if (b->mixing.mixRateIn > 0 && b->mixing.mixWithTransparency)
        rgb[0] = rgb[1] = rgb[2] = 1.0f;

    Rect dirty = RectNull;
    ForEachPosition(point, [&](Point q) {
        AddToDirty(&dirty, StampBox(q, h, corners));
        WriteQuad(b, q, h, corners, PointMake(0, 0), 0, 0);
        WriteQuadColor(b, rgb, alpha);
        CountQuad(b, true);
    });
    if (arguments->dirty)
        *arguments->dirty = dirty;
    // Full batches may already have opened the rendering, in which case this does nothing. The
    // draw that follows takes the quads left over and skips GL when there are none.
    Brush_WillRender(b, true);
    DrawBatch(b, 6 * b->batchCount, static_cast<int32_t>(kBlendAdd));
    Brush_DidRender(b);
}

/*
 * Drags or averages colour along a stroke, working on a copy of the layer in memory.
 * Smudge_WillRenderOnLayer fetches the layer's pixels and resets the stroke, Smudge_RenderLine
 * walks each segment and stamps square blocks into the copy, and Smudge_Flush uploads the touched
 * rectangle to the texture. That order is needed, because without an accepted layer the other two
 * do nothing. Between stamps the record carries the cursor, the block picked up last and the dirty
 * rectangle. Changing the width, angle jitter or brush image rebuilds the masks that stamping
 * reads.
 */
#include "brushes/Smudge.h"

#include "brushes/SettingLimits.h"

#include "renderer/DrawingRendererState.h"
#include "runtime/Array.h"
#include "runtime/AssetManager.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char* const kTag = "SMUDGE";
// The widest block in pixels (its masks and buffers are kept per pixel).
constexpr int32_t maximumWidthPixels = 1024;

// Entries are placed by slot number: 1, 2, 9 and 16 are filled. The tap slots are empty, so a tap
// draws nothing, and the empty CanRelyOnScissor slot makes its dispatcher answer true.
const RendererOperations smudgeOperations = {
    nullptr,
    Smudge_RenderLine,
    Smudge_Flush,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    Smudge_GetDependencies,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    Smudge_WillRenderOnLayer,
    nullptr, nullptr, nullptr, nullptr,
};

// Brush sizes are one number, so where the two axes scale differently the smaller scale is used
// for them; positions are scaled per axis in Smudge_RenderLine.
float SmallerScale()
{
    return std::min(contentScaleFactor.x, contentScaleFactor.y);
}

// A uniform fraction in [0, 1] in steps of 1/1000, from the C library.
float RandomFraction()
{
    return float(std::rand() % 1001) / 1000.0f;
}

// Room for a layer of w x h pixels in both full-size buffers; false when
// the memory cannot be had.
bool EnsureBuffers(Smudge* s, int32_t w, int32_t h)
{
    // Four bytes per pixel: 1024 x 768 needs 3145728 bytes. Negative sides count as 0, and the
    // buffers grow but never shrink here, so a smaller layer reuses the room.
    size_t bytes = size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4;
    try {
        if (s->layerPixels.size() < bytes)
            s->layerPixels.resize(bytes);
        if (s->flushPixels.size() < bytes)
            s->flushPixels.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Reads the block of side n at (x, y) of the copy; outside rows and columns
// repeat the nearest edge pixel.
void ReadBlock(const Smudge* s, int32_t x, int32_t y, int32_t n, uint8_t* block)
{
    // An empty layer has no edge pixel to repeat, and the clamps below need an upper bound of at
    // least 0, so the block becomes transparent black.
    if (s->layerWidth <= 0 || s->layerHeight <= 0) {
        std::memset(block, 0, size_t(n) * n * 4);
        return;
    }
    for (int32_t j = 0; j < n; j++) {
        // For x = -2 and n = 4 the same clamp on columns reads 0, 0, 0, 1.
        int32_t row = std::clamp(y + j, 0, s->layerHeight - 1);
        const uint8_t* source = &s->layerPixels[size_t(row) * s->layerWidth * 4];
        for (int32_t k = 0; k < n; k++) {
            int32_t column = std::clamp(x + k, 0, s->layerWidth - 1);
            std::memcpy(block + (size_t(j) * n + k) * 4, source + size_t(column) * 4, 4);
        }
    }
}

// Writes the part of the block inside the layer back into the copy.
void WriteBlock(Smudge* s, int32_t x, int32_t y, int32_t n, const uint8_t* block)
{
    // k0 and k1 bound the block's columns that lie on the layer. With x = -3, n = 8 and a wide
    // layer they are 3 and 8, so five pixels land at columns 0 to 4.
    int32_t k0 = std::max(0, -x);
    int32_t k1 = std::min(n, s->layerWidth - x);
    if (k1 <= k0)
        return;
    for (int32_t j = 0; j < n; j++) {
        int32_t row = y + j;
        if (row < 0 || row >= s->layerHeight)
            continue;
        std::memcpy(&s->layerPixels[(size_t(row) * s->layerWidth + (x + k0)) * 4], block + (size_t(j) * n + k0) * 4,
                    size_t(k1 - k0) * 4);
    }
}

// Grows the dirty rectangle to the union with a block. The block may hang over the layer's edge,
// since Smudge_Flush does the clipping.
void ExtendDirty(Smudge* s, int32_t x, int32_t y, int32_t n)
{
    // All four fields are tested because a real block may also start at (-1, -1); only the zero
    // size tells the unset state from it.
    if (s->dirtyX == -1 && s->dirtyY == -1 && s->dirtyWidth == 0 && s->dirtyHeight == 0) {
        s->dirtyX = x;
        s->dirtyY = y;
        s->dirtyWidth = s->dirtyHeight = n;
        return;
    }
    int32_t x0 = std::min(s->dirtyX, x);
    int32_t y0 = std::min(s->dirtyY, y);
    int32_t x1 = std::max(s->dirtyX + s->dirtyWidth, x + n);
    int32_t y1 = std::max(s->dirtyY + s->dirtyHeight, y + n);
    s->dirtyX = x0;
    s->dirtyY = y0;
    s->dirtyWidth = x1 - x0;
    s->dirtyHeight = y1 - y0;
}

void UnsetDirty(Smudge* s)
{
    s->dirtyX = s->dirtyY = -1;
    s->dirtyWidth = s->dirtyHeight = 0;
}

// Needs a layer of at least one pixel, which Smudge_RenderLine checks before any stamp.
const uint8_t* PixelAt(const Smudge* s, int32_t x, int32_t row)
{
    // Offsets outside the layer read its edge.
    x = std::clamp(x, 0, s->layerWidth - 1);
    row = std::clamp(row, 0, s->layerHeight - 1);
    return &s->layerPixels[(size_t(row) * s->layerWidth + x) * 4];
}

// The average colour around the cursor for dulling, as running weighted
// blends of the samples.
void DullingColor(const Smudge* s, uint8_t color[4])
{
    int32_t x = int32_t(s->cursor.x);
    // Cursor y and the copy's rows run in opposite directions: with 100 rows, y = 10 is row 89.
    int32_t row = int32_t(float(s->layerHeight - 1) - s->cursor.y);
    // The factor is a percentage of half the width: width 32 at 100 gives a radius of 16.
    int32_t R = int32_t(std::max(1.0f, float(s->width) * 0.5f * s->dullingRadiusFactor / 100.0f));
    const uint8_t* centre = PixelAt(s, x, row);
    std::memcpy(color, centre, 4);
    if (R < 2)
        return;
    // Large radii are sampled on a grid to bound the work. A radius of 16 gives step 2, so offsets
    // 0 to 16 on both sides make 17 x 17 = 289 samples.
    int32_t step = R > 8 ? R / 8 : 1;
    uint32_t running[4] = {color[0], color[1], color[2], color[3]};
    int32_t n = 0;
    for (int32_t dy = 0; dy <= R; dy += step) {
        for (int32_t dx = 0; dx <= R; dx += step) {
            // A zero offset has no mirrored twin, so it is visited once rather than twice.
            for (int sy = 0; sy < (dy == 0 ? 1 : 2); sy++) {
                for (int sx = 0; sx < (dx == 0 ? 1 : 2); sx++) {
                    int32_t ox = sx ? -dx : dx;
                    int32_t oy = sy ? -dy : dy;
                    const uint8_t* sample = PixelAt(s, x + ox, row + oy);
                    // The weight shrinks as samples come in, 127 for n = 0 and 85 for n = 1, which
                    // approximates a running mean in integers.
                    uint32_t w = 255 / uint32_t(n + 2);
                    if (ox == 0 && oy == 0)
                        w = 255 - uint32_t(n + 1) * (255 / uint32_t(n + 2));
                    for (int c = 0; c < 3; c++)
                        running[c] = (running[c] * (255 - w) + sample[c] * w) / 255;
                    uint32_t alpha = std::min<uint32_t>(running[3] * (255 - w) + sample[3] * w, 65025);
                    running[3] = alpha / 255;
                    // Once the blend is fully transparent its colour is dropped, so that invisible
                    // colour does not tint the samples that follow.
                    if (running[3] == 0)
                        running[0] = running[1] = running[2] = 0;
                    // Restarting the count raises the weight to 127 again, so later samples keep
                    // an influence however many came before.
                    if (++n > R)
                        n = 0;
                }
            }
        }
    }
    for (int c = 0; c < 4; c++)
        color[c] = uint8_t(std::min<uint32_t>(running[c], 255));
}

// Mixes one channel and rounds to the nearest value: 200 over 100 at 0.25 gives 125. The clamp
// matters because the opacity setter accepts values outside 0 to 1.
uint8_t Blend(float top, float bottom, float a)
{
    return uint8_t(std::clamp(std::floor(top * a + bottom * (1 - a) + 0.5f), 0.0f, 255.0f));
}

// Places one block at the cursor: picks up what lies there, mixes it with the carried block or the
// dulling colour through a mask, and writes the result into the copy. The texture itself changes
// at the next flush.
void Stamp(Smudge* s)
{
    int32_t n = s->maskWidth;
    int32_t half = n / 2;
    int32_t x = int32_t(s->cursor.x - float(half));
    // The block is centred on the flipped cursor row. With 100 rows, cursor y = 20 and n = 32, y
    // is 63, and 63 + 16 is row 79, the cursor's own.
    int32_t y = int32_t(float(s->layerHeight - 1) - (s->cursor.y + float(half)));
    ReadBlock(s, x, y, n, s->pickup.data());
    const uint8_t* pick = s->pickup.data();
    // Jitter moves the place written to by up to half its fraction of the width: 0.5 at width 32
    // shifts by -8 to 8 pixels. The pickup stays the block at the unshifted cursor.
    if (std::fabs(s->positionJitter) >= 0.00001f) {
        x += int32_t(float(s->width) * (-s->positionJitter / 2 + s->positionJitter * RandomFraction()));
        y += int32_t(float(s->width) * (-s->positionJitter / 2 + s->positionJitter * RandomFraction()));
        ReadBlock(s, x, y, n, s->jittered.data());
        pick = s->jittered.data();
    }
    ExtendDirty(s, x, y, n);
    size_t count = size_t(n) * n;
    // The first stamp has no earlier colour to drag, so it just loads the carried block and leaves
    // the copy unchanged. Visible smudging starts with the second stamp.
    if (!s->started) {
        std::memcpy(s->carried.data(), s->pickup.data(), count * 4);
        std::memcpy(s->output.data(), s->pickup.data(), count * 4);
        s->started = true;
        return;
    }
    const uint8_t* mask = nullptr;
    const int32_t* index = nullptr;
    if (!s->masks.empty()) {
        // With several rotated masks one is drawn at random per stamp, and its index table must be
        // the one with the same number.
        int32_t which = s->maskCount > 1 ? std::rand() % s->maskCount : 0;
        mask = &s->masks[size_t(which) * count];
        if (!s->maskIndex.empty())
            index = &s->maskIndex[size_t(which) * count];
    }
    uint8_t dulling[4] = {0, 0, 0, 0};
    if (s->mode == SmudgeModeDulling)
        DullingColor(s, dulling);
    for (size_t p = 0; p < count; p++) {
        // Without masks the whole square takes the plain opacity.
        float a = mask ? s->opacity * float(mask[p]) / 255.0f : s->opacity;
        // Under alpha lock the strength follows the existing alpha, so fully transparent pixels
        // get 0 and alpha 128 gets about half.
        if (s->alphaLocked)
            a = a * float(s->pickup[p * 4 + 3]) / 255.0f;
        size_t from = p;
        // The table turns the carried colours by the same angle as the mask. A pixel whose source
        // falls outside the block has -1 and uses its own position.
        if (index && index[p] >= 0)
            from = size_t(index[p]);
        // Alpha is mixed like the colour channels, so transparency is dragged along too. The tests
        // for 0 and 1 copy bytes directly where no mixing is needed.
        for (size_t c = 0; c < 4; c++) {
            uint8_t& out = s->output[p * 4 + c];
            if (s->mode == SmudgeModeDulling)
                out = Blend(dulling[c], s->pickup[p * 4 + c], a);
            else if (a <= 0)
                out = pick[p * 4 + c];
            else if (a >= 1)
                out = s->carried[from * 4 + c];
            else
                out = Blend(s->carried[from * 4 + c], pick[p * 4 + c], a);
        }
    }
    // The carried block is read at rotated indices throughout the loop, so
    // the colour carried to the next step replaces it only now.
    if (s->mode != SmudgeModeDulling)
        std::memcpy(s->carried.data(), s->pickup.data(), count * 4);
    WriteBlock(s, x, y, n, s->output.data());
}

// The brush image's coverage channel, one byte per pixel; empty when the
// image cannot be had.
std::vector<uint8_t> LoadCoverage(const char* name, int32_t* width, int32_t* height)
{
    std::vector<uint8_t> coverage;
    *width = *height = 0;
    AssetData asset = AssetManager_GetAssetData(name);
    if (asset.length <= 0 || !asset.bytes) {
        // The asset is released on the failing path as well, so each fetch is paired with one
        // release.
        AssetManager_ReleaseAssetData(&asset);
        Log(0, kTag, "Brush image %s not found.\n", name);
        return coverage;
    }
    PNGData png{asset.length, static_cast<unsigned char*>(const_cast<void*>(asset.bytes))};
    RawImageData image = Textures_GetRawImageDataFromPNG(&png, 0);
    AssetManager_ReleaseAssetData(&asset);
    if (!image.pixels || image.width == 0 || image.height == 0) {
        Textures_ReleaseRawImageData(&image);
        Log(0, kTag, "Brush image %s cannot be decoded.\n", name);
        return coverage;
    }
    // Coverage is the last byte of a pixel: alpha at offset 3 for RGBA and 1 for luminance with
    // alpha, or the single byte otherwise.
    size_t bytesPerPixel = image.format == GL_RGBA ? 4 : image.format == GL_LUMINANCE_ALPHA ? 2 : 1;
    size_t channel = bytesPerPixel - 1;
    // The row length is taken from the total size so that padded rows read correctly: five 1-byte
    // pixels stored in 8-byte rows give 8 here.
    size_t rowBytes = size_t(image.length) / image.height;
    // Rows shorter than their pixels would make the copy below read past the data, so such an
    // image counts as unavailable.
    if (rowBytes < image.width * bytesPerPixel) {
        Textures_ReleaseRawImageData(&image);
        return coverage;
    }
    coverage.resize(size_t(image.width) * image.height);
    for (uint32_t y = 0; y < image.height; y++) {
        for (uint32_t x = 0; x < image.width; x++)
            coverage[size_t(y) * image.width + x] = image.pixels[y * rowBytes + x * bytesPerPixel + channel];
    }
    *width = int32_t(image.width);
    *height = int32_t(image.height);
    Textures_ReleaseRawImageData(&image);
    return coverage;
}

// Reading 0 outside the image makes the mask fade out at its border and leaves the corners exposed
// by rotation without coverage.
float Texel(const std::vector<uint8_t>& image, int32_t w, int32_t h, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return image[size_t(y) * w + x];
}

} // namespace

// Null and unknown words select the smudge mode.
int32_t SmudgeModeFromString(const char* text)
{
    return text && std::strcmp(text, "dulling") == 0 ? SmudgeModeDulling : SmudgeModeSmudge;
}

// Gives a ready record or null when memory for it or the pixel buffers is short. The document size
// and content scale must be set beforehand, as both are read here.
Smudge* Smudge_Alloc()
{
    Smudge* s = new (std::nothrow) Smudge{};
    if (!s)
        return nullptr;
    s->renderer.operations = &smudgeOperations;
    s->opacity = 1.0f;
    s->flow = 0.05f;
    s->rate = 0.3f;
    s->dullingRadiusFactor = 100.0f;
    UnsetDirty(s);
    if (!EnsureBuffers(s, int32_t(documentSize.x), int32_t(documentSize.y))) {
        delete s;
        return nullptr;
    }
    // Comes after the other defaults because it sizes the blocks and masks from the angle jitter
    // and brush name, which value initialisation left at zero and null.
    Smudge_SetWidth(s, 32);
    return s;
}

void* Smudge_Create()
{
    return Smudge_Alloc();
}

// Accepts null. The array and the name are released first because their pointers live in the
// record; the name came from strdup and so goes to free.
void Smudge_Free(void* object)
{
    Smudge* s = static_cast<Smudge*>(object);
    if (!s)
        return;
    Array_Free(s->dependencies);
    std::free(s->brushName);
    delete s;
}

void Smudge_SetWidth(Smudge* s, float points)
{
    // Rounds up to whole pixels: 10.2 points at scale 2 are 20.4, hence 21.
    float pixels = std::ceil(points * SmallerScale());
    // A zero width would give empty blocks and a walk that never advances;
    // the blocks and masks are kept in memory, so their side is bounded.
    if (!(pixels >= 1))
        s->width = 1;
    else
        s->width = pixels < float(maximumWidthPixels) ? int32_t(pixels) : maximumWidthPixels;
    Smudge_SetMaxWidth(s);
}

// Answers the width in use, not the one requested: 10.2 points at scale 2 come back as 10.5.
float Smudge_GetWidth(Smudge* s)
{
    return float(s->width) / SmallerScale();
}

// Sizes the blocks and the mask set for the current width and angle jitter, then rebuilds the
// masks, which depend on both sizes.
void Smudge_SetMaxWidth(Smudge* s)
{
    if (std::fabs(s->angleJitter) < 0.00001f) {
        s->maskWidth = s->width;
        s->maskCount = 1;
    } else {
        // A turned square needs room for its diagonal: width 32 gives 45.25, so 46. The 25
        // rotations are prepared in advance so that stamping only has to pick one.
        s->maskWidth = int32_t(std::ceil(std::sqrt(2.0f) * float(s->width)));
        s->maskCount = 25;
    }
    size_t bytes = size_t(s->maskWidth) * s->maskWidth * 4;
    // Assigning also clears the old contents, the carried colour included, since the old pixels do
    // not fit the new side.
    s->pickup.assign(bytes, 0);
    s->carried.assign(bytes, 0);
    s->jittered.assign(bytes, 0);
    s->output.assign(bytes, 0);
    Smudge_SetBrushMask(s);
}

// Jitter changes the mask's side and count, so blocks and masks are rebuilt, not just the stored
// number.
void Smudge_SetAngleJitter(Smudge* s, float value)
{
    s->angleJitter = value;
    Smudge_SetMaxWidth(s);
}

float Smudge_GetAngleJitter(Smudge* s) { return s->angleJitter; }

void Smudge_SetBrushName(Smudge* s, const char* name)
{
    std::free(s->brushName);
    s->brushName = nullptr;
    // The text "null" means no brush image, as it does for text settings; other names are kept as
    // a copy owned by the record.
    if (name && std::strcmp(name, "null") != 0)
        s->brushName = strdup(name);
    Smudge_SetBrushMask(s);
}

const char* Smudge_GetBrushName(Smudge* s) { return s->brushName; }

// Renders the brush image into one mask per rotation, along with the tables telling where each
// turned pixel takes its carried colour from. Angles are random, so a rebuild with jitter gives a
// different set.
void Smudge_SetBrushMask(Smudge* s)
{
    s->masks.clear();
    s->maskIndex.clear();
    if (!s->brushName)
        return;
    size_t count = size_t(s->maskWidth) * s->maskWidth;
    // Coverage starts at 0 and stays there if the image cannot be loaded, so a brush with a
    // missing image smudges nothing, unlike a brush without a name.
    s->masks.assign(count * s->maskCount, 0);
    if (s->maskCount > 1)
        s->maskIndex.assign(count * s->maskCount, -1);
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    std::vector<uint8_t> image = LoadCoverage(s->brushName, &imageWidth, &imageHeight);
    float width = float(std::max(s->width, 1));
    float cw = width / 2;
    float cm = float(s->maskWidth / 2);
    // A jitter of 1 spans a full turn, and 0.25 spans 90 degrees, so angles run from -45 to 45.
    float range = s->angleJitter * 2 * float(M_PI);
    for (int32_t i = 0; i < s->maskCount; i++) {
        float angle = s->angleJitter > 0 ? -range / 2 + range * RandomFraction() : 0.0f;
        float cosine = std::cos(angle);
        float sine = std::sin(angle);
        uint8_t* mask = &s->masks[size_t(i) * count];
        int32_t* index = s->maskIndex.empty() ? nullptr : &s->maskIndex[size_t(i) * count];
        for (int32_t j = 0; j < s->maskWidth; j++) {
            for (int32_t k = 0; k < s->maskWidth; k++) {
                // Turns the mask pixel back around the centre to find its place in the unrotated
                // brush, so every mask pixel gets a value and no holes appear.
                float m = cw + (float(k) - cm) * cosine + (float(j) - cm) * sine;
                float e = cw + (float(j) - cm) * cosine - (float(k) - cm) * sine;
                size_t p = size_t(j) * s->maskWidth + k;
                if (!image.empty()) {
                    // The half shifts to texel centres. For a 128-pixel image on width 32, m = 10
                    // gives 39.5, an even mix of texels 39 and 40.
                    float u = m * float(imageWidth) / width - 0.5f;
                    float v = e * float(imageHeight) / width - 0.5f;
                    int32_t u0 = int32_t(std::floor(u));
                    int32_t v0 = int32_t(std::floor(v));
                    float fu = u - float(u0);
                    float fv = v - float(v0);
                    float top = Texel(image, imageWidth, imageHeight, u0, v0) * (1 - fu) +
                                Texel(image, imageWidth, imageHeight, u0 + 1, v0) * fu;
                    float bottom = Texel(image, imageWidth, imageHeight, u0, v0 + 1) * (1 - fu) +
                                   Texel(image, imageWidth, imageHeight, u0 + 1, v0 + 1) * fu;
                    mask[p] = uint8_t(std::clamp(std::floor(top * (1 - fv) + bottom * fv + 0.5f), 0.0f, 255.0f));
                }
                if (index) {
                    // Moves the place from brush to block coordinates. With width 32 and side 46
                    // the centre has m = 16, and 16 + 23 - 16 gives column 23.
                    int32_t X = int32_t(std::floor(m + cm - cw));
                    int32_t Y = int32_t(std::floor(e + cm - cw));
                    bool inside = X >= 0 && X < s->maskWidth && Y >= 0 && Y < s->maskWidth;
                    index[p] = inside ? Y * s->maskWidth + X : -1;
                }
            }
        }
    }
}

// Flow is the stamp spacing as a fraction of the width. A tiny positive value such as 0.001 is
// raised to 0.01, while 0 and negatives are kept and make Smudge_RenderLine draw nothing.
void Smudge_SetFlow(Smudge* s, float flow)
{
    s->flow = SettingLimits_Positive(flow, SettingLimits_MinimumSpacing, SettingLimits_MaximumSpacing);
}
float Smudge_GetFlow(Smudge* s) { return s->flow; }
void Smudge_SetPositionJitter(Smudge* s, float value) { s->positionJitter = value; }
float Smudge_GetPositionJitter(Smudge* s) { return s->positionJitter; }
void Smudge_SetRate(Smudge* s, float rate) { s->rate = rate; }
float Smudge_GetRate(Smudge* s) { return s->rate; }
void Smudge_SetOpacity(Smudge* s, float opacity) { s->opacity = opacity; }
float Smudge_GetOpacity(Smudge* s) { return s->opacity; }
void Smudge_SetMode(Smudge* s, int32_t mode) { s->mode = mode; }
int32_t Smudge_GetMode(Smudge* s) { return s->mode; }
void Smudge_SetDullingRadiusFactor(Smudge* s, float factor) { s->dullingRadiusFactor = factor; }
float Smudge_GetDullingRadiusFactor(Smudge* s) { return s->dullingRadiusFactor; }

// Only "width", in points, and "color.a", taken as the opacity, have an effect; other keys are
// ignored.
void Smudge_SetValue(const ObjectSetterArguments* arguments)
{
    Smudge* s = static_cast<Smudge*>(arguments->object);
    if (!s || !arguments->key)
        return;
    float value = FloatFromPtr(arguments->value);
    if (std::strcmp(arguments->key, "width") == 0)
        Smudge_SetWidth(s, value);
    else if (std::strcmp(arguments->key, "color.a") == 0)
        Smudge_SetOpacity(s, value);
}

void Smudge_WillRenderOnLayer(const RendererLayerArguments* arguments)
{
    Smudge* s = reinterpret_cast<Smudge*>(arguments->renderer);
    Layer* layer = arguments->layer;
    // Everything is reset before the layer is checked, so a null or refused layer leaves size 0
    // and texture 0, and later lines and flushes leave the previous layer alone.
    s->started = false;
    UnsetDirty(s);
    s->layerWidth = s->layerHeight = 0;
    s->layerTexture = 0;
    if (!layer)
        return;
    int32_t w = int32_t(Layer_GetWidth(layer));
    int32_t h = int32_t(Layer_GetHeight(layer));
    // A layer larger than the document-sized buffers gets larger buffers.
    if (w <= 0 || h <= 0 || !EnsureBuffers(s, w, h)) {
        Log(0, kTag, "Layer of %d x %d pixels refused.\n", w, h);
        return;
    }
    // The size is stored only once the buffers hold it, because the block functions index the copy
    // by these two numbers.
    s->layerWidth = w;
    s->layerHeight = h;
    s->layerTexture = Layer_GetTextureID(layer);
    s->alphaLocked = layer->alphaLockedOnRender;
    // Reading through the framebuffer is the fallback for when CopyPixels reports failure. The
    // previous binding is put back so the caller's render target survives.
    if (!CopyPixels(s->layerTexture, s->layerPixels.data(), 0)) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, Layer_GetTextureFrameBuffer(layer));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s->layerPixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
}

void Smudge_RenderLine(const RendererLineArguments* arguments)
{
    Smudge* s = reinterpret_cast<Smudge*>(arguments->renderer);
    // Stamps go into the copy only, so no drawn area is reported here.
    if (arguments->dirty)
        *arguments->dirty = RectNull;
    if (s->layerWidth <= 0 || s->layerHeight <= 0)
        return;
    float step = s->flow * float(s->width);
    // A step that does not advance would never end the walk.
    if (!(step > 0))
        return;
    Point from = PointMake(arguments->from.x * contentScaleFactor.x, arguments->from.y * contentScaleFactor.y);
    Point to = PointMake(arguments->to.x * contentScaleFactor.x, arguments->to.y * contentScaleFactor.y);
    // A new stroke stamps at its starting point. A continued one has already stamped at the cursor
    // and must move a step first.
    bool due = !s->started;
    if (!s->started) {
        s->cursor = from;
        UnsetDirty(s);
    }
    // The segment is measured from the last stamp instead of from its own start, so distance left
    // over from short segments adds up and the spacing stays even.
    Point d = PointMake(to.x - s->cursor.x, to.y - s->cursor.y);
    float length = std::hypot(d.x, d.y);
    if (length > 0) {
        d.x /= length;
        d.y /= length;
    }
    // At most a bounded number of blocks in one segment, and a step too
    // small to move the count on ends the walk.
    step = SettingLimits_WalkStep(step, length);
    float walked = 0;
    // A new stroke of length 10 with step 4 stamps at 0, 4 and 8 and leaves the cursor at 8. A
    // first segment of length 0 stamps nothing, so the next call starts the stroke anew.
    while (walked < length) {
        if (due)
            Stamp(s);
        due = true;
        if (walked + step == walked)
            break;
        walked += step;
        if (walked < length) {
            s->cursor.x += d.x * step;
            s->cursor.y += d.y * step;
        }
    }
}

// Uploads the dirty part of the copy and forgets it. The force flag is not read: whatever waits
// goes up at once, so the answer is true on every path.
bool Smudge_Flush(const RendererFlushArguments* arguments)
{
    Smudge* s = reinterpret_cast<Smudge*>(arguments->renderer);
    if (arguments->dirty)
        *arguments->dirty = RectNull;
    // Clips to the layer. An unset rectangle ends at -1 and starts at 0 after clipping, so it
    // counts as empty below.
    int32_t x0 = std::max(s->dirtyX, 0);
    int32_t y0 = std::max(s->dirtyY, 0);
    int32_t x1 = std::min(s->dirtyX + s->dirtyWidth, s->layerWidth);
    int32_t y1 = std::min(s->dirtyY + s->dirtyHeight, s->layerHeight);
    UnsetDirty(s);
    if (x1 <= x0 || y1 <= y0 || s->layerTexture == 0)
        return true;
    int32_t w = x1 - x0;
    int32_t h = y1 - y0;
    // Packs the rectangle's rows without gaps, as the upload expects. The buffer holds a whole
    // layer, so any clipped rectangle fits.
    for (int32_t row = 0; row < h; row++)
        std::memcpy(&s->flushPixels[size_t(row) * w * 4], &s->layerPixels[(size_t(y0 + row) * s->layerWidth + x0) * 4],
                    size_t(w) * 4);
    // A direct texture upload stands in when DrawPixels reports failure, and the earlier texture
    // binding is restored afterwards.
    if (!DrawPixels(s->layerTexture, s->flushPixels.data(), x0, y0, w, h)) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, s->layerTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s->flushPixels.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    }
    return true;
}

// Built at the first request and then reused. The renderer lists only itself, and the array stays
// with the record until Smudge_Free releases it.
Array* Smudge_GetDependencies(Renderer* renderer)
{
    Smudge* s = reinterpret_cast<Smudge*>(renderer);
    if (!s->dependencies) {
        s->dependencies = Array_Alloc();
        Array_AddLast(s->dependencies, s);
    }
    return s->dependencies;
}

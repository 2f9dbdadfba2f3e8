// The sticker record, its creation and cropping, its hit test and its
// drawing. The gestures are in StickerGestures.cpp.
#include "renderer/Sticker.h"

#include "renderer/DrawingRendererState.h"
#include "renderer/LayerPixels.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"
#include "runtime/Shader.h"
#include "runtime/Textures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Keeps one floating sticker in currentSticker and turns image data into it, hit-tests it and
// draws it. Both Sticker_CreateFromPNG and Sticker_CreateFromRawData check or crop their input and
// end in Sticker_Create, which first releases the old sticker, since textures are loaded and
// released under fixed names. Drawing goes through BeginDraw for projection, program and blending,
// then through RotatedCorners and DrawTexturedStrip; the marching-ant outline sets up its own
// state. The handle image is stored apart from the sticker, so it survives Sticker_Release and is
// loaded as a texture again for each new sticker.
Sticker* currentSticker = nullptr;

namespace {

const char* const kTag = "STICKER";
// Textures are released by these names, not by id, so two stickers could not hold their textures
// side by side.
const char* const kTextureName = "Sticker.textureID";
const char* const kHandleTextureName = "Sticker.handleTextureID";

// The handle image for the stickers made from now on.
struct StickerHandleAsset {
    // Null goes together with zero length and size: Sticker_SetHandleAsset always writes the whole
    // struct, so a size is never left behind without bytes.
    uint8_t* bytes;  // owned copy of PNG bytes, or null
    int32_t length;
    float width;     // points
    float height;
};
StickerHandleAsset stickerHandleAsset = {nullptr, 0, 0.0f, 0.0f};

// The marching-ant clock runs for the process's life.
float marchingAntTime = 0.0f;

// An unknown format answers 0, which ImageFits takes as a refusal.
int32_t BytesPerPixel(GLenum format)
{
    switch (format) {
    case GL_RGBA:
        return 4;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_ALPHA:
        return 1;
    default:
        return 0;
    }
}

// Width x height pixels of the format fit in length bytes.
bool ImageFits(int32_t width, int32_t height, GLenum format, int64_t length)
{
    int32_t bytes = BytesPerPixel(format);
    if (bytes == 0 || width <= 0 || height <= 0)
        return false;
    // The cast widens before the first multiplication: 40000 x 40000 x 4 is 6.4 billion, which 32
    // bits would wrap to a smaller number that might pass the check.
    return static_cast<int64_t>(width) * height * bytes <= length;
}

// Converts the screen from backing pixels to the points that sticker positions use: 2048 pixels at
// a scale factor of 2 are 1024 points.
Point ScreenPointSize()
{
    return PointMake(screenSize.x / contentScaleFactor.x, screenSize.y / contentScaleFactor.y);
}

// Failure is not fatal: the id stays 0 and the sticker lives on without a handle. That 0 also
// makes DrawHandle return early and lets Sticker_RenderMarchingAnt draw its outline.
void LoadHandleTexture(Sticker* sticker)
{
    sticker->handleTextureID = 0;
    if (!stickerHandleAsset.bytes)
        return;
    PNGData png = {stickerHandleAsset.length, stickerHandleAsset.bytes};
    RawImageData image = Textures_GetRawImageDataFromPNG(&png, GL_RGBA);
    if (!image.pixels) {
        Log(0, kTag, "The sticker handle image is not a readable PNG; no handle drawn.\n");
        return;
    }
    sticker->handleTextureID =
        Textures_LoadTexture(kHandleTextureName, static_cast<int32_t>(image.width), static_cast<int32_t>(image.height),
                             image.format, image.pixels, TextureMipmapGenerated, 0, 0);
    Textures_ReleaseRawImageData(&image);
}

// The four corners of a rectangle of half size (hx, hy) about centre c,
// rotated by (cos, sin), in strip order; texture (0, 0) at the first.
void RotatedCorners(Point c, float hx, float hy, float cosine, float sine, float out[8])
{
    // This order makes two triangles of a strip and must match kTextureCorners index by index.
    // With centre (10, 10), half size (4, 2) and a quarter turn, the first corner (-4, -2) lands
    // at (12, 6).
    const float local[8] = {-hx, -hy, -hx, hy, hx, -hy, hx, hy};
    for (int i = 0; i < 4; ++i) {
        float x = local[2 * i];
        float y = local[2 * i + 1];
        out[2 * i] = c.x + x * cosine - y * sine;
        out[2 * i + 1] = c.y + x * sine + y * cosine;
    }
}

// Bottom is passed as origin.y + size.y and top as origin.y, which makes y grow downwards. The
// near plane is at distance 1, so the model view moves the flat geometry from z = 0 to z = -1;
// left at 0 it would be clipped.
void SetProjection(Point origin, Point size)
{
    Context_GlBeginProjection();
    Context_GlOrtho(origin.x, origin.x + size.x, origin.y + size.y, origin.y, 1.0f, 100.0f);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlTranslate(0.0f, 0.0f, -1.0f);
    Context_GlEndModelView();
}

void SetBlend(const Sticker* sticker)
{
    // GL_ZERO is 0 as well, so a destination factor of GL_ZERO cannot be selected, and the source
    // factor is ignored in that case.
    if (sticker->blendDstFactor == 0)
        Context_GlBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        Context_GlBlendFunc(sticker->blendSrcFactor, sticker->blendDstFactor);
}

const float kTextureCorners[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};

// Expects the shader to be in use already. The filters belong to the bound texture, so they are
// set after the bind, and on every draw because the same texture may be drawn exact once and
// smooth the next time. The mipmap filter relies on both textures being loaded with generated
// mipmaps.
void DrawTexturedStrip(Shader* shader, GLuint texture, const float corners[8], const float colour[4], bool nearest)
{
    Context_GlColor(colour, shader);
    Context_GlBindTexture(texture, shader);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    Context_GlVertexPointer(corners, 0, shader);
    Context_GlTexCoordPointer(kTextureCorners, 0, shader);
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, shader);
    // The corners usually live on the caller's stack, so the pointer must not outlast the draw.
    Context_GlVertexPointer(nullptr, 0, shader);
    Context_GlTexCoordPointer(nullptr, 0, shader);
}

// Steps 1 to 3 of drawing without the draw: projection, program and blend.
bool BeginDraw(Point origin, Point size)
{
    Sticker* sticker = currentSticker;
    // On false no GL state has been touched, and the caller must not draw.
    if (!sticker || !sticker->shader)
        return false;
    SetProjection(origin, size);
    Shader_Use(sticker->shader);
    SetBlend(sticker);
    return true;
}

// Call after BeginDraw, which proves the sticker exists and sets the program. The negated
// comparison also turns away a NaN opacity.
void DrawHandle(bool snap, float handleOpacity)
{
    Sticker* s = currentSticker;
    if (!s->handleTextureID || !(handleOpacity > 0.0f))
        return;
    float hx = static_cast<float>(s->width) * s->scale.x / 2.0f;
    float hy = static_cast<float>(s->height) * s->scale.y / 2.0f;
    float c = std::cos(s->rotation);
    float n = std::sin(s->rotation);
    // Rotates the local corner (hx, hy) about the centre. A 100 x 60 sticker at (200, 150) with
    // scale 2 and no rotation has its handle centred at (300, 210).
    Point corner = PointMake(s->position.x + hx * c - hy * n, s->position.y + hx * n + hy * c);
    float corners[8];
    // The half sizes leave out the sticker's scale, so the handle keeps its size while turning
    // with the sticker.
    RotatedCorners(corner, stickerHandleAsset.width / 2.0f, stickerHandleAsset.height / 2.0f, c, n, corners);
    const float colour[4] = {handleOpacity, handleOpacity, handleOpacity, handleOpacity};
    DrawTexturedStrip(s->shader, s->handleTextureID, corners, colour, snap && s->pixelExact);
}

} // namespace

bool Sticker_Exists()
{
    return currentSticker != nullptr;
}

bool Sticker_Create(const RawImageData* image)
{
    // Comes before the checks, so a refused image also ends the previous sticker. Releasing after
    // the load would hit the new texture, which has the same name.
    Sticker_Release();
    // The upper bounds are tested before the unsigned sides are narrowed to int32_t for ImageFits.
    if (!image || !image->pixels || image->width > Textures_MaxImageSide || image->height > Textures_MaxImageSide ||
        !ImageFits(static_cast<int32_t>(image->width), static_cast<int32_t>(image->height),
                   static_cast<GLenum>(image->format), image->length)) {
        Log(0, kTag, "Sticker image refused: no pixels, a bad size or too few bytes.\n");
        return false;
    }
    // Zeroed memory gives the gesture flags and touch points their idle state; only fields with
    // another start value are set below.
    auto* sticker = static_cast<Sticker*>(std::calloc(1, sizeof(Sticker)));
    if (!sticker) {
        Log(0, kTag, "No memory for a sticker.\n");
        return false;
    }
    auto width = static_cast<int32_t>(image->width);
    auto height = static_cast<int32_t>(image->height);
    sticker->textureID =
        Textures_LoadTexture(kTextureName, width, height, image->format, image->pixels, TextureMipmapGenerated, 0, 0);
    // Truncates to whole points: 101 pixels at a scale factor of 2 become 50 points.
    sticker->width = static_cast<int32_t>(static_cast<float>(width) / contentScaleFactor.x);
    sticker->height = static_cast<int32_t>(static_cast<float>(height) / contentScaleFactor.y);
    sticker->blendSrcFactor = GL_ONE;
    sticker->blendDstFactor = GL_ONE_MINUS_SRC_ALPHA;
    sticker->canCancel = true;
    sticker->pixelExact = true;
    currentSticker = sticker;
    LoadHandleTexture(sticker);
    // Neither shader is checked here; the drawing methods skip their work when theirs is null.
    sticker->shader = Shader_Create("basicShader");
    sticker->marchingAntShader = Shader_Create("marchingAntShader");
    // Set anew for each sticker, so a step chosen through Sticker_SetMarchingAntRenderDeltaTime
    // lasts only as long as the current one.
    sticker->marchingAntRenderDeltaTime = 0.25f;
    Point screen = ScreenPointSize();
    sticker->position = PointMake(screen.x / 2.0f, screen.y / 2.0f);
    sticker->rotation = 0.0f;
    sticker->homoteticScale = true;
    sticker->scale = PointMake(1.0f, 1.0f);
    sticker->opacity = 1.0f;
    return true;
}

// A refusal before Sticker_Create leaves the present sticker in place; a refusal inside it does
// not.
bool Sticker_CreateFromPNG(const uint8_t* bytes, int32_t length)
{
    PNGData png = {length, const_cast<unsigned char*>(bytes)};
    // A sticker larger than the document could only be scaled down: its
    // image may have no side above the document's larger side.
    float side = std::fmax(documentSize.x, documentSize.y);
    // A side of 2048.7 gives a limit of 2048. A document side below 1, NaN or too large fails the
    // range test and falls back to the general limit, which also keeps the float-to-integer cast
    // in range.
    uint32_t maximumSide = side >= 1.0f && side < float(Textures_MaxImageSide) ? uint32_t(side) : Textures_MaxImageSide;
    RawImageData image = Textures_GetRawImageDataFromPNGWithin(&png, GL_RGBA, maximumSide);
    if (!image.pixels) {
        Log(0, kTag, "Sticker PNG refused: the bytes do not decode.\n");
        return false;
    }
    // A pasted grey image keeps its look: premultiplied RGBA like any other.
    if (!LayerPixels_ExpandToRGBA(&image)) {
        Log(0, kTag, "Sticker PNG refused: its pixels cannot be had as RGBA.\n");
        return false;
    }
    // Sticker_Create sets canCancel to true, so it can be cleared only afterwards.
    bool created = Sticker_Create(&image);
    if (created)
        currentSticker->canCancel = false;
    Textures_ReleaseRawImageData(&image);
    return created;
}

bool Sticker_CreateFromRawData(const uint8_t* pixels, int32_t length, int32_t width, int32_t height, GLenum format)
{
    if (!pixels || !ImageFits(width, height, format, length)) {
        Log(0, kTag, "Sticker pixels refused: %d x %d in %d bytes.\n", width, height, length);
        return false;
    }
    RawImageData whole = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), length,
                          static_cast<int32_t>(format), const_cast<uint8_t*>(pixels)};
    // Only RGBA is scanned for its box; other formats are used whole and stay centred on the
    // screen.
    if (format != GL_RGBA)
        return Sticker_Create(&whole);
    // The bounds start inverted so that the first pixel found sets them all. With no visible pixel
    // they stay inverted: for width 100 the box width is 0 + 1 - 100 = -99, which the size test
    // below refuses.
    int32_t minX = width, minY = height, maxX = 0, maxY = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            // Any alpha above 0 counts as part of the box, however faint.
            if (row[x * 4 + 3] == 0)
                continue;
            minX = x < minX ? x : minX;
            maxX = x > maxX ? x : maxX;
            minY = y < minY ? y : minY;
            maxY = y > maxY ? y : maxY;
        }
    }
    if (minX == 0 && minY == 0 && maxX == width - 1 && maxY == height - 1)
        return Sticker_Create(&whole);
    int32_t cw = maxX + 1 - minX;
    int32_t ch = maxY + 1 - minY;
    // Returns without reaching Sticker_Create, so an existing sticker stays.
    if (cw < 2 || ch < 2)
        return false;
    size_t rowBytes = static_cast<size_t>(cw) * 4;
    auto* cropped = static_cast<uint8_t*>(std::malloc(rowBytes * ch));
    if (!cropped) {
        Log(0, kTag, "No memory to crop a sticker.\n");
        return false;
    }
    // Source rows are a full image width apart while the copy is packed to the box width, hence
    // one memcpy per row.
    for (int32_t y = 0; y < ch; ++y)
        std::memcpy(cropped + y * rowBytes, pixels + (static_cast<size_t>(minY + y) * width + minX) * 4, rowBytes);
    // The byte count fits int32_t because the box is no larger than the full image, whose size was
    // checked against an int32_t length.
    RawImageData box = {static_cast<uint32_t>(cw), static_cast<uint32_t>(ch), static_cast<int32_t>(rowBytes * ch),
                        GL_RGBA, cropped};
    bool created = Sticker_Create(&box);
    std::free(cropped);
    if (!created)
        return false;
    // Sticker_Create centred the box on the screen; this adds the distance between box centre and
    // image centre. For width 100, minX 10 and box width 20 it is 10 + (20 - 100) / 2 = -30
    // pixels, or -15 points at a scale factor of 2.
    currentSticker->position.x += (static_cast<float>(minX) + static_cast<float>(cw - width) / 2.0f) /
                                  contentScaleFactor.x;
    currentSticker->position.y += (static_cast<float>(minY) + static_cast<float>(ch - height) / 2.0f) /
                                  contentScaleFactor.y;
    return true;
}

// May be called without a sticker. The handle texture is released only when one was loaded, and
// the stored PNG bytes are kept for the next sticker.
void Sticker_Release()
{
    Sticker* sticker = currentSticker;
    if (!sticker)
        return;
    Textures_ReleaseTexture(kTextureName);
    if (sticker->handleTextureID)
        Textures_ReleaseTexture(kHandleTextureName);
    Shader_Free(sticker->shader);
    Shader_Free(sticker->marchingAntShader);
    std::free(sticker);
    currentSticker = nullptr;
}

void Sticker_SetHandleAsset(const uint8_t* bytes, int32_t length, float width, float height)
{
    // The old asset goes first, so refused input or a failed allocation also leaves no handle
    // stored.
    std::free(stickerHandleAsset.bytes);
    stickerHandleAsset = StickerHandleAsset{nullptr, 0, 0.0f, 0.0f};
    if (!bytes || length <= 0)
        return;
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0f || height < 0.0f) {
        Log(0, kTag, "Sticker handle refused: size %f x %f.\n", width, height);
        return;
    }
    // The copy lets the caller free its bytes at once; they are decoded only when a sticker is
    // created.
    auto* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
    if (!copy) {
        Log(0, kTag, "No memory for the sticker handle image.\n");
        return;
    }
    std::memcpy(copy, bytes, static_cast<size_t>(length));
    stickerHandleAsset = StickerHandleAsset{copy, length, width, height};
}

Point Sticker_HandleSize()
{
    return PointMake(stickerHandleAsset.width, stickerHandleAsset.height);
}

// This and the plain accessors below dereference currentSticker unchecked, so test Sticker_Exists
// first when unsure.
bool Sticker_CanCancel()
{
    return currentSticker->canCancel;
}
void Sticker_SetCanCancel(bool canCancel)
{
    currentSticker->canCancel = canCancel;
}
GLuint Sticker_GetTextureID()
{
    return currentSticker->textureID;
}
// The size at scale 1; the width on screen is this times scale.x.
int32_t Sticker_GetWidth()
{
    return currentSticker->width;
}
int32_t Sticker_GetHeight()
{
    return currentSticker->height;
}
GLenum Sticker_GetBlendSrcFactor()
{
    return currentSticker->blendSrcFactor;
}
void Sticker_SetBlendSrcFactor(GLenum factor)
{
    currentSticker->blendSrcFactor = factor;
}
GLenum Sticker_GetBlendDstFactor()
{
    return currentSticker->blendDstFactor;
}
void Sticker_SetBlendDstFactor(GLenum factor)
{
    currentSticker->blendDstFactor = factor;
}
float Sticker_GetOpacity()
{
    return currentSticker->opacity;
}
void Sticker_SetOpacity(float opacity)
{
    currentSticker->opacity = opacity;
}
Point Sticker_GetPosition()
{
    return currentSticker->position;
}
void Sticker_SetPosition(Point position)
{
    currentSticker->position = position;
}
float Sticker_GetRotation()
{
    return currentSticker->rotation;
}
void Sticker_SetRotation(float rotation)
{
    currentSticker->rotation = rotation;
}
Point Sticker_GetScale()
{
    return currentSticker->scale;
}
void Sticker_SetScale(Point scale)
{
    currentSticker->scale = scale;
}
void Sticker_SetMarchingAntRenderDeltaTime(float deltaTime)
{
    // The host's step would stop the clock for good once it went NaN.
    if (!std::isfinite(deltaTime)) {
        Log(0, kTag, "Marching-ant time step %f refused.\n", deltaTime);
        return;
    }
    if (currentSticker)
        currentSticker->marchingAntRenderDeltaTime = deltaTime;
}

// Undoes position and rotation but not scale. With a quarter turn, a point 10 below the centre
// becomes (10, 0). The angle is a parameter, so a caller can measure against another rotation than
// the sticker's present one.
Point Sticker_LocalPoint(Point point, float rotation)
{
    const Sticker* s = currentSticker;
    float dx = point.x - s->position.x;
    float dy = point.y - s->position.y;
    float c = std::cos(-rotation);
    float n = std::sin(-rotation);
    return PointMake(dx * c - dy * n, dx * n + dy * c);
}

// Works in the sticker's unscaled frame, where the rectangle is simply -w/2 to w/2 by -h/2 to h/2.
// The left and top edges reject at once; beyond the right and bottom edges the handle can still
// catch the touch.
bool Sticker_HitTest(Point point)
{
    const Sticker* s = currentSticker;
    if (!s)
        return false;
    // A collapsed scale covers nothing (and would divide by zero).
    if (!(std::fabs(s->scale.x) > 1e-6f) || !(std::fabs(s->scale.y) > 1e-6f))
        return false;
    Point l = Sticker_LocalPoint(point, s->rotation);
    float w = static_cast<float>(s->width);
    float h = static_cast<float>(s->height);
    float mx = l.x / s->scale.x;
    if (mx < -w / 2.0f)
        return false;
    float my = l.y / s->scale.y;
    if (my < -h / 2.0f)
        return false;
    // Multiplying by the scale returns to points, since the handle does not scale. With w 100,
    // scale 2 and a 20 point handle, a touch at local x 108 gives mx 54 and a distance of 8,
    // within the half size of 10, though outside the rectangle.
    bool onHandle = std::fabs((w / 2.0f - mx) * s->scale.x) <= stickerHandleAsset.width / 2.0f &&
                    std::fabs((h / 2.0f - my) * s->scale.y) <= stickerHandleAsset.height / 2.0f;
    if (mx > w / 2.0f || my > h / 2.0f)
        return onHandle;
    return true;
}

void Sticker_Render(bool snap, Point viewOrigin, Point viewSize, float handleOpacity)
{
    if (!BeginDraw(viewOrigin, viewSize))
        return;
    Sticker* s = currentSticker;
    // Both are needed: the caller asks for snapping, and the sticker must still be pixelExact.
    // Rounded corners and nearest sampling then go together, so texels are not blended.
    bool exact = snap && s->pixelExact;
    float hx = static_cast<float>(s->width) * s->scale.x / 2.0f;
    float hy = static_cast<float>(s->height) * s->scale.y / 2.0f;
    float corners[8];
    RotatedCorners(s->position, hx, hy, std::cos(s->rotation), std::sin(s->rotation), corners);
    if (exact)
        for (float& v : corners)
            v = std::round(v);
    // All four channels carry the opacity because the pixels are premultiplied; fading alpha alone
    // would leave the colour too bright.
    const float colour[4] = {s->opacity, s->opacity, s->opacity, s->opacity};
    DrawTexturedStrip(s->shader, s->textureID, corners, colour, exact);
    DrawHandle(snap, handleOpacity);
}

// Draws the handle without the image, with the same setup and the same conditions as in
// Sticker_Render.
void Sticker_RenderHandle(bool snap, Point viewOrigin, Point viewSize, float handleOpacity)
{
    if (!BeginDraw(viewOrigin, viewSize))
        return;
    DrawHandle(snap, handleOpacity);
}

void Sticker_RenderMarchingAnt(Point viewOrigin, Point viewSize)
{
    Sticker* s = currentSticker;
    if (!s || s->handleTextureID || !s->marchingAntShader)
        return;
    SetProjection(viewOrigin, viewSize);
    Shader_Use(s->marchingAntShader);
    // The clock advances once per draw rather than by measured time, so the speed follows the
    // frame rate. It is not reset for a new sticker.
    marchingAntTime += s->marchingAntRenderDeltaTime;
    // Not a colour: the uniform carries the view size in backing pixels and the clock to the
    // shader.
    const float colour[4] = {viewSize.x * contentScaleFactor.x, viewSize.y * contentScaleFactor.y, marchingAntTime,
                             1.0f};
    Context_GlColor(colour, s->marchingAntShader);
    // Overwrites what lies beneath instead of blending with it.
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    glLineWidth(2.0f * contentScaleFactor.x);
    float hx = static_cast<float>(s->width) * s->scale.x / 2.0f;
    float hy = static_cast<float>(s->height) * s->scale.y / 2.0f;
    float c = std::cos(s->rotation);
    float n = std::sin(s->rotation);
    // Runs around the edge and repeats the first corner to close the line strip, unlike the zigzag
    // order of RotatedCorners.
    const float local[10] = {-hx, -hy, -hx, hy, hx, hy, hx, -hy, -hx, -hy};
    float outline[10];
    for (int i = 0; i < 5; ++i) {
        outline[2 * i] = s->position.x + local[2 * i] * c - local[2 * i + 1] * n;
        outline[2 * i + 1] = s->position.y + local[2 * i] * n + local[2 * i + 1] * c;
    }
    Context_GlVertexPointer(outline, 0, s->marchingAntShader);
    Context_GlDrawArrays(GL_LINE_STRIP, 0, 5, s->marchingAntShader);
    Context_GlVertexPointer(nullptr, 0, s->marchingAntShader);
    // Line width is global GL state, so it is put back to its default for later line drawing.
    glLineWidth(1.0f);
}

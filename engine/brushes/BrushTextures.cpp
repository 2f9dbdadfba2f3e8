// The brush's tips and grain: what it holds in the texture registry. A brush
// holds one reference for every non-zero texture id it keeps.
#include "brushes/Brush.h"

#include "brushes/BrushDab.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/BrushPaper.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Array.h"
#include "runtime/Log.h"
#include "runtime/String.h"
#include "runtime/TextureAssets.h"
#include "runtime/Textures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char tag[] = "BRUSH";
const float minimumTextureScale = 0.0001f;
// The softness of the round dab that stands in for a tip image that is missing.
const float fallbackDabSoftness = 1.0f;

bool Same(const std::string& current, const char* name)
{
    return current == (name ? name : "");
}

// Calls visit for every file of a ':'-joined name, in order.
void ForEachFile(const std::string& names, void (*visit)(const char* file, void* context), void* context)
{
    Array* files = String_ArrayOfStringsSeperatedByCharacter(names.c_str(), ':');
    for (ArrayIterator i = Array_Iterator(files); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        visit(static_cast<const char*>(ArrayIterator_GetData(i)), context);
    String_FreeArray(files);
}

// A load or retain that answers 0 may still have counted a reference (an
// entry whose GL texture could not be made): give it back at once, so that
// a brush holds a reference exactly for each non-zero id it keeps.
uint32_t Held(uint32_t id, const char* name)
{
    if (id == 0 && Textures_HasTexture(name))
        Textures_ReleaseTexture(name);
    return id;
}

void* IdWord(uint32_t id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

// Gives back the reference of every tip loaded and forgets the name.
void ReleaseTips(std::string& name, Array* tips)
{
    if (!name.empty()) {
        if (BrushDab_IsKey(name.c_str())) {
            if (Array_First(tips))
                Textures_ReleaseTexture(name.c_str());
        } else {
            Array* files = String_ArrayOfStringsSeperatedByCharacter(name.c_str(), ':');
            ArrayIterator id = Array_Iterator(tips);
            for (ArrayIterator file = Array_Iterator(files); ArrayIterator_Continue(file) && ArrayIterator_Continue(id);
                 file = ArrayIterator_Next(file), id = ArrayIterator_Next(id)) {
                if (ArrayIterator_GetData(id))
                    Textures_ReleaseTexture(static_cast<const char*>(ArrayIterator_GetData(file)));
            }
            String_FreeArray(files);
        }
    }
    Array_RemoveAll(tips);
    name.clear();
}

// Loads every image of a ':'-joined tip name; a file that does not load is
// logged and leaves a 0 in the list. Answers whether any image loaded.
bool LoadImageTips(std::string& field, Array* tips, const char* name)
{
    field = name;
    ForEachFile(field, [](const char* file, void* context) {
        int32_t mode = String_HasSuffix(file, "mipmap0.png") ? TextureMipmapFromFiles : TextureMipmapNone;
        uint32_t id = Held(Textures_LoadPNGAssetIntoTextureWithin(file, mode, GL_RGBA, BrushDabMaximumGridSize), file);
        if (id == 0)
            Log(0, tag, "Brush tip image %s could not be loaded.\n", file);
        Array_AddLast(static_cast<Array*>(context), IdWord(id));
    }, tips);
    for (ArrayIterator i = Array_Iterator(tips); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        if (ArrayIterator_GetData(i))
            return true;
    return false;
}

// The tip-name rules, shared by the brush and its tap variant.
struct TipFields {
    std::string& name;
    Array* tips;
    float& dabScale;
    float width;
    bool tap;
};

// The dab's geometry at the brush's width, or, where that would not fit the
// dab grid, at the largest width that does: the stamp scales the smaller dab
// up, so the brush keeps a round tip at any width.
BrushDabGeometry FittingGeometry(float width, bool tap, float softness)
{
    float scale = std::max(contentScaleFactor.x, contentScaleFactor.y);
    BrushDabGeometry g = BrushDab_Geometry(width, tap, scale, softness);
    if (g.valid)
        return g;
    float smaller = std::isfinite(width) ? std::min(width, static_cast<float>(BrushDabMaximumGridSize)) : 1.0f;
    while (!g.valid && smaller > 1.0f) {
        smaller /= 2.0f;
        g = BrushDab_Geometry(smaller, tap, scale, softness);
    }
    return g;
}

void SelectDab(TipFields tip, float softness)
{
    BrushDabGeometry g = FittingGeometry(tip.width, tip.tap, softness);
    if (!g.valid) {
        // Only a softness no grid holds comes here.
        Log(0, tag, "Brush dab of width %f and softness %f is too large.\n", tip.width, softness);
        ReleaseTips(tip.name, tip.tips);
        Array_AddLast(tip.tips, IdWord(0));
        return;
    }
    std::string key = Brush_GenDabKey(g.diameter, softness);
    if (tip.name == key)
        return;
    ReleaseTips(tip.name, tip.tips);
    tip.name = key;
    uint32_t id = Held(Textures_RetainTexture(key.c_str()), key.c_str());
    if (id == 0)
        id = Held(Brush_GenDab(key.c_str(), static_cast<float>(g.pixelSize), g.softnessPixels), key.c_str());
    Array_AddLast(tip.tips, IdWord(id));
    int32_t side = Textures_GetTextureWidth(key.c_str());
    tip.dabScale = side > 0 ? static_cast<float>(side) / static_cast<float>(g.pixelSize) : g.dabScale;
}

void SetTipName(TipFields tip, const char* name)
{
    if (BrushDab_IsKey(name)) {
        SelectDab(tip, BrushDab_SoftnessOfName(name));
        return;
    }
    tip.dabScale = 1.0f;
    if (Same(tip.name, name))
        return;
    ReleaseTips(tip.name, tip.tips);
    if (!name || !*name || LoadImageTips(tip.name, tip.tips, name))
        return;
    // No image of the tip loaded: texture 0 would stamp solid squares, so
    // the brush draws with the procedural round dab instead.
    Log(0, tag, "Brush tip %s is missing; the round dab stands in.\n", name);
    ReleaseTips(tip.name, tip.tips);
    SelectDab(tip, fallbackDabSoftness);
}

void RegenerateDab(TipFields tip)
{
    if (BrushDab_IsKey(tip.name.c_str()))
        SelectDab(tip, BrushDab_SoftnessOfKey(tip.name.c_str()));
}

TipFields BrushTip(Brush* b)
{
    return {b->brushName, b->tipTextures, b->dabScale, b->width, false};
}

TipFields TapTip(Brush* b)
{
    return {b->tapBrushName, b->tapTipTextures, b->tapDabScale, b->tapWidth, true};
}

void ReleaseGrain(Brush* brush)
{
    if (brush->textureId != 0)
        Textures_ReleaseTexture(brush->textureName.c_str());
    brush->textureName.clear();
    brush->textureId = 0;
}

void UpdateTextureScale(Brush* brush)
{
    const char* name = brush->textureName.c_str();
    int32_t width = Textures_GetTextureWidth(name);
    int32_t height = Textures_GetTextureHeight(name);
    if (width <= 0 || height <= 0)
        return;
    brush->textureScaleU = 1.0f / ((width / 2.0f) * brush->textureScale);
    brush->textureScaleV = 1.0f / ((height / 2.0f) * brush->textureScale);
}

// A grain repeats across the canvas.
void SetUpGrain(Brush* brush)
{
    glBindTexture(GL_TEXTURE_2D, brush->textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    UpdateTextureScale(brush);
    brush->textureHasColor = Textures_GetTextureFormat(brush->textureName.c_str()) != GL_ALPHA;
}

uint32_t LoadGrain(const std::string& name)
{
    if (name.empty())
        return 0;
    return Held(Textures_LoadPNGAssetIntoTextureWithin(name.c_str(), TextureMipmapNone, GL_RGBA, BrushDabMaximumGridSize),
                name.c_str());
}

} // namespace

void Brush_SetBrushName(Brush* brush, const char* name)
{
    SetTipName(BrushTip(brush), name);
}

void Brush_SetTapBrushName(Brush* brush, const char* name)
{
    SetTipName(TapTip(brush), name);
}

void Brush_SetBrushDab(Brush* brush, float softness)
{
    SelectDab(BrushTip(brush), softness);
}

void Brush_SetTapBrushDab(Brush* brush, float softness)
{
    SelectDab(TapTip(brush), softness);
}

void Brush_GenerateDabIfNeeded(Brush* brush)
{
    RegenerateDab(BrushTip(brush));
    RegenerateDab(TapTip(brush));
}

void Brush_ReleaseBrushTextures(Brush* brush)
{
    ReleaseTips(brush->brushName, brush->tipTextures);
}

void Brush_ReleaseTapBrushTextures(Brush* brush)
{
    ReleaseTips(brush->tapBrushName, brush->tapTipTextures);
}

std::string Brush_GenDabKey(int32_t diameter, float softness)
{
    return BrushDab_Key(diameter, softness);
}

uint32_t Brush_GenDab(const char* key, float diameter, float softnessPixels)
{
    int32_t side = 0;
    uint8_t* image = BrushDab_Render(diameter, softnessPixels, &side);
    if (!image)
        return 0;
    uint32_t id = Textures_LoadTexture(key, side, side, GL_ALPHA, image, TextureMipmapNone, 0, 0);
    BrushDab_FreeImage(image);
    return id;
}

void Brush_SetTextureName(Brush* brush, const char* name)
{
    if (brush->usePaperTexture || Same(brush->textureName, name))
        return;
    ReleaseGrain(brush);
    if (!name || !*name)
        return;
    brush->textureName = name;
    brush->textureId = LoadGrain(brush->textureName);
    if (brush->textureId)
        SetUpGrain(brush);
}

void Brush_SetTextureScale(Brush* brush, float scale)
{
    brush->textureScale = scale >= minimumTextureScale ? scale : minimumTextureScale;
    if (!brush->textureName.empty())
        UpdateTextureScale(brush);
}

void Brush_SetUsePaperTexture(Brush* brush, bool flag)
{
    if (!flag && brush->usePaperTexture && brush->textureId != 0)
        ReleaseGrain(brush);
    brush->usePaperTexture = flag;
    if (flag)
        Brush_UpdatePaperTexture(brush);
}

void Brush_UpdatePaperTexture(Brush* brush)
{
    if (!brush->usePaperTexture)
        return;
    BrushPaperGrain grain = BrushPaper_GrainFor(BrushEnvironment_GetPaperFileName());
    if (grain.candidate == brush->textureName)
        return;
    ReleaseGrain(brush);
    brush->textureName = grain.candidate;
    brush->textureId = LoadGrain(grain.candidate);
    if (brush->textureId == 0) {
        brush->textureName = grain.fallback;
        brush->textureId = LoadGrain(grain.fallback);
    }
    if (brush->textureId)
        SetUpGrain(brush);
}

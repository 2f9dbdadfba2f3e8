/*
 * Turns a PNG asset into a registered texture, or adds a reference when its name is already
 * registered. The asset is read, decoded and padded to the wanted ratio, then handed to
 * Textures_LoadTexture as level 0; only after that succeeds are further mip levels read from
 * sibling files. The public functions differ only in the ratio and side limit they pass to one
 * shared loader. Asset data and decoded pixels are released here once used, so the registry's
 * reference is all the caller has to give back.
 */
#include "runtime/TextureAssets.h"

#include "runtime/AssetManager.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"
#include "runtime/String.h"
#include "runtime/Textures.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A 16384-pixel side has 15 levels (0 to 14); no level file beyond that can
// belong to a texture this engine loads.
constexpr int32_t MaxMipLevel = 14;

bool IsEmpty(const AssetData& asset) { return asset.length <= 0 || !asset.bytes; }

RawImageData DecodeAsset(const AssetData& asset, int32_t requestedFormat, uint32_t maximumSide)
{
    // The decoder only reads its input.
    PNGData png = {asset.length, static_cast<unsigned char*>(const_cast<void*>(asset.bytes))};
    return Textures_GetRawImageDataFromPNGWithin(&png, requestedFormat, maximumSide);
}

// Loads `image` as level 0 under `name`, padded with transparent rows (or
// cropped) to height / width = ratio when the image is flatter than that by
// more than 1%. The arithmetic is single precision, so that an image within
// 1% (101 x 100 at ratio 1) is left alone.
uint32_t LoadWithRatio(const char* name, const RawImageData& image, int32_t mipmapMode, float ratio)
{
    // r is the factor by which the rows must grow. A 200 x 100 image at ratio 1 has imageRatio 0.5
    // and r 2, so it becomes 200 rows high.
    float imageRatio = float(image.height) / float(image.width);
    float r = ratio / imageRatio;
    int32_t width = int32_t(image.width), height = int32_t(image.height);
    // Written as a negated test so that a NaN, as from a 0 x 0 image, also takes the unpadded
    // path. The limit test below is negated for the same reason.
    if (!(r - 1.0f > 0.01f))
        return Textures_LoadTexture(name, width, height, image.format, image.pixels, mipmapMode, 0, 0);

    float paddedHeight = r * float(image.height);
    if (!(paddedHeight <= float(Textures_MaxImageSide))) {
        Log(0, "TEXTURES", "Texture asset \"%s\": ratio %f would make it %.0f rows; loaded unpadded\n", name,
            double(ratio), double(paddedHeight));
        return Textures_LoadTexture(name, width, height, image.format, image.pixels, mipmapMode, 0, 0);
    }
    size_t newHeight = size_t(paddedHeight);
    // The pixel size comes from the decoded data, so any format can be padded. Images with a zero
    // side have returned above, so the divisor is not 0.
    size_t bytesPerPixel = size_t(image.length) / (size_t(image.width) * image.height);
    size_t rowBytes = bytesPerPixel * image.width;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(rowBytes * newHeight));
    if (!buffer) {
        Log(0, "TEXTURES", "Out of memory padding texture asset \"%s\"\n", name);
        return 0;
    }
    // Truncation can leave the height as it was: 50 rows at r 1.015 give 50.75, hence 50, and the
    // other branch then copies the whole image from row 0.
    if (newHeight > image.height) {
        std::memset(buffer, 0, rowBytes * newHeight);
        // For 100 rows in 200, 50 empty rows come first. An odd spare row goes after the image:
        // 100 rows in 103 get 1 before and 2 after.
        size_t top = (newHeight - image.height) / 2;
        std::memcpy(buffer + top * rowBytes, image.pixels, rowBytes * image.height);
    } else {
        size_t first = (image.height - newHeight) / 2;
        std::memcpy(buffer, image.pixels + first * rowBytes, rowBytes * newHeight);
    }
    uint32_t id = Textures_LoadTexture(name, width, int32_t(newHeight), image.format, buffer, mipmapMode, 0, 0);
    // The load only borrows the pixels, so the buffer is freed whether or not an id came back.
    std::free(buffer);
    return id;
}

// Level n of "<prefix>0.png<rest>" is "<prefix>n.png"; empty when the name
// has no "0.png".
std::string LevelName(const std::string& base, int32_t level)
{
    // With "tip0.png" and level 2, at is 3 and the result is "tip2.png".
    size_t at = base.find("0.png");
    if (at == std::string::npos)
        return std::string();
    return base.substr(0, at) + std::to_string(level) + ".png";
}

// Uploads levels 1, 2 ... from sibling files until one is missing.
void LoadMipLevels(const char* name, int32_t requestedFormat, uint32_t maximumSide)
{
    // Level 0 must be registered under name first, because each upload here looks up that entry.
    // These uploads add no reference, so the caller still owes one release however many levels
    // were found.
    const std::string base(name);
    for (int32_t level = 1; level <= MaxMipLevel; ++level) {
        std::string levelName = LevelName(base, level);
        if (levelName.empty())
            return;
        AssetData asset = AssetManager_GetAssetData(levelName.c_str());
        if (IsEmpty(asset)) {
            AssetManager_ReleaseAssetData(&asset);
            return;
        }
        RawImageData image = DecodeAsset(asset, requestedFormat, maximumSide);
        // The encoded bytes are no longer needed once the pixels are decoded, so they go back
        // before either outcome is handled.
        AssetManager_ReleaseAssetData(&asset);
        if (!image.pixels) {
            Log(0, "TEXTURES", "Could not decode mip level \"%s\"; later levels skipped\n", levelName.c_str());
            return;
        }
        Textures_LoadTexture(name, int32_t(image.width), int32_t(image.height), image.format, image.pixels,
                             TextureMipmapFromFiles, level, 0);
        Textures_ReleaseRawImageData(&image);
    }
}

uint32_t LoadAsset(const char* name, int32_t mipmapMode, int32_t requestedFormat, float ratio, uint32_t maximumSide)
{
    if (!name)
        return 0;
    // Tested before any file is read, so a later load with another ratio, mode or side limit gets
    // the texture as first loaded.
    if (Textures_HasTexture(name))
        return Textures_RetainTexture(name);

    // An image missing as PNG may exist as a compressed ".pvr" sibling.
    std::string readName(name);
    AssetData asset = AssetManager_GetAssetData(name);
    if (IsEmpty(asset) && readName.size() > 2) {
        AssetManager_ReleaseAssetData(&asset);
        // The size test above keeps this index in range. "leaf.png" is retried as "leaf.pvr"; name
        // itself is unchanged, since it remains the registry key and the name in the log.
        readName.replace(readName.size() - 3, 3, "pvr");
        asset = AssetManager_GetAssetData(readName.c_str());
    }

    uint32_t id = 0;
    if (IsEmpty(asset)) {
        Log(0, "TEXTURES", "Texture asset \"%s\" not found\n", name);
    } else if (String_HasSuffix(readName.c_str(), ".pvr")) {
        Log(0, "TEXTURES", "Texture asset \"%s\" is a PVR file, which is not decoded here\n", readName.c_str());
    } else {
        RawImageData image = DecodeAsset(asset, requestedFormat, maximumSide);
        if (image.pixels)
            id = LoadWithRatio(name, image, mipmapMode, ratio);
        else
            Log(0, "TEXTURES", "Could not decode texture asset \"%s\"; no texture registered\n", name);
        // Also reached after a failed decode, so both outcomes share one release.
        Textures_ReleaseRawImageData(&image);
    }
    AssetManager_ReleaseAssetData(&asset);

    // A failure in a later level does not change id: level 0 is registered and the caller holds
    // its reference.
    if (id != 0 && mipmapMode == TextureMipmapFromFiles)
        LoadMipLevels(name, requestedFormat, maximumSide);
    return id;
}

} // namespace

uint32_t Textures_LoadPNGAssetIntoTextureWithRatio(const char* name, int32_t mipmapMode, int32_t requestedFormat,
                                                   float ratio)
{
    return LoadAsset(name, mipmapMode, requestedFormat, ratio, Textures_MaxImageSide);
}

uint32_t Textures_LoadPNGAssetIntoTexture(const char* name, int32_t mipmapMode, int32_t requestedFormat)
{
    // Ratio 1 makes wide images square: 200 x 100 is loaded as 200 x 200, while 100 x 200 keeps
    // its size.
    return LoadAsset(name, mipmapMode, requestedFormat, 1.0f, Textures_MaxImageSide);
}

uint32_t Textures_LoadPNGAssetIntoTextureWithin(const char* name, int32_t mipmapMode, int32_t requestedFormat,
                                                uint32_t maximumSide)
{
    return LoadAsset(name, mipmapMode, requestedFormat, 1.0f, maximumSide);
}

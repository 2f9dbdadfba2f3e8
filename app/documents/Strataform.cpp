/*
 * Collects layers and turns them into one PSD byte buffer. Each added image is cropped to the
 * canvas and copied, and a visible one is also drawn at once into a running composite, unless the
 * caller has supplied a merged image. Writing first validates everything, then settles the merged
 * image and, if asked, converts the layer pixels to straight alpha. After that each layer is
 * widened to canvas-sized packed channels, whose byte counts go into the layer records. The
 * document size has to be set before the first visible layer, because the composite is allocated
 * from it.
 */
#include "documents/Strataform.h"

#include "documents/PSDAdditions.h"
#include "documents/PSDBlendKey.h"
#include "documents/PSDLayerName.h"

#include <cmath>
#include <cstring>

namespace {

const char kGenericError[] = "Strataform";
const char kMissingLayersReason[] = "Please provide layer data, flattened data and set layer channel count to at least 3.";
constexpr uint64_t kMaxSectionLength = 0xFFFFFFFFu;
// Row byte counts are written in two bytes, so a packed row past 65535 bytes cannot be described.
constexpr uint64_t kMaxRowLength = 0xFFFFu;

void AppendBytes(std::vector<uint8_t>& out, const void* bytes, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), p, p + count);
}

void AppendTag(std::vector<uint8_t>& out, const char* tag) { AppendBytes(out, tag, 4); }

void CheckSectionLength(uint64_t length, const char* what)
{
    if (length > kMaxSectionLength)
        throw StrataformError("PSDSectionTooLarge", std::string(what) + " is longer than a PSD length field holds");
}

// A channel data block: compression 1, H row byte counts, the rows.
struct ChannelBlock {
    // Two bytes for each row added, in the same order as the packed rows, so that a reader can
    // find where each row ends.
    std::vector<uint8_t> counts;
    std::vector<uint8_t> rows;
    // The leading 2 stands for the compression code, which is in neither vector; createPSDData
    // writes it just before them. The record's channel length must include it.
    uint64_t size() const { return 2 + counts.size() + rows.size(); }
};

void AddRow(ChannelBlock& block, const std::vector<uint8_t>& row)
{
    if (row.size() > kMaxRowLength)
        throw StrataformError("PSDSectionTooLarge", "a packed row is longer than a PSD row count holds");
    PSDData_AppendValue(block.counts, row.size(), 2);
    block.rows.insert(block.rows.end(), row.begin(), row.end());
}

// `count` bytes of one channel of interleaved RGBA, from `start`.
std::vector<uint8_t> PackChannelRow(const std::vector<uint8_t>& pixels, size_t start, size_t count)
{
    // The span runs from the first sample to the last one, not to the end of the last pixel. For 3
    // pixels it is 9 bytes, with samples at start, start + 4 and start + 8, so even alpha (start
    // 3) ends at byte 11 of 12. The count must be at least 1, since 0 would wrap around; callers
    // sort out empty widths first.
    return PSDData_PackedBits(pixels, start, (count - 1) * 4 + 1, 4);
}

// Packs the padding as a stream of its own. PackBits runs are self-contained, so streams laid end
// to end decode as one row.
void AppendZeros(std::vector<uint8_t>& row, size_t count)
{
    std::vector<uint8_t> zeros(count, 0);
    std::vector<uint8_t> packed = PSDData_PackedBits(zeros, 0, count, 1);
    row.insert(row.end(), packed.begin(), packed.end());
}

// Spreads one channel of a layer over the whole canvas, giving H rows that each decode to W
// samples. On a canvas 10 wide, a layer at x 2 with width 5 yields 2 zeros, 5 samples and 3 zeros
// in every row it covers. The zeros make the padding transparent in the alpha channel. The channel
// argument is the byte offset inside an RGBA pixel.
ChannelBlock LayerChannel(const PSDLayer& layer, int channel, int64_t W, int64_t H,
                          const std::vector<uint8_t>& blank_row)
{
    const int64_t x = int64_t(std::floor(layer.rect.x)), y = int64_t(std::floor(layer.rect.y));
    const int64_t w = int64_t(std::floor(layer.rect.width)), h = int64_t(std::floor(layer.rect.height));
    ChannelBlock block;
    for (int64_t r = 0; r < H; ++r) {
        // A layer without width has to take the blank row even inside its vertical range, because
        // PackChannelRow cannot take a count of 0.
        if (r < y || r >= y + h || w <= 0) {
            AddRow(block, blank_row);
            continue;
        }
        std::vector<uint8_t> row;
        if (x >= 1)
            AppendZeros(row, size_t(x));
        // Layer rows are tightly packed, so with width 5, the third layer row and channel 3 the
        // first sample is at 2 * 5 * 4 + 3 = 43.
        std::vector<uint8_t> packed =
            PackChannelRow(layer.imageData, size_t((r - y) * w * 4 + channel), size_t(w));
        row.insert(row.end(), packed.begin(), packed.end());
        if (x + w < W)
            AppendZeros(row, size_t(W - x - w));
        AddRow(block, row);
    }
    return block;
}

void AppendLayerRecord(std::vector<uint8_t>& out, const PSDLayer& layer, int channels, int64_t W, int64_t H,
                       const std::vector<ChannelBlock>& blocks)
{
    // The rectangle is stored as top, left, bottom, right. It spans the canvas rather than the
    // layer's own rect, which matches the rows LayerChannel produces.
    PSDData_AppendValue(out, 0, 4);
    PSDData_AppendValue(out, 0, 4);
    PSDData_AppendValue(out, uint64_t(H), 4);
    PSDData_AppendValue(out, uint64_t(W), 4);
    PSDData_AppendValue(out, uint64_t(channels), 2);
    for (int c = 0; c < channels; ++c) {
        // Colour channels are numbered 0, 1, 2 and transparency is -1, stored as 0xFFFF. With 3
        // channels none is marked as transparency. createPSDData uses the same condition to pick
        // the source byte, so the two must change together.
        int id = c == channels - 1 && channels >= 4 ? -1 : c;
        PSDData_AppendValue(out, uint16_t(int16_t(id)), 2);
        CheckSectionLength(blocks[size_t(c)].size(), "a channel");
        PSDData_AppendValue(out, blocks[size_t(c)].size(), 4);
    }
    AppendTag(out, "8BIM");
    char key[4];
    // The key is four bytes without a terminator, and starts out as a valid one in case
    // getBlendModeString leaves it alone.
    std::memcpy(key, "norm", 4);
    layer.getBlendModeString(key);
    AppendBytes(out, key, 4);
    // NaN is handled apart because fmin and fmax ignore it and would give 1. The value is then
    // rounded to a byte: 0.5 becomes floor(127.5 + 0.5) = 128.
    float opacity = std::isnan(layer.opacity) ? 0.0f : std::fmin(1.0f, std::fmax(0.0f, layer.opacity));
    PSDData_AppendValue(out, uint64_t(std::floor(opacity * 255.0f + 0.5f)), 1);
    PSDData_AppendValue(out, 0, 1);
    // In the flags byte, the bit of value 2 marks a hidden layer.
    PSDData_AppendValue(out, layer.isVisible() ? 0 : 2, 1);
    PSDData_AppendValue(out, 0, 1);
    const std::vector<uint8_t> name = PSDLayerName_PascalField(layer.name);
    const std::vector<uint8_t> unicodeName = PSDLayerName_UnicodeBlock(layer.name);
    // Length of the extra data that follows. The 8 covers the two empty four-byte length fields
    // for mask data and blending ranges; the two name blocks make up the rest.
    PSDData_AppendValue(out, 8 + name.size() + unicodeName.size(), 4);
    PSDData_AppendValue(out, 0, 4);
    PSDData_AppendValue(out, 0, 4);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), unicodeName.begin(), unicodeName.end());
}

void AppendHeaderAndResources(std::vector<uint8_t>& out, int channels, int64_t W, int64_t H)
{
    AppendTag(out, "8BPS");
    PSDData_AppendValue(out, 1, 2);
    PSDData_AppendValue(out, 0, 6);
    PSDData_AppendValue(out, uint64_t(channels), 2);
    PSDData_AppendValue(out, uint64_t(H), 4);
    PSDData_AppendValue(out, uint64_t(W), 4);
    PSDData_AppendValue(out, 8, 2);
    PSDData_AppendValue(out, 3, 2);
    PSDData_AppendValue(out, 0, 4);  // colour mode data
    // Total size of the two resources below. Each has a 12-byte head (tag, id, empty name, data
    // length), so 12 + 16 plus 12 + 2 gives 42. Adding or resizing a resource means changing this
    // number too.
    PSDData_AppendValue(out, 42, 4);
    static const uint8_t kResolution[16] = {0x00, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                            0x00, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
    AppendTag(out, "8BIM");
    PSDData_AppendValue(out, 1005, 2);
    PSDData_AppendValue(out, 0, 2);
    PSDData_AppendValue(out, 16, 4);
    AppendBytes(out, kResolution, sizeof kResolution);
    AppendTag(out, "8BIM");
    PSDData_AppendValue(out, 1024, 2);
    PSDData_AppendValue(out, 0, 2);
    PSDData_AppendValue(out, 2, 4);
    PSDData_AppendValue(out, 0, 2);
}

// Needed for layers handed over through setLayers, which come in unchecked; those from
// addLayerWithImage are already clipped. It floors the rect the way LayerChannel does, so both see
// the same whole pixels.
void CheckLayerBounds(const PSDLayer& layer, size_t index, int64_t W, int64_t H)
{
    const double x = std::floor(layer.rect.x), y = std::floor(layer.rect.y);
    const double w = std::floor(layer.rect.width), h = std::floor(layer.rect.height);
    const std::string position = std::to_string(index);
    if (x < 0 || y < 0)
        throw StrataformError("LayerOutOfBounds",
                              "Layer " + position + "'s x or y origin is negative, which is unsupported");
    if (x + w > double(W) || y + h > double(H))
        throw StrataformError("LayerOutOfBounds",
                              "Layer " + position + "'s bottom-right corner is beyond the edge of the canvas, which is unsupported");
    // LayerChannel indexes the pixels from the rect alone, so the buffer must match it exactly: a
    // 5 x 4 layer needs 80 bytes.
    if (w < 0 || h < 0 || layer.imageData.size() != size_t(w) * size_t(h) * 4)
        throw StrataformError(kGenericError, "Layer " + position + "'s pixel data does not match its size");
}

} // namespace

void PSDPixels_Unpremultiply(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        if (p[3] == 255)
            continue;
        if (p[3] == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        float a = p[3] / 255.0f;
        for (int c = 0; c < 3; ++c) {
            // Colour 60 at alpha 100 becomes 153. A colour above its alpha, such as 120 at 100,
            // gives 306 and is clamped before the cast to a byte.
            float v = std::floor(p[c] / a + 0.5f);
            p[c] = v >= 255.0f ? 255 : uint8_t(v);
        }
    }
}

Strataform::Strataform() = default;

Strataform::Strataform(double width, double height) : width_(width), height_(height) {}

void Strataform::setDocumentSize(double width, double height)
{
    width_ = width;
    height_ = height;
}

// The size is checked when the file is written, not here. The flag, rather than a non-empty
// vector, records that the data came from the caller, because preprocess fills the same vector
// with the writer's own image. Once it is set, added layers are no longer composited.
void Strataform::setFlattenedData(std::vector<uint8_t> data)
{
    flattened_data_ = std::move(data);
    flattened_supplied_ = true;
}

// Fractions are dropped, so 800.9 gives 800; NaN, infinite and negative sizes count as 0. The cap
// keeps the cast to an integer defined and is still far above the limit checkCanvasSize enforces.
int64_t Strataform::canvasWidth() const { return std::isfinite(width_) && width_ > 0 ? int64_t(std::fmin(width_, 1e9)) : 0; }

int64_t Strataform::canvasHeight() const { return std::isfinite(height_) && height_ > 0 ? int64_t(std::fmin(height_, 1e9)) : 0; }

void Strataform::checkCanvasSize(bool need_non_zero) const
{
    const int64_t W = canvasWidth(), H = canvasHeight();
    if (need_non_zero && (W == 0 || H == 0))
        throw StrataformError(kGenericError, "You must specify a non-zero documentSize before calling addLayer:");
    if (W > kStrataformMaxDimension || H > kStrataformMaxDimension)
        throw StrataformError(kGenericError, "The documentSize is larger than 30000 pixels, which is unsupported");
}

namespace {

// Offsets in whole pixels; absurd values are pinned far outside any canvas.
int64_t WholePixels(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Rounds downward, so -0.5 becomes -1. The pinning leaves room for the additions in
    // ClipToCanvas, which therefore cannot overflow.
    return int64_t(std::floor(std::fmax(-1e9, std::fmin(value, 1e9))));
}

struct Clip {
    int64_t x = 0, y = 0, width = 0, height = 0;  // on the canvas
    int64_t crop_x = 0, crop_y = 0;               // first image column and row kept
};

// The part of an iw x ih image at (ox, oy) that lies on a W x H canvas.
Clip ClipToCanvas(int64_t iw, int64_t ih, int64_t ox, int64_t oy, int64_t W, int64_t H)
{
    // The right and bottom edges are cut first, measured from the original offset, and the part
    // left of or above the canvas is taken off afterwards. A 10-wide image at -3 on a canvas 5
    // wide gets 5 - (-3) = 8, then 8 - 3 = 5, with crop_x 3: image columns 3 to 7 land on canvas
    // columns 0 to 4.
    Clip clip;
    clip.width = ox + iw > W ? W - ox : iw;
    clip.height = oy + ih > H ? H - oy : ih;
    clip.x = ox;
    clip.y = oy;
    if (ox < 0) {
        clip.crop_x = -ox;
        clip.width += ox;
        clip.x = 0;
    }
    if (oy < 0) {
        clip.crop_y = -oy;
        clip.height += oy;
        clip.y = 0;
    }
    if (clip.width <= 0 || clip.height <= 0) {
        // Wholly off the canvas: an empty layer that still passes the bounds check.
        clip.width = clip.height = 0;
        // An image at 12 on a canvas 10 wide ends up at x 10 with width 0, so its right edge still
        // equals W.
        clip.x = std::min(std::max<int64_t>(clip.x, 0), W);
        clip.y = std::min(std::max<int64_t>(clip.y, 0), H);
    }
    return clip;
}

} // namespace

void Strataform::addLayerWithImage(const PSDBitmap& image, const std::string& name, float opacity, bool visible,
                                   int32_t blend_mode, double offset_x, double offset_y)
{
    // A zero side is accepted at this point, since a hidden layer or one beside supplied flattened
    // data places no pixels; compositeLayer is stricter.
    checkCanvasSize(false);
    // An image without pixels counts as 0 x 0 and still becomes a layer, with its name and its
    // place in the stack.
    const bool has_pixels = image.pixels && image.width > 0 && image.height > 0;
    if (has_pixels && image.stride < size_t(image.width) * 4)
        throw StrataformError(kGenericError, "The image's rows are shorter than its width");
    const int64_t ox = WholePixels(offset_x), oy = WholePixels(offset_y);
    const Clip clip = ClipToCanvas(has_pixels ? image.width : 0, has_pixels ? image.height : 0, ox, oy,
                                   canvasWidth(), canvasHeight());

    PSDLayer layer;
    layer.name = name;
    layer.opacity = opacity;
    layer.visible = visible;
    layer.blendMode = blend_mode;
    layer.rect = PSDRect{double(clip.x), double(clip.y), double(clip.width), double(clip.height)};
    layer.imageData.assign(size_t(clip.width) * size_t(clip.height) * 4, 0);
    // Source rows may be padded, so they are stepped by the stride in bytes, while the copy is
    // stored without gaps.
    for (int64_t r = 0; r < clip.height; ++r)
        std::memcpy(layer.imageData.data() + size_t(r * clip.width) * 4,
                    image.pixels + size_t(clip.crop_y + r) * image.stride + size_t(clip.crop_x) * 4,
                    size_t(clip.width) * 4);
    layers_.push_back(std::move(layer));

    // Drawing uses the caller's bitmap at its original offset, not the cropped copy. Layers blend
    // in the order they are added, which is why the bottom one must come first.
    if (visible && !flattened_supplied_)
        compositeLayer(image, ox, oy, opacity, blend_mode);
}

void Strataform::compositeLayer(const PSDBitmap& image, int64_t x, int64_t y, float opacity, int32_t blend_mode)
{
    checkCanvasSize(true);
    const int64_t W = canvasWidth(), H = canvasHeight();
    // Allocated once at the current canvas size, so the document size must stay the same from here
    // until the file is written. Filling with 255 makes it opaque white.
    if (composite_.empty())
        composite_.assign(size_t(W) * size_t(H) * 4, 255);
    // An index outside the table keeps the operation of the previous visible layer.
    PSDBlendKey_Operation(blend_mode, &composite_operation_);
    // The layer record also turns NaN into 0, so the merged image and the layer agree.
    if (std::isnan(opacity))
        opacity = 0.0f;
    PSDComposite_DrawBitmap(composite_.data(), W, H, image, x, y, opacity, composite_operation_);
}

// Runs after all compositing, because the layers are drawn from premultiplied pixels.
// createPSDData calls it once per file; another run would divide the colours a second time and
// replace a drawn composite with white.
void Strataform::preprocess()
{
    if (!flattened_supplied_) {
        if (composite_.empty()) {
            // No visible layer: the merged image is the white it would have started from.
            flattened_data_.assign(size_t(canvasWidth()) * size_t(canvasHeight()) * 4, 255);
        } else {
            // Moved rather than copied, so two canvas-sized buffers never exist side by side.
            flattened_data_ = std::move(composite_);
        }
    }
    composite_.clear();
    composite_.shrink_to_fit();
    if (should_unpremultiply_) {
        for (PSDLayer& layer : layers_)
            PSDPixels_Unpremultiply(layer.imageData.data(), layer.imageData.size() / 4);
    }
}

std::vector<uint8_t> Strataform::createPSDData()
{
    if (layer_channel_count_ < 3 || layers_.empty())
        throw StrataformError(kGenericError, kMissingLayersReason);
    if (layer_channel_count_ > 4)
        throw StrataformError(kGenericError, "Only 3 or 4 channels are supported");
    checkCanvasSize(true);
    // The layer count is a signed 16-bit field, in which a negative number has a meaning of its
    // own.
    if (layers_.size() > 0x7FFF)
        throw StrataformError("PSDSectionTooLarge", "more layers than a PSD layer count holds");
    const int64_t W = canvasWidth(), H = canvasHeight();
    if (flattened_supplied_ && flattened_data_.size() != size_t(W) * size_t(H) * 4)
        throw StrataformError(kGenericError, "The flattened data does not match the documentSize");
    // Checked before preprocess consumes the composite and converts the
    // pixels, so that a refused layer leaves the writer as it was.
    for (size_t i = 0; i < layers_.size(); ++i)
        CheckLayerBounds(layers_[i], i, W, H);
    preprocess();

    const int channels = layer_channel_count_;
    const std::vector<uint8_t> zeros(size_t(W), 0);
    // Packed once and shared by every row in which a layer has no pixels.
    const std::vector<uint8_t> blank_row = PSDData_PackedBits(zeros, 0, zeros.size(), 1);

    // The format places all layer records ahead of all channel data, so the two are gathered
    // separately in one pass and joined later.
    std::vector<uint8_t> records;
    std::vector<uint8_t> channel_data;
    PSDData_AppendValue(records, layers_.size(), 2);
    for (const PSDLayer& layer : layers_) {
        std::vector<ChannelBlock> blocks;
        for (int c = 0; c < channels; ++c)
            blocks.push_back(LayerChannel(layer, c == channels - 1 && channels >= 4 ? 3 : c, W, H, blank_row));
        AppendLayerRecord(records, layer, channels, W, H, blocks);
        for (const ChannelBlock& block : blocks) {
            PSDData_AppendValue(channel_data, 1, 2);
            channel_data.insert(channel_data.end(), block.counts.begin(), block.counts.end());
            channel_data.insert(channel_data.end(), block.rows.begin(), block.rows.end());
        }
        // Tested after each layer, so an oversized file is refused before the remaining layers are
        // packed.
        CheckSectionLength(uint64_t(records.size()) + channel_data.size(), "the layer info");
    }
    uint64_t layer_info_length = uint64_t(records.size()) + channel_data.size();
    // The layer info must have an even length. With 1001 bytes gathered, the inner field says
    // 1002, the outer one 1006 because it also counts the inner field, and one zero byte follows
    // the channel data.
    bool pad = layer_info_length % 2 == 1;
    layer_info_length += pad ? 1 : 0;
    CheckSectionLength(layer_info_length + 4, "the layer and mask information");

    std::vector<uint8_t> file;
    AppendHeaderAndResources(file, channels, W, H);
    PSDData_AppendValue(file, layer_info_length + 4, 4);
    PSDData_AppendValue(file, layer_info_length, 4);
    file.insert(file.end(), records.begin(), records.end());
    // Each buffer is released as soon as it has been copied, to keep peak memory down.
    records = std::vector<uint8_t>();
    file.insert(file.end(), channel_data.begin(), channel_data.end());
    channel_data = std::vector<uint8_t>();
    if (pad)
        file.push_back(0);

    // Unlike the layers, the merged image has a single compression code, then the row counts of
    // all channels, then all the rows. The counts can go straight into the file while the rows
    // wait in merged_rows.
    PSDData_AppendValue(file, 1, 2);
    std::vector<uint8_t> merged_rows;
    for (int c = 0; c < channels; ++c) {
        for (int64_t r = 0; r < H; ++r) {
            std::vector<uint8_t> row = PackChannelRow(flattened_data_, size_t(r * W * 4 + c), size_t(W));
            if (row.size() > kMaxRowLength)
                throw StrataformError("PSDSectionTooLarge", "a packed row is longer than a PSD row count holds");
            PSDData_AppendValue(file, row.size(), 2);
            merged_rows.insert(merged_rows.end(), row.begin(), row.end());
        }
    }
    file.insert(file.end(), merged_rows.begin(), merged_rows.end());
    layers_.clear();
    return file;
}

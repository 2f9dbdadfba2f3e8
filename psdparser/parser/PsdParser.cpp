/*
 * Walks an image's flat layer records from last to first and builds the nested document from them.
 * `parse` loads the file and hands it to `parse_image`, which checks the canvas, borrows the image
 * and starts `build_group`. Every level of that recursion moves the same index, so a folder uses
 * up its records before its parent goes on. The index and the borrowed pointer are members, so one
 * parser can run only one walk at a time.
 */
#include "psdparser/parser/PsdParser.h"

#include "psdparser/parser/Layer.h"

#include "foundation/ConsoleLog.h"

namespace psdparser {

PsdParser::PsdParser(const char* file_name) : file_name_(file_name ? file_name : "") {}

PsdParser::~PsdParser() = default;

std::unique_ptr<Document> PsdParser::parse(int* status)
{
    PsdImage image;
    PsdStatus loaded = PsdImage_LoadFile(file_name_.c_str(), &image);
    if (loaded != PsdStatusOK) {
        foundation::ConsoleLog("cannot load %s: %s\n", file_name_.c_str(), PsdStatus_Describe(loaded));
        if (status)
            *status = loaded;
        return nullptr;
    }
    return parse_image(image, status);
}

std::unique_ptr<Document> PsdParser::parse_image(const PsdImage& image, int* status)
{
    PsdStatus result = PsdStatusOK;
    // Ruling out negative sizes here also lets `add_merged_image` cast them to unsigned.
    if (image.width <= 0 || image.height <= 0)
        result = PsdStatusMalformed;
    else if (image.width > kPsdMaxDimension || image.height > kPsdMaxDimension)
        result = PsdStatusTooLarge;
    std::unique_ptr<Document> document;
    if (result == PsdStatusOK) {
        document = std::make_unique<Document>(file_name_.c_str(), image.width, image.height);
        context_ = &image;
        // Must follow the assignment of context_, whose layer count it reads. Without records the
        // index becomes -1 and `build_group` returns OK at once.
        reset_layer_index();
        result = build_group(document.get(), 0, Enclosing());
        context_ = nullptr;
        if (result == PsdStatusOK && image.layers.empty())
            add_merged_image(image, document.get());
        // Drops the partly built tree, so the caller gets a whole document or null.
        if (result != PsdStatusOK)
            document.reset();
    }
    if (status)
        *status = result;
    return document;
}

void PsdParser::reset_layer_index()
{
    layer_index_ = int32_t(context_->layers.size()) - 1;
}

// Valid only while context_ is set and after `layer_index_is_valid` has answered true; nothing is
// checked here.
const PsdLayerRecord& PsdParser::extract_layer_record() const
{
    return context_->layers[size_t(layer_index_)];
}

// Copies the record's own values. For pixel layers `build_group` overwrites visibility and opacity
// afterwards, so this call has to come first.
void PsdParser::copy_attributes(const PsdLayerRecord& record, Record* node)
{
    node->set_blend_mode(record.blend_mode);
    node->set_opacity(record.opacity);
    node->set_transparency_protected(record.transparency_protected ? 1 : 0);
    node->set_visible(record.visible ? 1 : 0);
    node->set_unicode_name(record.unicode_name.data(), int32_t(record.unicode_name.size()));
}

void PsdParser::add_merged_image(const PsdImage& image, Document* document)
{
    // A merged image of the wrong size leaves the document without children, and parsing still
    // succeeds.
    if (image.merged_image.size() != uint64_t(image.width) * uint64_t(image.height))
        return;
    auto layer = std::make_unique<Layer>("Background", 0, 0, image.width, image.height);
    layer->set_opacity(255);
    layer->set_visible(1);
    layer->set_image_data(image.merged_image.data(), image.merged_image.size() * 4);
    document->add_child(std::move(layer));
}

namespace {

// Multiplies two opacities as fractions of 255, rounded, without a division. For 128 and 128, t is
// 16512 and (16512 + 64) >> 8 gives 64; 255 leaves the other value unchanged.
uint8_t MultiplyOpacity(uint8_t a, uint8_t b)
{
    uint32_t t = uint32_t(a) * b + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

} // namespace

// Fills `group` from the current index down to its end marker or the last record. Depth 0 is the
// document itself; `enclosing` is passed by value, so one folder's settings never reach its
// siblings.
PsdStatus PsdParser::build_group(LayerGroup* group, int depth, Enclosing enclosing)
{
    while (layer_index_is_valid()) {
        const PsdLayerRecord& record = extract_layer_record();
        switch (record.type) {
        case PsdLayerTypeFolder: {
            // Checked before recursing, which also bounds the call stack.
            if (depth + 1 > kPsdMaxNestingDepth)
                return PsdStatusTooDeeplyNested;
            auto child = std::make_unique<LayerGroup>(record.name.c_str());
            copy_attributes(record, child.get());
            // The move below empties `child`, so this pointer is kept for the recursion; the
            // parent owns the node.
            LayerGroup* folder = child.get();
            group->add_child(std::move(child));
            // Steps off the folder first, or the inner call would meet the same record again and
            // nest until the limit.
            step_layer_index();
            Enclosing inner{enclosing.visible && record.visible, MultiplyOpacity(enclosing.opacity, record.opacity)};
            PsdStatus status = build_group(folder, depth + 1, inner);
            if (status != PsdStatusOK)
                return status;
            // Back on this group's level: layer_index is on the folder's end marker or at -1.
            break;
        }
        case PsdLayerTypeSectionEnd:
            // Any marker closes the open group; one outside every group is skipped.
            if (depth > 0)
                return PsdStatusOK;
            break;
        case PsdLayerTypeNormal: {
            if (record.width < 0 || record.height < 0)
                return PsdStatusMalformed;
            auto layer =
                std::make_unique<Layer>(record.name.c_str(), record.left, record.top, record.width, record.height);
            copy_attributes(record, layer.get());
            layer->set_visible(enclosing.visible && record.visible ? 1 : 0);
            layer->set_opacity(MultiplyOpacity(enclosing.opacity, record.opacity));
            // Widened before multiplying so that large sizes cannot overflow 32 bits. A layer with
            // zero area and no pixels is normal and logs nothing.
            uint64_t expected = uint64_t(record.width) * uint64_t(record.height);
            if (record.image_data.size() == expected)
                layer->set_image_data(record.image_data.data(), record.image_data.size() * 4);
            else if (!record.image_data.empty() || expected > 0)
                foundation::ConsoleLog("layer \"%s\" holds %zu pixels for %dx%d; left empty\n",
                             record.name.c_str(), record.image_data.size(), int(record.width), int(record.height));
            group->add_child(std::move(layer));
            break;
        }
        default:
            break;
        }
        // After a folder this steps past its end marker. If the records ran out inside it, the
        // index goes from -1 to -2, which still ends the loop.
        step_layer_index();
    }
    return PsdStatusOK;
}

} // namespace psdparser

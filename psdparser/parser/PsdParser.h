// PsdParser: builds the layer tree of a PSD file.
//
// `parse` loads the file with our PSD reader and turns its layer records
// (stored bottom first) into a Document: pixel layers become Layer leaves,
// group folders become LayerGroup nodes holding the records below them up to
// their section end marker. Children are in stacking order, top first.
//
// Rules the records are held to:
// - a layer inside groups takes on their properties, as other programs draw
//   it: it is hidden when any enclosing group is hidden, and its opacity is
//   multiplied by theirs (rounded); group nodes keep their own values;
// - a file without layer records becomes one layer, "Background", of its
//   merged image;
// - any section end marker closes the innermost open group, whatever its
//   name; a marker outside every group is skipped and the walk goes on;
// - a folder without a marker below it takes every record below it;
// - groups nested deeper than kPsdMaxNestingDepth refuse the file;
// - the canvas must be 1 to 30000 pixels a side, a layer's size must not be
//   negative, and a layer's pixels are copied only when the record holds
//   exactly width x height of them (otherwise the layer stays without pixels).
//
// The status is the reader's (PsdStatus), 0 on success. The parser owns its
// copy of the path; the caller owns the Document it answers.
#pragma once

#include "psdparser/parser/Document.h"
#include "psdparser/reader/PsdImage.h"

#include <memory>
#include <string>

namespace psdparser {

class PsdParser {
public:
    explicit PsdParser(const char* file_name);
    virtual ~PsdParser();
    PsdParser(const PsdParser&) = delete;
    PsdParser& operator=(const PsdParser&) = delete;

    std::unique_ptr<Document> parse(int* status);
    // The same on an image already loaded (borrowed for the call).
    std::unique_ptr<Document> parse_image(const PsdImage& image, int* status);

private:
    // What the groups around a record pass on to it.
    struct Enclosing {
        bool visible = true;
        uint8_t opacity = 255;
    };

    PsdStatus build_group(LayerGroup* group, int depth, Enclosing enclosing);
    void copy_attributes(const PsdLayerRecord& record, Record* node);
    void add_merged_image(const PsdImage& image, Document* document);
    bool layer_index_is_valid() const { return layer_index_ >= 0; }
    const PsdLayerRecord& extract_layer_record() const;
    void reset_layer_index();
    void step_layer_index() { --layer_index_; }

    std::string file_name_;
    const PsdImage* context_ = nullptr;  // borrowed, only while parsing
    int32_t layer_index_ = -1;
};

} // namespace psdparser

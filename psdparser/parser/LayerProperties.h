// LayerProperties: what the layer export writes into a layer's property
// list, and the interface through which it is written.
//
// The export builds one `LayerProperties` per layer and hands it, with the
// list of layer paths for `layers.plist`, to a `PropertyListOutput`. The
// output decides the file format (XML property lists written atomically);
// keeping it behind this interface keeps the tree free of the property-list
// module. Each field names its key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psdparser {

struct LayerProperties {
    int64_t x = 0;                      // "x": left
    int64_t y = 0;                      // "y": top
    int64_t width = 0;                  // "width"
    int64_t height = 0;                 // "height"
    std::string blend_mode;             // "blend mode": the blend-mode name
    int64_t opacity = 0;                // "opacity": 0-255
    int64_t transparency_protected = 0; // "transparency protected": 0 or 1
    int64_t visible = 0;                // "visible": 0 or 1
    bool plain = true;                  // "plain": every pixel opaque
    bool has_unicode_name = true;       // false: the units did not decode, key left out
    std::string unicode_name;           // "unicode name": UTF-8
};

class PropertyListOutput {
public:
    virtual ~PropertyListOutput() = default;
    // An XML property list with a dictionary root; false when not written.
    virtual bool write_layer_properties(const std::string& path, const LayerProperties& properties) = 0;
    // An XML property list with an array-of-strings root.
    virtual bool write_string_array(const std::string& path, const std::vector<std::string>& strings) = 0;
};

} // namespace psdparser

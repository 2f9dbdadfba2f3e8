// XMLPropertyListOutput: the layer export's property lists as XML property
// list files, written atomically through the foundation's PropertyList.
//
// Layer properties become a dictionary with integer "x", "y", "width",
// "height", "opacity", "transparency protected" and "visible", the string
// "blend mode", the boolean "plain" and, when it decoded, the string
// "unicode name". A string array becomes an array of strings.
// `XMLPropertyListOutput_Shared` is the process-wide instance the Document
// uses unless told otherwise; it keeps no state.
#pragma once

#include "psdparser/parser/LayerProperties.h"

namespace psdparser {

class XMLPropertyListOutput : public PropertyListOutput {
public:
    bool write_layer_properties(const std::string& path, const LayerProperties& properties) override;
    bool write_string_array(const std::string& path, const std::vector<std::string>& strings) override;
};

PropertyListOutput* XMLPropertyListOutput_Shared();

} // namespace psdparser

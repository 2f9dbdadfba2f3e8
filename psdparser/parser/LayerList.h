// LayerList: `layers.plist`, the list of exported layers the import reads.
//
// An XML property list whose root is an array of strings: the export's
// `layer_names` in reverse, bottom layer first, each a path relative to the
// export folder without extension ("Layer 3", "Sky/Layer 1"). A name that is
// not valid UTF-8 is written as the empty string, which the reader skips.
#pragma once

#include "psdparser/parser/LayerProperties.h"

#include <string>
#include <vector>

namespace psdparser {

std::vector<std::string> LayerList_FromLayerNames(const std::vector<std::string>& layer_names);
// Writes `folder`/layers.plist through `output`; false when not written.
bool LayerList_Write(PropertyListOutput* output, const std::string& folder,
                     const std::vector<std::string>& layer_names);

} // namespace psdparser

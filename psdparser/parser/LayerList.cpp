/*
 * Reverses the export's layer names into the list the import reads and passes it to the given
 * output, whose success or failure goes straight back to the caller.
 */
#include "psdparser/parser/LayerList.h"

#include "psdparser/parser/TextEncoding.h"

namespace psdparser {

std::vector<std::string> LayerList_FromLayerNames(const std::vector<std::string>& layer_names)
{
    std::vector<std::string> list;
    list.reserve(layer_names.size());
    // A refused name still takes its slot, so every other entry keeps its position.
    for (auto name = layer_names.rbegin(); name != layer_names.rend(); ++name)
        list.push_back(Utf8_IsValid(name->data(), name->size()) ? *name : std::string());
    return list;
}

bool LayerList_Write(PropertyListOutput* output, const std::string& folder,
                     const std::vector<std::string>& layer_names)
{
    if (!output)
        return false;
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += "/";
    return output->write_string_array(path + "layers.plist", LayerList_FromLayerNames(layer_names));
}

} // namespace psdparser

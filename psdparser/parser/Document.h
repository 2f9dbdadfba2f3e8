// Document: the root of the PSD layer tree and its export.
//
// A group whose name is the PSD file's path, with the canvas size, the list
// of exported layer paths (`layer_names`) and an optional progress callback.
// Making one logs "width %d height %d" with the canvas size.
//
// `export_layers` writes the tree into a folder, top layer first and depth
// first: for each layer "Layer n.png" (n counting through the whole tree from
// 0; canvas-sized, premultiplied, absent for an empty layer) and
// "Layer n.png.plist"; for each non-empty group a subfolder named from the
// group's name (FolderName_FromGroupName) holding its members. Each written
// layer appends its path relative to the folder, without extension
// ("Sky/Layer 1"), to `layer_names`, and the callback gets the fraction of
// layers done. Folders and files that cannot be written are skipped and the
// walk goes on. Property lists go through XMLPropertyListOutput_Shared()
// unless `set_property_list_output` names another output (borrowed; null
// writes none).
#pragma once

#include "psdparser/parser/LayerGroup.h"
#include "psdparser/parser/LayerProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace psdparser {

class Layer;

using ProgressCallback = void (*)(float fraction);

class Document : public LayerGroup {
public:
    Document(const char* name, int32_t width, int32_t height);
    ~Document() override;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    void set_progress_callback(ProgressCallback callback) { progress_callback_ = callback; }
    ProgressCallback progress_callback() const { return progress_callback_; }
    const std::vector<std::string>& layer_names() const { return layer_names_; }
    void set_property_list_output(PropertyListOutput* output) { output_ = output; }

    void export_layers(const std::string& folder);
    static int count_layers(LayerGroup* group);

private:
    void export_group(const std::string& folder, const std::string& relative, LayerGroup* group, int* counter,
                      int total);

    int32_t width_;
    int32_t height_;
    ProgressCallback progress_callback_ = nullptr;
    std::vector<std::string> layer_names_;
    PropertyListOutput* output_;
};

} // namespace psdparser

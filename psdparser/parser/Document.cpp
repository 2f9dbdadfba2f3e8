/*
 * Walks the layer tree twice, first to count the layers, then to write them and report progress
 * against that count. One counter runs through the whole recursion, so layer numbers never restart
 * inside a group.
 */
#include "psdparser/parser/Document.h"

#include "psdparser/parser/FilePath.h"
#include "psdparser/parser/Layer.h"
#include "psdparser/parser/XMLPropertyListOutput.h"

#include "foundation/ConsoleLog.h"

#include <sys/stat.h>

namespace psdparser {

Document::Document(const char* name, int32_t width, int32_t height)
    : LayerGroup(name), width_(width), height_(height), output_(XMLPropertyListOutput_Shared())
{
    foundation::ConsoleLog("width %d height %d\n", int(width), int(height));
}

Document::~Document() = default;

// Groups themselves do not count, so an empty one adds 0. The walk moves each group's cursor and
// must not run inside another walk of the same group.
int Document::count_layers(LayerGroup* group)
{
    int count = 0;
    for (Record* child = group->first_child(); child; child = group->next_child()) {
        if (child->is_group())
            count += count_layers(static_cast<LayerGroup*>(child));
        else
            ++count;
    }
    return count;
}

void Document::export_layers(const std::string& folder)
{
    int total = count_layers(this);
    int counter = 0;
    // An empty folder path would put the files at the file system's root.
    export_group(folder.empty() ? std::string(".") : folder, std::string(), this, &counter, total);
}

void Document::export_group(const std::string& folder, const std::string& relative, LayerGroup* group,
                            int* counter, int total)
{
    if (!group->first_child())
        return;
    ::mkdir(folder.c_str(), 0755);
    const std::string prefix = folder.empty() ? folder : folder + "/";
    const std::string relative_prefix = relative.empty() ? relative : relative + "/";
    for (Record* child = group->first_child(); child; child = group->next_child()) {
        if (child->is_group()) {
            LayerGroup* subgroup = static_cast<LayerGroup*>(child);
            std::string component = FolderName_FromGroupName(subgroup->name());
            // An empty group gets no folder, but one holding just an empty subgroup has a child
            // and does.
            if (subgroup->child_count() > 0)
                export_group(prefix + component, relative_prefix + component, subgroup, counter, total);
            continue;
        }
        Layer* layer = static_cast<Layer*>(child);
        // The name has no dot, so the extension is appended: prefix "out/" and counter 3 give
        // "out/Layer 3.png".
        std::string name = "Layer " + std::to_string(*counter);
        layer->export_files(file_path_in_folder(prefix, name, "png"), width_, height_, output_);
        layer_names_.push_back(relative_prefix + name);
        ++*counter;
        // The counter is already raised here: the second of four layers reports 0.5 and the last
        // reports 1.
        if (progress_callback_)
            progress_callback_(float(*counter) / float(total));
    }
}

} // namespace psdparser

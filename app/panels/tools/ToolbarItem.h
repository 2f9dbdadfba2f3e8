// ToolbarItem: a window toolbar's item that also carries a path, which the
// interface file that places the item sets (the document window's items
// carry the asset path of their picture). The path is copied when set.
// Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/ToolbarItem.h"

#include <string>

class ToolbarItem final : public kit::ToolbarItem {
    FOUNDATION_CLASS(ToolbarItem)

    // Null when memory runs out.
    static foundation::Ref<ToolbarItem> make(const std::string& itemIdentifier);

    const std::string& path() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

private:
    explicit ToolbarItem(const std::string& itemIdentifier) : kit::ToolbarItem(itemIdentifier) {}

    std::string path_;
};

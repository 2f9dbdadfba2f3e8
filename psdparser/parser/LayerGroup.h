// LayerGroup: an inner node of the PSD layer tree and its children.
//
// Children are kept in the order they were added (the PSD's stacking order,
// top first). The group owns them: destroying it destroys each child. The
// child walk uses one cursor per group, so a walk is not reentrant on the
// same group, but a recursive walk (each group walking its own children) is.
#pragma once

#include "psdparser/parser/Record.h"

#include <list>
#include <memory>

namespace psdparser {

class LayerGroup : public Record {
public:
    LayerGroup();
    explicit LayerGroup(const char* name);
    ~LayerGroup() override;

    bool is_group() const override { return true; }

    // Takes ownership; null is ignored.
    void add_child(std::unique_ptr<Record> child);
    size_t child_count() const { return children_.size(); }
    // Borrowed pointers; null when the group is empty or past the last child.
    Record* first_child();
    Record* next_child();
    bool has_next_child() const;

private:
    std::list<std::unique_ptr<Record>> children_;
    std::list<std::unique_ptr<Record>>::iterator cursor_;
};

} // namespace psdparser

/*
 * Keeps the owned children in a list with one cursor: first_child puts it at the start, next_child
 * moves it on, and the end position means the walk is over.
 */
#include "psdparser/parser/LayerGroup.h"

namespace psdparser {

// Starting at the end makes next_child return null until first_child is called.
LayerGroup::LayerGroup() : cursor_(children_.end()) {}

LayerGroup::LayerGroup(const char* name) : Record(name), cursor_(children_.end()) {}

LayerGroup::~LayerGroup() = default;

void LayerGroup::add_child(std::unique_ptr<Record> child)
{
    if (child)
        children_.push_back(std::move(child));
}

Record* LayerGroup::first_child()
{
    cursor_ = children_.begin();
    return cursor_ == children_.end() ? nullptr : cursor_->get();
}

Record* LayerGroup::next_child()
{
    if (cursor_ == children_.end())
        return nullptr;
    ++cursor_;
    return cursor_ == children_.end() ? nullptr : cursor_->get();
}

bool LayerGroup::has_next_child() const
{
    if (cursor_ == children_.end())
        return false;
    auto next = cursor_;
    return ++next != children_.end();
}

} // namespace psdparser

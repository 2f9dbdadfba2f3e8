// Toolbar: a window toolbar that knows two of its items, the pen/brush item
// and the eraser item (outlets the interface file sets, held strongly), and
// shows either as the selected one. Main thread only.
#pragma once

#include "panels/tools/ToolbarItem.h"

#include "foundation/Ref.h"
#include "kit/Toolbar.h"

#include <string>

class Toolbar final : public kit::Toolbar {
    FOUNDATION_CLASS(Toolbar)

    // Null when memory runs out.
    static foundation::Ref<Toolbar> make(const std::string& identifier);

    ToolbarItem* penbrushItem() const { return penbrushItem_.Get(); }
    void setPenbrushItem(ToolbarItem* item) { penbrushItem_ = foundation::RetainRef(item); }
    ToolbarItem* eraserItem() const { return eraserItem_.Get(); }
    void setEraserItem(ToolbarItem* item) { eraserItem_ = foundation::RetainRef(item); }

    // The selected item identifier becomes that of the pen/brush item / the
    // eraser item (none when the outlet is not set).
    void selectPenbrush();
    void selectEraser();

private:
    explicit Toolbar(const std::string& identifier) : kit::Toolbar(identifier) {}

    foundation::Ref<ToolbarItem> penbrushItem_;
    foundation::Ref<ToolbarItem> eraserItem_;
};

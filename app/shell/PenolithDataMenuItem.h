// PenolithDataMenuItem: a menu item carrying a string: the tool name of a
// tools menu item, the paper name of the new-document sheet's paper menu.
// Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/MenuItem.h"

#include <string>
#include <string_view>

class PenolithDataMenuItem : public kit::MenuItem {
    FOUNDATION_CLASS(PenolithDataMenuItem)

    // Null when memory runs out.
    static foundation::Ref<PenolithDataMenuItem> make(std::string_view title, std::string_view action,
                                                      std::string_view data, std::string_view keyEquivalent = {});

    const std::string& data() const { return data_; }
    void setData(std::string_view value) { data_ = value; }

private:
    PenolithDataMenuItem(std::string_view title, std::string_view action, std::string_view keyEquivalent)
        : kit::MenuItem(title, action, keyEquivalent)
    {
    }
    std::string data_;
};

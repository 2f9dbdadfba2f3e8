// UserDefaultsCategory: per-category user defaults in name only, through
// which the tool panels and the engine wrapper reach their settings.
//
// The category is never kept: UserDefaultsCategory_Category always answers
// the empty name, UserDefaultsCategory_SetCategory accepts a name (callers
// pass "development" for the development brush palette, or none) and drops
// it, and UserDefaultsCategory_CategoryUserDefaults always answers the
// standard user defaults. A caller that sets a category and then reads or
// writes through the category defaults works on the standard defaults.
#pragma once

#include <string>
#include <string_view>

namespace foundation {
class UserDefaults;
}

std::string UserDefaultsCategory_Category();
void UserDefaultsCategory_SetCategory(std::string_view category);
foundation::UserDefaults* UserDefaultsCategory_CategoryUserDefaults();

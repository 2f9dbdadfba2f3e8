/*
 * Keeps no category state, so setting a name changes nothing the two getters answer.
 */
#include "shell/UserDefaultsCategory.h"

#include "foundation/UserDefaults.h"

std::string UserDefaultsCategory_Category() { return {}; }

void UserDefaultsCategory_SetCategory(std::string_view) {}

foundation::UserDefaults* UserDefaultsCategory_CategoryUserDefaults() { return foundation::UserDefaults::Standard(); }

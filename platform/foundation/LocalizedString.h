// LocalizedString: the application's texts in the user's language.
//
// A text is looked up by its key in a string table of the resources
// (Bundle.h): "<resources>/<language>.lproj/<table>.strings", the table
// "Localizable" when none is named. A table file is a property list (XML or
// binary) whose root is a dictionary from key to translated text; entries
// that are not strings are ignored. The language is the first of the
// preferred languages that has a ".lproj" folder; the preferred languages are
// those set with LocalizedString_SetPreferredLanguages, else the
// environment's $LANGUAGE (a colon-separated list), $LC_ALL, $LC_MESSAGES and
// $LANG, each tried as given without encoding and modifier ("fr_FR.UTF-8"
// gives "fr_FR") and then as its bare language ("fr"); "C" and "POSIX" name
// the development language, which has no table.
//
// Without an entry the answer is `value` when it is not empty, else the key
// itself. Tables are read once and kept until the resources folder or the
// preferred languages change (a missing or malformed table reads as empty,
// logged once). Thread-safe.
#pragma once

#include "foundation/Export.h"

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

FOUNDATION_API std::string LocalizedString(std::string_view key, std::string_view value = {},
                                           std::string_view table = {});

// Replaces the environment's choice; an empty list returns to it.
FOUNDATION_API void LocalizedString_SetPreferredLanguages(const std::vector<std::string>& languages);
// The language whose tables are used; empty for the development language.
FOUNDATION_API std::string LocalizedString_CurrentLanguage();

} // namespace foundation

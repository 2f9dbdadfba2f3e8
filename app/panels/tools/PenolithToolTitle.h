// PenolithToolTitle: the name a person reads for a tool (the key of its
// text in the localization tables), from the tool's name ("pencil" gives
// "Pencil"); empty for a name that is no tool. Shared by the tool menu and
// the tool palette's buttons, so both call a tool the same.
#pragma once

#include <string>
#include <string_view>

std::string PenolithToolTitle(std::string_view toolName);

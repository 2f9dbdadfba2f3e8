// PenolithViewModifierMode: the canvas mode that held modifier keys ask for.
//
// First matching row (Option counts only when no sticker floats on the
// canvas; the caller says so):
//   Command, no Control                          1 zoom
//   Command and Control                          0 draw
//   Control and Option                           4 draw with colour picker
//   Control and Shift with a pastel tool         6 pastel editor
//   Control otherwise                            3 brush editor
//   Option alone (no Command, no Control)        5 eyedropper
//   none of these                                0 draw
// A pastel tool is one whose name contains "pastel".
#pragma once

#include <cstdint>
#include <string>

// `flags`: the platform's modifier flags (kit/Event.h bits).
int PenolithViewModifierMode_ForFlags(uint32_t flags, bool stickerExists, const std::string& toolName);

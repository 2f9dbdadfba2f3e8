// The tool palette as a person meets it: its buttons (which one shows
// selected), a click on one, and the panels a tool brings up at its first
// use (its help pages, the watercolor's advice on the layer's mode), closed
// by their buttons.
#pragma once

#include "acceptance/AcceptanceHarness.h"

#include <string>
#include <vector>

class PenolithFillPatternPickerViewController;
class PenolithPaletteToolButton;
class PenolithViewController;

namespace acceptance {

// On the program's thread (inside Observe, OnProgram, WaitUntil).
// The current document's window controller, or null.
PenolithViewController* Acceptance_FrontViewController();
// The fill tool's pattern picker while it is on screen beside the palette
// (not while it goes away), or null.
PenolithFillPatternPickerViewController* Acceptance_ShownFillPatternPicker();
// The tool palette's buttons, in its order.
std::vector<PenolithPaletteToolButton*> Acceptance_ToolButtons();
kit::View* Acceptance_ToolButton(const std::string& tool);
// The button of `tool` as a person sees it: in a visible window, neither it
// nor a view holding it hidden; null otherwise.
kit::View* Acceptance_ShownToolButton(const std::string& tool);
// The tools whose buttons show selected now, in the palette's order.
std::vector<std::string> Acceptance_SelectedTools();

// Clicks the tool's palette button and closes the help it brings, if any.
bool Acceptance_ClickToolButton(User& user, const std::string& tool);
// Closes the help pages a tool offers at its first use, when they come (a
// moment after the choice, or not at all).
void Acceptance_CloseHelpIfShown(User& user);
// The watercolor on a Normal layer advises a Multiply layer: answers the
// advice with `answer` and closes the tool's help, whichever comes first.
bool Acceptance_AnswerWatercolorAdvice(User& user, const QString& answer = "Stay Normal");

} // namespace acceptance

// PageLayout: the page set-up panel, the platform's page layout: lets the
// person change a print info's paper and orientation; modal
// (RunModalWithPrintInfo) or as a sheet of a window. Answers whether the
// person accepted (the info changed only then).
//
// Who answers: a responder set with PageLayout_SetResponder (tests, any
// headless run) answers every page layout (it may change the info itself);
// otherwise, with a display, the toolkit's page set-up dialog; otherwise
// (no display) the panel answers no, logged. A sheet's completion runs
// once, later, from the main run loop.
//
// Ownership: a running sheet keeps the print info and the window alive.
// Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/PrintInfo.h"
#include "kit/Window.h"

#include <functional>

namespace kit {

bool PageLayout_RunModalWithPrintInfo(PrintInfo* info);
void PageLayout_BeginSheetWithPrintInfo(PrintInfo* info, Window* window, std::function<void(bool accepted)> completion);

using PageLayoutResponder = std::function<bool(PrintInfo* info)>;
void PageLayout_SetResponder(PageLayoutResponder responder);

} // namespace kit

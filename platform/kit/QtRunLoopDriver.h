// QtRunLoopDriver: drives the kit's run loop (RunLoop.h) from the toolkit's
// event loop: one single-shot timer armed for the next fire time, re-armed
// whenever the run loop's sources change (wake-ups from other threads are
// queued to the main thread); nested runs are nested QEventLoops.
// Installed once by Application_Initialize; needs the QApplication.
#pragma once

namespace kit {

void QtRunLoopDriver_Install();

} // namespace kit

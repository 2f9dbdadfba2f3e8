// QtDialogSession: runs one of the toolkit's dialogs for the kit's panels
// (Alert, SavePanel, OpenPanel) on screen.
//
// Modal: the dialog opens application-modal and the kit's run loop runs in
// the modal panel mode until the dialog finishes (so sources of the default
// mode wait, as in any modal run); answers the toolkit's result code. As a
// sheet: the dialog opens modal to the window's widget (or to the
// application when the window has none) and `finished` runs once it is done,
// from the toolkit's event loop. The dialog is the caller's until
// `finished` returns; it is deleted later by the toolkit. Main thread only,
// with a display.
#pragma once

#include <functional>

class QDialog;

namespace kit {

class Window;

int QtDialogSession_RunModal(QDialog* dialog);
void QtDialogSession_BeginSheet(QDialog* dialog, Window* window, std::function<void(QDialog* dialog)> finished);

} // namespace kit

#include "kit/QtDialogSession.h"

#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <QDialog>
#include <QPointer>

namespace kit {

int QtDialogSession_RunModal(QDialog* dialog)
{
    bool done = false;
    QObject::connect(dialog, &QDialog::finished, dialog, [&done]() {
        if (!done) {
            done = true;
            RunLoop_StopMode();
        }
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    while (!done) {
        if (!RunLoop_RunMode(RunLoopMode::ModalPanel) && !done) {
            dialog->reject(); // nothing left that could end the run
            break;
        }
    }
    return dialog->result();
}

void QtDialogSession_BeginSheet(QDialog* dialog, Window* window, std::function<void(QDialog* dialog)> finished)
{
    QWidget* parent = window ? window->PeerWidget() : nullptr;
    if (parent) {
        dialog->setParent(parent, dialog->windowFlags() | Qt::Sheet);
        dialog->setWindowModality(Qt::WindowModal);
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, finished = std::move(finished)]() {
        // The completion may close the window the sheet belongs to (the
        // document it asked about goes), which deletes the window's children
        // at once, while the toolkit is still delivering this signal: the
        // sheet, hidden by now, leaves the window first, and goes once the
        // toolkit is done with it.
        dialog->setParent(nullptr, (dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        if (finished)
            finished(dialog);
        dialog->deleteLater();
    });
    dialog->open();
}

} // namespace kit

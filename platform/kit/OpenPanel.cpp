/*
 * Builds the dialog of an open panel, or asks a process-wide responder instead, and turns either
 * answer into a modal response. Both routes end in TakePaths, which sets the path list and the
 * base's chosen path together, so the two agree and an empty list means Cancel. MakeDialog copies
 * the settings into the dialog, while allowsMultipleSelection is read again when the answer is
 * taken.
 */
#include "kit/OpenPanel.h"

#include "kit/KitLog.h"
#include "kit/PackageFileDialog.h"

#include <QFileDialog>

namespace kit {

const foundation::Class* OpenPanel::StaticClass()
{
    static const foundation::Class type("OpenPanel", SavePanel::StaticClass(), {});
    return &type;
}

namespace {

OpenPanelResponder& Responder()
{
    static OpenPanelResponder responder;
    return responder;
}

} // namespace

void OpenPanel_SetResponder(OpenPanelResponder responder) { Responder() = std::move(responder); }

foundation::Ref<OpenPanel> OpenPanel::Make() { return foundation::Ref<OpenPanel>::Adopt(new (std::nothrow) OpenPanel()); }

bool OpenPanel::HasResponder() const { return static_cast<bool>(Responder()); }

long OpenPanel::TakePaths(std::vector<std::string> chosen)
{
    // Both results are cleared first, so a Cancel leaves nothing from an earlier run.
    paths.clear();
    SetChosenPath(std::string());
    // Empty entries go before the cut to one: {"", "/a"} with single selection keeps "/a".
    std::erase_if(chosen, [](const std::string& entry) { return entry.empty(); });
    if (chosen.empty())
        return ModalResponseCancel;
    if (!allowsMultipleSelection)
        chosen.resize(1);
    paths = std::move(chosen);
    SetChosenPath(paths.front());
    return ModalResponseOK;
}

long OpenPanel::AnswerWithoutDisplay()
{
    if (!Responder()) {
        KitLog("OpenPanel: no display, answered Cancel");
        return TakePaths({});
    }
    // Called through a copy, so a responder that installs another one while it runs doesn't
    // destroy itself in mid-call.
    OpenPanelResponder responder = Responder();
    return TakePaths(responder(this));
}

QFileDialog* OpenPanel::MakeDialog()
{
    auto* dialog = new PackageFileDialog(AllowedFileTypes());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (canChooseDirectories && !canChooseFiles)
        dialog->setFileMode(QFileDialog::Directory);
    else
        dialog->setFileMode(allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!Title().empty())
        dialog->setWindowTitle(QString::fromStdString(Title()));
    if (!Prompt().empty())
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(Prompt()));
    if (!DirectoryPath().empty())
        dialog->setDirectory(QString::fromStdString(DirectoryPath()));
    if (!AllowedFileTypes().empty()) {
        QStringList patterns;
        // Extensions png and jpg become the single filter "*.png *.jpg".
        for (const std::string& extension : AllowedFileTypes())
            patterns << QString::fromStdString("*." + extension);
        dialog->setNameFilter(patterns.join(' '));
    }
    return dialog;
}

long OpenPanel::TakeDialogResult(QFileDialog* dialog, int result)
{
    std::vector<std::string> chosen;
    auto* packages = dynamic_cast<PackageFileDialog*>(dialog);
    // A package answer is in ChosenPaths and goes before selectedFiles; a rejected dialog leaves
    // the list empty, which TakePaths answers as Cancel.
    if (result == QDialog::Accepted && packages && !packages->ChosenPaths().empty()) {
        chosen = packages->ChosenPaths();
    } else if (result == QDialog::Accepted) {
        for (const QString& file : dialog->selectedFiles())
            chosen.push_back(file.toStdString());
    }
    return TakePaths(std::move(chosen));
}

} // namespace kit

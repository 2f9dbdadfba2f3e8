/*
 * Turns a save panel's settings into one chosen path, asked of a replacement responder or of a Qt
 * file dialog. RunModal and BeginSheetModalForWindow take the same fork: with a responder or no
 * display they go through AnswerWithoutDisplay, otherwise MakeDialog builds the dialog and
 * TakeDialogResult reads it back. Both branches pass the raw choice through WithAllowedExtension,
 * which may append an extension and update the selected file type. These steps are virtual except
 * the last, so a subclass can replace one while the entry points keep the order.
 */
#include "kit/SavePanel.h"

#include "kit/Application.h"
#include "kit/KitLog.h"
#include "kit/PackageFileDialog.h"
#include "kit/QtDialogSession.h"
#include "kit/RunLoop.h"

#include <QFileDialog>

#include <algorithm>
#include <cctype>

namespace kit {

const foundation::Class* SavePanel::StaticClass()
{
    static const foundation::Class type("SavePanel", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

SavePanelResponder& Responder()
{
    static SavePanelResponder responder;
    return responder;
}

std::string Lowered(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which the
    // bytes of non-ASCII UTF-8 names would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

void SavePanel_SetResponder(SavePanelResponder responder) { Responder() = std::move(responder); }

foundation::Ref<SavePanel> SavePanel::Make() { return foundation::Ref<SavePanel>::Adopt(new (std::nothrow) SavePanel()); }

namespace {

// The name's extension, lowered; empty without one (a leading dot starts no
// extension).
std::string ExtensionOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of the file name doesn't count: in "/a.b/c" the dot
    // at 2 lies before the slash at 4, and in "/a/.rc" the dot at 3 equals slash + 1.
    if (dot == std::string::npos || (slash != std::string::npos && dot <= slash + 1) || dot == 0)
        return std::string();
    return Lowered(path.substr(dot + 1));
}

// The result, such as "PNG image (*.png)", is also the key by which TakeDialogResult finds the
// type again, so it must come out the same before and after the dialog runs.
QString FilterText(const SavePanelFileType& type)
{
    QStringList patterns;
    for (const std::string& extension : type.extensions)
        patterns << QString::fromStdString("*." + extension);
    QString description = QString::fromStdString(type.description.empty() ? type.type : type.description);
    return description + " (" + patterns.join(' ') + ")";
}

} // namespace

std::string SavePanel::WithAllowedExtension(const std::string& chosen)
{
    if (chosen.empty())
        return chosen;
    std::string extension = ExtensionOf(chosen);
    if (!fileTypes.empty()) {
        // A typed extension beats the selected choice: with PNG selected, "x.JPG" matches a type
        // listing "jpg", makes that type the selected one and is returned unchanged.
        for (const SavePanelFileType& type : fileTypes)
            for (const std::string& known : type.extensions)
                if (!extension.empty() && Lowered(known) == extension) {
                    selectedFileType = type.type;
                    return chosen;
                }
        // No type matched, so the selected one decides, or the first when the selection names
        // none. An unknown ending is kept: "notes.v2" becomes "notes.v2.png" if the type's first
        // extension is "png".
        auto selected = std::find_if(fileTypes.begin(), fileTypes.end(),
                                     [this](const SavePanelFileType& type) { return type.type == selectedFileType; });
        if (selected == fileTypes.end())
            selected = fileTypes.begin();
        selectedFileType = selected->type;
        return selected->extensions.empty() ? chosen : chosen + "." + selected->extensions.front();
    }
    if (allowedFileTypes.empty())
        return chosen;
    for (const std::string& allowed : allowedFileTypes) {
        if (!extension.empty() && Lowered(allowed) == extension)
            return chosen;
    }
    return chosen + "." + allowedFileTypes.front();
}

bool SavePanel::HasResponder() const { return static_cast<bool>(Responder()); }

long SavePanel::AnswerWithoutDisplay()
{
    path.clear();
    if (!Responder()) {
        KitLog("SavePanel: no display, answered Cancel");
        return ModalResponseCancel;
    }
    // Called through a copy, so a responder that replaces itself with SavePanel_SetResponder
    // doesn't destroy the function it is running in.
    SavePanelResponder responder = Responder();
    std::string chosen = responder(this);
    if (chosen.empty())
        return ModalResponseCancel;
    path = WithAllowedExtension(chosen);
    return ModalResponseOK;
}

QFileDialog* SavePanel::MakeDialog()
{
    auto* dialog = new PackageFileDialog(allowedFileTypes);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!title.empty())
        dialog->setWindowTitle(QString::fromStdString(title));
    if (!prompt.empty())
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(prompt));
    if (!directoryPath.empty())
        dialog->setDirectory(QString::fromStdString(directoryPath));
    dialog->selectFile(QString::fromStdString(nameFieldStringValue));
    if (!fileTypes.empty()) {
        QStringList filters;
        QString selected;
        for (const SavePanelFileType& type : fileTypes) {
            filters << FilterText(type);
            if (type.type == selectedFileType)
                selected = filters.back();
        }
        dialog->setNameFilters(filters);
        if (!selected.isEmpty())
            dialog->selectNameFilter(selected);
    } else if (!allowedFileTypes.empty()) {
        QStringList patterns;
        for (const std::string& extension : allowedFileTypes)
            patterns << QString::fromStdString("*." + extension);
        dialog->setNameFilter(patterns.join(' '));
    }
    return dialog;
}

long SavePanel::TakeDialogResult(QFileDialog* dialog, int result)
{
    path.clear();
    QStringList chosen = dialog->selectedFiles();
    auto* packages = dynamic_cast<PackageFileDialog*>(dialog);
    if (packages && !packages->ChosenPaths().empty())
        chosen = QStringList{QString::fromStdString(packages->ChosenPaths().front())};
    if (result != QDialog::Accepted || chosen.isEmpty())
        return ModalResponseCancel;
    // The choice the person left selected decides a name without extension.
    QString filter = dialog->selectedNameFilter();
    // Must come before WithAllowedExtension, which falls back on selectedFileType for a name whose
    // extension matches no type.
    for (const SavePanelFileType& type : fileTypes)
        if (FilterText(type) == filter)
            selectedFileType = type.type;
    path = WithAllowedExtension(chosen.front().toStdString());
    return ModalResponseOK;
}

long SavePanel::RunModal()
{
    // The nested run can execute code that drops the last outside reference; this one keeps the
    // panel alive until the answer is stored.
    foundation::Ref<SavePanel> keep = foundation::RetainRef(this);
    if (HasResponder() || !Application_HasDisplay())
        return AnswerWithoutDisplay();
    QFileDialog* dialog = MakeDialog();
    int result = QtDialogSession_RunModal(dialog);
    long answer = TakeDialogResult(dialog, result);
    delete dialog;
    return answer;
}

void SavePanel::BeginSheetModalForWindow(Window* window, std::function<void(long response)> completion)
{
    foundation::Ref<SavePanel> keep = foundation::RetainRef(this);
    foundation::Ref<Window> keepWindow = foundation::RetainRef(window);
    if (HasResponder() || !Application_HasDisplay()) {
        // Deferred so the caller returns before its completion runs. The responder is looked up
        // then, not now: one removed in the meantime makes the answer Cancel.
        MainQueue_Async([keep, keepWindow, completion = std::move(completion)]() {
            long answer = keep->AnswerWithoutDisplay();
            if (completion)
                completion(answer);
        });
        return;
    }
    QFileDialog* dialog = MakeDialog();
    QtDialogSession_BeginSheet(dialog, window, [keep, keepWindow, completion = std::move(completion)](QDialog* finished) {
        long answer = keep->TakeDialogResult(static_cast<QFileDialog*>(finished), finished->result());
        if (completion)
            completion(answer);
    });
}

} // namespace kit

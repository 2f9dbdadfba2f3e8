// SavePanel: asks where to save, the platform's save panel, run as a modal
// dialog (RunModal) or as a sheet of a window (BeginSheetModalForWindow);
// both answer ModalResponseOK with a chosen path, or ModalResponseCancel.
//
// Settings: the proposed name (NameFieldStringValue), the folder to start in
// (DirectoryPath, empty: the toolkit's choice), the allowed file-name
// extensions (empty: any), whether the extension may be hidden and whether
// it is, the title, message and prompt texts. With allowed extensions, a
// chosen path whose extension is none of them (compared without case) gets
// the first one appended. On screen, a folder whose name ends in an allowed
// extension is one document (PackageFileDialog.h): chosen, never entered,
// and the panel never starts inside one.
//
// File types (SetFileTypes): the panel offers each as a choice of its own
// (a name filter of the toolkit's dialog), the selected one first chosen.
// After OK, `SelectedFileType` is the type of the chosen path: the type one
// of whose extensions the typed name ends with (so "x.png" is a PNG whatever
// choice is selected), else the selected choice, whose first extension is
// then appended. File types take the place of the allowed extensions.
//
// Who answers: a responder set with SavePanel_SetResponder (tests, any
// headless run) answers every save panel, on screen or not: a path means OK,
// an empty text means Cancel; otherwise, with a display, the toolkit's file
// dialog; otherwise (no display) the panel answers Cancel, and that is
// logged. A sheet's completion runs once, later, from the main run loop
// (never inside BeginSheetModalForWindow).
//
// Ownership: a running sheet keeps the panel and its window alive until the
// completion has run. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Window.h"

#include <functional>
#include <string>
#include <vector>

class QFileDialog;

namespace kit {

struct SavePanelFileType {
    std::string type;                    // "public.png"
    std::string description;             // "PNG image"; empty: the type
    std::vector<std::string> extensions; // the first is appended
};

class SavePanel : public foundation::Object {
    FOUNDATION_CLASS(SavePanel)

    // Null when memory runs out.
    static foundation::Ref<SavePanel> Make();

    const std::string& NameFieldStringValue() const { return nameFieldStringValue; }
    void SetNameFieldStringValue(const std::string& name) { nameFieldStringValue = name; }
    const std::string& DirectoryPath() const { return directoryPath; }
    void SetDirectoryPath(const std::string& path) { directoryPath = path; }
    const std::vector<std::string>& AllowedFileTypes() const { return allowedFileTypes; }
    void SetAllowedFileTypes(std::vector<std::string> extensions) { allowedFileTypes = std::move(extensions); }
    const std::vector<SavePanelFileType>& FileTypes() const { return fileTypes; }
    void SetFileTypes(std::vector<SavePanelFileType> types) { fileTypes = std::move(types); }
    // The choice selected in the panel; after OK, the chosen path's type.
    const std::string& SelectedFileType() const { return selectedFileType; }
    void SetSelectedFileType(const std::string& type) { selectedFileType = type; }
    bool CanSelectHiddenExtension() const { return canSelectHiddenExtension; }
    void SetCanSelectHiddenExtension(bool value) { canSelectHiddenExtension = value; }
    bool IsExtensionHidden() const { return extensionHidden; }
    void SetExtensionHidden(bool value) { extensionHidden = value; }
    const std::string& Title() const { return title; }
    void SetTitle(const std::string& text) { title = text; }
    const std::string& Message() const { return message; }
    void SetMessage(const std::string& text) { message = text; }
    const std::string& Prompt() const { return prompt; }
    void SetPrompt(const std::string& text) { prompt = text; }

    // The chosen path after OK; empty before and after Cancel.
    const std::string& Path() const { return path; }

    long RunModal();
    void BeginSheetModalForWindow(Window* window, std::function<void(long response)> completion);

protected:
    SavePanel() = default;
    // The panel's own answer (responder, toolkit or none); stores the result.
    virtual long AnswerWithoutDisplay();
    virtual bool HasResponder() const;
    virtual QFileDialog* MakeDialog();
    virtual long TakeDialogResult(QFileDialog* dialog, int result);
    // The chosen path with its extension, choosing its file type too.
    std::string WithAllowedExtension(const std::string& chosen);
    void SetChosenPath(const std::string& chosen) { path = chosen; }

private:
    std::string nameFieldStringValue;
    std::string directoryPath;
    std::vector<std::string> allowedFileTypes;
    std::vector<SavePanelFileType> fileTypes;
    std::string selectedFileType;
    bool canSelectHiddenExtension = false;
    bool extensionHidden = false;
    std::string title;
    std::string message;
    std::string prompt;
    std::string path;
};

// Answers save panels in place of the person: a path (OK) or empty
// (Cancel). Null removes it.
using SavePanelResponder = std::function<std::string(SavePanel* panel)>;
void SavePanel_SetResponder(SavePanelResponder responder);

} // namespace kit

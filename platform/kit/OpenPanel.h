// OpenPanel: asks which files (or folders) to open, the platform's open
// panel; a SavePanel whose answer is a list of paths.
//
// Settings besides the save panel's: whether files and folders may be
// chosen (files yes, folders no by default), and whether several may. The
// allowed extensions restrict the files offered; a folder whose name ends in
// an allowed extension counts as a file (a document package).
//
// Who answers: a responder set with OpenPanel_SetResponder (tests, any
// headless run) answers every open panel: a non-empty list means OK (only
// the first entry is kept unless several may be chosen), an empty one
// Cancel; otherwise, with a display, the toolkit's file dialog; otherwise the
// panel answers Cancel, logged. Sheets as for the save panel.
#pragma once

#include "kit/SavePanel.h"

namespace kit {

class OpenPanel final : public SavePanel {
    FOUNDATION_CLASS(OpenPanel)

    // Null when memory runs out.
    static foundation::Ref<OpenPanel> Make();

    bool CanChooseFiles() const { return canChooseFiles; }
    void SetCanChooseFiles(bool value) { canChooseFiles = value; }
    bool CanChooseDirectories() const { return canChooseDirectories; }
    void SetCanChooseDirectories(bool value) { canChooseDirectories = value; }
    bool AllowsMultipleSelection() const { return allowsMultipleSelection; }
    void SetAllowsMultipleSelection(bool value) { allowsMultipleSelection = value; }

    // The chosen paths after OK (Path() is the first); empty otherwise.
    const std::vector<std::string>& Paths() const { return paths; }

protected:
    long AnswerWithoutDisplay() override;
    bool HasResponder() const override;
    QFileDialog* MakeDialog() override;
    long TakeDialogResult(QFileDialog* dialog, int result) override;

private:
    OpenPanel() = default;
    long TakePaths(std::vector<std::string> chosen);
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    std::vector<std::string> paths;
};

using OpenPanelResponder = std::function<std::vector<std::string>(OpenPanel* panel)>;
void OpenPanel_SetResponder(OpenPanelResponder responder);

} // namespace kit

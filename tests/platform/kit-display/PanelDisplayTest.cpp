/*
 * Opens an alert sheet, a modal alert and a save panel as real toolkit dialogs, answers them as a
 * user would, and compares what the kit reports. The sheet call returns at once, so its test pumps
 * events until the box shows and again until the callback has run. RunModal blocks, so the modal
 * tests start a timer first, whose callback finds and answers the dialog from inside the modal
 * run.
 */
#include "DisplayTest.h"

#include "kit/Alert.h"
#include "kit/Application.h"
#include "kit/RunLoop.h"
#include "kit/SavePanel.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

template <class Dialog>
Dialog* OpenDialog()
{
    // Dialogs that exist but are not shown are passed over, so a hidden one is not answered by
    // mistake.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void ClickButtonTitled(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            button->click();
    }
}

} // namespace

TEST(PanelDisplayTest, AlertSheetShowsItsTextsAndAnswersTheClickedButton)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 400, 300), WindowStyleTitled);
    window->MakeKeyAndOrderFront();
    Ref<Alert> alert = Alert::Make();
    alert->SetMessageText("Do you want to save?");
    alert->AddButtonWithTitle("Save");
    alert->AddButtonWithTitle("Cancel");
    alert->AddButtonWithTitle("Don't Save");
    long answer = 0;
    alert->BeginSheetModalForWindow(window.Get(), [&](long response) { answer = response; });
    EXPECT_EQ(answer, 0);
    QMessageBox* box = nullptr;
    // Searching the window's own children, not all top-level widgets, also proves that the sheet
    // belongs to this window.
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() {
        for (QObject* child : window->PeerWidget()->children()) {
            if (auto* found = qobject_cast<QMessageBox*>(child); found && found->isVisible())
                box = found;
        }
        return box != nullptr;
    }));
    EXPECT_EQ(box->text(), "Do you want to save?");
    ClickButtonTitled(box, "Don't Save");
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return answer != 0; }));
    // Answers count the buttons in the order they were added: "Don't Save" came after "Save" and
    // "Cancel", so it is the third.
    EXPECT_EQ(answer, AlertThirdButtonReturn);
    window->OrderOut();
}

TEST(PanelDisplayTest, ModalAlertRunsInTheModalModeUntilAButtonIsClicked)
{
    REQUIRE_DISPLAY();
    Ref<Alert> alert = Alert::Make();
    alert->SetMessageText("The destination layer is hidden.");
    alert->AddButtonWithTitle("OK");
    alert->AddButtonWithTitle("Other");
    RunLoopMode seen = RunLoopMode::Default;
    QTimer::singleShot(50, [&]() {
        seen = RunLoop_CurrentMode();
        if (QMessageBox* box = OpenDialog<QMessageBox>())
            ClickButtonTitled(box, "Other");
    });
    EXPECT_EQ(alert->RunModal(), AlertSecondButtonReturn);
    EXPECT_EQ(seen, RunLoopMode::ModalPanel);
}

TEST(PanelDisplayTest, SavePanelAnswersTheTypedNameWithTheAllowedExtension)
{
    REQUIRE_DISPLAY();
    std::string folder = std::filesystem::temp_directory_path() / "penolith-panel-display";
    std::filesystem::create_directories(folder);
    Ref<SavePanel> panel = SavePanel::Make();
    panel->SetDirectoryPath(folder);
    panel->SetNameFieldStringValue("Harbour view");
    panel->SetAllowedFileTypes({"ase"});
    QTimer::singleShot(100, [&]() {
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        if (QFileDialog* dialog = OpenDialog<QFileDialog>())
            QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(panel->RunModal(), ModalResponseOK);
    // The name was given without an extension, so the one allowed type is added: "Harbour view"
    // becomes "Harbour view.ase".
    EXPECT_EQ(panel->Path(), folder + "/Harbour view.ase");
    std::filesystem::remove_all(folder);
}

/*
 * Answers an alert either through a replaceable responder function or through a Qt message box
 * built from the alert's fields just before it is shown. The modal and the sheet call share one
 * order: keep the alert alive, make sure it has a button, then take the box only when no responder
 * is set and there is a display. Buttons are remembered in title order, so the clicked one maps
 * back to its answer. The check box state is copied into the alert before the caller gets the
 * answer.
 */
#include "kit/Alert.h"

#include "kit/Application.h"
#include "kit/KitLog.h"
#include "kit/QtDialogSession.h"
#include "kit/RunLoop.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace kit {

const foundation::Class* Alert::StaticClass()
{
    static const foundation::Class type("Alert", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

AlertResponder& Responder()
{
    static AlertResponder responder;
    return responder;
}

// The pointers put into `buttons` belong to the box and are valid only as long as it lives.
// `buttons` must arrive empty, because ButtonAnswer takes a position in it for the position of the
// title.
QMessageBox* MakeMessageBox(Alert* alert, std::vector<QAbstractButton*>* buttons)
{
    auto* box = new QMessageBox();
    box->setText(QString::fromStdString(alert->MessageText()));
    box->setInformativeText(QString::fromStdString(alert->InformativeText()));
    switch (alert->Style()) {
    case AlertStyle::Informational:
        box->setIcon(QMessageBox::Information);
        break;
    case AlertStyle::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case AlertStyle::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    }
    // Every button gets the same role; ButtonAnswer tells them apart by pointer, so equal titles
    // are no problem.
    for (const std::string& title : alert->ButtonTitles())
        buttons->push_back(box->addButton(QString::fromStdString(title), QMessageBox::AcceptRole));
    if (!buttons->empty())
        box->setDefaultButton(static_cast<QPushButton*>(buttons->front()));
    if (alert->ShowsSuppressionButton()) {
        const std::string& title = alert->SuppressionButtonTitle();
        // The check box has no parent here; setCheckBox hands it to the message box, which deletes
        // it.
        auto* check = new QCheckBox(QString::fromStdString(title.empty() ? "Do not show this message again" : title));
        check->setChecked(alert->SuppressionButtonState());
        box->setCheckBox(check);
    }
    return box;
}

// The box's check box as the person left it.
void TakeSuppressionState(Alert* alert, QMessageBox* box)
{
    if (alert->ShowsSuppressionButton() && box->checkBox())
        alert->SetSuppressionButtonState(box->checkBox()->isChecked());
}

// With three buttons, a click on the second answers 1001 and closing without a click answers 1002;
// with a single button both cases answer 1000.
long ButtonAnswer(QMessageBox* box, const std::vector<QAbstractButton*>& buttons)
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box->clickedButton() == buttons[i])
            return AlertFirstButtonReturn + static_cast<long>(i);
    }
    // Closed without a button (Escape): the platform answers the button
    // titled as a cancel, which here is the last one when there are several.
    return AlertFirstButtonReturn + static_cast<long>(buttons.size() > 1 ? buttons.size() - 1 : 0);
}

} // namespace

void Alert_SetResponder(AlertResponder responder) { Responder() = std::move(responder); }

foundation::Ref<Alert> Alert::Make() { return foundation::Ref<Alert>::Adopt(new (std::nothrow) Alert()); }

long Alert::AddButtonWithTitle(const std::string& title)
{
    buttonTitles.push_back(title);
    return AlertFirstButtonReturn + static_cast<long>(buttonTitles.size() - 1);
}

long Alert::Answer()
{
    if (Responder()) {
        AlertResponder responder = Responder(); // it may replace itself
        return responder(this);
    }
    KitLog("Alert \"%s\": no display, answered with its first button", messageText.c_str());
    return AlertFirstButtonReturn;
}

long Alert::RunModal()
{
    foundation::Ref<Alert> keep = foundation::RetainRef(this);
    // Done before the choice below, so a responder also finds at least one title.
    if (buttonTitles.empty())
        AddButtonWithTitle("OK");
    if (Responder() || !Application_HasDisplay())
        return Answer();
    std::vector<QAbstractButton*> buttons;
    QMessageBox* box = MakeMessageBox(this, &buttons);
    QtDialogSession_RunModal(box);
    // The clicked button and the check box belong to the box, so both are read before it is
    // deleted.
    long answer = ButtonAnswer(box, buttons);
    TakeSuppressionState(this, box);
    delete box;
    return answer;
}

void Alert::BeginSheetModalForWindow(Window* window, std::function<void(long response)> completion)
{
    foundation::Ref<Alert> keep = foundation::RetainRef(this);
    foundation::Ref<Window> keepWindow = foundation::RetainRef(window);
    if (buttonTitles.empty())
        AddButtonWithTitle("OK");
    if (Responder() || !Application_HasDisplay()) {
        // Queued even though the answer could be had now, so that `completion` never runs inside
        // this call. The responder is looked up when the block runs, not when it is queued.
        MainQueue_Async([keep, keepWindow, completion = std::move(completion)]() {
            long answer = keep->Answer();
            if (completion)
                completion(answer);
        });
        return;
    }
    // Shared with the callback, since the list is needed after this function has returned.
    auto buttons = std::make_shared<std::vector<QAbstractButton*>>();
    QMessageBox* box = MakeMessageBox(this, buttons.get());
    QtDialogSession_BeginSheet(box, window, [keep, keepWindow, buttons, completion = std::move(completion)](QDialog* dialog) {
        long answer = ButtonAnswer(static_cast<QMessageBox*>(dialog), *buttons);
        TakeSuppressionState(keep.Get(), static_cast<QMessageBox*>(dialog));
        if (completion)
            completion(answer);
    });
}

} // namespace kit

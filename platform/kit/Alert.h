// Alert: a message with buttons, the platform's alert, run as a modal
// dialog (RunModal) or as a sheet of a window (BeginSheetModalForWindow).
//
// Buttons are added in order, the first being the default (Return); the
// answer of the button at index i is AlertFirstButtonReturn + i. An alert
// without buttons gets one "OK" button when it runs.
//
// Suppression: with ShowsSuppressionButton on, the alert carries a check box
// (titled SuppressionButtonTitle, "Do not show this message again" when
// empty) below its text; SuppressionButtonState says whether the person left
// it checked when the alert was answered (a responder may set it).
//
// Who answers:
//   - a responder set with Alert_SetResponder (tests, and any headless run)
//     answers every alert, on screen or not, with a button answer;
//   - otherwise, with a display, the toolkit's message box: modal in a run
//     of the modal panel mode, or as a sheet modal to the window;
//   - otherwise (no display) the first button answers, and that is logged.
// A sheet's completion runs once, later, from the main run loop (with a
// responder or without a display: at the next pass of the main queue), never
// inside BeginSheetModalForWindow.
//
// Ownership: a running sheet keeps the alert and its window alive until the
// completion has run. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {

constexpr long AlertFirstButtonReturn = 1000;
constexpr long AlertSecondButtonReturn = 1001;
constexpr long AlertThirdButtonReturn = 1002;

enum class AlertStyle { Warning, Informational, Critical };

class Alert final : public foundation::Object {
    FOUNDATION_CLASS(Alert)

    // Null when memory runs out.
    static foundation::Ref<Alert> Make();

    const std::string& MessageText() const { return messageText; }
    void SetMessageText(const std::string& text) { messageText = text; }
    const std::string& InformativeText() const { return informativeText; }
    void SetInformativeText(const std::string& text) { informativeText = text; }
    AlertStyle Style() const { return style; }
    void SetAlertStyle(AlertStyle value) { style = value; }
    const std::vector<std::string>& ButtonTitles() const { return buttonTitles; }
    // Answers the button's answer (AlertFirstButtonReturn + its index).
    long AddButtonWithTitle(const std::string& title);
    bool ShowsSuppressionButton() const { return showsSuppressionButton; }
    void SetShowsSuppressionButton(bool value) { showsSuppressionButton = value; }
    const std::string& SuppressionButtonTitle() const { return suppressionButtonTitle; }
    void SetSuppressionButtonTitle(const std::string& title) { suppressionButtonTitle = title; }
    // Unchecked until set, or until the person checks it.
    bool SuppressionButtonState() const { return suppressionButtonState; }
    void SetSuppressionButtonState(bool checked) { suppressionButtonState = checked; }

    long RunModal();
    // `window` null runs the alert application-modal, still answering
    // through `completion`.
    void BeginSheetModalForWindow(Window* window, std::function<void(long response)> completion);

private:
    Alert() = default;
    long Answer();
    std::string messageText;
    std::string informativeText;
    AlertStyle style = AlertStyle::Warning;
    std::vector<std::string> buttonTitles;
    bool showsSuppressionButton = false;
    std::string suppressionButtonTitle;
    bool suppressionButtonState = false;
};

// Answers alerts in place of the person: called with the alert, answers a
// button answer. Null removes it.
using AlertResponder = std::function<long(Alert* alert)>;
void Alert_SetResponder(AlertResponder responder);

} // namespace kit

/*
 * Turns text the base formatter refuses into a usable number and, if the caller asked for a
 * reason, shows that reason in an alert. The alert is attached to a window remembered by number,
 * and a flag shared across the process is raised until it is answered.
 */
#include "documents/document/PenolithNumberFormatter.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "kit/Alert.h"

#include <new>

namespace {

// A number, unlike a pointer, cannot dangle once the window is gone; 0 means no window.
uint32_t sheetWindowNumber = 0;
bool busy = false;

void ShowCorrection(const std::string& message)
{
    foundation::Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert) {
        foundation::ConsoleLog("PenolithNumberFormatter : %s", message.c_str());
        return;
    }
    // Raised before the alert begins, so that a completion running early is not overwritten and
    // the flag left set.
    busy = true;
    alert->SetMessageText(message);
    alert->AddButtonWithTitle("OK");
    alert->BeginSheetModalForWindow(PenolithNumberFormatter_SheetWindow(), [](long) { busy = false; });
}

} // namespace

const foundation::Class* PenolithNumberFormatter::StaticClass()
{
    static const foundation::Class type("PenolithNumberFormatter", kit::NumberFormatter::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithNumberFormatter> PenolithNumberFormatter::Make()
{
    return foundation::Ref<PenolithNumberFormatter>::Adopt(new (std::nothrow) PenolithNumberFormatter());
}

bool PenolithNumberFormatter::GetObjectValue(foundation::Ref<foundation::Object>* value, const std::string& text,
                                             std::string* error)
{
    std::string reason;
    if (kit::NumberFormatter::GetObjectValue(value, text, &reason))
        return true;
    // With bounds of 16 and 8192, "5" becomes 16, "9000" becomes 8192 and "1200px" becomes 1200.
    long long typed = kit::NumberFormatter_LeadingInteger(text);
    foundation::Ref<foundation::Object> corrected;
    if (Minimum() && typed < Minimum()->LongLongValue())
        corrected = foundation::Ref<foundation::Object>::Retain(Minimum());
    else if (Maximum() && typed > Maximum()->LongLongValue())
        corrected = foundation::Ref<foundation::Object>::Retain(Maximum());
    else
        // Within the bounds but not a plain number ("1200px"): its number,
        // rather than no value at all, which a size cannot take.
        corrected = foundation::Number::MakeLongLong(typed);
    if (value)
        *value = corrected;
    // The reason is written although the result is still true, so callers must judge by the return
    // value and not by whether the error text is filled.
    if (error) {
        *error = reason;
        ShowCorrection(reason);
    }
    return true;
}

void PenolithNumberFormatter_SetSheetWindow(kit::Window* window)
{
    sheetWindowNumber = window ? window->WindowNumber() : 0;
}

kit::Window* PenolithNumberFormatter_SheetWindow()
{
    return sheetWindowNumber ? kit::Window::ForNumber(sheetWindowNumber) : nullptr;
}

bool PenolithNumberFormatter_IsBusy() { return busy; }


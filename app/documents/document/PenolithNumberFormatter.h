// PenolithNumberFormatter: the formatter of the new-document sheet's width
// and height fields. It never refuses a typed size: what the plain number
// formatter refuses becomes the nearest bound (or, for text whose leading
// number lies within the bounds, such as "1200px", that number), and when
// the caller wants the reason the user is told it in an alert on the sheet
// window.
//
// Two process-wide values tie it to the sheet: the sheet window (set by the
// sheet's view controller when its view loads; kept weakly, by window
// number) and the busy flag, set while a correction alert is shown, during
// which the sheet's buttons are ignored (PenolithNewDocumentViewController::
// canDismiss).
//
// The alert (kit::Alert, one "OK" button, the refusal's reason as its
// message) runs as a sheet on the sheet window, or application-modal without
// one; its completion clears the busy flag. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/NumberFormatter.h"
#include "kit/Window.h"

#include <string>

class PenolithNumberFormatter : public kit::NumberFormatter {
    FOUNDATION_CLASS(PenolithNumberFormatter)

    // Null when memory runs out.
    static foundation::Ref<PenolithNumberFormatter> Make();

    bool GetObjectValue(foundation::Ref<foundation::Object>* value, const std::string& text,
                        std::string* error) override;

private:
    PenolithNumberFormatter() = default;
};

void PenolithNumberFormatter_SetSheetWindow(kit::Window* window);
// The remembered sheet window while it lives; null otherwise.
kit::Window* PenolithNumberFormatter_SheetWindow();
bool PenolithNumberFormatter_IsBusy();

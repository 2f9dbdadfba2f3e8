// PrintOperation: prints one view with a print info, the platform's print
// operation: the print panel (RunOperation modal, or as a sheet of a
// window), then the view drawn on the pages.
//
// Placement: PlacedRect says where the view's bounds land on a page, in page
// points (y up): on an axis with Fit pagination the view is scaled so that
// it fits the imageable area on that axis (both axes Fit keep the aspect:
// the smaller scale wins); other axes keep the view's size. A centred axis
// puts the view in the middle of the imageable area, otherwise at its
// bottom or left edge. A view without size places nothing (empty).
//
// Panel options: which controls the print panel offers (copies, page range,
// paper size, orientation, scaling), bits of PrintPanelShows....
//
// Who answers: a responder set with PrintOperation_SetResponder (tests, any
// headless run) answers whether it printed, on screen or not; otherwise,
// with a display, the toolkit's print dialog and printer (the view drawn
// through a graphics context at PlacedRect); otherwise (no display) nothing
// is printed, logged, and the answer is no. A sheet's completion runs once,
// later, from the main run loop.
//
// Ownership: the operation retains its view and print info; a running sheet
// keeps the operation and its window alive. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/PrintInfo.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <cstdint>
#include <functional>

namespace kit {

constexpr uint32_t PrintPanelShowsCopies = 1;
constexpr uint32_t PrintPanelShowsPageRange = 2;
constexpr uint32_t PrintPanelShowsPaperSize = 4;
constexpr uint32_t PrintPanelShowsOrientation = 8;
constexpr uint32_t PrintPanelShowsScaling = 16;

class PrintOperation final : public foundation::Object {
    FOUNDATION_CLASS(PrintOperation)

    // Null without a view or print info, or when memory runs out.
    static foundation::Ref<PrintOperation> Make(View* view, PrintInfo* info);

    View* GetView() const { return view.Get(); }
    PrintInfo* GetPrintInfo() const { return info.Get(); }
    uint32_t PanelOptions() const { return panelOptions; }
    void SetPanelOptions(uint32_t options) { panelOptions = options; }

    Rect PlacedRect() const;

    bool RunOperation();
    void RunOperationModalForWindow(Window* window, std::function<void(bool printed)> completion);

private:
    PrintOperation() = default;
    bool Answer();
    foundation::Ref<View> view;
    foundation::Ref<PrintInfo> info;
    uint32_t panelOptions = 0;
};

using PrintOperationResponder = std::function<bool(PrintOperation* operation)>;
void PrintOperation_SetResponder(PrintOperationResponder responder);

} // namespace kit

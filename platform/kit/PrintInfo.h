// PrintInfo: how a document is laid out on paper, the platform's print
// info: the paper size and orientation, the margins, centring, pagination
// and a dictionary of further settings.
//
// Geometry in points (1/72 inch), y up. The imageable area is the paper
// (turned for landscape) less the margins. Defaults: A4 portrait (595 x
// 842), margins of 72 all round, not centred, automatic pagination.
//
// Ownership: the info retains its settings dictionary; AddSettings copies
// the entries' references in. Main thread only.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

namespace kit {

// Auto: the view is split over pages at its own size; Fit: scaled (up or
// down) so that the axis fits one page; Clip: at its own size, cut at the
// page's edge.
enum class PrintingPagination { Auto, Fit, Clip };
enum class PaperOrientation { Portrait, Landscape };

class PrintInfo final : public foundation::Object {
    FOUNDATION_CLASS(PrintInfo)

    // Null when memory runs out.
    static foundation::Ref<PrintInfo> Make();

    foundation::Dictionary* Settings() const { return settings.Get(); }
    // Adds (or replaces) every entry of `more` (may be null).
    void AddSettings(const foundation::Dictionary* more);

    Size PaperSize() const { return paperSize; }
    void SetPaperSize(Size size) { paperSize = size; }
    PaperOrientation Orientation() const { return orientation; }
    void SetOrientation(PaperOrientation value) { orientation = value; }
    // The paper as it lies: width and height swapped for landscape.
    Size OrientedPaperSize() const;

    double LeftMargin() const { return left; }
    double RightMargin() const { return right; }
    double TopMargin() const { return top; }
    double BottomMargin() const { return bottom; }
    void SetLeftMargin(double value) { left = value; }
    void SetRightMargin(double value) { right = value; }
    void SetTopMargin(double value) { top = value; }
    void SetBottomMargin(double value) { bottom = value; }

    bool IsHorizontallyCentered() const { return horizontallyCentered; }
    bool IsVerticallyCentered() const { return verticallyCentered; }
    void SetHorizontallyCentered(bool value) { horizontallyCentered = value; }
    void SetVerticallyCentered(bool value) { verticallyCentered = value; }
    PrintingPagination HorizontalPagination() const { return horizontalPagination; }
    PrintingPagination VerticalPagination() const { return verticalPagination; }
    void SetHorizontalPagination(PrintingPagination value) { horizontalPagination = value; }
    void SetVerticalPagination(PrintingPagination value) { verticalPagination = value; }

    // The page's area inside the margins, from the page's bottom left; an
    // empty rectangle when the margins leave nothing.
    Rect ImageablePageBounds() const;

private:
    PrintInfo() = default;
    foundation::Ref<foundation::Dictionary> settings;
    Size paperSize{595, 842};
    PaperOrientation orientation = PaperOrientation::Portrait;
    double left = 72, right = 72, top = 72, bottom = 72;
    bool horizontallyCentered = false;
    bool verticallyCentered = false;
    PrintingPagination horizontalPagination = PrintingPagination::Auto;
    PrintingPagination verticalPagination = PrintingPagination::Auto;
};

} // namespace kit

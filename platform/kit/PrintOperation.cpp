/*
 * Gets a yes or no for a print job, from a responder or the print dialog, and in the dialog's case
 * draws the view's tree on the printer. Both run methods first look for a responder or a missing
 * display and then leave the reply to Answer; otherwise they set up a printer, show the dialog and
 * call PrintPages only once it was accepted. PrintPages takes the y-up page points of PlacedRect
 * and turns them into the painter's y-down device units. The responder is a single slot shared by
 * all operations.
 */
#include "kit/PrintOperation.h"

#include "kit/Application.h"
#include "kit/GraphicsContext.h"
#include "kit/KitLog.h"
#include "kit/QtDialogSession.h"
#include "kit/RunLoop.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace kit {

const foundation::Class* PrintOperation::StaticClass()
{
    static const foundation::Class type("PrintOperation", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

PrintOperationResponder& Responder()
{
    static PrintOperationResponder responder;
    return responder;
}

// Draws `view` and its visible subviews with the painter set to the view's
// top-left corner, in points.
void DrawTree(View* view, QPainter* painter)
{
    if (view->IsHidden())
        return;
    Rect bounds = view->Bounds();
    {
        // The height lets the context turn the painter's y-down space into the view's y-up one.
        // The scope ends the context before the painter is moved for the subviews.
        GraphicsContext context(painter, bounds.size.height);
        GraphicsContext_Push(&context);
        view->DrawForPeer(bounds);
        GraphicsContext_Pop();
    }
    // The loop walks a copy, whose references keep the children alive, so drawing code that
    // changes the subviews cannot upset it.
    for (const foundation::Ref<View>& child : std::vector(view->Subviews())) {
        Rect frame = child->Frame();
        painter->save();
        // Turns the child's y-up origin into an offset from the parent's top: in a parent 100
        // high, a child at y 10 and 30 high starts 100 - 10 - 30 = 60 down.
        painter->translate(frame.origin.x, bounds.size.height - frame.origin.y - frame.size.height);
        painter->setClipRect(QRectF(0, 0, frame.size.width, frame.size.height), Qt::IntersectClip);
        DrawTree(child.Get(), painter);
        painter->restore();
    }
}

void ConfigurePrinter(QPrinter* printer, const PrintInfo* info)
{
    Size paper = info->PaperSize();
    // Full page and zero margins put the painter's origin at the paper's corner. PlacedRect
    // already counts the margins, so printer margins would shift the view twice.
    printer->setFullPage(true);
    // The size goes in unturned, since the orientation set next does the turning.
    printer->setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Point));
    printer->setPageOrientation(info->Orientation() == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool PrintPages(QPrinter* printer, PrintOperation* operation)
{
    Rect placed = operation->PlacedRect();
    View* view = operation->GetView();
    Rect bounds = view->Bounds();
    // Besides refusing an empty job, this keeps the divisions by the bounds below from dividing by
    // zero.
    if (RectIsEmpty(placed) || bounds.size.width <= 0 || bounds.size.height <= 0)
        return false;
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    double pointsToDevice = printer->resolution() / 72.0;
    double paperHeight = operation->GetPrintInfo()->OrientedPaperSize().height;
    painter.scale(pointsToDevice, pointsToDevice);
    // From here the origin is the placed view's top-left corner. On default A4 a view 100 high,
    // not centred, has y 670, so it starts 842 - 670 - 100 = 72 down, just at the top margin.
    painter.translate(placed.origin.x, paperHeight - placed.origin.y - placed.size.height);
    painter.scale(placed.size.width / bounds.size.width, placed.size.height / bounds.size.height);
    painter.setClipRect(QRectF(0, 0, bounds.size.width, bounds.size.height));
    DrawTree(view, &painter);
    return painter.end();
}

QPrintDialog* MakeDialog(QPrinter* printer, uint32_t options)
{
    auto* dialog = new QPrintDialog(printer);
    // Starts empty, and setOptions replaces the dialog's own defaults, so what is not added here
    // is not offered.
    QAbstractPrintDialog::PrintDialogOptions shown;
    if (options & PrintPanelShowsCopies)
        shown |= QAbstractPrintDialog::PrintCollateCopies;
    if (options & PrintPanelShowsPageRange)
        shown |= QAbstractPrintDialog::PrintPageRange;
    shown |= QAbstractPrintDialog::PrintShowPageSize;
    // Printing to a PDF file is always offered (the only printer of a
    // machine without a print server).
    shown |= QAbstractPrintDialog::PrintToFile;
    dialog->setOptions(shown);
    return dialog;
}

} // namespace

// An empty function clears the slot, and operations go back to the dialog when there is a display.
void PrintOperation_SetResponder(PrintOperationResponder responder) { Responder() = std::move(responder); }

foundation::Ref<PrintOperation> PrintOperation::Make(View* view, PrintInfo* info)
{
    if (!view || !info)
        return nullptr;
    foundation::Ref<PrintOperation> operation = foundation::Ref<PrintOperation>::Adopt(new (std::nothrow) PrintOperation());
    if (!operation)
        return nullptr;
    operation->view = foundation::RetainRef(view);
    operation->info = foundation::RetainRef(info);
    return operation;
}

Rect PrintOperation::PlacedRect() const
{
    Rect page = info->ImageablePageBounds();
    Size size = view->Bounds().size;
    if (RectIsEmpty(page) || size.width <= 0 || size.height <= 0)
        return Rect{};
    bool fitWidth = info->HorizontalPagination() == PrintingPagination::Fit;
    bool fitHeight = info->VerticalPagination() == PrintingPagination::Fit;
    double scaleX = page.size.width / size.width;
    double scaleY = page.size.height / size.height;
    double sx = 1.0, sy = 1.0;
    // One factor serves both axes, so the aspect is kept. A 902 x 349 view on the default 451 x
    // 698 area has scales 0.5 and 2: with both axes Fit it becomes 451 x 174.5, with only the
    // height Fit 1804 x 698.
    if (fitWidth && fitHeight)
        sx = sy = std::min(scaleX, scaleY);
    else if (fitWidth)
        sx = sy = scaleX;
    else if (fitHeight)
        sx = sy = scaleY;
    Size placedSize{size.width * sx, size.height * sy};
    double x = info->IsHorizontallyCentered() ? page.origin.x + (page.size.width - placedSize.width) * 0.5 : page.origin.x;
    // Not centred: the view's top at the top of the imageable area.
    double y = info->IsVerticallyCentered() ? page.origin.y + (page.size.height - placedSize.height) * 0.5
                                            : page.origin.y + page.size.height - placedSize.height;
    return RectMake(x, y, placedSize.width, placedSize.height);
}

bool PrintOperation::Answer()
{
    if (Responder()) {
        // Calls a copy, so a responder that sets another one while it runs does not destroy the
        // function being executed.
        PrintOperationResponder responder = Responder();
        return responder(this);
    }
    KitLog("PrintOperation: no display, nothing printed");
    return false;
}

bool PrintOperation::RunOperation()
{
    // The modal run handles other events, which may drop the caller's last reference to the
    // operation.
    foundation::Ref<PrintOperation> keep = foundation::RetainRef(this);
    if (Responder() || !Application_HasDisplay())
        return Answer();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(&printer, info.Get());
    // Declared after the printer, so it is destroyed first; the dialog holds a pointer to that
    // printer.
    std::unique_ptr<QPrintDialog> dialog(MakeDialog(&printer, panelOptions));
    if (QtDialogSession_RunModal(dialog.get()) != QDialog::Accepted)
        return false;
    return PrintPages(&printer, this);
}

void PrintOperation::RunOperationModalForWindow(Window* window, std::function<void(bool printed)> completion)
{
    foundation::Ref<PrintOperation> keep = foundation::RetainRef(this);
    foundation::Ref<Window> keepWindow = foundation::RetainRef(window);
    if (Responder() || !Application_HasDisplay()) {
        // Queued, so the completion does not run inside this call, just as with a real sheet.
        // Answer looks up the responder when the block runs, not now.
        MainQueue_Async([keep, keepWindow, completion = std::move(completion)]() {
            bool printed = keep->Answer();
            if (completion)
                completion(printed);
        });
        return;
    }
    // The printer must outlive this call, and the callback is a std::function, which needs
    // copyable captures; a shared pointer meets both needs.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    ConfigurePrinter(printer.get(), info.Get());
    QPrintDialog* dialog = MakeDialog(printer.get(), panelOptions);
    QtDialogSession_BeginSheet(dialog, window, [keep, keepWindow, printer, completion = std::move(completion)](QDialog* done) {
        bool printed = done->result() == QDialog::Accepted && PrintPages(printer.get(), keep.Get());
        if (completion)
            completion(printed);
    });
}

} // namespace kit

/*
 * Runs the page set-up dialog for a print info, modally or as a sheet. Both ways load the info's
 * paper and orientation into a temporary QPrinter, let QPageSetupDialog edit that printer, and
 * copy the result back only on acceptance, so a cancelled dialog leaves the info alone. A
 * responder, or a run without a display, bypasses the dialog and goes through Answer.
 */
#include "kit/PageLayout.h"

#include "kit/Application.h"
#include "kit/KitLog.h"
#include "kit/QtDialogSession.h"
#include "kit/RunLoop.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>

#include <memory>

namespace kit {

namespace {

PageLayoutResponder& Responder()
{
    static PageLayoutResponder responder;
    return responder;
}

bool Answer(PrintInfo* info)
{
    if (Responder()) {
        // The copy keeps the running function alive if the responder calls PageLayout_SetResponder
        // and so replaces the stored one.
        PageLayoutResponder responder = Responder();
        return responder(info);
    }
    KitLog("PageLayout: no display, answered no");
    return false;
}

std::shared_ptr<QPrinter> PrinterFor(const PrintInfo* info)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    Size paper = info->PaperSize();
    printer->setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Point));
    printer->setPageOrientation(info->Orientation() == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait);
    return printer;
}

void TakeLayout(const QPrinter* printer, PrintInfo* info)
{
    // The page size does not swap with the orientation: paper of 595 x 842 points stays 595 x 842
    // when Landscape is set beside it. An empty size leaves the info's paper as it was.
    QSizeF points = printer->pageLayout().pageSize().size(QPageSize::Point);
    if (points.width() > 0 && points.height() > 0)
        info->SetPaperSize(Size{points.width(), points.height()});
    info->SetOrientation(printer->pageLayout().orientation() == QPageLayout::Landscape ? PaperOrientation::Landscape
                                                                                      : PaperOrientation::Portrait);
}

} // namespace

void PageLayout_SetResponder(PageLayoutResponder responder) { Responder() = std::move(responder); }

bool PageLayout_RunModalWithPrintInfo(PrintInfo* info)
{
    if (!info)
        return false;
    foundation::Ref<PrintInfo> keep = foundation::RetainRef(info);
    if (Responder() || !Application_HasDisplay())
        return Answer(info);
    // The dialog works on the printer by pointer, so the printer is declared first and destroyed
    // last.
    std::shared_ptr<QPrinter> printer = PrinterFor(info);
    QPageSetupDialog dialog(printer.get());
    if (QtDialogSession_RunModal(&dialog) != QDialog::Accepted)
        return false;
    TakeLayout(printer.get(), info);
    return true;
}

void PageLayout_BeginSheetWithPrintInfo(PrintInfo* info, Window* window, std::function<void(bool accepted)> completion)
{
    foundation::Ref<PrintInfo> keep = foundation::RetainRef(info);
    foundation::Ref<Window> keepWindow = foundation::RetainRef(window);
    if (!info || Responder() || !Application_HasDisplay()) {
        // Queued so that the completion does not run inside this call. A null info answers no
        // without asking the responder.
        MainQueue_Async([keep, keepWindow, completion = std::move(completion)]() {
            bool accepted = keep && Answer(keep.Get());
            if (completion)
                completion(accepted);
        });
        return;
    }
    std::shared_ptr<QPrinter> printer = PrinterFor(info);
    auto* dialog = new QPageSetupDialog(printer.get());
    // The capture keeps the printer alive for the dialog, which holds only a raw pointer to it.
    QtDialogSession_BeginSheet(dialog, window, [keep, keepWindow, printer, completion = std::move(completion)](QDialog* done) {
        bool accepted = done->result() == QDialog::Accepted;
        if (accepted)
            TakeLayout(printer.get(), keep.Get());
        if (completion)
            completion(accepted);
    });
}

} // namespace kit

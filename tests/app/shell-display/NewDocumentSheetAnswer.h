// Answers the new-document sheet of the shared document controller once it
// runs as the application's modal window, the way its buttons do: 0 Cancel,
// 1 OK, 2 Open. The answer comes from a timer of the main run loop, so it
// fires inside the sheet's modal run (and waits out the splash before it).
#pragma once

#include "documents/document/PenolithDocumentController.h"

#include "kit/Application.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <QWidget>

inline foundation::Ref<kit::Timer> NewDocumentSheetAnswer_Schedule(long action, bool* answered = nullptr)
{
    return kit::Timer::Schedule(
        0.02, true,
        [action, answered](kit::Timer* timer) {
            PenolithDocumentController* controller = PenolithDocumentController::shared();
            kit::Window* sheet = controller ? controller->penolithNewDocumentSheet() : nullptr;
            if (!sheet || kit::Application_ModalWindow() != sheet || !sheet->PeerWidget() ||
                !sheet->PeerWidget()->isVisible())
                return;
            timer->Invalidate();
            if (answered)
                *answered = true;
            if (action == 1)
                controller->newDocumentSheetOKButtonClicked(nullptr);
            else if (action == 2)
                controller->newDocumentSheetOpenButtonClicked(nullptr);
            else
                controller->newDocumentSheetCancelButtonClicked(nullptr);
        },
        kit::RunLoopCommonModes);
}

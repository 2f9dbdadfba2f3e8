#include "canvas/PenolithUndoManager.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"

PenolithUndoManager::PenolithUndoManager(PenolithEngineWrapper* wrapper)
    : wrapper(wrapper ? wrapper : PenolithEngineWrapper::sharedInstance())
{
}

bool PenolithUndoManager::canUndo() const
{
    foundation::ConsoleDebugLog("%s", __PRETTY_FUNCTION__);
    return PECanUndo();
}

bool PenolithUndoManager::canRedo() const
{
    foundation::ConsoleDebugLog("%s", __PRETTY_FUNCTION__);
    return PECanRedo();
}

void PenolithUndoManager::undo()
{
    step(true);
}

void PenolithUndoManager::redo()
{
    step(false);
}

void PenolithUndoManager::step(bool undoing)
{
    if (canvas)
        canvas->setMode(0);
    // A drying due before the step must not run in between.
    wrapper->cancelScheduledDry();
    if (undoing)
        PEUndo();
    else
        PERedo();
    if (canvas) {
        canvas->setNeedsDisplay();
        canvas->markDocumentDirty();
    }
    if (changeCount)
        changeCount(undoing ? PenolithChangeUndone : PenolithChangeRedone);
    // The platform's own undo stack is empty: nothing more to undo there.
    wrapper->scheduleDry();
}

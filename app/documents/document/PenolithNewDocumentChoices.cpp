#include "documents/document/PenolithNewDocumentChoices.h"

namespace {

// Set at start: the first document of a run, when it is read from a file
// before any sheet has run, is not new.
bool nextDocumentNotNew = true;

} // namespace

bool PenolithNewDocumentChoices_NextDocumentNotNew() { return nextDocumentNotNew; }

void PenolithNewDocumentChoices_SetNextDocumentNotNew(bool value) { nextDocumentNotNew = value; }

bool PenolithNewDocumentChoices_TakeIsNew()
{
    bool isNew = !nextDocumentNotNew;
    nextDocumentNotNew = true;
    return isNew;
}

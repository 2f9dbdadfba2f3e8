#include "documents/document/PenolithNewDocumentChoices.h"

namespace {

struct Choices {
    bool nextDocumentNotNew = true;
    kit::Size selectedSize{0, 0};
};

Choices& Shared()
{
    static Choices choices;
    return choices;
}

} // namespace

bool PenolithNewDocumentChoices_NextDocumentNotNew() { return Shared().nextDocumentNotNew; }

void PenolithNewDocumentChoices_SetNextDocumentNotNew(bool value) { Shared().nextDocumentNotNew = value; }

kit::Size PenolithNewDocumentChoices_SelectedSize() { return Shared().selectedSize; }

void PenolithNewDocumentChoices_SetSelectedSize(kit::Size size) { Shared().selectedSize = size; }

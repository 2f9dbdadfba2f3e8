// PenolithNewDocumentChoices: the process-wide flag `nextDocumentNotNew`,
// shared by the document controller's new-document sheet and the document.
//
// While the flag is clear, the next document made counts as new (made from
// the sheet's choices). It is set when the process starts; making a document
// takes "new" from it and sets it (PenolithNewDocumentChoices_TakeIsNew);
// the sheet clears it when it closes with OK or Cancel and sets it when it
// closes with Open. Main thread only.
#pragma once

bool PenolithNewDocumentChoices_NextDocumentNotNew();
void PenolithNewDocumentChoices_SetNextDocumentNotNew(bool value);
// For a document being made: answers whether it is new (the flag was
// clear), and sets the flag.
bool PenolithNewDocumentChoices_TakeIsNew();

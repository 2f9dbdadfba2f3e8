// PenolithNewDocumentChoices: the two process-wide values that the document
// and its controller share about the document being set up.
//
//   nextDocumentNotNew   while clear, the next PenolithDocument made counts
//                        as new (made from the new-document sheet's
//                        choices); its making sets it again. Set when the
//                        process starts; the sheet clears it when it closes
//                        with OK or Cancel and sets it with Open.
//   selectedSize         the canvas size in pixels chosen for the document
//                        being set up (the sheet's choice, or the size of
//                        the document last read); zero until first set.
//
// The document controller's `documentUserSelectedSize` accessors read and
// write `selectedSize`. Main thread only.
#pragma once

#include "kit/Geometry.h"

bool PenolithNewDocumentChoices_NextDocumentNotNew();
void PenolithNewDocumentChoices_SetNextDocumentNotNew(bool value);

kit::Size PenolithNewDocumentChoices_SelectedSize();
void PenolithNewDocumentChoices_SetSelectedSize(kit::Size size);

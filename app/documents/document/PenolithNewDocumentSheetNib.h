// PenolithNewDocumentSheetNib: what the nib "PenolithNewDocumentSheet"
// holds, built in code: the sheet window (PenolithNewDocumentSheet), its
// content view controller (PenolithNewDocumentViewController) and the
// controls, with the outlets set and the three buttons' actions sent to the
// owner by name ("newDocumentSheetOKButtonClicked:",
// "newDocumentSheetCancelButtonClicked:", "newDocumentSheetOpenButtonClicked:",
// the button as argument). Loading ends with the controller's ViewDidLoad,
// as the nib's awakening does.
//
// The items: size presets (PenolithDataMenuItem, data a key of
// "NewDocumentSizes", the last one "custom"), papers (PenolithDataMenuItem,
// data a paper name the engine wrapper's paper setting accepts). The size
// fields' formatter accepts 16 to 8192 pixels.
//
// Ownership: the top-level objects (the window first, then the controller)
// are handed to the caller; the window keeps its content view controller,
// the controller its view and outlets. The owner is borrowed: it must outlive the sheet's buttons
// (the document controller, which keeps the sheet, is process-wide).
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <vector>

extern const char* const PenolithNewDocumentSheetNib_Name; // "PenolithNewDocumentSheet"

constexpr long long PenolithNewDocumentSheetNib_MinimumSize = 16;
constexpr long long PenolithNewDocumentSheetNib_MaximumSize = 8192;

// False (and nothing handed over) when memory runs out.
bool PenolithNewDocumentSheetNib_Load(foundation::Object* owner,
                                      std::vector<foundation::Ref<foundation::Object>>* topLevelObjects);

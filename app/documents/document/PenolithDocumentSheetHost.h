// PenolithDocumentSheetHost: what a document command that runs a panel or
// an alert as a sheet asks of its document: the window the sheet goes on,
// the display name its panels propose names from, and the floating
// palettes, hidden while the sheet is up and shown again afterwards (only
// when they were visible before; that state is not stored).
//
// Each entry may be empty: no window runs the sheet application-modal, no
// name is "Untitled", and without palette entries the palettes are taken
// as hidden and left alone.
//
// Ownership: the entries are copied into the sheets' completions, so what
// they capture must stay valid until those have run (the document keeps
// itself alive through them). Main thread only.
#pragma once

#include "kit/Window.h"

#include <functional>
#include <string>

struct PenolithDocumentSheetHost {
    std::function<kit::Window*()> window;
    std::function<std::string()> displayName;
    std::function<bool()> arePalettesVisible;
    std::function<void(bool show)> showPalettes;
};

kit::Window* PenolithDocumentSheetHost_Window(const PenolithDocumentSheetHost& host);
std::string PenolithDocumentSheetHost_DisplayName(const PenolithDocumentSheetHost& host);
// Hides the palettes when they are visible; answers whether they were.
bool PenolithDocumentSheetHost_HidePalettes(const PenolithDocumentSheetHost& host);
// Shows the palettes again when `wereVisible`.
void PenolithDocumentSheetHost_RestorePalettes(const PenolithDocumentSheetHost& host, bool wereVisible);

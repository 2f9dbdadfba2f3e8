// PenolithPaletteFileCommands: the document's colour palette commands.
//   savePalette    writes the palette to a chosen ".ase" file;
//   loadPalette    replaces it with the colours of a chosen ".ase" file;
//   resetPalette   replaces it with the application's default colours;
//   newPalette     replaces it with white and black.
// The floating palettes are hidden while panels and the question are up and
// come back afterwards when they were visible.
//
// Before a replacement the person is asked, as a sheet on the document
// window, "Do you want to save your current palette before loading a new
// one?" ("Your current palette might be lost if you don't save it.") with
// "Save", "Cancel" and "Continue without saving" (texts through
// `localizedString`). 0.05 s after the answer (so the sheet is gone first):
// "Save" runs the save panel and goes on only when a file was chosen,
// "Cancel" stops, "Continue without saving" goes on.
//
// The save panel proposes the display name with the extension "ase", starts
// with the extension shown (it may be hidden), allows "ase" and "ASE" and
// writes the swatch file atomically on OK (a failed write is not reported).
// The open panel takes one file of those types. A file that is no swatch
// file gives an empty palette (the colour palette then falls back to its
// defaults); nothing is reported.
//
// The document is reached through `PenolithPaletteFileDocument`: its palette
// (`colors`, `setColors`), `notifyColorsCreation` (the colour palette and
// mixer reload from the document), the default colours of the colour
// palette (empty entry: no colours) and the sheet host. Ownership as
// PenolithDocumentSheetHost.h. Main thread only.
#pragma once

#include "documents/PaletteColor.h"
#include "documents/document/PenolithDocumentSheetHost.h"

#include <functional>
#include <string>
#include <vector>

struct PenolithPaletteFileDocument {
    PenolithDocumentSheetHost host;
    std::function<std::vector<PaletteColor>()> colors;
    std::function<void(std::vector<PaletteColor> colors)> setColors;
    std::function<void()> notifyColorsCreation;
    std::function<std::vector<PaletteColor>()> defaultColors;
    // The application's localized text for an English text; empty: as is.
    std::function<std::string(const std::string& text)> localizedString;
};

// The seconds between an answer and the next step.
inline constexpr double PenolithPaletteFileCommandsStepDelay = 0.05;

void PenolithPaletteFileCommands_ShowSavePanel(const PenolithPaletteFileDocument& document,
                                               std::function<void(long response)> completion);
void PenolithPaletteFileCommands_SaveBeforeLoad(const PenolithPaletteFileDocument& document,
                                                std::function<void(bool proceed)> block);

void PenolithPaletteFileCommands_SavePalette(const PenolithPaletteFileDocument& document);
void PenolithPaletteFileCommands_LoadPalette(const PenolithPaletteFileDocument& document);
void PenolithPaletteFileCommands_ResetPalette(const PenolithPaletteFileDocument& document);
void PenolithPaletteFileCommands_NewPalette(const PenolithPaletteFileDocument& document);

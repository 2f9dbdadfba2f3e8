// PenolithDocument: the palette-file and export commands of the menus. The
// responder chain reaches the document through its window's controller
// (kit Application_TargetForAction); each command hands the document, as the
// command modules take it, to its command function.
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithDocumentFileCommands.h"

void PenolithDocument::savePalette(foundation::Object*)
{
    PenolithPaletteFileCommands_SavePalette(PenolithDocumentFileCommands_PaletteDocument(this));
}

void PenolithDocument::loadPalette(foundation::Object*)
{
    PenolithPaletteFileCommands_LoadPalette(PenolithDocumentFileCommands_PaletteDocument(this));
}

void PenolithDocument::resetPalette(foundation::Object*)
{
    PenolithPaletteFileCommands_ResetPalette(PenolithDocumentFileCommands_PaletteDocument(this));
}

void PenolithDocument::newPalette(foundation::Object*)
{
    PenolithPaletteFileCommands_NewPalette(PenolithDocumentFileCommands_PaletteDocument(this));
}

void PenolithDocument::exportToJPG(foundation::Object*)
{
    PenolithExportCommands_ExportToJPG(PenolithDocumentFileCommands_ExportDocument(this));
}

void PenolithDocument::exportToPNG(foundation::Object*)
{
    PenolithExportCommands_ExportToPNG(PenolithDocumentFileCommands_ExportDocument(this));
}

void PenolithDocument::exportToPSD(foundation::Object*)
{
    PenolithExportCommands_ExportToPSD(PenolithDocumentFileCommands_ExportDocument(this));
}

void PenolithDocument::exportLayers(foundation::Object*)
{
    PenolithExportCommands_ExportLayers(PenolithDocumentFileCommands_ExportDocument(this));
}

// File > Export...: a copy in any type the save panel offers; the document
// keeps its own file and type.
void PenolithDocument::exportDocument(foundation::Object*) { SaveDocumentTo(); }

void PenolithDocument::runPageLayout(foundation::Object*) { RunPageLayout(); }

void PenolithDocument::printDocument(foundation::Object*) { PrintDocument(); }

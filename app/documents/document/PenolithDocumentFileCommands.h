// PenolithDocumentFileCommands: a document's export and colour palette
// commands as PenolithExportCommands.h and PenolithPaletteFileCommands.h
// take it: its sheet host (PenolithDocument::sheetHost), its canvas, wrapper
// and size for the engine reads, its PSD data (its own data step,
// PenolithDocument::DataOfType, behind the activity indicator) and its palette.
//
// Ownership: the answered structs keep the document alive while copies of
// them live (their completions included). The canvas adapter is made at
// each read, for that read only. Main thread only.
#pragma once

#include "documents/document/PenolithExportCommands.h"
#include "documents/document/PenolithPaletteFileCommands.h"

class PenolithDocument;

PenolithExportDocument PenolithDocumentFileCommands_ExportDocument(PenolithDocument* document);
PenolithPaletteFileDocument PenolithDocumentFileCommands_PaletteDocument(PenolithDocument* document);

// PenolithExportCommands: the document's four export commands, which write
// the drawing elsewhere without changing the document:
//   exportToJPG     the flattened image as JPEG (0.6), proposed "<name>.jpg"
//   exportToPNG     the flattened image as PNG, proposed "<name>.png"
//   exportToPSD     the layered PSD file, proposed "<name>.psd"
//   exportLayers    a folder of one PNG per layer, proposed "<name>"
// (name: the display name without its extension). Each runs a save panel as
// a sheet on the document window with the floating palettes hidden, and on
// OK calls its writer with the chosen path; the palettes come back
// afterwards when they were visible, whatever the answer. The JPEG, PNG and
// PSD panels start with the extension shown (it may be hidden) and accept
// only their type's extensions; the folder panel sets only the name.
//
// Writers (also called directly): flattened images and the layer folder
// through PenolithDocumentExports.h; the PSD from the document's data for
// "com.adobe.photoshop-image" (`psdData`), written atomically when there is
// any. Only a failed folder write is reported: an alert with the reason,
// run application-modal, waited for.
//
// Ownership as PenolithDocumentSheetHost.h. Main thread only.
#pragma once

#include "documents/document/PenolithDocumentData.h"
#include "documents/document/PenolithDocumentSheetHost.h"

#include "foundation/Data.h"

#include <functional>
#include <string>

struct PenolithExportDocument {
    PenolithDocumentSheetHost host;
    // The canvas, wrapper and document size to read the engine with.
    std::function<PenolithDocumentDataSource()> source;
    // The document's data for the PSD type; empty or null: none.
    std::function<foundation::Ref<foundation::Data>()> psdData;
};

extern const char* const PenolithExportJPEGExtension; // "jpg"
extern const char* const PenolithExportPNGExtension;  // "png"
extern const char* const PenolithExportPSDExtension;  // "psd"

void PenolithExportCommands_ExportToJPG(const PenolithExportDocument& document);
void PenolithExportCommands_ExportToPNG(const PenolithExportDocument& document);
void PenolithExportCommands_ExportToPSD(const PenolithExportDocument& document);
void PenolithExportCommands_ExportLayers(const PenolithExportDocument& document);

void PenolithExportCommands_SaveToJPGAtPath(const PenolithExportDocument& document, const std::string& path);
void PenolithExportCommands_SaveToPNGAtPath(const PenolithExportDocument& document, const std::string& path);
void PenolithExportCommands_SaveToPSDAtPath(const PenolithExportDocument& document, const std::string& path);
void PenolithExportCommands_SaveLayersAtPath(const PenolithExportDocument& document, const std::string& path);

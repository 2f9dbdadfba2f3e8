/*
 * Runs the export commands: each one opens a save panel as a sheet, and the chosen path goes to
 * the matching writer. One shared routine handles naming, palettes and the panel, and takes the
 * writer as a function pointer, so the same writers can also be called directly with a path. An
 * export reads the drawing when the panel is confirmed, not when it opens.
 */
#include "documents/document/PenolithExportCommands.h"

#include "documents/document/PenolithDocumentExports.h"

#include "documents/PenolithFlatImageData.h"
#include "documents/PenolithPaletteFile.h"

#include "kit/Alert.h"
#include "kit/SavePanel.h"

#include <vector>

const char* const PenolithExportJPEGExtension = "jpg";
const char* const PenolithExportPNGExtension = "png";
const char* const PenolithExportPSDExtension = "psd";

namespace {

// An empty entry gives a default source, so the writers always have one to pass on.
PenolithDocumentDataSource Source(const PenolithExportDocument& document)
{
    return document.source ? document.source() : PenolithDocumentDataSource{};
}

using Writer = void (*)(const PenolithExportDocument&, const std::string&);

// `extension` empty: the folder panel, which sets only the name.
void RunExportPanel(const PenolithExportDocument& document, const char* extension,
                    std::vector<std::string> allowed, Writer writer)
{
    // The null extension of the layer export becomes an empty string here, as a std::string cannot
    // be built from null.
    std::string name = PenolithPaletteFile_ProposedName(PenolithDocumentSheetHost_DisplayName(document.host),
                                                        extension ? extension : "");
    // The answer must reach the restore on every way out, including the one where no panel could
    // be made.
    bool wereVisible = PenolithDocumentSheetHost_HidePalettes(document.host);
    foundation::Ref<kit::SavePanel> panel = kit::SavePanel::Make();
    if (!panel) {
        PenolithDocumentSheetHost_RestorePalettes(document.host, wereVisible);
        return;
    }
    panel->SetNameFieldStringValue(name);
    if (extension) {
        panel->SetCanSelectHiddenExtension(true);
        panel->SetExtensionHidden(false);
        panel->SetAllowedFileTypes(std::move(allowed));
    }
    // A plain pointer, so the completion does not own the panel that runs it; the panel has to be
    // alive at that moment.
    kit::SavePanel* shown = panel.Get();
    // The document entries are captured by copy because this function returns while the sheet is
    // still up.
    panel->BeginSheetModalForWindow(PenolithDocumentSheetHost_Window(document.host),
                                    [document, shown, writer, wereVisible](long response) {
                                        // Cancelling, or an empty path, writes nothing, but the
                                        // palettes are restored either way. The writer runs first,
                                        // so an alert from the layer export appears while they are
                                        // still hidden.
                                        if (response == 1 && !shown->Path().empty())
                                            writer(document, shown->Path());
                                        PenolithDocumentSheetHost_RestorePalettes(document.host, wereVisible);
                                    });
}

} // namespace

void PenolithExportCommands_ExportToJPG(const PenolithExportDocument& document)
{
    RunExportPanel(document, PenolithExportJPEGExtension, {"jpg", "jpeg"}, PenolithExportCommands_SaveToJPGAtPath);
}

void PenolithExportCommands_ExportToPNG(const PenolithExportDocument& document)
{
    RunExportPanel(document, PenolithExportPNGExtension, {"png"}, PenolithExportCommands_SaveToPNGAtPath);
}

void PenolithExportCommands_ExportToPSD(const PenolithExportDocument& document)
{
    RunExportPanel(document, PenolithExportPSDExtension, {"psd"}, PenolithExportCommands_SaveToPSDAtPath);
}

// With no extension the panel keeps its default file type settings, and the chosen path is used as
// the folder for the layers.
void PenolithExportCommands_ExportLayers(const PenolithExportDocument& document)
{
    RunExportPanel(document, nullptr, {}, PenolithExportCommands_SaveLayersAtPath);
}

void PenolithExportCommands_SaveToJPGAtPath(const PenolithExportDocument& document, const std::string& path)
{
    PenolithDocumentExports_SaveFlattenedImage(Source(document), path, PenolithImageTypeJPEG);
}

void PenolithExportCommands_SaveToPNGAtPath(const PenolithExportDocument& document, const std::string& path)
{
    PenolithDocumentExports_SaveFlattenedImage(Source(document), path, PenolithImageTypePNG);
}

// Takes finished bytes from the document instead of reading a source; without a psdData entry,
// null is passed on.
void PenolithExportCommands_SaveToPSDAtPath(const PenolithExportDocument& document, const std::string& path)
{
    foundation::Ref<foundation::Data> data = document.psdData ? document.psdData() : nullptr;
    PenolithDocumentExports_SaveData(data.Get(), path);
}

void PenolithExportCommands_SaveLayersAtPath(const PenolithExportDocument& document, const std::string& path)
{
    std::string reason;
    // On failure the reason is filled in and becomes the alert's smaller text.
    if (PenolithDocumentExports_SaveLayers(Source(document), path, &reason))
        return;
    foundation::Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert)
        return;
    alert->SetMessageText("The layers could not be exported.");
    alert->SetInformativeText(reason);
    // Runs application-modal and not as a sheet, so it needs no window and returns only once
    // dismissed.
    alert->RunModal();
}

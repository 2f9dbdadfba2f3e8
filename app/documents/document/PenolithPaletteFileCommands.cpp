/*
 * Runs the palette commands as chains of callbacks around sheets, so a command usually returns
 * before its work is done. Load, reset and new go through Replace, which hides the floating
 * palettes, asks about saving, and hands the actual change a `done` callback that brings the
 * palettes back. Saving uses the same save panel as the "Save" answer to that question. Handlers
 * capture the document struct by value, because they run after the caller's reference may have
 * gone.
 */
#include "documents/document/PenolithPaletteFileCommands.h"

#include "documents/PenolithPaletteFile.h"

#include "foundation/Data.h"
#include "kit/Alert.h"
#include "kit/OpenPanel.h"
#include "kit/RunLoop.h"
#include "kit/SavePanel.h"

namespace {

std::string Localized(const PenolithPaletteFileDocument& document, const char* text)
{
    return document.localizedString ? document.localizedString(text) : std::string(text);
}

// A document without a `colors` callback counts as having an empty palette, which can still be
// saved.
std::vector<PaletteColor> Colors(const PenolithPaletteFileDocument& document)
{
    return document.colors ? document.colors() : std::vector<PaletteColor>{};
}

// The colours are set before the notification, since the listeners reload from the document and
// would otherwise pick up the old ones.
void ReplaceColors(const PenolithPaletteFileDocument& document, std::vector<PaletteColor> colors)
{
    if (document.setColors)
        document.setColors(std::move(colors));
    if (document.notifyColorsCreation)
        document.notifyColorsCreation();
}

// Written beside the old file and renamed over it, so a failed write leaves
// the old file as it was.
bool WritePalette(const std::vector<PaletteColor>& colors, const std::string& path)
{
    std::vector<uint8_t> bytes = PenolithPaletteFile_Data(colors);
    foundation::Ref<foundation::Data> data = foundation::Data::Make(bytes.data(), bytes.size());
    // False covers both a buffer that could not be made and a write that failed; the caller treats
    // them alike.
    return data && data->WriteToFile(path.c_str(), true);
}

void ShowWriteFailure(const std::string& path)
{
    foundation::Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert)
        return;
    alert->SetMessageText("The palette could not be saved.");
    alert->SetInformativeText("Penolith could not write " + path + ". The current palette is kept.");
    alert->RunModal();
}

// The replacing commands: hide the palettes, ask, replace on YES, show the
// palettes again.
void Replace(const PenolithPaletteFileDocument& document,
             std::function<void(const PenolithPaletteFileDocument&, std::function<void()> done)> replace)
{
    // The earlier visibility is carried through the whole chain, so palettes that were already
    // hidden stay hidden at the end.
    bool wereVisible = PenolithDocumentSheetHost_HidePalettes(document.host);
    PenolithPaletteFileCommands_SaveBeforeLoad(document, [document, wereVisible, replace](bool proceed) {
        if (!proceed) {
            PenolithDocumentSheetHost_RestorePalettes(document.host, wereVisible);
            return;
        }
        // `replace` must call `done` on each of its paths, cancelled ones included. A path that
        // forgets it leaves the palettes hidden.
        replace(document,
                [document, wereVisible] { PenolithDocumentSheetHost_RestorePalettes(document.host, wereVisible); });
    });
}

} // namespace

// `completion` gets 1 when the file was really written. No panel and a failed write both report 0,
// and other responses pass through unchanged.
void PenolithPaletteFileCommands_ShowSavePanel(const PenolithPaletteFileDocument& document,
                                               std::function<void(long response)> completion)
{
    foundation::Ref<kit::SavePanel> panel = kit::SavePanel::Make();
    if (!panel) {
        if (completion)
            completion(0);
        return;
    }
    panel->SetNameFieldStringValue(
        PenolithPaletteFile_ProposedName(PenolithDocumentSheetHost_DisplayName(document.host), "ase"));
    panel->SetCanSelectHiddenExtension(true);
    panel->SetExtensionHidden(false);
    panel->SetAllowedFileTypes({"ase", "ASE"});
    // The colours are taken when the panel opens, so a change made while it is up does not reach
    // the file.
    std::vector<PaletteColor> colors = Colors(document);
    kit::SavePanel* shown = panel.Get();
    panel->BeginSheetModalForWindow(PenolithDocumentSheetHost_Window(document.host),
                                    [shown, colors, completion](long response) {
                                        // A palette that could not be saved is not
                                        // saved: the command that asked goes no further.
                                        if (response == 1 && !WritePalette(colors, shown->Path())) {
                                            ShowWriteFailure(shown->Path());
                                            // Turning 1 into 0 is what stops a replacement:
                                            // SaveBeforeLoad goes on when it sees 1, so the
                                            // unsaved palette is kept.
                                            response = 0;
                                        }
                                        if (completion)
                                            completion(response);
                                    });
}

// Each path reaches `block` through `later`, so it never runs inside this call. "Continue without
// saving" waits one delay of 0.05 s; "Save" waits one before the panel and another after it.
void PenolithPaletteFileCommands_SaveBeforeLoad(const PenolithPaletteFileDocument& document,
                                                std::function<void(bool proceed)> block)
{
    auto later = [](std::function<void()> step) {
        kit::MainQueue_After(PenolithPaletteFileCommandsStepDelay, std::move(step));
    };
    foundation::Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert) {
        // When the question cannot be shown, the answer is no, and nothing is replaced without
        // asking.
        later([block] { block(false); });
        return;
    }
    alert->SetMessageText(Localized(document, "Do you want to save your current palette before loading a new one?"));
    alert->SetInformativeText(Localized(document, "Your current palette might be lost if you don't save it."));
    // The order of the buttons fixes their response codes: the first is tested as "Save" and the
    // third as going on. Reordering them would change what the answers do.
    alert->AddButtonWithTitle(Localized(document, "Save"));
    alert->AddButtonWithTitle(Localized(document, "Cancel"));
    alert->AddButtonWithTitle(Localized(document, "Continue without saving"));
    alert->BeginSheetModalForWindow(PenolithDocumentSheetHost_Window(document.host),
                                    [document, block, later](long response) {
                                        if (response == kit::AlertFirstButtonReturn) {
                                            later([document, block, later] {
                                                PenolithPaletteFileCommands_ShowSavePanel(
                                                    document, [block, later](long saved) {
                                                        later([block, saved] { block(saved == 1); });
                                                    });
                                            });
                                        } else {
                                            // "Cancel" and any response other than the first or
                                            // third button give false.
                                            bool proceed = response == kit::AlertThirdButtonReturn;
                                            later([block, proceed] { block(proceed); });
                                        }
                                    });
}

void PenolithPaletteFileCommands_SavePalette(const PenolithPaletteFileDocument& document)
{
    bool wereVisible = PenolithDocumentSheetHost_HidePalettes(document.host);
    // The response is ignored: written, cancelled or failed, the palettes come back.
    PenolithPaletteFileCommands_ShowSavePanel(document, [document, wereVisible](long) {
        PenolithDocumentSheetHost_RestorePalettes(document.host, wereVisible);
    });
}

void PenolithPaletteFileCommands_LoadPalette(const PenolithPaletteFileDocument& document)
{
    Replace(document, [](const PenolithPaletteFileDocument& doc, std::function<void()> done) {
        foundation::Ref<kit::OpenPanel> panel = kit::OpenPanel::Make();
        if (!panel) {
            // Without a panel nothing is replaced, but the palettes hidden by Replace still have
            // to return.
            done();
            return;
        }
        panel->SetCanChooseFiles(true);
        panel->SetCanChooseDirectories(false);
        panel->SetAllowsMultipleSelection(false);
        panel->SetAllowedFileTypes({"ase", "ASE"});
        kit::OpenPanel* shown = panel.Get();
        panel->BeginSheetModalForWindow(PenolithDocumentSheetHost_Window(doc.host),
                                        [doc, done, shown](long response) {
                                            // A cancelled panel or an empty path keeps the current
                                            // palette.
                                            if (response == 1 && !shown->Path().empty())
                                                ReplaceColors(doc, PenolithPaletteFile_ReadFile(shown->Path()));
                                            // Called after the replacement, so the palettes
                                            // reappear once the new colours have been announced.
                                            done();
                                        });
    });
}

void PenolithPaletteFileCommands_ResetPalette(const PenolithPaletteFileDocument& document)
{
    Replace(document, [](const PenolithPaletteFileDocument& doc, std::function<void()> done) {
        // Without a `defaultColors` callback the palette is replaced by an empty one. No panel is
        // involved, so `done` can follow directly.
        ReplaceColors(doc, doc.defaultColors ? doc.defaultColors() : std::vector<PaletteColor>{});
        done();
    });
}

void PenolithPaletteFileCommands_NewPalette(const PenolithPaletteFileDocument& document)
{
    Replace(document, [](const PenolithPaletteFileDocument& doc, std::function<void()> done) {
        ReplaceColors(doc, PenolithPaletteFile_NewPaletteColors());
        done();
    });
}

/*
 * Reads a sheet host's optional entries and supplies the fallback for each empty one. Hiding the
 * palettes answers whether they were visible, and the caller passes that answer to the restore
 * once its sheet is done, since nothing is stored here.
 */
#include "documents/document/PenolithDocumentSheetHost.h"

kit::Window* PenolithDocumentSheetHost_Window(const PenolithDocumentSheetHost& host)
{
    return host.window ? host.window() : nullptr;
}

std::string PenolithDocumentSheetHost_DisplayName(const PenolithDocumentSheetHost& host)
{
    std::string name = host.displayName ? host.displayName() : std::string();
    return name.empty() ? std::string("Untitled") : name;
}

bool PenolithDocumentSheetHost_HidePalettes(const PenolithDocumentSheetHost& host)
{
    bool visible = host.arePalettesVisible && host.arePalettesVisible();
    if (visible && host.showPalettes)
        host.showPalettes(false);
    return visible;
}

void PenolithDocumentSheetHost_RestorePalettes(const PenolithDocumentSheetHost& host, bool wereVisible)
{
    if (wereVisible && host.showPalettes)
        host.showPalettes(true);
}

/*
 * Wraps a document in sets of closures through which the export and palette commands reach it, so
 * they need not know its class. Apart from the sheet host, made up front, the closures ask the
 * document when called and so see its current state.
 */
#include "documents/document/PenolithDocumentFileCommands.h"

#include "documents/document/PenolithDocument.h"
#include "documents/document/PenolithDocumentViewCanvas.h"

#include "documents/PenolithPaletteFile.h"

#include "panels/color-layers/PenolithColorPaletteList.h"

#include "foundation/LocalizedString.h"

#include <memory>

PenolithExportDocument PenolithDocumentFileCommands_ExportDocument(PenolithDocument* document)
{
    foundation::Ref<PenolithDocument> self = foundation::RetainRef(document);
    // The adapter of the read in progress; the source answered points into it.
    auto canvas = std::make_shared<std::unique_ptr<PenolithDocumentViewCanvas>>();
    PenolithExportDocument exports;
    exports.host = document->sheetHost();
    // All copies of this closure share one adapter slot through the shared pointer, which also
    // makes the closure copyable, as std::function requires. Each call replaces the adapter, so a
    // source from an earlier call must no longer be used.
    exports.source = [self, canvas]() {
        *canvas = self->penolithView() ? std::make_unique<PenolithDocumentViewCanvas>(self->penolithView()) : nullptr;
        return PenolithDocumentDataSource{*canvas ? (*canvas)->engineCanvas() : nullptr, self->engineWrapper(),
                                          self->documentSize()};
    };
    // The document's own data step, behind the activity indicator.
    exports.psdData = [self]() { return self->DataOfType("com.adobe.photoshop-image", nullptr); };
    return exports;
}

PenolithPaletteFileDocument PenolithDocumentFileCommands_PaletteDocument(PenolithDocument* document)
{
    foundation::Ref<PenolithDocument> self = foundation::RetainRef(document);
    PenolithPaletteFileDocument palette;
    palette.host = document->sheetHost();
    palette.colors = [self] { return PenolithPaletteFile_ColorsFromArray(self->colors()); };
    // Colours cross as a vector and are turned into the array form the document keeps; the getter
    // above does the reverse.
    palette.setColors = [self](std::vector<PaletteColor> colors) {
        foundation::Ref<foundation::Array> array = PenolithPaletteFile_ArrayFromColors(colors);
        self->setColors(array.Get());
    };
    palette.notifyColorsCreation = [self] { self->notifyColorsCreation(); };
    // Nothing is captured here, because the default colours do not depend on the document.
    palette.defaultColors = [] { return PenolithColorPaletteList::defaultColors(); };
    palette.localizedString = [](const std::string& text) { return foundation::LocalizedString(text); };
    return palette;
}

// PenolithDocument: an opened document handed to the engine when its window
// appears (PenolithDocumentLoader.h holds the steps).
#include "documents/document/PenolithDocument.h"

#include "documents/document/PenolithDocumentLoader.h"
#include "documents/document/PenolithDocumentViewCanvas.h"

#include "canvas/PenolithView.h"

#include "foundation/ConsoleLog.h"

// The three pointers are borrowed from the document's own containers, so the bundle is built anew
// for each call and must not be kept across a replacement of one of them.
PenolithDocumentFiles PenolithDocument::documentFiles() const
{
    return PenolithDocumentFiles{metaDataDict_.Get(), imageNamesDict_.Get(), modifiedLayers_.Get()};
}

void PenolithDocument::loadDocumentImages()
{
    if (!penolithView_) {
        foundation::ConsoleLog("-[PenolithDocument loadDocumentImages] : no canvas to load the document into");
        return;
    }
    // Lives on this stack frame and load only points at it, so the loader must be done with the
    // canvas when it returns.
    PenolithDocumentViewCanvas canvas(penolithView_);
    PenolithDocumentLoad load;
    load.files = documentFiles();
    load.documentSize = documentSize();
    load.canvas = &canvas;
    load.wrapper = wrapper_;
    load.handler = this;
    load.colorsLoaded = [this](const PenolithDocumentColors& loaded) {
        if (loaded.colors)
            setColors(loaded.colors.Get());
        setColor0(loaded.color0);
        setColor1(loaded.color1);
        notifyColorsCreation();
    };
    PenolithDocumentLoader_LoadImages(load);
    // Reached only after the loader returns; the early return above leaves loaded_ as it was.
    loaded_ = true;
}

void PenolithDocument::onLayerBasePNGSet(foundation::Object* arguments)
{
    PenolithDocumentLoader_LayerBasePNGSet(arguments, documentFiles(), wrapper_);
}

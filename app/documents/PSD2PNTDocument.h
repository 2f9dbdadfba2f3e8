// PSD2PNTDocument: builds a document package (PenolithPackage.h) from layer
// images handed to it one by one, for documents imported from other files.
//
// Calling order: `make`, `beginEditingWithSize` (document size in pixels,
// and whether a white paper becomes layer 0), any number of
// `addLayerWithImage` (bottom first; an image may be null: the layer then
// takes its index but has no file), `commit` (renders the layer files and the
// previews, fills in the settings), then `writeToURL`. A second begin starts
// over.
//
// What the package holds: "Layer~<i>.png" for each layer with an image (its
// entry's position as i, so file numbers equal entry positions); in
// QuickLook a Preview.jpg of (W div 2) x (H div 2) pixels, the visible layers
// flattened (multiply for mode 1, screen for mode 2, normal for every other
// mode, each at its opacity), or W x H white when no layer but layer 0 has
// an image, and a Thumbnail.png of that preview redrawn at W x H;
// Properties.plist with Layers (File, Opacity in percent, Hidden,
// CompositingMode; no AlphaLocked), Version "1.0", Orientation 0, Paper
// "Plain", PaperColor 255, 255, 255, 255 and LayerIndex 1 (0 for a document
// of one layer, which has no layer 1).
//
// Images of another size. `commit` takes the first layer image other than
// layer 0's, in layer order, as the probe. When its size differs from the
// document's, every image (the paper too) is fitted into the document the
// same way, keeping the probe's aspect ratio, centred, and turned a quarter
// turn counter-clockwise when the probe lies in the other orientation.
//
// Failures: `commit` refuses (false, with a reason) a document never begun,
// a size that is not positive or wider than PenolithPackageMaximumSide, and
// bitmaps or encodings that cannot be made. `writeToURL` answers whether the
// package reached the disk and hands the same outcome to its completion; a
// metadata file that cannot be serialised logs "Could not create metadata
// plist data: %s" and a write error "There was an error when writing file:
// %s".
//
// Ownership: the builder retains the images handed to it. `currentDocument`
// is one process-wide strong reference (the import front keeps its builder
// alive until the next import). Main thread only: the completion runs inside
// `writeToURL`, on the calling thread.
#pragma once

#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithPackageProperties.h"

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/Image.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class PSD2PNTDocument final : public foundation::Object {
    FOUNDATION_CLASS(PSD2PNTDocument)

    // The error is null after a successful write.
    using Completion = std::function<void(const std::string* error)>;

    // Null when memory runs out.
    static foundation::Ref<PSD2PNTDocument> make();
    static PSD2PNTDocument* currentDocument(); // borrowed, may be null
    static void setCurrentDocument(PSD2PNTDocument* document);

    kit::Size size() const { return size_; }
    bool isReady() const { return ready; }
    // Becomes Properties.plist. Borrowed.
    foundation::Dictionary* metaDataDict() const { return metaData.Get(); }
    // File name -> kit::Image: the layer images, then Preview.jpg and
    // Thumbnail.png once committed. Borrowed.
    foundation::Dictionary* imageNamesDict() const { return imageNames.Get(); }
    // The layer files and the QuickLook files made by `commit`.
    const std::vector<PenolithPackageFile>& imageFileWrappers() const { return layerFiles; }
    const std::optional<std::vector<PenolithPackageFile>>& quickLookFileWrapper() const { return quickLookFiles; }

    void beginEditingWithSize(kit::Size size, bool addPaper);
    // `opacity` 0 .. 1; `image` is retained, may be null. Refused (logged)
    // before any begin.
    void addLayerWithImage(kit::Image* image, bool hidden, int mode, float opacity);
    bool commit(std::string* error = nullptr);

    // Writes the package (the type is not looked at) and calls the completion
    // with the outcome; answers whether the write succeeded.
    bool writeToURL(const std::string& path, const std::string& type, Completion completion);
    bool writeToURL(const std::string& path, const std::string& type, std::string* error = nullptr);
    // The package's contents: the layer files, QuickLook and the serialised
    // metadata; none (with the reason) when the metadata cannot be written.
    std::optional<PenolithPackageContents> fileWrapperOfType(const std::string& type, std::string* error);

private:
    PSD2PNTDocument();

    bool redrawImagesToDocumentSize(kit::Size probe, std::string* error);
    bool makeLayerFiles(std::string* error);
    foundation::Ref<kit::Image> makePreview(std::string* error);

    kit::Size size_;
    bool ready = true;
    bool begun = false;
    foundation::Ref<foundation::Dictionary> metaData;
    foundation::Ref<foundation::Dictionary> imageNames;
    std::vector<PenolithPackageLayerEntry> layers;
    std::vector<PenolithPackageFile> layerFiles;
    std::optional<std::vector<PenolithPackageFile>> quickLookFiles;
    Completion completionHandler;
};

/*
 * Gathers layers into three stores that must stay in step: `layers` fixes their order,
 * `imageNames` maps file names to images, and `metaData` becomes the property list. `commit`
 * brings the images to the document's size, encodes them into `layerFiles`, flattens them into a
 * preview and encodes that into `quickLookFiles`. `fileWrapperOfType` then bundles the encoded
 * bytes with the serialised metadata, and `writeToURL` puts the bundle on disk. Writing uses the
 * encoded copies, so a layer image added after `commit` reaches the package only through another
 * `commit`.
 */
#include "documents/PSD2PNTDocument.h"

#include "documents/PenolithImageData.h"
#include "documents/PenolithPackage.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <new>

using foundation::Array;
using foundation::Dictionary;
using foundation::Ref;

namespace {

constexpr double PreviewJPEGCompression = 0.6;

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are initialised.
Ref<PSD2PNTDocument>& CurrentDocument()
{
    static Ref<PSD2PNTDocument> current;
    return current;
}

void SetError(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

// A transparent sRGB bitmap with premultiplied alpha; null image when it
// cannot be made.
QImage MakeBitmap(int64_t width, int64_t height)
{
    // Checked while the sides are still 64-bit, before they are narrowed to int for QImage.
    if (width <= 0 || height <= 0 || width > PenolithPackageMaximumSide || height > PenolithPackageMaximumSide)
        return QImage();
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return bitmap;
    bitmap.setColorSpace(QColorSpace(QColorSpace::SRgb));
    bitmap.fill(Qt::transparent);
    return bitmap;
}

QImage MakeWhiteBitmap(int64_t width, int64_t height)
{
    QImage bitmap = MakeBitmap(width, height);
    if (!bitmap.isNull())
        bitmap.fill(Qt::white);
    return bitmap;
}

bool SameSize(kit::Size a, kit::Size b) { return a.width == b.width && a.height == b.height; }

// The probe size fitted into a box, keeping its aspect ratio.
kit::Size FittedSize(kit::Size probe, kit::Size box)
{
    // Tries the full box width first and falls back to the full height when the result is too
    // tall. In a 100 x 100 box a 200 x 100 probe becomes 100 x 50, and a 100 x 200 probe, whose
    // first try is 200 high, becomes 50 x 100. Both probe sides must be above zero, which `commit`
    // checks before the redraw.
    double h = box.width / probe.width * probe.height;
    if (h > box.height)
        return kit::SizeMake(probe.width * box.height / probe.height, box.height);
    return kit::SizeMake(box.width, h);
}

QPainter::CompositionMode PreviewCompositionMode(int mode)
{
    switch (mode) {
    case 1:
        return QPainter::CompositionMode_Multiply;
    case 2:
        return QPainter::CompositionMode_Screen;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

const foundation::Class* PSD2PNTDocument::StaticClass()
{
    static const foundation::Class type("PSD2PNTDocument", foundation::Object::StaticClass(), {});
    return &type;
}

PSD2PNTDocument::PSD2PNTDocument() : metaData(Dictionary::Make()), imageNames(Dictionary::Make()) {}

Ref<PSD2PNTDocument> PSD2PNTDocument::make()
{
    // The constructor cannot report failure, so its two dictionaries are checked here along with
    // the object itself. The other methods use both without testing them.
    Ref<PSD2PNTDocument> document = Ref<PSD2PNTDocument>::Adopt(new (std::nothrow) PSD2PNTDocument());
    if (!document || !document->metaData || !document->imageNames)
        return nullptr;
    return document;
}

PSD2PNTDocument* PSD2PNTDocument::currentDocument() { return CurrentDocument().Get(); }

void PSD2PNTDocument::setCurrentDocument(PSD2PNTDocument* document)
{
    CurrentDocument() = Ref<PSD2PNTDocument>::Retain(document);
}

void PSD2PNTDocument::beginEditingWithSize(kit::Size size, bool addPaper)
{
    // Stays false until `writeToURL` has run, whatever the outcome of that write.
    ready = false;
    begun = true;
    size_ = size;
    layerFiles.clear();
    quickLookFiles.reset();
    imageNames->RemoveAllObjects();
    layers.clear();
    // A fresh array replaces the old layer list. Other keys already in `metaData` are left as they
    // are.
    Ref<Array> entries = Array::Make();
    if (entries)
        metaData->SetObjectForKey(entries.Get(), PenolithPackageLayersKey);
    if (!addPaper)
        return;
    QImage paper = MakeWhiteBitmap(static_cast<int64_t>(size.width), static_cast<int64_t>(size.height));
    Ref<kit::Image> image = kit::Image::Make(paper);
    if (!image)
        foundation::ConsoleLog("PSD2PNTDocument: no %g x %g paper could be made", size.width, size.height);
    // Called even when no paper could be made: the null image still takes index 0, so the next
    // layer keeps its number 1.
    addLayerWithImage(image.Get(), false, 0, 1.0f);
}

void PSD2PNTDocument::addLayerWithImage(kit::Image* image, bool hidden, int mode, float opacity)
{
    if (!begun) {
        foundation::ConsoleLog("PSD2PNTDocument: a layer added before any document was begun is passed over");
        return;
    }
    PenolithPackageLayerEntry entry;
    // Entries hold percent, so an opacity of 0.5 is stored as 50; `makePreview` divides it back.
    entry.opacity = static_cast<double>(opacity) * 100.0;
    entry.hidden = hidden;
    entry.compositingMode = mode;
    if (image) {
        // The name is taken before the entry is pushed, so the current count is the position the
        // entry is about to occupy: the third layer added gets index 2.
        entry.file = PenolithPackage_LayerFileName(static_cast<int64_t>(layers.size()));
        imageNames->SetObjectForKey(image, entry.file);
    }
    layers.push_back(entry);
    // The layer is recorded a second time in the metadata, while `commit` and its helpers work
    // from `layers`.
    if (Array* entries = foundation::As<Array>(metaData->ObjectForKey(PenolithPackageLayersKey))) {
        if (Ref<Dictionary> written = PenolithPackageProperties_MakeLayerEntry(entry))
            entries->AddObject(written.Get());
    }
}

bool PSD2PNTDocument::redrawImagesToDocumentSize(kit::Size probe, std::string* error)
{
    double width = size_.width;
    double height = size_.height;
    // One side growing while the other shrinks means the probe lies in the other orientation. A
    // 100 x 200 probe for a 200 x 100 document gives ratios 2 and 0.5, so the product below is
    // -0.5 and the images are turned. If either side already matches, the product is 0 and nothing
    // is turned.
    double ratioX = width / probe.width;
    double ratioY = height / probe.height;
    // Drawn in the toolkit's y-down space; a positive quarter turn of the
    // platform's y-up drawing is counter-clockwise on screen, -90 degrees here.
    bool turned = (ratioX - 1.0) * (ratioY - 1.0) < 0.0;
    QTransform transform;
    kit::Size box = kit::SizeMake(width, height);
    if (turned) {
        // The two translations make the rotation pivot on the document's centre instead of its top
        // left corner. The box has its sides swapped because fitting happens before the turn: for
        // a 200 x 100 document, a 100 x 200 rectangle centred on it covers the document exactly
        // once turned.
        transform.translate(width / 2.0, height / 2.0);
        transform.rotate(-90.0);
        transform.translate(-width / 2.0, -height / 2.0);
        box = kit::SizeMake(height, width);
    }
    kit::Size fitted = FittedSize(probe, box);
    QRectF drawRect((width - fitted.width) / 2.0, (height - fitted.height) / 2.0, fitted.width, fitted.height);

    // Results are collected aside and stored after the walk. The dictionary is therefore not
    // changed while ForEach runs over it, and a failure part way leaves every image as it was.
    std::vector<std::pair<std::string, Ref<kit::Image>>> redrawn;
    std::string failed;
    imageNames->ForEach([&](foundation::Object* key, foundation::Object* value) {
        auto* name = foundation::As<foundation::String>(key);
        auto* image = foundation::As<kit::Image>(value);
        // A return ends only this callback, not the walk, so once a name has failed the remaining
        // entries are passed over here.
        if (!name || !image || !failed.empty())
            return;
        QImage bitmap = MakeBitmap(static_cast<int64_t>(width), static_cast<int64_t>(height));
        if (bitmap.isNull()) {
            failed = std::string(name->View());
            return;
        }
        {
            // The inner scope ends the painter before the bitmap is handed on, so drawing is
            // finished by then.
            QPainter painter(&bitmap);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(transform);
            painter.drawImage(drawRect, image->Pixels());
        }
        Ref<kit::Image> replaced = kit::Image::Make(bitmap);
        if (!replaced) {
            failed = std::string(name->View());
            return;
        }
        redrawn.emplace_back(std::string(name->View()), std::move(replaced));
    });
    if (!failed.empty()) {
        SetError(error, "PSD2PNTDocument: " + failed + " could not be redrawn to the document size");
        return false;
    }
    for (auto& [name, image] : redrawn)
        imageNames->SetObjectForKey(image.Get(), name);
    return true;
}

bool PSD2PNTDocument::makeLayerFiles(std::string* error)
{
    // Cleared first so that a second `commit` does not list the same files twice.
    layerFiles.clear();
    for (const PenolithPackageLayerEntry& entry : layers) {
        if (entry.file.empty())
            continue;
        auto* image = foundation::As<kit::Image>(imageNames->ObjectForKey(entry.file));
        Ref<foundation::Data> png = PenolithImageData_PNG(image);
        if (!png) {
            SetError(error, "PSD2PNTDocument: " + entry.file + " could not be encoded as PNG");
            return false;
        }
        layerFiles.push_back({entry.file, std::move(png)});
    }
    return true;
}

Ref<kit::Image> PSD2PNTDocument::makePreview(std::string* error)
{
    auto width = static_cast<int64_t>(size_.width);
    auto height = static_cast<int64_t>(size_.height);
    // At least one pixel: a document one pixel wide still gets a preview.
    QImage bitmap = MakeBitmap(std::max<int64_t>(1, width / 2), std::max<int64_t>(1, height / 2));
    if (bitmap.isNull()) {
        SetError(error, "PSD2PNTDocument: no preview bitmap could be made");
        return nullptr;
    }
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QRectF whole(0, 0, bitmap.width(), bitmap.height());
        // Goes from layer 0 upwards, because each blend mode works on what the layers beneath have
        // already painted. Every image is stretched over the whole half-size bitmap.
        for (const PenolithPackageLayerEntry& entry : layers) {
            if (entry.file.empty() || entry.hidden)
                continue;
            auto* image = foundation::As<kit::Image>(imageNames->ObjectForKey(entry.file));
            if (!image)
                continue;
            painter.setCompositionMode(PreviewCompositionMode(entry.compositingMode));
            painter.setOpacity(static_cast<float>(entry.opacity / 100.0));
            painter.drawImage(whole, image->Pixels());
        }
    }
    // The bitmap has half the document's pixels each way, yet the image is given the full document
    // size: 400 x 300 goes with a 200 x 150 bitmap.
    return kit::Image::Make(bitmap, kit::SizeMake(static_cast<double>(width), static_cast<double>(height)));
}

bool PSD2PNTDocument::commit(std::string* error)
{
    // The steps below depend on their order: images are resized first because both the layer files
    // and the preview read them from `imageNames`, and the thumbnail is drawn from the finished
    // preview.
    if (!begun) {
        SetError(error, "PSD2PNTDocument: commit without a document begun");
        return false;
    }
    auto width = static_cast<int64_t>(size_.width);
    auto height = static_cast<int64_t>(size_.height);
    // Sides below 1 are refused as well as negative ones, since 0.5 would truncate to a bitmap 0
    // pixels wide.
    if (!(size_.width >= 1.0) || !(size_.height >= 1.0) || width > PenolithPackageMaximumSide ||
        height > PenolithPackageMaximumSide) {
        SetError(error, "PSD2PNTDocument: no document of " + std::to_string(size_.width) + " x " +
                            std::to_string(size_.height) + " pixels can be made");
        return false;
    }
    // The probe: the first layer image, in layer order, other than layer 0's.
    const std::string paperName = PenolithPackage_LayerFileName(0);
    // Stays 0 x 0 when no layer above layer 0 has an image. `probed` is then false, which skips
    // the redraw and selects the white preview.
    kit::Size probe{};
    for (const PenolithPackageLayerEntry& entry : layers) {
        if (entry.file.empty() || entry.file == paperName)
            continue;
        if (auto* image = foundation::As<kit::Image>(imageNames->ObjectForKey(entry.file))) {
            probe = image->GetSize();
            break;
        }
    }
    bool probed = probe.width > 0.0 && probe.height > 0.0;
    if (probed && !SameSize(probe, size_) && !redrawImagesToDocumentSize(probe, error))
        return false;
    if (!makeLayerFiles(error))
        return false;

    Ref<kit::Image> preview = probed ? makePreview(error) : kit::Image::Make(MakeWhiteBitmap(width, height));
    if (!preview) {
        // `makePreview` gives its own reason, so only the white case sets one here.
        if (!probed)
            SetError(error, "PSD2PNTDocument: no white preview could be made");
        return false;
    }
    // Enlarges the preview's pixels instead of flattening the layers again, so the thumbnail has
    // the document's size but only the preview's detail.
    QImage thumbnailBitmap = MakeBitmap(width, height);
    if (!thumbnailBitmap.isNull()) {
        QPainter painter(&thumbnailBitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, static_cast<double>(width), static_cast<double>(height)), preview->Pixels());
    }
    Ref<kit::Image> thumbnail = kit::Image::Make(thumbnailBitmap);
    if (!thumbnail) {
        SetError(error, "PSD2PNTDocument: no thumbnail could be made");
        return false;
    }
    // Added after the redraw, which works on every image it finds in the dictionary.
    imageNames->SetObjectForKey(preview.Get(), PenolithPackagePreviewFileName);
    imageNames->SetObjectForKey(thumbnail.Get(), PenolithPackageThumbnailFileName);

    PenolithPackageDocumentValues values;
    values.layers = layers;
    values.orientation = 0;
    values.paper = PenolithPackagePlainPaper;
    // Layer 1 is current; a document of one layer has only layer 0.
    values.layerIndex = layers.size() > 1 ? 1 : 0;
    if (!PenolithPackageProperties_SetDocumentValues(metaData.Get(), values)) {
        SetError(error, "PSD2PNTDocument: out of memory for the document settings");
        return false;
    }

    Ref<foundation::Data> thumbnailPNG = PenolithImageData_PNG(thumbnail.Get());
    Ref<foundation::Data> previewJPEG = PenolithImageData_JPEG(preview.Get(), PreviewJPEGCompression);
    if (!thumbnailPNG || !previewJPEG) {
        SetError(error, "PSD2PNTDocument: the previews could not be encoded");
        return false;
    }
    // Assigned only once both encodings exist, so the pair is never half filled.
    quickLookFiles = std::vector<PenolithPackageFile>{{PenolithPackageThumbnailFileName, std::move(thumbnailPNG)},
                                                      {PenolithPackagePreviewFileName, std::move(previewJPEG)}};
    return true;
}

std::optional<PenolithPackageContents> PSD2PNTDocument::fileWrapperOfType(const std::string& type, std::string* error)
{
    // Uses what `commit` left behind, so `commit` has to come first: after a fresh begin there are
    // no layer files and `quickLookFiles` has no value.
    PenolithPackageContents contents;
    contents.files = layerFiles;
    if (quickLookFiles) {
        contents.hasQuickLook = true;
        contents.quickLookFiles = *quickLookFiles;
    }
    // Held locally because the log line needs the text even when the caller passed no `error`.
    std::string reason;
    contents.properties = PenolithPackageProperties_Serialize(metaData.Get(), &reason);
    if (!contents.properties) {
        foundation::ConsoleLog("Could not create metadata plist data: %s", reason.c_str());
        SetError(error, reason);
        return std::nullopt;
    }
    return contents;
}

bool PSD2PNTDocument::writeToURL(const std::string& path, const std::string& type, std::string* error)
{
    // Carries the reason from whichever stage failed, building the contents or writing the folder.
    // The caller's `error` is touched only on failure.
    std::string reason;
    std::optional<PenolithPackageContents> contents = fileWrapperOfType(type, &reason);
    bool written = false;
    if (contents) {
        written = PenolithPackageFolder_Write(*contents, path, &reason);
        if (!written)
            foundation::ConsoleLog("There was an error when writing file: %s", reason.c_str());
    }
    ready = true;
    if (!written)
        SetError(error, reason);
    return written;
}

bool PSD2PNTDocument::writeToURL(const std::string& path, const std::string& type, Completion completion)
{
    // Parked in the member during the write and moved out before it is called, so a completion
    // that starts another write can store its own handler without destroying the one running.
    completionHandler = std::move(completion);
    std::string reason;
    bool written = writeToURL(path, type, &reason);
    // Taken out first: the completion may start another write.
    Completion handler = std::move(completionHandler);
    // A moved-from std::function has an unspecified state, so the member is emptied explicitly.
    completionHandler = nullptr;
    // The reason is a local string: the pointer is good only during the call, and a handler that
    // needs the text later must copy it.
    if (handler)
        handler(written ? nullptr : &reason);
    return written;
}

// PenolithView: image import and stickers (see the header's section).
#include "canvas/PenolithView.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewFrameGeometry.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "kit/DraggingInfo.h"
#include "kit/Image.h"

#include <QImage>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>

using foundation::Ref;

namespace {

// A dropped file larger than this is not read at all.
constexpr long long MaximumImportFileBytes = 512LL * 1024 * 1024;

// Sets the size only on success. stat follows symbolic links, so a link to a regular file passes,
// while folders and pipes are refused.
bool IsReadableRegularFile(const std::string& path, long long* size)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *size = static_cast<long long>(info.st_size);
    return true;
}

// Returns null on any refusal, after logging the reason. The pixel size is checked before
// MakeFromFile, so an image over the limits never reaches that call.
Ref<kit::Image> ReadDroppedFile(const std::string& path, int maximumSide)
{
    long long size = 0;
    if (!IsReadableRegularFile(path, &size)) {
        foundation::ConsoleLog("PenolithView: the dropped item %s is no readable file", path.c_str());
        return nullptr;
    }
    int width = 0, height = 0;
    // The byte count is tested first, so a file over the limit is not even asked for its pixel
    // size.
    if (size > MaximumImportFileBytes || !kit::Image::PixelSizeOfFile(path, &width, &height)) {
        foundation::ConsoleLog("PenolithView: the dropped file %s is no image that can be read", path.c_str());
        return nullptr;
    }
    if (!PenolithView::importSizeIsAllowed(width, height) || width > maximumSide || height > maximumSide) {
        foundation::ConsoleLog("PenolithView: the dropped image %s is too large (%d x %d)", path.c_str(), width, height);
        return nullptr;
    }
    Ref<kit::Image> image = kit::Image::MakeFromFile(path);
    if (!image)
        foundation::ConsoleLog("PenolithView: the dropped file %s does not decode", path.c_str());
    return image;
}

// Applies the same pixel limits as ReadDroppedFile. There is no byte limit, since the data is
// already in memory.
Ref<kit::Image> ReadDroppedData(const std::vector<uint8_t>& bytes, int maximumSide)
{
    int width = 0, height = 0;
    if (!kit::Image::PixelSizeOfData(bytes.data(), bytes.size(), &width, &height)) {
        foundation::ConsoleLog("PenolithView: the dropped data (%zu bytes) is no image that can be read", bytes.size());
        return nullptr;
    }
    if (!PenolithView::importSizeIsAllowed(width, height) || width > maximumSide || height > maximumSide) {
        foundation::ConsoleLog("PenolithView: the dropped image is too large (%d x %d)", width, height);
        return nullptr;
    }
    Ref<kit::Image> image = kit::Image::MakeFromData(bytes.data(), bytes.size());
    if (!image)
        foundation::ConsoleLog("PenolithView: the dropped data does not decode");
    return image;
}

} // namespace

// The longer side of the drawing caps both sides of an import: a 2000 x 1000 drawing accepts up to
// 2000 each way, if ImportMaximumSide is larger. A drawing side below 1 falls back to
// ImportMaximumSide.
int PenolithView::importMaximumSide() const
{
    double side = std::max(drawableSize_.width, drawableSize_.height);
    return side >= 1 && side < ImportMaximumSide ? static_cast<int>(side) : ImportMaximumSide;
}

// Working in doubles keeps the product from overflowing an int. Side and area limits both apply,
// as two allowed sides can still make too large an area, and NaN fails the comparisons.
bool PenolithView::importSizeIsAllowed(double width, double height)
{
    return width >= 1 && height >= 1 && width <= ImportMaximumSide && height <= ImportMaximumSide &&
           width * height <= ImportMaximumPixels;
}

// Finds the smallest box around the visible pixels and returns a copy of it, leaving the source as
// it was. Null when there is no image or no visible pixel.
Ref<kit::Image> PenolithView::autocroppedImage(const kit::Image* image)
{
    if (!image)
        return nullptr;
    // Kit images hold premultiplied sRGB RGBA bytes: alpha is byte 3.
    QImage pixels = image->Pixels().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    int w = pixels.width(), h = pixels.height();
    // The box starts inside out, so the first visible pixel sets all four edges. If an image of at
    // least one pixel has none visible, the minimum stays above the maximum, which the test after
    // the loops detects.
    int minColumn = w, maxColumn = 0, minRow = h, maxRow = 0;
    for (int row = 0; row < h; ++row) {
        const uchar* line = pixels.constScanLine(row);
        for (int column = 0; column < w; ++column) {
            // Only an alpha of exactly 0 is trimmed; a pixel with alpha 1 still counts as visible.
            if (line[column * 4 + 3] == 0)
                continue;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    if (minColumn > maxColumn || minRow > maxRow)
        return nullptr;
    // Both edges are inclusive, hence the 1: columns 3 to 7 make a width of 5.
    int width = maxColumn - minColumn + 1, height = maxRow - minRow + 1;
    return kit::Image::Make(pixels.copy(minColumn, minRow, width, height), kit::SizeMake(width, height));
}

// Returns false, with a log line, for any image it refuses, and true once the sticker has been
// requested. Dropped files and data end here too, after their own checks.
bool PenolithView::startImportWithImage(kit::Image* image)
{
    if (!image) {
        foundation::ConsoleLog("PenolithView: no image to import");
        return false;
    }
    const QImage& pixels = image->Pixels();
    // Checked again although the drop readers check too, because this method can be called with an
    // image that did not come through them.
    if (!importSizeIsAllowed(pixels.width(), pixels.height()) || pixels.width() > importMaximumSide() ||
        pixels.height() > importMaximumSide()) {
        foundation::ConsoleLog("PenolithView: the image to import is too large (%d x %d)", pixels.width(),
                               pixels.height());
        return false;
    }
    // Trimmed and encoded before the drying, so that a refused image
    // changes nothing; the engine sees the same calls in the same order.
    Ref<kit::Image> trimmed = autocroppedImage(image);
    if (!trimmed) {
        foundation::ConsoleLog("PenolithView: the image to import has no visible pixel");
        return false;
    }
    Ref<foundation::Data> png = trimmed->EncodedData("png");
    if (!png) {
        foundation::ConsoleLog("PenolithView: the image to import could not be encoded");
        return false;
    }
    PerformWithContext([] { PenolithEngineWrapper::sharedInstance()->dryIfNeeded(); });
    PerformWithContext([&] { PECreateSticker(png.Get()); });
    SetNeedsDisplay(true);
    markLayerDirty();
    invalidateCursorRects();
    // Must come before outlineNewSticker, which does nothing unless the current handler is a draw
    // handler.
    setMode(PenolithViewModeDraw);
    outlineNewSticker();
    return true;
}

// Asks the engine for the current layer's pixels with the draw handler as receiver. The mode is
// set first because eventHandler_ is read inside the work and must already be the draw handler.
void PenolithView::createStickerFromCurrentLayer()
{
    setMode(PenolithViewModeDraw);
    PerformWithContext([this] {
        PEGetLayerCurrentRawData(PEGetLayerIndex(), eventHandler_.Get(),
                                 PenolithViewFrameGeometry_EngineInteger(drawableSize_.width),
                                 PenolithViewFrameGeometry_EngineInteger(drawableSize_.height), false);
        // Outside the canvas's draw: the read runs, and the handler lifts
        // the layer, before this returns.
        PEOnDrawFrame();
    });
    SetNeedsDisplay(true);
}

// The first item offering a URL or an image decides, and later items are not looked at. Within an
// item the URL wins, so a text file's URL gives None even if the item also offers an image.
int PenolithView::DraggingEntered(kit::DraggingInfo* info)
{
    if (!info)
        return static_cast<int>(kit::DragOperation::None);
    for (const kit::DragItem& item : info->Items()) {
        if (item.OffersURL()) {
            std::string path = kit::DraggingInfo_PathFromFileURL(item.fileURL);
            bool image = !path.empty() && kit::Image::PathExtensionIsImage(path);
            return static_cast<int>(image ? kit::DragOperation::Copy : kit::DragOperation::None);
        }
        if (item.OffersImage())
            return static_cast<int>(kit::DragOperation::Copy);
    }
    return static_cast<int>(kit::DragOperation::None);
}

// Chooses the item by the same rule as DraggingEntered, so the two must change together. That
// method judges a file by its extension alone, whereas this one reads it, so an accepted drag can
// still fail here.
bool PenolithView::PerformDragOperation(kit::DraggingInfo* info)
{
    if (!info)
        return false;
    for (const kit::DragItem& item : info->Items()) {
        if (item.OffersURL()) {
            Ref<kit::Image> image = ReadDroppedFile(kit::DraggingInfo_PathFromFileURL(item.fileURL), importMaximumSide());
            return image && startImportWithImage(image.Get());
        }
        if (item.OffersImage()) {
            Ref<kit::Image> image = ReadDroppedData(item.imageData, importMaximumSide());
            return image && startImportWithImage(image.Get());
        }
    }
    return false;
}

// Requests the layer's pixels so the draw handler can build the outline. No PEOnDrawFrame follows
// here, unlike in createStickerFromCurrentLayer.
void PenolithView::outlineNewSticker()
{
    // The cast also gives null when there is no handler, so that case returns here as well.
    auto* draw = dynamic_cast<PenolithViewEventHandlerDraw*>(eventHandler_.Get());
    if (!draw)
        return;
    // Set before the request, so the handler already knows the purpose whenever the pixels arrive.
    draw->setCreateMarchingAntsFromSticker(true);
    PerformWithContext([&] {
        PEGetLayerCurrentRawData(PEGetLayerIndex(), draw, PenolithViewFrameGeometry_EngineInteger(drawableSize_.width),
                                 PenolithViewFrameGeometry_EngineInteger(drawableSize_.height), false);
    });
}

// Turns a rectangle counted from the top into one counted from the bottom, then into view units.
// In a view 1000 backing pixels high, y 100 with height 300 becomes y 600.
kit::Rect PenolithView::viewRectFromBackingRect(kit::Rect rect) const
{
    kit::Rect upwards = kit::RectMake(rect.origin.x, backingSize_.height - rect.size.height - rect.origin.y,
                                      rect.size.width, rect.size.height);
    return ConvertRectFromBacking(upwards);
}

namespace {

bool IsFinitePoint(PEPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A fraction of a length, the middle when the length is not positive.
double Fraction(double offset, double length) { return length > 0.0 ? offset / length : 0.5; }

} // namespace

// Needs marchingAnts_ to be set, as updateStickerOutline makes sure before calling. The local
// reference keeps the outline alive while it is stopped and taken out of its superview.
void PenolithView::removeStickerOutline()
{
    invalidateCursorRects();
    Ref<PenolithMarchingAntsView> outline = marchingAnts_;
    outline->stopAnimating();
    outline->RemoveFromSuperview();
    setMarchingAnts(nullptr);
    setSelection(nullptr);
}

// Works in two phases. With an outline, it follows the sticker or removes the outline once the
// sticker is gone. Without one, it waits for both a path and a sticker, then builds the outline
// and records the starting values that later calls measure from.
void PenolithView::updateStickerOutline()
{
    // Screen points y down from the top of the view, as the engine counts.
    double pointsHigh = scale_ > 0.0 ? backingSize_.height / scale_ : backingSize_.height;
    if (marchingAnts_) {
        marchingAnts_->SetHidden(eventHandler_ && eventHandler_->isTriggered());
        if (!PEStickerExists()) {
            removeStickerOutline();
            return;
        }
        PEPoint p = PEGetStickerPosition();
        PESize scale = PEGetStickerScale();
        double r = PEGetStickerRotation();
        // Scale is relative to the outline's start: from 0.5 to 1 gives a factor of 2. A zero
        // start would divide by zero, so it counts as unchanged.
        double kx = marchingAntsStartScale_.width != 0.0 ? scale.width / marchingAntsStartScale_.width : 1.0;
        double ky = marchingAntsStartScale_.height != 0.0 ? scale.height / marchingAntsStartScale_.height : 1.0;
        // A value that is not finite leaves the outline at its last placement, and the next call
        // tries again.
        if (!IsFinitePoint(p) || !std::isfinite(kx) || !std::isfinite(ky) || !std::isfinite(r))
            return;
        // Each placement starts from the frame recorded when the outline was made, not from the
        // last placement, so rounding does not build up.
        kit::Rect v = viewRectFromBackingRect(marchingAntsFrame_);
        kit::Point o = marchingAntsPositionOffset_;
        double ax = Fraction(o.x - v.origin.x, v.size.width);
        // The engine's y runs down and the view's runs up, so it is flipped first. With 800 points
        // of height, a y of 300 becomes 500; in a frame at y 100 and 800 high that is 0.5.
        double ay = Fraction(pointsHigh - o.y - v.origin.y, v.size.height);
        marchingAnts_->setRotation(r);
        // The last term keeps the anchor still while the size changes. With x 100, width 400,
        // fraction 0.5 and factor 2, x becomes -100 and the width 800, so the middle stays at 300.
        // Vertical travel is subtracted because the axes run opposite ways.
        marchingAnts_->setFrame(kit::RectMake(v.origin.x + (p.x - o.x) + (1.0 - kx) * v.size.width * ax,
                                              v.origin.y - (p.y - o.y) + (1.0 - ky) * v.size.height * ay,
                                              kx * v.size.width, ky * v.size.height));
        return;
    }
    if (!marchingAntsPath_ || !PEStickerExists())
        return;
    PEPoint p = PEGetStickerPosition();
    PESize scale = PEGetStickerScale();
    // The waiting path is kept on this return, so a later call can still build the outline.
    if (!IsFinitePoint(p) || !std::isfinite(scale.width) || !std::isfinite(scale.height))
        return;
    invalidateCursorRects();
    marchingAntsFrame_ = currentFrame_;
    kit::Rect v = viewRectFromBackingRect(marchingAntsFrame_);
    // Position and scale are recorded together with the frame above. They form one baseline, and
    // mixing values from different moments would shift the outline.
    marchingAntsPositionOffset_ = kit::PointMake(p.x, p.y);
    marchingAntsStartScale_ = kit::SizeMake(scale.width, scale.height);
    Ref<PenolithMarchingAntsView> outline = PenolithMarchingAntsView::make(v);
    if (!outline)
        return;
    outline->setPathBounds(kit::Rect{kit::Point{}, drawableSize_});
    outline->setPath(marchingAntsPath_.Get());
    outline->setAnchorPoint(kit::PointMake(Fraction(p.x - v.origin.x, v.size.width),
                                           Fraction(pointsHigh - p.y - v.origin.y, v.size.height)));
    AddSubview(outline.Get());
    outline->startAnimating();
    // Storing the outline moves later calls to the following phase. Clearing the path keeps the
    // same outline from being built again after the sticker is gone.
    setMarchingAnts(outline.Get());
    setMarchingAntsPath(nullptr);
}

// The layer panel's thumbnails: the size rule, the requests through the
// document and the engine's answers drawn into the rows.
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/document/PenolithDocument.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Data.h"
#include "foundation/Number.h"
#include "kit/Image.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The answer's layer index; false when the answer has none.
bool AnswerIndex(foundation::Object* arguments, int64_t* index)
{
    auto* array = foundation::As<foundation::Array>(arguments);
    // An answer is an array with the layer's index first and its pixels second.
    auto* number = array ? foundation::As<foundation::Number>(array->ObjectAtIndex(0)) : nullptr;
    if (!number)
        return false;
    *index = number->LongLongValue();
    return true;
}

// Null means the answer carries no pixel data, and onLayerRawDataReady then clears the row's
// picture.
foundation::Data* AnswerPixels(foundation::Object* arguments)
{
    auto* array = foundation::As<foundation::Array>(arguments);
    return array ? foundation::As<foundation::Data>(array->ObjectAtIndex(1)) : nullptr;
}

} // namespace

// The longer side becomes ThumbnailSide and the other keeps the proportion: a document of 200 by
// 100 gets the full width and half the height, one of 100 by 200 the reverse.
kit::Size PenolithLayerPanelViewController::thumbnailSizeFromDocSize(kit::Size documentSize)
{
    // Sides below 1 are raised to 1, which keeps the divisions below away from zero.
    double width = std::max(1.0, documentSize.width);
    double height = std::max(1.0, documentSize.height);
    double side = height * ThumbnailSide / width;
    if (side > ThumbnailSide)
        return kit::Size{width * ThumbnailSide / height, ThumbnailSide};
    return kit::Size{ThumbnailSide, side};
}

// Twice the thumbnail's size in screen pixels is requested, because setThumbnailImage halves the
// picture for smoothness. A thumbnail of 40 by 25.3 points at scale 2 asks for 160 by 101, the
// fraction being cut off.
kit::Size PenolithLayerPanelViewController::requestPixelSize() const
{
    double scale = mainScreenScale();
    return kit::Size{std::trunc(thumbnailSize_.width * 2 * scale), std::trunc(thumbnailSize_.height * 2 * scale)};
}

void PenolithLayerPanelViewController::refreshThumbnails()
{
    // The number of rows is matched to the engine's layers before the request, since answers for
    // indexes without a row are dropped.
    uint64_t layers = wrapper()->numberOfLayers();
    bool changed = false;
    while (thumbnails_.size() > layers) {
        removeLastRow();
        changed = true;
    }
    while (GetView() && thumbnails_.size() < layers) {
        addLayerOnTop();
        changed = true;
    }
    if (changed)
        adjustPanelSize(thumbnailSize_);
    // The flag is set before the request, so that an answer arriving during the call already
    // counts as part of the full refresh.
    updatingAllThumbnails_ = true;
    kit::Size size = requestPixelSize();
    if (services.readAllLayers)
        services.readAllLayers(size, this);
    else if (auto* document = dynamic_cast<PenolithDocument*>(RepresentedObject()))
        document->layerRawDataThumbnailsAtSize(size, this);
}

// True means that the index has a row, not that a picture has arrived; that comes through
// onLayerRawDataReady.
bool PenolithLayerPanelViewController::refreshThumbnailAtIndex(uint64_t index)
{
    if (index >= thumbnails_.size())
        return false;
    kit::Size size = requestPixelSize();
    if (services.readLayer)
        services.readLayer(static_cast<int64_t>(index), size, this, true);
    else if (auto* document = dynamic_cast<PenolithDocument*>(RepresentedObject()))
        document->layerRawDataThumbnailForLayerIndex(static_cast<int64_t>(index), size, this, true);
    return true;
}

void PenolithLayerPanelViewController::onLayerRawDataReady(foundation::Object* arguments)
{
    // An answer without an index, or for a row that has gone since the request, is ignored.
    int64_t index = -1;
    if (!AnswerIndex(arguments, &index) || index < 0 || static_cast<uint64_t>(index) >= thumbnails_.size())
        return;
    if (AnswerPixels(arguments))
        setThumbnailImage(arguments);
    else
        thumbnails_[static_cast<size_t>(index)]->thumbnailButton()->SetImage(nullptr);
    // In a full refresh the answer for the highest row is taken as the last one, and only then are
    // the marker and the settings brought up to date. Single refreshes stop here.
    if (!updatingAllThumbnails_ || static_cast<uint64_t>(index) != thumbnails_.size() - 1)
        return;
    PenolithEngineWrapper* engine = wrapper();
    uint64_t layers = engine->numberOfLayers();
    // With 3 layers a current index of 4 becomes 2. The test for zero layers comes first because
    // the unsigned subtraction would wrap around.
    if (layers > 0 && engine->currentLayerIndex() > layers - 1)
        engine->setCurrentLayerIndex(layers - 1);
    if (selectedView_)
        selectedView_->SetFrame(markerFrame(engine->currentLayerIndex()));
    updateSettings();
    updatingAllThumbnails_ = false;
}

void PenolithLayerPanelViewController::setThumbnailImage(foundation::Object* arguments)
{
    int64_t index = -1;
    foundation::Data* pixels = AnswerPixels(arguments);
    if (!AnswerIndex(arguments, &index) || index < 0 || static_cast<uint64_t>(index) >= thumbnails_.size() || !pixels)
        return;
    PenolithLayerPanelThumbnailButton* button = thumbnails_[static_cast<size_t>(index)]->thumbnailButton();
    // The answer does not carry its dimensions, so they are worked out again from the same rule as
    // the request. For 160 by 101 the data must hold 64640 bytes, and the halves are 80 by 50.
    kit::Size request = requestPixelSize();
    int width = static_cast<int>(request.width);
    int height = static_cast<int>(request.height);
    int halfWidth = width / 2;
    int halfHeight = height / 2;
    // The engine answers exactly the asked size; anything shorter is not
    // read (the row shows no picture rather than bytes beyond the data).
    size_t needed = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    // A side of 1 pixel halves to 0 and leaves no picture to draw; only data that is too short is
    // logged.
    if (halfWidth <= 0 || halfHeight <= 0 || pixels->Length() < needed) {
        if (pixels->Length() < needed)
            foundation::ConsoleLog("%s : %zu bytes for a %d x %d thumbnail",
                                   "-[PenolithLayerPanelViewController setThumbnailImage:]", pixels->Length(), width,
                                   height);
        button->SetImage(nullptr);
        return;
    }
    // Wrapped without copying; the halving draws it smoothly into a bitmap
    // of its own, which the image keeps.
    QImage full(pixels->Bytes(), width, height, width * 4, QImage::Format_RGBA8888_Premultiplied);
    // The aspect ratio is ignored so that the result has exactly the halved sides, even where an
    // odd side was rounded down.
    QImage half = full.scaled(halfWidth, halfHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    foundation::Ref<kit::Image> image =
        kit::Image::Make(half, kit::Size{static_cast<double>(halfWidth), static_cast<double>(halfHeight)});
    button->SetImage(image.Get());
}

/*
 * Wraps a layer row in a larger view with a shadow behind it, ready to be dragged. The row's frame
 * is read in its old superview's coordinates, the container is built around that place, and the
 * row then moves inside. On the way the shared shadow picture is redrawn with a hole where the row
 * will lie, and the redrawn picture replaces the shared one.
 */
#include "panels/color-layers/PenolithLayerPanelThumbnailContainerView.h"

#include "panels/tools/PenolithPanelImages.h"

#include "kit/BitmapContext.h"

#include <QPainter>

#include <cmath>
#include <new>

using foundation::Ref;

namespace {

constexpr double SideReach = 10.0;
constexpr double BottomReach = 20.0;

// The shared shadow with the area under a row of `rowSize` cleared; the
// shared picture becomes that one.
kit::Image* ClearedShadow(kit::Size rowSize)
{
    // The hole is worked out as a share of the picture, because the shadow view stretches the
    // picture over the whole container. For a row of 192 x 144 the container is 212 x 164; a
    // picture of that same size gets x = 10, y = 20 and a cleared part of 192 x 144, reaching its
    // top edge.
    kit::Image* shadow = PenolithPanelImages_Named("Shadow");
    if (!shadow)
        return nullptr;
    const QImage& pixels = shadow->Pixels();
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(pixels.width(), pixels.height());
    // Without a bitmap the uncut picture is still usable, so it is returned rather than null.
    if (!bitmap)
        return shadow;
    kit::Size size = shadow->GetSize();
    kit::GraphicsContext* context = bitmap->Context();
    context->DrawImage(shadow, kit::RectMake(0, 0, pixels.width(), pixels.height()));
    double scaleX = pixels.width() / size.width;
    double scaleY = pixels.height() / size.height;
    double x = size.width * SideReach / (rowSize.width + 2 * SideReach);
    double y = size.height * BottomReach / (rowSize.height + BottomReach);
    kit::Rect cleared = kit::RectMake(x, y, size.width - 2 * x, size.height - y);
    QPainter* painter = context->Painter();
    painter->save();
    // Clear mode wipes the pixels whatever the brush. Painting transparent in the normal mode
    // would leave the shadow as it was. The save and restore around it keep the mode from reaching
    // later drawing.
    painter->setCompositionMode(QPainter::CompositionMode_Clear);
    // The context counts y upwards already; only the pixel scale remains.
    painter->fillRect(QRectF(cleared.origin.x * scaleX, cleared.origin.y * scaleY, cleared.size.width * scaleX,
                             cleared.size.height * scaleY),
                      Qt::transparent);
    painter->restore();
    Ref<kit::Image> result = bitmap->MakeImage(size);
    if (!result)
        return shadow;
    // `result` lets go of the image at return, so the plain pointer handed back relies on the
    // shared table holding it.
    PenolithPanelImages_SetNamed("Shadow", result.Get());
    return result.Get();
}

} // namespace

const foundation::Class* PenolithLayerPanelThumbnailContainerView::StaticClass()
{
    static const foundation::Class type("PenolithLayerPanelThumbnailContainerView", kit::View::StaticClass(), {});
    return &type;
}

Ref<PenolithLayerPanelThumbnailContainerView>
PenolithLayerPanelThumbnailContainerView::containerViewWithThumbnailView(kit::View* row)
{
    if (!row)
        return nullptr;
    // Held before the row changes superviews, since the old superview may own the last reference.
    Ref<kit::View> keepRow = foundation::RetainRef(row);
    kit::Rect frame = row->Frame();
    kit::Size size = row->Bounds().size;
    Ref<PenolithLayerPanelThumbnailContainerView> container =
        Ref<PenolithLayerPanelThumbnailContainerView>::Adopt(new (std::nothrow) PenolithLayerPanelThumbnailContainerView(
            kit::RectMake(frame.origin.x - SideReach, frame.origin.y - BottomReach, frame.size.width + 2 * SideReach,
                          frame.size.height + BottomReach)));
    if (!container)
        return nullptr;
    // Made before the row is touched: a failure here returns null with the row still in its old
    // place.
    container->shadowView_ = foundation::MakeRef<kit::ImageView>(
        kit::RectMake(0, 0, frame.size.width + 2 * SideReach, frame.size.height + BottomReach));
    if (!container->shadowView_)
        return nullptr;
    container->shadowView_->SetImage(ClearedShadow(size));
    container->shadowView_->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    container->AddSubview(container->shadowView_.Get());
    // A row at (0, 145) gives a container at (-10, 125); placed at (10, 20) inside, the row stays
    // where it was on screen.
    row->SetFrame(kit::RectMake(SideReach, BottomReach, frame.size.width, frame.size.height));
    container->AddSubview(row);
    container->thumbnailView_ = keepRow;
    return container;
}

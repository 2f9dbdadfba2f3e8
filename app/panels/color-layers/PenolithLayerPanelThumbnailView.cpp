/*
 * Builds the rows of the layer list and keeps their buttons' pictures in step with the layer's
 * state. Two factories share the thumbnail button; only the drawing layer's row gets the fill and
 * the small buttons, so the setters accept that those buttons may be null. A picture chosen for
 * the blend or lock button is remembered apart from the button, because a transparent button must
 * be given no picture and get it back when it is shown again.
 */
#include "panels/color-layers/PenolithLayerPanelThumbnailView.h"

#include "panels/color-layers/PenolithBlendMode.h"
#include "panels/tools/PenolithPanelImages.h"

#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"

#include <new>

using foundation::Ref;

namespace {

constexpr double Margin = 5.0;
constexpr uint32_t FillsParent = kit::ViewWidthSizable | kit::ViewHeightSizable;

// The 16 x 16 white at 40 % that the fill view stretches over the row.
kit::Image* FillImage()
{
    // Made once, at the first call, and shared by the rows. Detach gives up the reference without
    // releasing it, so the plain pointer stays valid. If the bitmap could not be made, the null is
    // kept too and later rows get no fill picture.
    static kit::Image* image = []() -> kit::Image* {
        std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(16, 16);
        if (!bitmap)
            return nullptr;
        bitmap->Context()->SetFillColor(kit::Color_MakeSRGB(1, 1, 1, 0.4));
        bitmap->Context()->FillRect(kit::RectMake(0, 0, 16, 16));
        return bitmap->MakeImage().Detach(); // kept for the process
    }();
    return image;
}

} // namespace

const foundation::Class* PenolithLayerPanelThumbnailView::StaticClass()
{
    static const foundation::Class type("PenolithLayerPanelThumbnailView", kit::View::StaticClass(), {});
    return &type;
}

// Subviews are added from back to front: the fill, the thumbnail button over the whole row, then
// the small buttons. Added earlier, the small buttons would lie under the thumbnail button.
Ref<PenolithLayerPanelThumbnailView> PenolithLayerPanelThumbnailView::topThumbnailView()
{
    Ref<PenolithLayerPanelThumbnailView> row = Ref<PenolithLayerPanelThumbnailView>::Adopt(
        new (std::nothrow) PenolithLayerPanelThumbnailView(kit::RectMake(0, 0, RowWidth, RowHeight)));
    if (!row)
        return nullptr;
    row->top = true;
    row->fillView_ = foundation::MakeRef<kit::ImageView>(row->Bounds());
    if (!row->fillView_)
        return nullptr;
    row->fillView_->SetImage(FillImage());
    row->fillView_->SetAutoresizingMask(FillsParent);
    row->AddSubview(row->fillView_.Get());
    row->addThumbnailButton();
    const double side = SmallButtonSide;
    // y counts upwards, so y = 0 is the bottom edge. The eye sits at x = 192 - 5 - 27 = 160, and
    // the blend button at (160, 112), since 144 - 5 - 27 = 112. The mask names the margins that
    // may stretch: the left one here, which keeps the distance to the right edge.
    row->hideButton_ = row->addSmallButton("pn20.eye.open", kit::RectMake(RowWidth - Margin - side, 0, side, side),
                                           kit::ViewMinXMargin | kit::ViewMaxYMargin);
    row->blendModeButton_ =
        row->addSmallButton("pn20.blending.normal",
                            kit::RectMake(RowWidth - Margin - side, RowHeight - Margin - side, side, side),
                            kit::ViewMinXMargin | kit::ViewMinYMargin);
    row->alphaLockedButton_ =
        row->addSmallButton("bt.lock.transparence.off", kit::RectMake(Margin, RowHeight - Margin - side, side, side),
                            kit::ViewMaxXMargin | kit::ViewMinYMargin);
    // One check for the four buttons: a row that is returned has them all, so callers can use them
    // without testing.
    if (!row->thumbnailButton_ || !row->hideButton_ || !row->blendModeButton_ || !row->alphaLockedButton_)
        return nullptr;
    // The starting pictures are remembered so that hiding and showing a button before any setter
    // runs brings them back.
    row->blendModeImage_ = foundation::RetainRef(row->blendModeButton_->GetImage());
    row->alphaLockedImage_ = foundation::RetainRef(row->alphaLockedButton_->GetImage());
    return row;
}

Ref<PenolithLayerPanelThumbnailView> PenolithLayerPanelThumbnailView::bottomThumbnailView()
{
    Ref<PenolithLayerPanelThumbnailView> row = Ref<PenolithLayerPanelThumbnailView>::Adopt(
        new (std::nothrow) PenolithLayerPanelThumbnailView(kit::RectMake(0, 0, RowWidth, RowHeight)));
    if (!row)
        return nullptr;
    // `top` stays false and the small buttons stay null, which is how the rest of the code
    // recognises the paper's row.
    row->addThumbnailButton();
    return row->thumbnailButton_ ? row : nullptr;
}

Ref<PenolithScrollViewButton> PenolithLayerPanelThumbnailView::addSmallButton(const char* imageName, kit::Rect frame,
                                                                             uint32_t mask)
{
    Ref<PenolithScrollViewButton> button = PenolithScrollViewButton::make(frame);
    if (!button)
        return nullptr;
    button->SetBordered(false);
    button->SetButtonType(kit::ButtonType::MomentaryPushIn);
    button->SetState(kit::ControlState::Off);
    button->SetImage(PenolithPanelImages_Named(imageName));
    button->SetAutoresizingMask(mask);
    AddSubview(button.Get());
    return button;
}

// On failure thumbnailButton_ stays null; both factories test it afterwards and give up the row.
void PenolithLayerPanelThumbnailView::addThumbnailButton()
{
    Ref<PenolithLayerPanelThumbnailButton> button = PenolithLayerPanelThumbnailButton::make(Bounds());
    if (!button)
        return;
    button->SetButtonType(kit::ButtonType::MomentaryPushIn);
    button->SetState(kit::ControlState::Off);
    button->SetBackgroundColor(kit::Color_MakeWhite(1.0));
    button->SetAutoresizingMask(FillsParent);
    AddSubview(button.Get());
    thumbnailButton_ = button;
}

void PenolithLayerPanelThumbnailView::setLayerHidden(bool hidden)
{
    if (hideButton_)
        hideButton_->SetImage(PenolithPanelImages_Named(hidden ? "pn20.eye.closed" : "pn20.eye.open"));
}

// The picture is recorded even while the button is transparent. A mode set on a row that is not
// current therefore appears once setBlendModeButtonHidden(false) runs.
void PenolithLayerPanelThumbnailView::setLayerBlendMode(int32_t mode)
{
    blendModeImage_ = foundation::RetainRef(PenolithPanelImages_Named(PenolithBlendMode_RowImageName(mode)));
    showPicture(blendModeButton_.Get(), blendModeImage_.Get());
}

void PenolithLayerPanelThumbnailView::setAlphaLocked(bool locked)
{
    alphaLockedImage_ = foundation::RetainRef(
        PenolithPanelImages_Named(locked ? "bt.lock.transparence.on" : "bt.lock.transparence.off"));
    showPicture(alphaLockedButton_.Get(), alphaLockedImage_.Get());
}

// The toolkit draws a view whatever its alpha: a transparent button shows
// no picture (it still takes its clicks, which then do nothing).
void PenolithLayerPanelThumbnailView::showPicture(kit::Button* button, kit::Image* image)
{
    if (button)
        button->SetImage(button->AlphaValue() > 0.0 ? image : nullptr);
}

void PenolithLayerPanelThumbnailView::setBlendModeButtonHidden(bool hidden, bool)
{
    if (!blendModeButton_)
        return;
    // The alpha must change first, because showPicture reads it to decide between the picture and
    // none.
    blendModeButton_->SetAlphaValue(hidden ? 0.0 : 1.0);
    showPicture(blendModeButton_.Get(), blendModeImage_.Get());
}

void PenolithLayerPanelThumbnailView::setAlphaLockedButtonHidden(bool hidden, bool)
{
    if (!alphaLockedButton_)
        return;
    alphaLockedButton_->SetAlphaValue(hidden ? 0.0 : 1.0);
    showPicture(alphaLockedButton_.Get(), alphaLockedImage_.Get());
}

void PenolithLayerPanelThumbnailView::ViewDidMoveToWindow()
{
    kit::View::ViewDidMoveToWindow();
    // The window is tested because a move out of a window also ends up here, with none. Once set,
    // the flag stays set.
    if (!top && GetWindow()) {
        whiteBackground = true;
        SetNeedsDisplay(true);
    }
}

void PenolithLayerPanelThumbnailView::DrawRect(kit::Rect dirtyRect)
{
    kit::View::DrawRect(dirtyRect);
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!whiteBackground || !context)
        return;
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillRect(dirtyRect);
}

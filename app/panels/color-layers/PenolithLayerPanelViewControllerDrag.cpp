// The layer panel's reordering of layers by dragging their rows.
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "canvas/PenolithEngineWrapper.h"

#include "kit/Application.h"
#include "kit/Layer.h"

#include <new>

using foundation::Ref;

namespace {

// The lift and the drop: the row rises by 10 points over 0.1 s, and flies
// into its slot over 0.25 s.
constexpr double LiftDuration = 0.1;
constexpr double LiftHeight = 10.0;
constexpr double DropDuration = 0.25;
// The container reaches beyond the row (its shadow).
constexpr double ShadowSide = 10.0;
constexpr double ShadowBottom = 20.0;

// The middle is the reference point of the drag: the offset from the pointer is measured to it.
kit::Point Center(kit::Rect rect)
{
    return kit::PointMake(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

// A rectangle of `view` in the coordinates of `target`, a view of another
// window, through the screen.
kit::Rect ConvertAcrossWindows(kit::Rect rect, const kit::View* view, const kit::View* target)
{
    // A null view stands for the window's own coordinates, here and in the conversion back below.
    kit::Rect inWindow = view->ConvertRectToView(rect, nullptr);
    kit::Point onScreen = view->GetWindow() ? view->GetWindow()->ConvertPointToScreen(inWindow.origin) : inWindow.origin;
    // Only the origin travels through the screen; the size is carried over unchanged. A view
    // without a window skips its screen step, so its window coordinates then pass for screen ones.
    kit::Point inTarget =
        target->GetWindow() ? target->GetWindow()->ConvertPointFromScreen(onScreen) : onScreen;
    return target->ConvertRectFromView(kit::Rect{inTarget, inWindow.size}, nullptr);
}

} // namespace

kit::Point PenolithLayerPanelViewController::mouseLocation() const
{
    return services.mouseLocation ? services.mouseLocation() : kit::Application_MouseLocation();
}

// With a null view, or a view without a window, the screen position is used as if it were already
// in window coordinates.
kit::Point PenolithLayerPanelViewController::mouseLocationInView(const kit::View* view) const
{
    kit::Point mouse = mouseLocation();
    kit::Window* window = view ? view->GetWindow() : nullptr;
    kit::Point inWindow = window ? window->ConvertPointFromScreen(mouse) : mouse;
    return view ? view->ConvertPointFromView(inWindow, nullptr) : inWindow;
}

// At the start of a drag the blend mode and lock buttons to hide are those of the engine's current
// layer, because selectionDidStart calls this before it selects the pressed row. At the end they
// are those of the dragged row, which has become the selected one. The hide buttons change on
// every top row in both cases.
void PenolithLayerPanelViewController::setRowButtonsAlphaForDrag(bool dragging, PenolithLayerPanelThumbnailView* dragged)
{
    double alpha = dragging ? 0.0 : 1.0;
    PenolithLayerPanelThumbnailView* current = dragged;
    if (dragging) {
        uint64_t index = wrapper()->currentLayerIndex();
        current = index < thumbnails_.size() ? thumbnails_[index].Get() : nullptr;
    }
    if (current && current->isTop()) {
        current->blendModeButton()->SetAlphaValue(alpha);
        current->alphaLockedButton()->SetAlphaValue(alpha);
    }
    for (const Ref<PenolithLayerPanelThumbnailView>& row : thumbnails_)
        if (row->isTop())
            row->hideButton()->SetAlphaValue(alpha);
}

void PenolithLayerPanelViewController::selectionDidStart(PenolithLayerPanelThumbnailButton* button)
{
    wrapper()->dryIfNeeded();
    auto* row = button ? dynamic_cast<PenolithLayerPanelThumbnailView*>(button->Superview()) : nullptr;
    uint64_t index = 0;
    if (!row || !rowIndex(row, &index) || !scrollView_)
        return;
    // The row at index 0 can be selected but not dragged. The slots below start at 1 as well, so
    // no other row can be dropped into its place.
    if (index == 0) {
        selectLayer(button);
        return;
    }
    // The window outlives selectionActive by the length of the drop, so a press while a row is
    // still flying into its slot is ignored too.
    if (selectionWindow_ || selectionActive)
        return;
    setRowButtonsAlphaForDrag(true, row);
    selection.clear();
    // The slots are the row frames at the moment of the press, in the scroll view's coordinates.
    // They stay fixed while rows change places, so the hit test in updateSelection does not shift
    // with the rows it moves; scrolling is made up for by selectionScrollOffset_.
    for (uint64_t i = 1; i < thumbnails_.size(); ++i) {
        kit::View* slotRow = thumbnails_[i].Get();
        selection.push_back(DropSlot{scrollView_->ConvertRectFromView(slotRow->Frame(), slotRow->Superview()), i});
    }
    selectionActive = true;
    // This stays the index the layer has in the engine for the whole drag, while thumbnails_ is
    // reordered. commitDrop needs it as the source of the move.
    selectionIndex_ = index;
    selectionMouseStart = mouseLocation();
    // The reference keeps the button alive until the selection's completion block has run.
    Ref<PenolithLayerPanelThumbnailButton> keep = foundation::RetainRef(button);
    selectLayerAtIndex(index, false, [this, keep] { lift(keep.Get()); });
}

void PenolithLayerPanelViewController::lift(PenolithLayerPanelThumbnailButton* button)
{
    // The button may have been released before the selection completed; selectionDidFinish has
    // then cleared the flag and nothing must rise.
    if (!selectionActive)
        return;
    auto* row = dynamic_cast<PenolithLayerPanelThumbnailView*>(button->Superview());
    kit::Window* panel = paletteWindow();
    Ref<kit::Screen> screen = panel ? panel->GetScreen() : nullptr;
    if (!screen)
        screen = kit::Screen::Main();
    if (!row || !screen)
        return;
    // The window covers the whole screen, so the drag moves a view inside it and never the window
    // itself. As a borderless, nonactivating panel it comes up without a frame and without
    // activating the application.
    Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
        screen->Frame(), kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
    if (!window)
        return;
    window->SetScreen(screen.Get());
    window->SetFloatingPanel(true);
    // Both the window and its content layer are clear, otherwise the screen behind the row would
    // be covered.
    window->SetBackgroundColor(kit::Color_Clear());
    kit::View* content = window->ContentView();
    content->SetWantsLayer(true);
    if (kit::Layer* layer = content->GetLayer())
        layer->SetBackgroundColor(kit::Color_Clear());
    window->OrderFront();
    selectionWindow_ = window;

    // What rises is a likeness of the row, at the row's place on screen: the
    // row itself stays (hidden) in the panel with the pressed button, whose
    // window the toolkit sends the rest of the press to, the release
    // included.
    kit::Rect rect = ConvertAcrossWindows(row->Bounds(), row, content);
    Ref<PenolithLayerPanelThumbnailView> likeness = makeDraggedLikeness(row, selectionIndex_);
    if (!likeness)
        return;
    likeness->SetFrame(rect);
    content->AddSubview(likeness.Get());
    // The row is hidden once its likeness is in place; finishDrop shows it again.
    row->SetHidden(true);
    selectionContainer = PenolithLayerPanelThumbnailContainerView::containerViewWithThumbnailView(likeness.Get());
    if (selectionContainer)
        content->AddSubview(selectionContainer.Get());

    // The offset is taken from where the press began, not from where the pointer is now, so
    // movement during the selection does not shift the grip. With the row's center at (200, 300)
    // and the press at (180, 310) the offset is (20, -10).
    kit::Point mouse = window->ConvertPointFromScreen(selectionMouseStart);
    mouse = content->ConvertPointFromView(mouse, nullptr);
    kit::Point center = Center(rect);
    selectionOffset_ = kit::PointMake(center.x - mouse.x, center.y - mouse.y);
    selectionScrollOffset_ = 0.0;

    // The selection marker travels with the likeness, at its left edge and above its picture
    // button. finishDrop puts it back into the list.
    if (selectedView_) {
        likeness->AddSubviewPositioned(selectedView_.Get(), kit::View::Ordering::Above, likeness->thumbnailButton());
        selectedView_->SetFrame(kit::RectMake(0, 0, MarkerWidth, likeness->Bounds().size.height));
        selectedView_->SetAlphaValue(1.0);
    }
    if (selectionContainer) {
        kit::Rect frame = selectionContainer->Frame();
        frame.origin.y += LiftHeight;
        selectionContainer->SetFrame(frame);
        if (selectionContainer->shadowView())
            selectionContainer->shadowView()->SetAlphaValue(1.0);
    }
    // Following the pointer starts only after the lift has had its time. The flag is tested again
    // then, because a release in between must not leave a timer running.
    Ref<PenolithLayerPanelThumbnailButton> keep = foundation::RetainRef(button);
    runAfter(LiftDuration, [this, keep] {
        if (selectionActive)
            startSelectionTimer(keep.Get());
    });
}

// The picture comes from the row and the states from the engine, so the index must still be the
// one the layer has there. lift calls this before any row has changed places.
Ref<PenolithLayerPanelThumbnailView> PenolithLayerPanelViewController::makeDraggedLikeness(
    PenolithLayerPanelThumbnailView* row, uint64_t index)
{
    Ref<PenolithLayerPanelThumbnailView> likeness = PenolithLayerPanelThumbnailView::topThumbnailView();
    if (!likeness)
        return nullptr;
    PenolithEngineWrapper* engine = wrapper();
    likeness->SetFrame(row->Frame());
    likeness->thumbnailButton()->SetImage(row->thumbnailButton()->GetImage());
    likeness->setLayerHidden(engine->isLayerHiddenAtIndex(index));
    likeness->setLayerBlendMode(engine->layerBlendModeAtIndex(index));
    likeness->setAlphaLocked(engine->isLayerAlphaLockedAtIndex(index));
    likeness->setBlendModeButtonHidden(false, false);
    likeness->setAlphaLockedButtonHidden(false, false);
    return likeness;
}

// The timer repeats in the common run loop modes, so it also fires while the run loop tracks the
// mouse. A timer left from before is stopped first, so that two never drive the same drag.
void PenolithLayerPanelViewController::startSelectionTimer(PenolithLayerPanelThumbnailButton* button)
{
    if (selectionTimer_)
        selectionTimer_->Invalidate();
    // The timer's block borrows this controller, which invalidates it at
    // the drop and when it goes.
    selectionTimer_ = kit::Timer::Schedule(
        DragInterval, true, [this](kit::Timer* timer) { updateSelection(timer); }, kit::RunLoopCommonModes);
    // updateSelection finds the dragged row through this button, and does nothing once the drop
    // has cleared it.
    selectionButton = foundation::RetainRef(button);
}

void PenolithLayerPanelViewController::selectionDidUpdate(PenolithLayerPanelThumbnailButton*) {}

void PenolithLayerPanelViewController::updateSelectionSelector(foundation::Object* timer)
{
    updateSelection(foundation::As<kit::Timer>(timer));
}

// The index is the place the row has afterwards. Moving B to 3 in A B C D first leaves A C D, and
// inserting at 3 gives A C D B. The result is false when the order did not change, so the caller
// lays out rows only when needed.
bool PenolithLayerPanelViewController::moveDraggedRowToSlot(PenolithLayerPanelThumbnailView* row, uint64_t index)
{
    uint64_t at = 0;
    if (!rowIndex(row, &at) || at == index || index >= thumbnails_.size())
        return false;
    // Erasing the entry drops its reference, so another is held until the row is back in the list.
    Ref<PenolithLayerPanelThumbnailView> keep = thumbnails_[at];
    thumbnails_.erase(thumbnails_.begin() + static_cast<std::ptrdiff_t>(at));
    thumbnails_.insert(thumbnails_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    return true;
}

// Each tick ends the drag if the button is up; otherwise it moves the lifted row, scrolls the list
// if the pointer is beyond it, and then reorders the rows. A null timer is accepted, with
// DragInterval as the elapsed time.
void PenolithLayerPanelViewController::updateSelection(kit::Timer* timer)
{
    PenolithLayerPanelThumbnailButton* button = selectionButton.Get();
    auto* row = button ? dynamic_cast<PenolithLayerPanelThumbnailView*>(button->Superview()) : nullptr;
    kit::View* container = selectionContainer.Get();
    kit::View* root = IsViewLoaded() ? GetView() : nullptr;
    if (!selectionActive || !row || !container || !selectionWindow_ || !root || !scrollView_)
        return;
    // The row goes down with the button, wherever the release went: the
    // lifted row's window came up under the pointer during the press.
    uint32_t pressed = services.pressedMouseButtons ? services.pressedMouseButtons() : kit::Application_PressedMouseButtons();
    // Bit 0 is the primary button. The extra reference is needed because selectionDidFinish clears
    // selectionButton while still using the button.
    if (!(pressed & 1u)) {
        Ref<PenolithLayerPanelThumbnailButton> keep = foundation::RetainRef(button);
        selectionDidFinish(keep.Get());
        return;
    }
    // The row follows the pointer, keeping its offset from the press.
    kit::Point p = mouseLocationInView(selectionWindow_->ContentView());
    // The pointer plus the offset is the center, from which half the container's size leads to the
    // origin. A pointer at (300, 200), an offset of (20, -10) and a container of 120 by 60 give
    // (260, 160).
    kit::Size size = container->Frame().size;
    container->SetFrameOrigin(kit::PointMake(p.x + selectionOffset_.x - size.width / 2,
                                             p.y + selectionOffset_.y - size.height / 2));

    kit::Point q = mouseLocationInView(root);
    kit::Rect list = scrollView_->Frame();
    double contentHeight = scrollView_->contentSize().height;
    double boundsHeight = scrollView_->Bounds().size.height;
    if (contentHeight > boundsHeight) {
        // The step grows with the timer's interval, which keeps the scrolling speed independent of
        // the tick rate.
        double step = (timer ? timer->Interval() : DragInterval) * AutoScrollSpeed;
        kit::Point offset = scrollView_->contentOffset();
        if (q.y > list.origin.y + list.size.height) {
            // The offset runs from boundsHeight - contentHeight up to 0. For 500 points of content
            // in 300 that is -200 to 0: with a step of 5, -195 moves to -200, but -198 stays,
            // since a step that would pass the end is not taken at all.
            if (offset.y - step >= boundsHeight - contentHeight) {
                offset.y -= step;
                // This sums the scrolling since the lift with the opposite sign, and must change
                // together with the content offset.
                selectionScrollOffset_ += step;
                scrollView_->setContentOffset(offset);
            }
        } else if (q.y < list.origin.y) {
            if (offset.y + step <= 0) {
                offset.y += step;
                selectionScrollOffset_ -= step;
                scrollView_->setContentOffset(offset);
            }
        }
    }

    kit::Point hit = scrollView_->ConvertPointFromView(q, root);
    // The slots were recorded before any scrolling. After two steps of 5 towards the upper end, a
    // pointer at 290 lies over what was recorded at 300.
    hit.y += selectionScrollOffset_;
    for (const DropSlot& slot : selection) {
        if (!kit::RectContainsPoint(slot.frame, hit))
            continue;
        // The dragged row keeps its old frame while hidden and gets its new one in finishDrop. A
        // pointer outside every slot leaves the order as it last was.
        if (moveDraggedRowToSlot(row, slot.index))
            for (uint64_t i = 0; i < thumbnails_.size(); ++i)
                if (thumbnails_[i].Get() != row)
                    thumbnails_[i]->SetFrame(rowFrame(i));
        break;
    }
}

void PenolithLayerPanelViewController::selectionDidFinish(PenolithLayerPanelThumbnailButton* button)
{
    if (!selectionActive)
        return;
    // Both the button's release and the timer can end the drag; clearing the flag first makes the
    // second call return. It also stops a lift or timer start that is still pending.
    selectionActive = false;
    selection.clear();
    if (selectionTimer_)
        selectionTimer_->Invalidate();
    selectionTimer_ = nullptr;
    selectionButton = nullptr;
    auto* row = button ? dynamic_cast<PenolithLayerPanelThumbnailView*>(button->Superview()) : nullptr;
    // The rows were already reordered during the drag, so the row's present index is the target.
    uint64_t target = 0;
    if (!row || !rowIndex(row, &target))
        return;
    setRowButtonsAlphaForDrag(false, row);
    // Without the window there is nothing to fly into place, so the drop is committed at once.
    if (!selectionWindow_ || !scrollView_) {
        commitDrop(target);
        return;
    }
    kit::Rect slot = ConvertAcrossWindows(rowFrame(target), scrollView_->contentView(), selectionWindow_->ContentView());
    // The slot is widened to the container's size. A slot at (50, 60) of 100 by 40 becomes (40,
    // 40) of 120 by 60, with its upper edge still at 100.
    slot = kit::RectMake(slot.origin.x - ShadowSide, slot.origin.y - ShadowBottom, slot.size.width + 2 * ShadowSide,
                         slot.size.height + ShadowBottom);
    if (selectionContainer) {
        if (selectionContainer->shadowView())
            selectionContainer->shadowView()->SetAlphaValue(0.0);
        selectionContainer->SetFrame(slot);
    }
    Ref<PenolithLayerPanelThumbnailView> keep = foundation::RetainRef(row);
    runAfter(DropDuration, [this, keep, target] { finishDrop(keep.Get(), target); });
}

void PenolithLayerPanelViewController::finishDrop(PenolithLayerPanelThumbnailView* row, uint64_t target)
{
    kit::View* content = scrollView_ ? scrollView_->contentView() : nullptr;
    if (content && selectedView_) {
        // The marker goes on top first, because the row is then placed relative to it.
        content->AddSubviewPositioned(selectedView_.Get(), kit::View::Ordering::Above, nullptr);
        selectedView_->SetFrame(markerFrame(target));
    }
    if (content) {
        content->AddSubviewPositioned(row, kit::View::Ordering::Below, selectedView_.Get());
        row->SetFrame(rowFrame(target));
    }
    // The real row appears before the window with its likeness goes, so the slot is not empty in
    // between.
    row->SetHidden(false);
    if (selectionWindow_)
        selectionWindow_->OrderOut();
    // Clearing the window is what lets selectionDidStart accept the next drag.
    selectionWindow_ = nullptr;
    selectionContainer = nullptr;
    commitDrop(target);
}

void PenolithLayerPanelViewController::commitDrop(uint64_t target)
{
    // A row dropped where it was picked up needs no change in the engine.
    if (target == selectionIndex_)
        return;
    // Rows out of step with the layers: nothing is moved in the engine;
    // the next full refresh puts the rows back.
    if (!checkLayer("-[PenolithLayerPanelViewController selectionDidFinish:]", target) ||
        !checkLayer("-[PenolithLayerPanelViewController selectionDidFinish:]", selectionIndex_))
        return;
    // The selection is set to the target index, the place the dragged row already has in the
    // panel.
    selectLayerAtIndex(target, true);
    wrapper()->moveLayerFrom(selectionIndex_, target);
    updateSettings();
}

/*
 * Swaps the button's image as the pointer enters and leaves. awakeFromNib has to run after the
 * button gets its image, or setDefaultImage be called, before the first exit; otherwise leaving
 * sets a null image.
 */
#include "panels/tools/PenolithHoverButton.h"

#include <new>

const foundation::Class* PenolithHoverButton::StaticClass()
{
    static const foundation::Class type("PenolithHoverButton", kit::Button::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithHoverButton> PenolithHoverButton::make(kit::Rect frame)
{
    return foundation::Ref<PenolithHoverButton>::Adopt(new (std::nothrow) PenolithHoverButton(frame));
}

void PenolithHoverButton::awakeFromNib() { defaultImage_ = foundation::RetainRef(GetImage()); }

// The button's own entered and exited handling passes nothing on.
void PenolithHoverButton::MouseEntered(kit::Event*) { SetImage(hoverImage_.Get()); }

void PenolithHoverButton::MouseExited(kit::Event*) { SetImage(defaultImage_.Get()); }

void PenolithHoverButton::UpdateTrackingAreas()
{
    kit::Button::UpdateTrackingAreas();
    // The area of the previous pass was made from the bounds of that time; without this removal
    // each pass would add one more.
    if (!TrackingAreas().empty())
        RemoveTrackingArea(TrackingAreas().front().Get());
    foundation::Ref<kit::TrackingArea> area = kit::TrackingArea::Make(
        Bounds(), kit::TrackingMouseEnteredAndExited | kit::TrackingActiveAlways, this);
    AddTrackingArea(area.Get());
}

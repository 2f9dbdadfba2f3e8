// The canvas's selection outline of a floating sticker: the outline view and
// the outline waiting to be shown.
#include "canvas/PenolithView.h"

void PenolithView::setMarchingAnts(PenolithMarchingAntsView* view) { marchingAnts_ = foundation::RetainRef(view); }

void PenolithView::setMarchingAntsPath(PenolithBezierPath* path) { marchingAntsPath_ = foundation::RetainRef(path); }

void PenolithView::addMarchingAntsWithPath(PenolithBezierPath* path)
{
    if (marchingAnts_)
        return;
    marchingAntsPath_ = foundation::RetainRef(path);
}

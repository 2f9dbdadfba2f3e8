/*
 * Completes the shared strip class for saturation with a class record, creation and the delegate
 * call.
 */
#include "panels/color-layers/PenolithTouchBarSaturationSelector.h"

#include <new>

const foundation::Class* PenolithTouchBarSaturationSelector::StaticClass()
{
    static const foundation::Class type("PenolithTouchBarSaturationSelector", PenolithTouchBarSelector::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithTouchBarSaturationSelector> PenolithTouchBarSaturationSelector::make(kit::Rect frame)
{
    return foundation::Ref<PenolithTouchBarSaturationSelector>::Adopt(new (std::nothrow) PenolithTouchBarSaturationSelector(frame));
}

void PenolithTouchBarSaturationSelector::notifyDelegate()
{
    // Without a delegate the strip still moves and redisplays, since the base class does both
    // outside this call.
    if (delegate_)
        delegate_->selectorSaturationDidChange(this);
}

/*
 * Gives the shared strip class its hue form: the runtime class record, creation on the heap, and
 * the delegate call the base class makes after an input step.
 */
#include "panels/color-layers/PenolithTouchBarHueSelector.h"

#include <new>

const foundation::Class* PenolithTouchBarHueSelector::StaticClass()
{
    static const foundation::Class type("PenolithTouchBarHueSelector", PenolithTouchBarSelector::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithTouchBarHueSelector> PenolithTouchBarHueSelector::make(kit::Rect frame)
{
    return foundation::Ref<PenolithTouchBarHueSelector>::Adopt(new (std::nothrow) PenolithTouchBarHueSelector(frame));
}

void PenolithTouchBarHueSelector::notifyDelegate()
{
    if (delegate_)
        delegate_->selectorHueDidChange(this);
}

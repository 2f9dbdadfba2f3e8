/*
 * Supplies what the shared strip class leaves open for brightness: a class record, creation and
 * the delegate call made after an input step.
 */
#include "panels/color-layers/PenolithTouchBarLuminositySelector.h"

#include <new>

const foundation::Class* PenolithTouchBarLuminositySelector::StaticClass()
{
    // Built on the first call, which builds the parent's record first.
    static const foundation::Class type("PenolithTouchBarLuminositySelector", PenolithTouchBarSelector::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithTouchBarLuminositySelector> PenolithTouchBarLuminositySelector::make(kit::Rect frame)
{
    return foundation::Ref<PenolithTouchBarLuminositySelector>::Adopt(new (std::nothrow) PenolithTouchBarLuminositySelector(frame));
}

void PenolithTouchBarLuminositySelector::notifyDelegate()
{
    if (delegate_)
        delegate_->selectorLuminosityDidChange(this);
}

/*
 * Makes tracking areas with a non-throwing allocation, so running out of memory reaches Adopt as a
 * null pointer and no exception leaves Make.
 */
#include "kit/TrackingArea.h"

#include <new>

namespace kit {

const foundation::Class* TrackingArea::StaticClass()
{
    static const foundation::Class type("TrackingArea", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<TrackingArea> TrackingArea::Make(Rect rect, uint32_t options, View* owner,
                                                 foundation::Object* userInfo)
{
    return foundation::Ref<TrackingArea>::Adopt(new (std::nothrow) TrackingArea(rect, options, owner, userInfo));
}

} // namespace kit

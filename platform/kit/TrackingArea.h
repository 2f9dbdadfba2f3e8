// TrackingArea: a rectangle of a view in which the window reports the
// pointer's entering and leaving to the area's owner, as the platform's
// tracking areas and tracking rectangles do.
//
// The window checks every area of its views at each pointer event it
// handles (moves, presses, drags, releases, entered and exited): when the
// pointer's side of an area's rectangle changed, the owner gets MouseEntered
// or MouseExited (an event of that type at the pointer's location). So a
// press that is dragged out of an area is reported at the drag that leaves
// it. A pointer that leaves the window leaves every area. An area starts
// outside unless made with TrackingAssumeInside. Hidden views' areas count
// as outside.
//
// Ownership: the view that holds an area retains it; the area's owner is a
// borrowed view (the holder, normally), which must outlive the area's
// installation. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <cstdint>

namespace kit {

class View;

// The platform's option bits.
constexpr uint32_t TrackingMouseEnteredAndExited = 0x01;
constexpr uint32_t TrackingMouseMoved = 0x02;
constexpr uint32_t TrackingActiveWhenFirstResponder = 0x10;
constexpr uint32_t TrackingActiveInKeyWindow = 0x20;
constexpr uint32_t TrackingActiveInActiveApp = 0x40;
constexpr uint32_t TrackingActiveAlways = 0x80;
constexpr uint32_t TrackingAssumeInside = 0x100;
constexpr uint32_t TrackingInVisibleRect = 0x200;

class TrackingArea final : public foundation::Object {
    FOUNDATION_CLASS(TrackingArea)

    // `rect` in the owner's coordinates; `userInfo` retained, may be null.
    // Null when memory runs out.
    static foundation::Ref<TrackingArea> Make(Rect rect, uint32_t options, View* owner,
                                              foundation::Object* userInfo = nullptr);

    Rect GetRect() const { return rect; }
    uint32_t Options() const { return options; }
    View* Owner() const { return owner; }
    foundation::Object* UserInfo() const { return userInfo.Get(); }

    // The window's record of the pointer's side of the area.
    bool IsPointerInside() const { return inside; }
    void SetPointerInside(bool value) { inside = value; }

private:
    TrackingArea(Rect rect, uint32_t options, View* owner, foundation::Object* userInfo)
        : rect(rect), options(options), owner(owner), userInfo(foundation::RetainRef(userInfo)),
          inside((options & TrackingAssumeInside) != 0)
    {
    }
    const Rect rect;
    const uint32_t options;
    View* const owner;
    const foundation::Ref<foundation::Object> userInfo;
    bool inside;
};

} // namespace kit

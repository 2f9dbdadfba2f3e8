// ViewPeer: the on-screen widget behind a view, when there is a display.
//
// A view works without a peer: geometry, hit testing, needs-display and
// synchronous display are the view's own logic. When its window is put on
// screen, each view of the window is given a peer (View::MakePeer), which
// shows the view's drawing and reports the toolkit's input back to the
// window. The view owns its peer; the peer's widget is parented to the peer of
// the superview (or to the window's widget) and deleted with the peer.
#pragma once

#include "kit/Geometry.h"

class QWidget;

namespace kit {

class ViewPeer {
public:
    virtual ~ViewPeer() = default;
    // Borrowed; lives as long as the peer.
    virtual QWidget* Widget() = 0;
    // Asks the toolkit to repaint soon (the view needs display).
    virtual void Update() = 0;
    // Draws the view now, inside this call (focus locked, drawRect:, focus
    // unlocked). False when the peer cannot draw now (not yet on screen).
    virtual bool DisplayNow() = 0;
};

} // namespace kit

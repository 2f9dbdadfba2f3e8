// PenolithViewScreenScale: the backing scale a canvas draws at, taken from
// the screen its window is on (the main screen when it is on none), for the
// brush cursor and the fill tool to size pixels as the screen shows them.
//
// Ownership: borrows the view for the call only.
#pragma once

class PenolithView;

// The backing scale of the screen `view`'s window is on, or of the main
// screen; 1 when there is no view, no screen, or no positive finite scale.
double PenolithView_ScreenBackingScale(PenolithView* view);

/*
 * Finds a screen, then its scale, with a fallback at each step, so callers get a positive finite
 * number they can divide by.
 */
#include "canvas/PenolithViewScreenScale.h"

#include "canvas/PenolithView.h"

#include "foundation/Ref.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <cmath>

double PenolithView_ScreenBackingScale(PenolithView* view)
{
    foundation::Ref<kit::Screen> screen;
    if (view && view->GetWindow())
        screen = view->GetWindow()->GetScreen();
    if (!screen)
        screen = kit::Screen::Main();
    double scale = screen ? screen->BackingScaleFactor() : 1.0;
    return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

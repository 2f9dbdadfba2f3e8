// PenolithWindow: the document window's class. It never shows a represented
// file: RepresentedURL answers none and SetRepresentedURL ignores its
// argument, so the title bar carries no file icon or path menu whatever the
// document says. No fields. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Window.h"

#include <string>

class PenolithWindow : public kit::Window {
    FOUNDATION_CLASS(PenolithWindow)

    // Null when memory runs out.
    static foundation::Ref<PenolithWindow> make(kit::Rect frame, uint32_t styleMask);

    std::string RepresentedURL() const { return std::string(); }
    void SetRepresentedURL(const std::string&) {}

private:
    PenolithWindow(kit::Rect frame, uint32_t styleMask) : kit::Window(frame, styleMask) {}
};

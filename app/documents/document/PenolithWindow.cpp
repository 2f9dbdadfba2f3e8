/*
 * Supplies the window's run-time class record and its factory, where a non-throwing `new` turns a
 * failed allocation into a null reference.
 */
#include "documents/document/PenolithWindow.h"

#include <new>

const foundation::Class* PenolithWindow::StaticClass()
{
    static const foundation::Class type("PenolithWindow", kit::Window::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithWindow> PenolithWindow::make(kit::Rect frame, uint32_t styleMask)
{
    return foundation::Ref<PenolithWindow>::Adopt(new (std::nothrow) PenolithWindow(frame, styleMask));
}

#include "kit/KeyboardFocus.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

namespace kit {

namespace {

// The X protocol's requests as libxcb offers them; only the replies' fields
// read here are spelled out (their places are fixed by the protocol).
struct Cookie {
    unsigned int sequence;
};
struct FocusReply {
    uint8_t responseType;
    uint8_t revertTo;
    uint16_t sequence;
    uint32_t length;
    uint32_t focus;
};
struct TreeReply {
    uint8_t responseType;
    uint8_t pad;
    uint16_t sequence;
    uint32_t length;
    uint32_t root;
    uint32_t parent;
};

struct Xcb {
    Cookie (*getInputFocus)(void*) = nullptr;
    FocusReply* (*getInputFocusReply)(void*, Cookie, void**) = nullptr;
    Cookie (*queryTree)(void*, uint32_t) = nullptr;
    TreeReply* (*queryTreeReply)(void*, Cookie, void**) = nullptr;
    bool ready = false;
};

const Xcb& Library()
{
    static const Xcb xcb = [] {
        Xcb loaded;
        void* library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return loaded;
        loaded.getInputFocus = reinterpret_cast<Cookie (*)(void*)>(::dlsym(library, "xcb_get_input_focus"));
        loaded.getInputFocusReply =
            reinterpret_cast<FocusReply* (*)(void*, Cookie, void**)>(::dlsym(library, "xcb_get_input_focus_reply"));
        loaded.queryTree = reinterpret_cast<Cookie (*)(void*, uint32_t)>(::dlsym(library, "xcb_query_tree"));
        loaded.queryTreeReply =
            reinterpret_cast<TreeReply* (*)(void*, Cookie, void**)>(::dlsym(library, "xcb_query_tree_reply"));
        loaded.ready = loaded.getInputFocus && loaded.getInputFocusReply && loaded.queryTree && loaded.queryTreeReply;
        return loaded;
    }();
    return xcb;
}

constexpr uint32_t FocusNone = 0;
constexpr uint32_t FocusPointerRoot = 1;

bool IsOurs(uint32_t window)
{
    for (QWindow* ours : QGuiApplication::allWindows())
        if (ours->handle() && static_cast<uint32_t>(ours->winId()) == window)
            return true;
    return false;
}

} // namespace

bool KeyboardFocus_IsWithAnotherProgram()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    void* connection = x11 ? static_cast<void*>(x11->connection()) : nullptr;
    const Xcb& xcb = Library();
    if (!connection || !xcb.ready)
        return true;
    FocusReply* focusReply = xcb.getInputFocusReply(connection, xcb.getInputFocus(connection), nullptr);
    if (!focusReply)
        return true;
    const uint32_t focus = focusReply->focus;
    std::free(focusReply);
    if (focus == FocusNone || focus == FocusPointerRoot || IsOurs(focus))
        return false;
    // The root window (the desktop) is nobody's; a child of one of ours
    // (a toolkit's inner window) is ours.
    TreeReply* tree = xcb.queryTreeReply(connection, xcb.queryTree(connection, focus), nullptr);
    if (!tree)
        return true;
    const bool desktop = tree->root == focus;
    const bool inOurs = IsOurs(tree->parent);
    std::free(tree);
    return !desktop && !inOurs;
}

} // namespace kit

#include "kit/KeyboardFocus.h"

#include <QGuiApplication>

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
struct Setup {
    uint8_t status;
    uint8_t pad;
    uint16_t protocolMajor;
    uint16_t protocolMinor;
    uint16_t length;
    uint32_t releaseNumber;
    uint32_t resourceIdBase;
    uint32_t resourceIdMask;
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
    const Setup* (*getSetup)(void*) = nullptr;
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
        loaded.getSetup = reinterpret_cast<const Setup* (*)(void*)>(::dlsym(library, "xcb_get_setup"));
        loaded.ready = loaded.getInputFocus && loaded.getInputFocusReply && loaded.queryTree && loaded.queryTreeReply &&
                       loaded.getSetup;
        return loaded;
    }();
    return xcb;
}

constexpr uint32_t FocusNone = 0;
constexpr uint32_t FocusPointerRoot = 1;

// Made through the toolkit's connection: every window of this program,
// also one the toolkit has just let go of while the focus still names it.
bool IsOurs(const Xcb& xcb, void* connection, uint32_t window)
{
    const Setup* setup = xcb.getSetup(connection);
    return setup && (window & ~setup->resourceIdMask) == setup->resourceIdBase;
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
    if (focus == FocusNone || focus == FocusPointerRoot || IsOurs(xcb, connection, focus))
        return false;
    // The root window (the desktop) is nobody's; a window gone meanwhile
    // tells nothing.
    TreeReply* tree = xcb.queryTreeReply(connection, xcb.queryTree(connection, focus), nullptr);
    if (!tree)
        return false;
    const bool desktop = tree->root == focus;
    std::free(tree);
    return !desktop;
}

} // namespace kit

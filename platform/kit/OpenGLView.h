// OpenGLView: a view that draws with OpenGL, over a QOpenGLWidget peer.
//
// The GL context is a desktop compatibility-profile context (GL 2.1 asked
// for, so client-side arrays and GL_ALPHA textures work; never a core
// profile). Around every frame the peer has the context current and binds the
// widget's framebuffer object before DrawRect runs: the widget's framebuffer
// changes when it is resized, so it is bound anew for every frame, and the
// viewport covers the backing pixels. Display draws synchronously through the
// same path; asked for during a frame it is refused and the view marked
// instead (View.h), so frames never nest.
//
// The context lives as long as the peer: while the view is on screen. Before
// it goes, OpenGLContextWillBeDestroyed runs with it current.
//
// Direct GL calls outside a frame (engine calls that touch GL state) go
// through PerformWithContext, which makes the context current when it is not
// already (it never rebinds the framebuffer inside a frame). Without a peer
// (no display) there is no context: PerformWithContext runs the work anyway
// and answers false, and Display calls DrawRect directly, so the logic above
// the engine runs against a fake engine without a display.
#pragma once

#include "kit/View.h"

#include <functional>
#include <memory>
#include <string>

class QOpenGLContext;
class QOpenGLWidget;
class QSurfaceFormat;

namespace kit {

class OpenGLView : public View {
    FOUNDATION_CLASS(OpenGLView)

    explicit OpenGLView(Rect frame = Rect{});
    ~OpenGLView() override;

    // The format every OpenGLView asks for.
    static QSurfaceFormat SurfaceFormat();

    // Null until the peer has made its context (on screen, after the first
    // show). Borrowed.
    QOpenGLContext* Context() const;
    // Makes the context current and binds the widget's framebuffer; false
    // without a context.
    bool MakeCurrentContext();
    // Runs `work` with the context current (see the manual); answers whether
    // there was a context.
    bool PerformWithContext(const std::function<void()>& work);
    // The framebuffer the widget draws into now; 0 without a peer.
    unsigned DefaultFramebuffer() const;
    // A short description of the current context (for logs): "none" when no
    // context is current.
    static std::string DescribeCurrentContext();
    // glFlush on the current context (the end of a frame).
    void FlushBuffer();

    // Called once the context exists, with it current (first show).
    virtual void PrepareOpenGL() {}
    // Called with the context current just before it is destroyed: the
    // peer, and its context with it, goes when the view leaves its window or
    // the window leaves the screen, so GL objects made in this context must
    // be freed here. Not called once the view itself is being destroyed.
    virtual void OpenGLContextWillBeDestroyed() {}

    std::unique_ptr<ViewPeer> MakePeer() override;

private:
    QOpenGLWidget* GLWidget() const;
};

} // namespace kit

#include "kit/OpenGLView.h"

#include "kit/KitLog.h"
#include "kit/QtEventConversion.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <cmath>
#include <cstdio>

namespace kit {

namespace {

class GLSurface final : public QOpenGLWidget {
public:
    explicit GLSurface(OpenGLView* view) : view(view)
    {
        setFormat(OpenGLView::SurfaceFormat());
        setUpdateBehavior(QOpenGLWidget::PartialUpdate);
        setMouseTracking(true);
        setAttribute(Qt::WA_TabletTracking, true);
        setAttribute(Qt::WA_AcceptTouchEvents, true);
        setFocusPolicy(Qt::StrongFocus);
    }

    ~GLSurface() override
    {
        // The context goes with the widget: what was made in it is freed in
        // it, while it is still current.
        if (context() && context()->isValid()) {
            makeCurrent();
            view->OpenGLContextWillBeDestroyed();
            doneCurrent();
        }
    }

    // One frame: framebuffer bound, viewport on the backing pixels, DrawRect.
    void Frame()
    {
        QOpenGLFunctions* gl = context()->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        gl->glViewport(0, 0, static_cast<int>(std::lround(width() * devicePixelRatioF())),
                       static_cast<int>(std::lround(height() * devicePixelRatioF())));
        view->DrawForPeer(view->Bounds());
    }

    bool event(QEvent* event) override
    {
        if (QtEventConversion_Deliver(event, this, view->GetWindow()) || QtEventConversion_DeliverDrag(event, view))
            return true;
        return QOpenGLWidget::event(event);
    }

protected:
    void initializeGL() override
    {
        if (context()->format().profile() == QSurfaceFormat::CoreProfile)
            KitLog("OpenGLView: the toolkit gave a core-profile context; drawing needs a compatibility one");
        view->PrepareOpenGL();
    }

    void paintGL() override
    {
        // A synchronous draw already left this frame in the framebuffer
        // (kept: partial updates); showing it needs no second frame.
        if (shownFrameSize == size()) {
            shownFrameSize = QSize();
            return;
        }
        shownFrameSize = QSize();
        Frame();
    }

public:
    OpenGLView* view; // borrowed: the view owns the peer
    // The size of a synchronous frame waiting to be shown; invalid for none.
    QSize shownFrameSize;
};

class GLPeer final : public ViewPeer {
public:
    explicit GLPeer(OpenGLView* view) : surface(std::make_unique<GLSurface>(view)) {}

    QWidget* Widget() override { return surface.get(); }
    void Update() override
    {
        surface->shownFrameSize = QSize(); // a new frame is wanted
        surface->update();
    }

    bool DisplayNow() override
    {
        if (!surface->isVisible() || !surface->context() || !surface->context()->isValid())
            return false;
        surface->makeCurrent();
        surface->Frame();
        // The frame is in the widget's framebuffer; the toolkit shows it at
        // its next composition, unless a resize asks for a new frame first.
        surface->update();
        surface->shownFrameSize = surface->size();
        return true;
    }

    std::unique_ptr<GLSurface> surface;
};

} // namespace

const foundation::Class* OpenGLView::StaticClass()
{
    static const foundation::Class type("OpenGLView", View::StaticClass(), {});
    return &type;
}

OpenGLView::OpenGLView(Rect frame) : View(frame) {}

OpenGLView::~OpenGLView()
{
    // The peer goes while this is still an OpenGLView, so the peer's last
    // call reaches this class's OpenGLContextWillBeDestroyed, not a
    // subclass's that is gone already.
    RealizePeers(nullptr);
}

QSurfaceFormat OpenGLView::SurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

QOpenGLWidget* OpenGLView::GLWidget() const
{
    return Peer() ? static_cast<QOpenGLWidget*>(Peer()->Widget()) : nullptr;
}

QOpenGLContext* OpenGLView::Context() const
{
    QOpenGLWidget* widget = GLWidget();
    QOpenGLContext* context = widget ? widget->context() : nullptr;
    return context && context->isValid() ? context : nullptr;
}

bool OpenGLView::MakeCurrentContext()
{
    QOpenGLWidget* widget = GLWidget();
    if (!widget || !Context())
        return false;
    widget->makeCurrent();
    return true;
}

bool OpenGLView::PerformWithContext(const std::function<void()>& work)
{
    QOpenGLContext* context = Context();
    if (!context) {
        work();
        return false;
    }
    if (QOpenGLContext::currentContext() != context)
        GLWidget()->makeCurrent();
    work();
    return true;
}

unsigned OpenGLView::DefaultFramebuffer() const
{
    QOpenGLWidget* widget = GLWidget();
    return widget && Context() ? widget->defaultFramebufferObject() : 0;
}

std::string OpenGLView::DescribeCurrentContext()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return "none";
    char text[64];
    std::snprintf(text, sizeof text, "<QOpenGLContext: %p>", static_cast<void*>(context));
    return text;
}

void OpenGLView::FlushBuffer()
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->functions()->glFlush();
}

std::unique_ptr<ViewPeer> OpenGLView::MakePeer() { return std::make_unique<GLPeer>(this); }

} // namespace kit

/*
 * Puts a canvas backed by an OpenGL widget on a real display and checks what its drawing code
 * sees. The fixture shows a Canvas in a window and waits for a first frame; from then on DrawRect
 * records the current context, framebuffer and viewport in `frames`, which the tests clear, fill
 * again through Display() and compare. The end of a context is recorded in the same way by
 * OpenGLContextWillBeDestroyed. Fixture tests start with REQUIRE_DISPLAY, because without a
 * display SetUp leaves the window and canvas null. The last test uses a canvas in no window, which
 * has no context at all.
 */
#include "DisplayTest.h"

#include "kit/OpenGLView.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <cmath>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// What one frame saw, and a clear colour to paint.
struct FrameRecord {
    bool contextCurrent = false;
    // Starts at -1, which no expected value of 0 can match, so a frame drawn without a context
    // fails the comparison.
    int boundFramebuffer = -1;
    unsigned expectedFramebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
    // Starts true so that expecting false passes only if the nested Display() was really asked and
    // refused.
    bool nestedDisplayAnswer = true;
};

class Canvas : public OpenGLView {
public:
    using OpenGLView::OpenGLView;
    void DrawRect(Rect) override
    {
        FrameRecord record;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        // The null check matters: with no context on either side, the bare comparison would be
        // true.
        record.contextCurrent = context && context == Context();
        if (context) {
            QOpenGLFunctions* gl = context->functions();
            // Read before anything else in the frame touches the bindings, so the record shows
            // what the view set up, not what the drawing left behind.
            gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &record.boundFramebuffer);
            gl->glGetIntegerv(GL_VIEWPORT, record.viewport);
            record.expectedFramebuffer = DefaultFramebuffer();
            gl->glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            // An engine would bind its own framebuffers inside the frame.
            if (bindOther)
                gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (askNested)
            record.nestedDisplayAnswer = Display();
        FlushBuffer();
        // Recorded last, once the nested answer is known.
        frames.push_back(record);
    }
    void OpenGLContextWillBeDestroyed() override
    {
        // Asks for the current context rather than Context(), to prove that GL objects could still
        // be freed at this moment.
        goingContexts.push_back(QOpenGLContext::currentContext());
        if (goingLog)
            goingLog->push_back("context goes");
    }
    std::vector<FrameRecord> frames;
    bool askNested = false;
    bool bindOther = false;
    // The context current at each OpenGLContextWillBeDestroyed.
    std::vector<QOpenGLContext*> goingContexts;
    std::vector<std::string>* goingLog = nullptr; // outlives the view
};

class OpenGLViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        window = MakeRef<Window>(RectMake(200, 200, 160, 120), WindowStyleTitled);
        canvas = MakeRef<Canvas>(RectMake(0, 0, 160, 120));
        canvas->SetAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
        window->ContentView()->AddSubview(canvas.Get());
        window->MakeKeyAndOrderFront();
        // Peer, context and first paint arrive through the event loop, so the tests would
        // otherwise start on a canvas that has none of them.
        DisplayTest_ProcessUntil([&]() { return canvas->Context() && !canvas->frames.empty(); });
    }
    void TearDown() override
    {
        if (window)
            window->OrderOut();
    }
    // The cast is unchecked and needs a peer, so call it only while the canvas is in a shown
    // window.
    QOpenGLWidget* Widget() const { return static_cast<QOpenGLWidget*>(canvas->Peer()->Widget()); }

    Ref<Window> window;
    Ref<Canvas> canvas;
};

// Width and height are in device pixels. The framebuffer must not be 0, since a QOpenGLWidget
// renders into a framebuffer object of its own.
void ExpectFrameInWidgetFramebuffer(const FrameRecord& frame, int width, int height)
{
    EXPECT_TRUE(frame.contextCurrent);
    EXPECT_NE(frame.expectedFramebuffer, 0u);
    EXPECT_EQ(frame.boundFramebuffer, static_cast<int>(frame.expectedFramebuffer));
    EXPECT_EQ(frame.viewport[2], width);
    EXPECT_EQ(frame.viewport[3], height);
}

} // namespace

TEST_F(OpenGLViewTest, TheContextIsACompatibilityOne)
{
    REQUIRE_DISPLAY();
    QOpenGLContext* context = canvas->Context();
    ASSERT_NE(context, nullptr);
    // Compared against core only, because a context below OpenGL 3.2 reports no profile and passes
    // too.
    EXPECT_NE(context->format().profile(), QSurfaceFormat::CoreProfile);
    ASSERT_TRUE(canvas->PerformWithContext([&]() {
        // Alpha textures exist only outside a core profile.
        QOpenGLFunctions* gl = context->functions();
        // Errors stay queued until read; emptying them first makes the check below speak for the
        // texture calls alone.
        while (gl->glGetError() != GL_NO_ERROR) {
        }
        GLuint texture = 0;
        gl->glGenTextures(1, &texture);
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        unsigned char alpha = 128;
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 1, 1, 0, GL_ALPHA, GL_UNSIGNED_BYTE, &alpha);
        EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        gl->glDeleteTextures(1, &texture);
    }));
}

TEST_F(OpenGLViewTest, ASynchronousDrawPaintsTheWidgetsFramebufferAtOnce)
{
    REQUIRE_DISPLAY();
    // Let the paints of the window's appearance settle first.
    for (size_t seen = 0; seen != canvas->frames.size();) {
        // Ends when five rounds of events bring no new frame: with 1 frame seen and a second
        // arriving, 1 != 2 starts another pass.
        seen = canvas->frames.size();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    canvas->frames.clear();
    ASSERT_TRUE(canvas->Display());
    ASSERT_EQ(canvas->frames.size(), 1u);
    // The view is sized in logical units and the viewport in pixels: at a ratio of 1.5, 160 by 120
    // becomes 240 by 180.
    double ratio = Widget()->devicePixelRatioF();
    ExpectFrameInWidgetFramebuffer(canvas->frames[0], static_cast<int>(std::lround(160 * ratio)),
                                   static_cast<int>(std::lround(120 * ratio)));
    // Showing that frame on screen draws no second one.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(canvas->frames.size(), 1u);
    QImage picture = Widget()->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(0, 255, 0));
    // A request for display after it is a new frame (a late paint of the
    // window's own, on a loaded machine, may come with it).
    canvas->SetNeedsDisplay(true);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return canvas->frames.size() >= 2; }));
}

TEST_F(OpenGLViewTest, EveryFrameRebindsTheFramebufferEvenAfterTheDrawingChangedIt)
{
    REQUIRE_DISPLAY();
    canvas->bindOther = true;
    canvas->frames.clear();
    ASSERT_TRUE(canvas->Display());
    ASSERT_TRUE(canvas->Display());
    ASSERT_EQ(canvas->frames.size(), 2u);
    // The first frame ended with framebuffer 0 bound, so the second is the one that shows the view
    // binding its own again.
    EXPECT_EQ(canvas->frames[1].boundFramebuffer, static_cast<int>(canvas->frames[1].expectedFramebuffer));
}

TEST_F(OpenGLViewTest, AResizeDrawsIntoTheWidgetsNewFramebuffer)
{
    REQUIRE_DISPLAY();
    window->SetFrame(RectMake(200, 200, 320, 200));
    // The canvas follows the window through its autoresizing mask; drawing before the widget has
    // its new size would test the old framebuffer.
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return Widget()->width() == 320 && Widget()->height() == 200; }));
    canvas->frames.clear();
    ASSERT_TRUE(canvas->Display());
    ASSERT_EQ(canvas->frames.size(), 1u);
    double ratio = Widget()->devicePixelRatioF();
    ExpectFrameInWidgetFramebuffer(canvas->frames[0], static_cast<int>(std::lround(320 * ratio)),
                                   static_cast<int>(std::lround(200 * ratio)));
    QImage picture = Widget()->grabFramebuffer();
    EXPECT_EQ(picture.width(), static_cast<int>(std::lround(320 * ratio)));
    // At a ratio of 1 this pixel lies outside the former 160 by 120 area, so green here needs the
    // enlarged framebuffer.
    EXPECT_EQ(picture.pixelColor(300, 190), QColor(0, 255, 0));
}

TEST_F(OpenGLViewTest, ASynchronousDrawInsideAFrameIsRefused)
{
    REQUIRE_DISPLAY();
    canvas->askNested = true;
    canvas->frames.clear();
    ASSERT_TRUE(canvas->Display());
    // A single record shows that the inner request did not run DrawRect again.
    ASSERT_EQ(canvas->frames.size(), 1u);
    EXPECT_FALSE(canvas->frames[0].nestedDisplayAnswer);
    EXPECT_TRUE(canvas->NeedsDisplay()); // drawn at the next turn instead
}

TEST_F(OpenGLViewTest, WorkOutsideAFrameGetsTheContextMadeCurrent)
{
    REQUIRE_DISPLAY();
    // With the context released first, finding it current inside the work can only come from
    // PerformWithContext.
    Widget()->doneCurrent();
    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(OpenGLView::DescribeCurrentContext(), "none");
    QOpenGLContext* seen = nullptr;
    EXPECT_TRUE(canvas->PerformWithContext([&]() { seen = QOpenGLContext::currentContext(); }));
    EXPECT_EQ(seen, canvas->Context());
    EXPECT_NE(OpenGLView::DescribeCurrentContext(), "none");
}

TEST_F(OpenGLViewTest, LeavingTheWindowFreesWhatTheContextHoldsWithItCurrent)
{
    REQUIRE_DISPLAY();
    QOpenGLContext* context = canvas->Context();
    ASSERT_NE(context, nullptr);
    // The fixture's own reference keeps the canvas alive, so its records can be read afterwards
    // and it can be added again.
    canvas->RemoveFromSuperview();
    ASSERT_EQ(canvas->goingContexts.size(), 1u);
    EXPECT_EQ(canvas->goingContexts[0], context);
    EXPECT_EQ(canvas->Context(), nullptr);
    // Back in a window: a new context, which goes in turn when the window
    // leaves the screen.
    window->ContentView()->AddSubview(canvas.Get());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return canvas->Context() != nullptr; }));
    QOpenGLContext* second = canvas->Context();
    window->OrderOut();
    ASSERT_EQ(canvas->goingContexts.size(), 2u);
    EXPECT_EQ(canvas->goingContexts[1], second);
}

TEST_F(OpenGLViewTest, ReplacingTheContentViewFreesTheContextsOfTheViewsInIt)
{
    REQUIRE_DISPLAY();
    std::vector<std::string> log;
    Ref<Canvas> inner = MakeRef<Canvas>(RectMake(0, 0, 40, 30));
    inner->goingLog = &log;
    Ref<View> content = MakeRef<View>(RectMake(0, 0, 160, 120));
    content->AddSubview(inner.Get());
    window->SetContentView(content.Get());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return inner->Context() != nullptr; }));
    // With the local references dropped, the view tree holds the canvas, so its end has to be read
    // from `log` and not from the canvas.
    inner = nullptr;
    content = nullptr;
    // The views are still alive when their peers go, and are released after.
    window->SetContentView(MakeRef<View>(RectMake(0, 0, 160, 120)).Get());
    EXPECT_EQ(log, std::vector<std::string>{"context goes"});
}

TEST(OpenGLViewWithoutDisplay, DrawsDirectlyAndRunsWorkWithoutAContext)
{
    // Never added to a window, so DrawRect runs without a context and skips its GL calls but still
    // records a frame.
    Ref<Canvas> canvas = MakeRef<Canvas>(RectMake(0, 0, 10, 10));
    EXPECT_TRUE(canvas->Display());
    ASSERT_EQ(canvas->frames.size(), 1u);
    bool ran = false;
    // False means there was no context, not that the work was skipped: it runs either way.
    EXPECT_FALSE(canvas->PerformWithContext([&]() { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(canvas->DefaultFramebuffer(), 0u);
}

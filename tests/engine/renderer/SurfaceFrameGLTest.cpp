// The surface lifecycle and the frame, driven through the public functions
// on the headless context: document set-up, the main index, conversions
// through the drawing frame, what an empty document's frame shows, and
// callbacks that call back into the engine during a frame.
#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "runtime/Layer.h"
#include "runtime/UndoStack.h"

#include "support/QueueReset.h"
#include "support/EngineDocumentTest.h"
#include "support/GLTestView.h"
#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ViewWidth = 64;
constexpr int ViewHeight = 48;

class SurfaceFrame : public EngineDocumentTest {
protected:
    SurfaceFrame() : EngineDocumentTest(ViewWidth, ViewHeight) {}

    void TearDown() override
    {
        QueueReset();
        PESetUndoStackHandler(nullptr);
        // Textures outlive surfaces: give them back for the next test.
        PESetCheckerTexture(nullptr, 0, 0);
        PESetBackgroundTexture(nullptr, 0, 0);
        PESetBackgroundTextureVeil(0.0f);
        Frame();
        EngineDocumentTest::TearDown();
    }

    // Pixels of one colour, as a host data object.
    static foundation::Ref<foundation::Data> Pixels(int width, int height, RGBA8 colour)
    {
        std::vector<RGBA8> texels(static_cast<size_t>(width) * height, colour);
        return foundation::Data::Make(texels.data(), texels.size() * sizeof(RGBA8));
    }
};

TEST_F(SurfaceFrame, SetUpGivesTwoLayersWithThePaperAsMainLayer)
{
    EXPECT_EQ(PEGetLayerCount(), 2);
    EXPECT_EQ(PENumberOfLayers(), 2);
    EXPECT_EQ(PEGetLayerIndex(), 0);
    EXPECT_EQ(DrawingRenderer_GetMainLayer(), Layers_Get(0));
    EXPECT_FLOAT_EQ(documentSize.x, ViewWidth);
    EXPECT_FLOAT_EQ(documentSize.y, ViewHeight);
    ASSERT_NE(renderLayer, nullptr);
    ASSERT_NE(compositingLayersTemp, nullptr);
    EXPECT_EQ(Array_Length(shaders), 23u);
}

TEST_F(SurfaceFrame, ASecondSurfaceChangeChangesNothing)
{
    Layer* paper = Layers_Get(0);
    PEOnSurfaceChanged(200, 100, 2.0f, 2.0f);
    EXPECT_EQ(PEGetLayerCount(), 2);
    EXPECT_EQ(Layers_Get(0), paper);
    EXPECT_FLOAT_EQ(documentSize.x, ViewWidth);
    EXPECT_FLOAT_EQ(contentScaleFactor.x, 1.0f);
}

// Every conversion between pixels and points divides by the content scale:
// a scale that is not a positive number is refused and the one in use stays.
TEST_F(SurfaceFrame, AContentScaleThatIsNoPositiveNumberIsRefused)
{
    for (float bad : {0.0f, -2.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        PESetScreenSize(320, 200, bad, 1.0f);
        PESetScreenSize(320, 200, 1.0f, bad);
        EXPECT_FLOAT_EQ(contentScaleFactor.x, 1.0f);
        EXPECT_FLOAT_EQ(contentScaleFactor.y, 1.0f);
        EXPECT_FLOAT_EQ(screenSize.x, ViewWidth);
        ASSERT_EQ(log.Messages().size(), 2u);
        EXPECT_NE(log.Messages()[0].find("SetScreenSize: refused content scale"), std::string::npos);
    }
    PESetScreenSize(ViewWidth, ViewHeight, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(contentScaleFactor.x, 2.0f);
    PESetScreenSize(ViewWidth, ViewHeight, 1.0f, 1.0f);

    // A new surface with such a scale builds no document.
    PEOnSurfaceCreated();
    LogCapture log;
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 0.0f, 1.0f);
    EXPECT_EQ(PEGetLayerCount(), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    EXPECT_EQ(PEGetLayerCount(), 2);
}

TEST_F(SurfaceFrame, OutOfRangeMainIndicesReadAsTheTopLayer)
{
    struct Case {
        long set;
        long read;
    } cases[] = {{1, 1}, {-1, 1}, {2, 1}, {0, 0}, {(1L << 32) + 1, 1}, {1L << 32, 0}};
    for (Case c : cases) {
        SCOPED_TRACE(c.set);
        PESetLayerIndex(c.set);
        EXPECT_EQ(PEGetLayerIndex(), c.read);
    }
}

TEST_F(SurfaceFrame, PointsConvertThroughTheDrawingFrame)
{
    Point p = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(PointMake(37, 12));
    EXPECT_FLOAT_EQ(p.x, 37);
    EXPECT_FLOAT_EQ(p.y, 12);
    PESetDrawingFrame(0, 0, 2 * ViewWidth, 2 * ViewHeight);
    p = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(PointMake(100, 40));
    EXPECT_FLOAT_EQ(p.x, 50);
    EXPECT_FLOAT_EQ(p.y, 20);
    PESetDrawingFrame(30, 20, ViewWidth, ViewHeight);
    p = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(PointMake(40, 30));
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 10);
    Point back = DrawingRenderer_ConvertPointFromCurrentLayerFrameToScreen(p);
    EXPECT_FLOAT_EQ(back.x, 40);
    EXPECT_FLOAT_EQ(back.y, 30);
}

TEST_F(SurfaceFrame, AnEmptyDocumentShowsWhitePaperInsideTheFrameAndTheBackgroundAround)
{
    PESetBackgroundColor(0.0f, 0.0f, 1.0f);
    PESetDrawingFrame(16, 12, 32, 24);
    Frame();
    EXPECT_EQ(view->Pixel(2, 2), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(view->Pixel(ViewWidth - 3, ViewHeight - 3), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(view->Pixel(20, 15), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(view->Pixel(45, 33), (RGBA8{255, 255, 255, 255}));
}

TEST_F(SurfaceFrame, AHiddenPaperLayerShowsTheChecker)
{
    PESetCheckerTexture(Pixels(4, 4, RGBA8{200, 40, 40, 255}).Get(), 4, 4);
    PESetHidden(0, true);
    Frame();
    EXPECT_TRUE(Layer_IsHidden(Layers_Get(0)));
    EXPECT_EQ(view->Pixel(10, 10), (RGBA8{200, 40, 40, 255}));
    EXPECT_EQ(view->Pixel(60, 44), (RGBA8{200, 40, 40, 255}));
}

TEST_F(SurfaceFrame, AHiddenPaperWithoutACheckerIsTransparent)
{
    PESetHidden(0, true);
    Frame();
    EXPECT_EQ(view->Pixel(10, 10), (RGBA8{0, 0, 0, 0}));
}

TEST_F(SurfaceFrame, HidingIsAnUndoRecordAndABadIndexIsRefused)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    PESetUndoStackHandler(handler.Get());
    LogCapture log;
    PESetHidden(1, true);
    PESetHidden(2, true); // names no layer when it runs
    Frame();
    EXPECT_TRUE(Layer_IsHidden(Layers_Get(1)));
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onUndoStackStackEvent text(hideLayer#1#0#1)"}));
    EXPECT_EQ(log.Count("SetHidden: refused layer index 2 (2 layers)\n"), 1);
    UndoStack_Undo(undoStack);
    EXPECT_FALSE(Layer_IsHidden(Layers_Get(1)));
    UndoStack_Redo(undoStack);
    EXPECT_TRUE(Layer_IsHidden(Layers_Get(1)));
}

TEST_F(SurfaceFrame, AnIndexValidOnlyAfterAnEarlierQueuedAddIsAccepted)
{
    PEAddLayer(false);
    PESetHidden(2, true);
    Frame();
    ASSERT_EQ(PEGetLayerCount(), 3);
    EXPECT_TRUE(Layer_IsHidden(Layers_Get(2)));
}

TEST_F(SurfaceFrame, TheBackgroundTextureFillsItsFrameUnderItsVeil)
{
    PESetBackgroundColor(0.0f, 0.0f, 1.0f);
    PESetDrawingFrame(32, 0, 32, 24);
    PESetBackgroundTexture(Pixels(2, 2, RGBA8{0, 100, 0, 255}).Get(), 2, 2);
    PESetBackgroundTextureFrame(0, 0, 16, 48);
    Frame();
    EXPECT_EQ(view->Pixel(8, 30), (RGBA8{0, 100, 0, 255}));
    EXPECT_EQ(view->Pixel(24, 30), (RGBA8{0, 0, 255, 255}));
    PESetBackgroundTextureVeil(0.5f);
    Frame();
    RGBA8 veiled = view->Pixel(8, 30);
    // (0.95 v) over the texture with one minus v of it left: 0.475 + 0.5 * texture.
    EXPECT_NEAR(veiled.r, 121, 2);
    EXPECT_NEAR(veiled.g, 171, 2);
    PESetBackgroundTextureHidden(true);
    Frame();
    EXPECT_EQ(view->Pixel(8, 30), (RGBA8{0, 0, 255, 255}));
    PESetBackgroundTextureHidden(false);
}

TEST_F(SurfaceFrame, ATextureBufferShorterThanItsSizeIsRefused)
{
    LogCapture log;
    PESetCheckerTexture(Pixels(2, 2, RGBA8{1, 2, 3, 255}).Get(), 4, 4);
    EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
    EXPECT_EQ(log.Count("SetCheckerTexture: refused 16 bytes for a 4 x 4 image\n"), 1);
}

std::vector<std::string> ran;

void SetRedBackground(DrawingRendererEvent*)
{
    ran.push_back("background");
    PESetBackgroundColor(1.0f, 0.0f, 0.0f);
}

void QueueBackground(DrawingRendererEvent*)
{
    ran.push_back("queuing");
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(SetRedBackground, nullptr);
}

TEST_F(SurfaceFrame, EventsQueuedDuringTheDrainRunBeforeTheFrameComposites)
{
    ran.clear();
    PESetDrawingFrame(16, 12, 32, 24);
    {
        EngineLockScope locked;
        DrawingRenderer_AddInEventQueue(QueueBackground, nullptr);
    }
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"queuing", "background"}));
    EXPECT_EQ(view->Pixel(2, 2), (RGBA8{255, 0, 0, 255}));
}

// A callback made inside a frame re-creates and re-sizes the surface, sets
// the screen size and queues a layer: the engine lock is recursive and made
// once, the queued addition runs in the same drain, and the frame composites
// the fresh document instead of the one torn down.
RecordingHandler* frameCallbackTarget = nullptr;

void CallHostFromFrame(DrawingRendererEvent*)
{
    HostCallback_SendBytes(nullptr, frameCallbackTarget, "onStickerPNGReady", "x", 2, HostCallbackMissing::Log);
}

TEST_F(SurfaceFrame, ACallbackInsideAFrameMayRebuildTheSurface)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    frameCallbackTarget = handler.Get();
    handler->onCall = [](const std::string&, foundation::Array*) {
        PEOnSurfaceCreated();                        // locked
        PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
        PESetScreenSize(ViewWidth, ViewHeight, 1.0f, 1.0f); // no lock
        PESetDrawingFrame(0, 0, ViewWidth / 2, ViewHeight / 2);
        PEAddLayer(false);                           // queued: runs later in this drain
    };
    PESetBackgroundColor(0.0f, 1.0f, 0.0f);
    {
        EngineLockScope locked;
        DrawingRenderer_AddInEventQueue(CallHostFromFrame, nullptr);
    }
    Frame();
    EXPECT_EQ(handler->lines.size(), 1u);
    EXPECT_EQ(PEGetLayerCount(), 3);
    EXPECT_EQ(view->Pixel(5, 5), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(view->Pixel(50, 40), (RGBA8{0, 255, 0, 255}));
    frameCallbackTarget = nullptr;
}

void* NoData(const UndoStackCallbackArgs*)
{
    return nullptr;
}

TEST_F(SurfaceFrame, ANewSurfaceKeepsTheUndoHandlerAndReportsTheOldRecordsUnstacked)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    PESetUndoStackHandler(handler.Get());
    UndoStack_Stack(undoStack, "layer#1#0", NoData, nullptr, nullptr, nullptr);
    PEOnSurfaceCreated();
    EXPECT_EQ(PEGetLayerCount(), 0);
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    EXPECT_EQ(PEGetLayerCount(), 2);
    EXPECT_EQ(undoStackHandler, handler.Get());
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onUndoStackStackEvent text(layer#1#0)",
                                                        "onUndoStackUnstackEvent text(layer#1#0)"}));
}

TEST_F(SurfaceFrame, EntryPointsRefuseALayerIndexThatNamesNoLayer)
{
    LogCapture log;
    EXPECT_FLOAT_EQ(PE_ENTRY(GetOpacity)(nullptr, nullptr, 1), 1.0f);
    EXPECT_FLOAT_EQ(PE_ENTRY(GetOpacity)(nullptr, nullptr, 2), 0.0f);
    EXPECT_FALSE(PE_ENTRY(IsHidden)(nullptr, nullptr, -1));
    EXPECT_EQ(PE_ENTRY(GetUniqueIdentifier)(nullptr, nullptr, 7), nullptr);
    EXPECT_TRUE(PEIsLayerEmpty(9));
    EXPECT_EQ(log.MessagesTagged("DRAWING_RENDERER").size(), 4u);
}

TEST_F(SurfaceFrame, ALayerIdentityIsAStringWithItsNul)
{
    HostObject identity = PE_ENTRY(GetUniqueIdentifier)(nullptr, nullptr, 1);
    ASSERT_NE(identity, nullptr);
    char expected[32];
    std::snprintf(expected, sizeof expected, "layer-%llu", static_cast<unsigned long long>(Layers_Get(1)->identifier));
    EXPECT_STREQ(GetUTF8String(nullptr, identity), expected);
    ReleaseData(nullptr, identity);
}

} // namespace

namespace {

TEST_F(SurfaceFrame, AddLayerWithoutSizeAddsADocumentSizedLayerWithOrWithoutARecord)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    PESetUndoStackHandler(handler.Get());
    PEAddLayer(false);
    EXPECT_EQ(PEGetLayerCount(), 2); // queued until the next frame
    Frame();
    ASSERT_EQ(PEGetLayerCount(), 3);
    EXPECT_FLOAT_EQ(Layer_GetWidth(Layers_Get(2)), ViewWidth);
    EXPECT_FLOAT_EQ(Layer_GetHeight(Layers_Get(2)), ViewHeight);
    EXPECT_TRUE(handler->lines.empty());

    PEAddLayerWH(0, 0, true);
    Frame();
    ASSERT_EQ(PEGetLayerCount(), 4);
    EXPECT_FLOAT_EQ(Layer_GetWidth(Layers_Get(3)), ViewWidth);
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onUndoStackStackEvent text(addLayer#64#48)"}));
    UndoStack_Undo(undoStack);
    EXPECT_EQ(PEGetLayerCount(), 3);
    UndoStack_Redo(undoStack);
    EXPECT_EQ(PEGetLayerCount(), 4);
    EXPECT_EQ(PEGetLayerIndex(), 0);
}

} // namespace

namespace {

// A document-sized layer of one opaque colour.
Layer* SolidLayer(RGBA8 colour)
{
    std::vector<RGBA8> pixels(ViewWidth * ViewHeight, colour);
    const float transparent[4] = {0, 0, 0, 0};
    return Layer_Create(Layer_DefaultLayerFormat, transparent, pixels.data(), ViewWidth, ViewHeight);
}

TEST_F(SurfaceFrame, ARecordingFillAnimationIsShownInTheMainLayersPlace)
{
    animationLayer = SolidLayer(RGBA8{0, 200, 0, 255});
    ASSERT_NE(animationLayer, nullptr);
    // The copy of the main layer keeps the main layer as its superlayer.
    Layer_SetSuperlayer(animationLayer, DrawingRenderer_GetMainLayer());
    animationState = 1;
    Frame();
    EXPECT_EQ(view->Pixel(10, 10), (RGBA8{0, 200, 0, 255}));
    animationState = 0;
    Frame();
    EXPECT_EQ(view->Pixel(10, 10), (RGBA8{255, 255, 255, 255}));
    Layer_Free(animationLayer);
    animationLayer = nullptr;
}

TEST_F(SurfaceFrame, ADrawingLayerIsCompositedOverThePaperWithItsOpacityUntilHidden)
{
    Layer* red = SolidLayer(RGBA8{255, 0, 0, 255});
    ASSERT_NE(red, nullptr);
    Layer_SetBlendSrcFactor(red, GL_ONE);
    Layer_SetBlendDstFactor(red, GL_ONE_MINUS_SRC_ALPHA);
    Layer_SetEmpty(red, false);
    Layer_SetOpacity(red, 0.5f);
    Layers_AddLast(red);
    Frame();
    RGBA8 pixel = view->Pixel(10, 10);
    // Half-opaque red over white paper.
    EXPECT_EQ(pixel.r, 255);
    EXPECT_NEAR(pixel.g, 128, 2);
    EXPECT_NEAR(pixel.b, 128, 2);
    Layer_SetHidden(red, true);
    Frame();
    EXPECT_EQ(view->Pixel(10, 10), (RGBA8{255, 255, 255, 255}));
}

// Plain normal layers are blended straight into the composite; stacked
// with a layer of another mode between them, each must still give the
// premultiplied "over" of its tinted, faded pixels, in order.
TEST_F(SurfaceFrame, StackedLayersCompositeInOrderWhateverPathEachTakes)
{
    struct Case {
        const char* name;
        int32_t middleMode; // the middle layer's compositing mode
    };
    for (Case c : {Case{"all normal", CompositingMode_Normal}, Case{"multiply between", 1}}) {
        SCOPED_TRACE(c.name);
        Layer* blue = SolidLayer(RGBA8{0, 0, 128, 128}); // premultiplied half blue
        Layer* clear = SolidLayer(RGBA8{0, 0, 0, 0});
        Layer* red = SolidLayer(RGBA8{100, 0, 0, 200});
        ASSERT_TRUE(blue && clear && red);
        Layer_SetOpacity(blue, 0.5f);
        Layer_SetCompositingMode(clear, c.middleMode);
        const float tint[3] = {1.0f, 0.5f, 1.0f};
        std::copy(tint, tint + 3, red->color);
        Layer_SetOpacity(red, 0.8f);
        for (Layer* layer : {blue, clear, red}) {
            Layer_SetEmpty(layer, false);
            Layers_AddLast(layer);
        }
        PESetLayerIndex(0); // the paper: none of the three takes the main layer's path
        Frame();
        // Blue at 0.5 over white: (191, 191, 255); red at 0.8 over that.
        RGBA8 pixel = view->Pixel(10, 10);
        const double keep = 1.0 - 160.0 / 255.0;
        EXPECT_NEAR(pixel.r, 80 + 191 * keep, 2);
        EXPECT_NEAR(pixel.g, 0 + 191 * keep, 2);
        EXPECT_NEAR(pixel.b, 0 + 255 * keep, 2);
        EXPECT_EQ(pixel.a, 255);
        for (Layer* layer : {red, clear, blue})
            Layers_RemoveLayer(layer); // frees it
    }
}

TEST_F(SurfaceFrame, TheLayerArrayMovesInsertsAndRemovesByIndexAndIdentity)
{
    Layer* paper = Layers_Get(0);
    Layer* first = Layers_Get(1);
    Layer* extra = SolidLayer(RGBA8{1, 2, 3, 255});
    Layers_Insert(extra, 1);
    EXPECT_EQ(Layers_Get(1), extra);
    EXPECT_EQ(Layers_Get(2), first);
    Layers_Move(1, 2); // taken out, then inserted after the removal
    EXPECT_EQ(Layers_Get(2), extra);
    Layers_Move(7, 0); // nothing at 7
    EXPECT_EQ(Layers_Count(), 3u);
    Layers_RemoveLayer(extra);
    EXPECT_EQ(Layers_Count(), 2u);
    EXPECT_EQ(Layers_Get(0), paper);
    Layers_Remove(5);
    Layers_Remove(-1);
    EXPECT_EQ(Layers_Count(), 2u);
    EXPECT_EQ(Layers_Get(2), nullptr);
}

} // namespace

namespace {

// A resized widget hands the engine a new framebuffer: each frame draws
// into the one bound when it starts.
TEST_F(SurfaceFrame, EachFrameDrawsIntoTheFramebufferBoundWhenItStarts)
{
    PESetBackgroundColor(0.0f, 0.0f, 1.0f);
    PESetDrawingFrame(16, 12, 32, 24);
    GLTestView other(ViewWidth, ViewHeight);
    other.Bind();
    PEOnDrawFrame();
    EXPECT_EQ(other.Pixel(2, 2), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(other.Pixel(20, 15), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(view->Pixel(2, 2), (RGBA8{0, 0, 0, 0})); // untouched
}

} // namespace

namespace {

TEST_F(SurfaceFrame, ALayerRenderedWithOverridesGetsItsOwnValuesBack)
{
    Layer* red = SolidLayer(RGBA8{255, 0, 0, 255});
    ASSERT_NE(red, nullptr);
    Layer_SetOpacity(red, 0.8f);
    Layer_SetCompositingMode(red, 1);
    GLTestView target(ViewWidth, ViewHeight);
    target.Bind();
    const float document[4] = {0, 0, ViewWidth, ViewHeight};
    DrawingRenderer_RenderLayerOverride(red, 0.5f, nullptr, 1.0f, 0, true, document, document);
    RGBA8 pixel = target.Pixel(10, 10);
    EXPECT_NEAR(pixel.r, 128, 2); // half the opacity, replacing what was there
    EXPECT_NEAR(pixel.a, 128, 2);
    EXPECT_FLOAT_EQ(Layer_GetOpacity(red), 0.8f);
    EXPECT_EQ(Layer_GetCompositingMode(red), 1);
    EXPECT_EQ(Layer_GetSuperlayer(red), nullptr);
    Layer_Free(red);
}

} // namespace

namespace {

// An undo-stack report is a callback made while the undo stack is in the
// middle of stacking a record or of being freed. A host that re-creates the
// surface from there must not leave the stack working on freed memory: the
// old stack goes once no report is in progress, and its records are then
// reported unstacked.
TEST_F(SurfaceFrame, ANewSurfaceFromInsideAnUndoReportRebuildsSafely)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    int rebuilds = 0;
    handler->onCall = [&](const std::string& method, foundation::Array*) {
        if (rebuilds++ > 0)
            return;
        EXPECT_EQ(method, "onUndoStackStackEvent");
        PEOnSurfaceCreated();
        PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    };
    PESetUndoStackHandler(handler.Get());
    PESetHidden(1, true);
    Frame();
    ASSERT_EQ(PEGetLayerCount(), 2);
    EXPECT_FALSE(Layer_IsHidden(Layers_Get(1))); // a fresh document
    EXPECT_FALSE(UndoStack_CanUndo(undoStack));
    Frame();
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onUndoStackStackEvent text(hideLayer#1#0#1)",
                                                        "onUndoStackUnstackEvent text(hideLayer#1#0#1)"}));
}

// The records a surface creation unstacks are reported to the host, which
// may re-create the surface again from that report.
TEST_F(SurfaceFrame, ANewSurfaceFromInsideAnUnstackReportFreesTheOldStackOnce)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    handler->onCall = [](const std::string& method, foundation::Array*) {
        if (method == "onUndoStackUnstackEvent")
            PEOnSurfaceCreated();
    };
    PESetUndoStackHandler(handler.Get());
    UndoStack_Stack(undoStack, "first", NoData, nullptr, nullptr, nullptr);
    UndoStack_Stack(undoStack, "second", NoData, nullptr, nullptr, nullptr);
    PEOnSurfaceCreated();
    EXPECT_EQ(undoStack, nullptr);
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    Frame();
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onUndoStackStackEvent text(first)",
                                                        "onUndoStackStackEvent text(second)",
                                                        "onUndoStackUnstackEvent text(first)",
                                                        "onUndoStackUnstackEvent text(second)"}));
}

} // namespace

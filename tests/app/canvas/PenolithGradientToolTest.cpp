// The gradient tool inside the draw handler, against the fake engine in
// virtual time: the engine calls of a gradient stroke (pixels instead of
// touches, the preview's size, the final full-size drawing and its commit),
// the preview sizes, the colours and positions of each kind in the pixels
// sent, the alpha lock, and the buffers following the gradient mode.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithGradientTool.h"
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "foundation/Data.h"

#include <cmath>
#include <vector>

using foundation::Ref;
using kit::EventType;

namespace {

// What the engine was handed for its render layer, as it stood when the
// frame took it.
struct SentPixels {
    const foundation::Object* object = nullptr;
    std::vector<uint8_t> bytes;
    long width = 0;
    long height = 0;
};

class GradientToolTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        wrapper = PenolithEngineWrapper::make();
        wrapper->setGradientActive(true);
        wrapper->setGradientIndex(0);
        wrapper->setGradientColor(kit::Color_MakeSRGB(1, 0, 0));
        wrapper->setGradientStartColor(kit::Color_MakeSRGB(0, 1, 0));
        wrapper->setGradientEndColor(kit::Color_MakeSRGB(0, 0, 1));
        wrapper->setFillingOpacity(1.0);
        wrapper->setFillingScale(1.0);
        PenolithDrawHandlerServices services;
        PenolithGradientTool_InstallServices(&services, wrapper.Get());
        PenolithViewEventHandlerDraw::setServices(services);
        PenolithViewEnvironment environment;
        environment.currentToolName = [] { return std::string("fill"); };
        PenolithView::setEnvironment(environment);
        FakePE_SetRequestScript("PESetRenderLayerWithRawData", [this](const FakePERequest& request) {
            SentPixels sent;
            if (auto* data = foundation::As<foundation::Data>(request.objects.at(0).Get())) {
                sent.object = data;
                sent.bytes.assign(data->Bytes(), data->Bytes() + data->Length());
            }
            sent.width = static_cast<long>(request.numbers.at(1));
            sent.height = static_cast<long>(request.numbers.at(2));
            sentPixels.push_back(std::move(sent));
        });
    }
    void TearDown() override
    {
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        wrapper = nullptr;
        CanvasViewTest::TearDown();
    }

    // A ready canvas showing a drawing of `size` at 100 %, in the draw mode.
    PenolithViewEventHandlerDraw* Ready(kit::Size size)
    {
        MakeReady(size);
        canvas->setMode(PenolithViewModeDraw);
        log.Take();
        return static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler());
    }

    Ref<kit::Event> Pointer(EventType type, kit::Point backing)
    {
        // Backing pixels (y from the top) of the 1x window back to a window
        // point.
        return MakeEvent(type, kit::PointMake(backing.x, WindowHeight - 1 - backing.y));
    }
    // A drag between two backing positions: the press, a step below the
    // threshold, three steps, the release.
    void Stroke(kit::Point from, kit::Point to)
    {
        canvas->MouseDown(Pointer(EventType::LeftMouseDown, from).Get());
        canvas->MouseDragged(Pointer(EventType::LeftMouseDragged, kit::PointMake(from.x + 1, from.y)).Get());
        for (int i = 1; i <= 3; ++i) {
            kit::Point p = kit::PointMake(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3);
            canvas->MouseDragged(Pointer(EventType::LeftMouseDragged, p).Get());
            kit::RunLoop_RunFor(1.0 / 60.0);
        }
        canvas->MouseUp(Pointer(EventType::LeftMouseUp, to).Get());
    }

    // Pixel (x, y) of a width-wide buffer, y counted from the drawing's top
    // (the buffer's memory counts rows upwards from its last one).
    static const uint8_t* At(const std::vector<uint8_t>& bytes, int width, int height, int x, int y)
    {
        return &bytes[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }

    Ref<PenolithEngineWrapper> wrapper;
    std::vector<SentPixels> sentPixels;
};

const std::vector<std::string> GradientCalls = {"PESetRenderLayerWithRawData", "PEApplyRenderLayer", "PEOnTouch",
                                                "PEOnStylusTouch", "PETap", "PEOnDrawFrame"};

TEST(GradientPreviewSize, TheLongerSideIsReducedTo1024ExceptForSquares)
{
    struct Case {
        double width, height, previewWidth, previewHeight;
    } cases[] = {
        {2048, 1536, 1024, 768}, {1536, 2048, 768, 1024}, {3000, 2000, 1024, 683}, {2048, 2048, 2048, 2048},
        {1000, 800, 1000, 800},  {1024.9, 10.5, 1024, 10}, {16000, 10, 1024, 1},  {0, 100, 0, 0},
        {20000, 100, 0, 0},
    };
    for (const auto& c : cases) {
        kit::Size preview = PenolithGradientTool_PreviewSize(kit::SizeMake(c.width, c.height));
        EXPECT_EQ(preview.width, c.previewWidth) << c.width << " x " << c.height;
        EXPECT_EQ(preview.height, c.previewHeight) << c.width << " x " << c.height;
    }
}

TEST(GradientDotWidth, FollowsTheFillScale)
{
    EXPECT_DOUBLE_EQ(PenolithGradientTool_DotWidth(0.2), 4.0);
    EXPECT_DOUBLE_EQ(PenolithGradientTool_DotWidth(1.5), 32.0);
}

TEST_F(GradientToolTest, AGradientStrokeSendsPixelsInsteadOfTouchesAndCommitsThem)
{
    PenolithViewEventHandlerDraw* draw = Ready(kit::SizeMake(200, 100));
    // The drawing lies at (100, 100) in the 400 x 300 view.
    Stroke(kit::PointMake(150, 149), kit::PointMake(250, 149));
    EXPECT_EQ(log.TakeStartingWith(GradientCalls),
              (std::vector<std::string>{
                  // The beginning drag: the start, then its own move.
                  "PESetRenderLayerWithRawData(data(80000), false, null, 200, 100)",
                  "PESetRenderLayerWithRawData(data(80000), false, null, 200, 100)",
                  "PESetRenderLayerWithRawData(data(80000), false, null, 200, 100)",
                  "PESetRenderLayerWithRawData(data(80000), false, null, 200, 100)",
                  // The release: full size, then the commit, in one frame.
                  "PESetRenderLayerWithRawData(data(80000), false, null, 0, 0)",
                  "PEApplyRenderLayer()",
                  "PEOnDrawFrame()",
              }));
    PenolithGradientTool* tool = draw->gradientTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(kit::PointEqual(tool->gradientStartPosition(), kit::PointMake(150, 149)));
    EXPECT_TRUE(kit::PointEqual(tool->gradientEndPosition(), kit::PointMake(250, 149)));
    // The preview has the drawing's size, so the release reused it.
    ASSERT_EQ(sentPixels.size(), 5u);
    EXPECT_EQ(sentPixels.back().object, tool->gradientData());
    // Full colour at and beyond the release (drawing x 150), none at and
    // before the press (x 50), half way between; the same on every row.
    const std::vector<uint8_t>& bytes = sentPixels.back().bytes;
    for (int y : {0, 49, 99}) {
        EXPECT_EQ(At(bytes, 200, 100, 160, y)[3], 255) << y;
        EXPECT_EQ(At(bytes, 200, 100, 160, y)[0], 255) << y;
        EXPECT_EQ(At(bytes, 200, 100, 40, y)[3], 0) << y;
        EXPECT_NEAR(At(bytes, 200, 100, 100, y)[3], 128, 2) << y;
    }
}

TEST_F(GradientToolTest, AReducedPreviewIsSentAtItsSizeAndTheReleaseDrawsANewFullSizeBuffer)
{
    PenolithViewEventHandlerDraw* draw = Ready(kit::SizeMake(2048, 1536));
    PenolithGradientTool* tool = draw->gradientTool();
    ASSERT_NE(tool->gradientData(), nullptr);
    EXPECT_EQ(tool->previewWidth(), 1024);
    EXPECT_EQ(tool->previewHeight(), 768);
    kit::Rect frame = canvas->currentFrame();
    kit::Point press = kit::PointMake(100, 150);
    kit::Point release = kit::PointMake(300, 150);
    canvas->MouseDown(Pointer(EventType::LeftMouseDown, press).Get());
    canvas->MouseDragged(Pointer(EventType::LeftMouseDragged, release).Get());
    EXPECT_EQ(log.TakeStartingWith(GradientCalls),
              (std::vector<std::string>{"PESetRenderLayerWithRawData(data(3145728), false, null, 1024, 768)",
                                        "PESetRenderLayerWithRawData(data(3145728), false, null, 1024, 768)"}));
    // The preview holds the drawing at half scale: the release's drawing x
    // (300 - frame x) lands at half that.
    const uint8_t* bytes = tool->gradientData()->Bytes();
    std::vector<uint8_t> preview(bytes, bytes + tool->gradientData()->Length());
    int releaseX = static_cast<int>((release.x - frame.origin.x) / 2);
    int pressX = static_cast<int>((press.x - frame.origin.x) / 2);
    int row = static_cast<int>((150 - frame.origin.y) / 2);
    EXPECT_EQ(At(preview, 1024, 768, releaseX + 2, row)[3], 255);
    EXPECT_EQ(At(preview, 1024, 768, pressX - 2, row)[3], 0);

    canvas->MouseUp(Pointer(EventType::LeftMouseUp, release).Get());
    EXPECT_EQ(log.TakeStartingWith(GradientCalls),
              (std::vector<std::string>{"PESetRenderLayerWithRawData(data(12582912), false, null, 0, 0)",
                                        "PEApplyRenderLayer()", "PEOnDrawFrame()"}));
    ASSERT_EQ(sentPixels.size(), 3u);
    EXPECT_NE(sentPixels.back().object, tool->gradientData());
    const std::vector<uint8_t>& full = sentPixels.back().bytes;
    int fullRow = static_cast<int>(150 - frame.origin.y);
    EXPECT_EQ(At(full, 2048, 1536, static_cast<int>(release.x - frame.origin.x) + 3, fullRow)[3], 255);
    EXPECT_EQ(At(full, 2048, 1536, static_cast<int>(press.x - frame.origin.x) - 3, fullRow)[3], 0);
}

TEST_F(GradientToolTest, APressAndReleaseWithoutMovementMakesNoGradient)
{
    Ready(kit::SizeMake(200, 100));
    canvas->MouseDown(Pointer(EventType::LeftMouseDown, kit::PointMake(150, 149)).Get());
    canvas->MouseDragged(Pointer(EventType::LeftMouseDragged, kit::PointMake(151, 149)).Get());
    canvas->MouseUp(Pointer(EventType::LeftMouseUp, kit::PointMake(151, 149)).Get());
    EXPECT_EQ(log.TakeStartingWith(GradientCalls), std::vector<std::string>{"PEOnDrawFrame()"});
    EXPECT_TRUE(sentPixels.empty());
}

TEST_F(GradientToolTest, EachKindPutsItsColoursAtThePressAndTheRelease)
{
    // Drawing x 50 is the press, x 150 the release, on row 49; pixels just
    // before the press and beyond the release, and the press pixel itself.
    struct Case {
        int64_t index;
        double opacity;
        int x;
        uint8_t red, green, blue, alpha;
    } cases[] = {
        {0, 1.0, 45, 0, 0, 0, 0},       {0, 1.0, 155, 255, 0, 0, 255},   {0, 0.5, 155, 128, 0, 0, 128},
        {1, 1.0, 50, 254, 0, 0, 254},   {1, 1.0, 155, 0, 0, 0, 0},       {2, 1.0, 45, 0, 0, 255, 255},
        {2, 1.0, 155, 0, 255, 0, 255},  {3, 1.0, 50, 0, 254, 1, 255},    {3, 1.0, 155, 0, 0, 255, 255},
        {4, 1.0, 45, 255, 0, 0, 255},   {4, 1.0, 155, 0, 0, 0, 0},       {7, 1.0, 45, 0, 0, 0, 0},
        {7, 1.0, 155, 255, 0, 0, 255},
    };
    Ready(kit::SizeMake(200, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " opacity " << c.opacity << " x " << c.x);
        wrapper->setGradientIndex(c.index);
        wrapper->setFillingOpacity(c.opacity);
        sentPixels.clear();
        Stroke(kit::PointMake(150, 149), kit::PointMake(250, 149));
        ASSERT_FALSE(sentPixels.empty());
        const uint8_t* pixel = At(sentPixels.back().bytes, 200, 100, c.x, 49);
        EXPECT_NEAR(pixel[0], c.red, 1);
        EXPECT_NEAR(pixel[1], c.green, 1);
        EXPECT_NEAR(pixel[2], c.blue, 1);
        EXPECT_NEAR(pixel[3], c.alpha, 1);
    }
}

TEST_F(GradientToolTest, TheDotScreenSpacesItsDotsByTheFillScaleInBackingPixels)
{
    // Fill scale 1.5: 32 points, 32 pixels on this 1x screen. Across the
    // ramp's axis the dots repeat every 32 pixels.
    wrapper->setGradientIndex(4);
    wrapper->setFillingScale(1.5);
    Ready(kit::SizeMake(200, 100));
    Stroke(kit::PointMake(110, 149), kit::PointMake(290, 149));
    ASSERT_FALSE(sentPixels.empty());
    const std::vector<uint8_t>& bytes = sentPixels.back().bytes;
    int inked = 0;
    int bare = 0;
    for (int x = 84; x < 116; ++x) {
        for (int y = 0; y + 32 < 100; ++y) {
            int alpha = At(bytes, 200, 100, x, y)[3];
            inked += alpha == 255;
            bare += alpha == 0;
            ASSERT_NEAR(At(bytes, 200, 100, x, y + 32)[3], alpha, 1) << x << ", " << y;
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(bare, 0);
}

TEST_F(GradientToolTest, ThePositionsAreMappedThroughTheZoomedFrame)
{
    Ready(kit::SizeMake(200, 100));
    // Twice the size: drawing pixel (x, y) shows at backing (2x, 2y).
    canvas->setCurrentFrame(kit::RectMake(0, 0, 400, 200));
    ASSERT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(0, 0, 400, 200)));
    Stroke(kit::PointMake(100, 50), kit::PointMake(300, 50));
    ASSERT_FALSE(sentPixels.empty());
    const std::vector<uint8_t>& bytes = sentPixels.back().bytes;
    EXPECT_EQ(At(bytes, 200, 100, 152, 25)[3], 255);
    EXPECT_EQ(At(bytes, 200, 100, 48, 25)[3], 0);
    EXPECT_NEAR(At(bytes, 200, 100, 100, 25)[3], 128, 2);
}

TEST_F(GradientToolTest, TheAlphaLockSentIsTheBrushPickersNotTheLayers)
{
    Ready(kit::SizeMake(200, 100));
    wrapper->configureNumberOfLayers(2);
    for (bool picker : {true, false}) {
        SCOPED_TRACE(picker);
        wrapper->setAlphaLocked(picker);
        wrapper->setLayerAlphaLocked(!picker, wrapper->currentLayerIndex(), false);
        Stroke(kit::PointMake(150, 149), kit::PointMake(250, 149));
        std::vector<std::string> sent = log.TakeStartingWith({"PESetRenderLayerWithRawData"});
        ASSERT_FALSE(sent.empty());
        for (const std::string& line : sent)
            EXPECT_NE(line.find(picker ? ", true, null" : ", false, null"), std::string::npos) << line;
    }
}

TEST_F(GradientToolTest, AGradientWithoutItsColoursDrawsNothing)
{
    Ready(kit::SizeMake(200, 100));
    wrapper->setGradientColor(std::nullopt);
    Stroke(kit::PointMake(150, 149), kit::PointMake(250, 149));
    EXPECT_TRUE(sentPixels.empty());
    EXPECT_EQ(log.TakeStartingWith({"PESetRenderLayerWithRawData", "PEApplyRenderLayer"}),
              std::vector<std::string>{"PEApplyRenderLayer()"});
    EXPECT_TRUE(console.Contains("no gradient colour for index 0"));
    // The two-colour kinds need both of theirs.
    wrapper->setGradientIndex(2);
    wrapper->setGradientEndColor(std::nullopt);
    Stroke(kit::PointMake(150, 149), kit::PointMake(250, 149));
    EXPECT_TRUE(sentPixels.empty());
}

TEST_F(GradientToolTest, ThePreviewBufferFollowsTheGradientMode)
{
    PenolithViewEventHandlerDraw* draw = Ready(kit::SizeMake(200, 100));
    PenolithGradientTool* tool = draw->gradientTool();
    // Made with the handler while the mode is on.
    ASSERT_NE(tool->gradientData(), nullptr);
    EXPECT_EQ(tool->gradientData()->Length(), 80000u);
    const foundation::Object* made = tool->gradientData();
    // Kept at the next press, the size being the same.
    canvas->MouseDown(Pointer(EventType::LeftMouseDown, kit::PointMake(150, 149)).Get());
    canvas->MouseUp(Pointer(EventType::LeftMouseUp, kit::PointMake(150, 149)).Get());
    EXPECT_EQ(tool->gradientData(), made);
    // Dropped at the first press after the mode goes off; the stroke then
    // draws with touches.
    wrapper->setGradientActive(false);
    PenolithViewEnvironment environment;
    environment.currentToolName = [] { return std::string("pencil"); };
    PenolithView::setEnvironment(environment);
    log.Take();
    Stroke(kit::PointMake(150, 149), kit::PointMake(250, 149));
    EXPECT_EQ(tool->gradientData(), nullptr);
    EXPECT_TRUE(sentPixels.empty());
    EXPECT_FALSE(log.TakeStartingWith({"PEOnTouchBegan"}).empty());
    // Made again at the first press after it comes back on.
    wrapper->setGradientActive(true);
    canvas->MouseDown(Pointer(EventType::LeftMouseDown, kit::PointMake(150, 149)).Get());
    EXPECT_NE(tool->gradientData(), nullptr);
    canvas->MouseUp(Pointer(EventType::LeftMouseUp, kit::PointMake(150, 149)).Get());
}

TEST_F(GradientToolTest, APreviewIsRemadeForAnotherDrawingSize)
{
    PenolithViewEventHandlerDraw* draw = Ready(kit::SizeMake(200, 100));
    PenolithGradientTool* tool = draw->gradientTool();
    ASSERT_EQ(tool->previewWidth(), 200);
    // Another canvas showing a larger drawing: the same tool sized for it.
    Ref<PenolithView> other = PenolithView::make(kit::RectMake(0, 0, 400, 300));
    window->ContentView()->AddSubview(other.Get());
    other->setConfiguredDrawableSize(kit::SizeMake(3000, 2000));
    other->performDrawRect();
    ASSERT_TRUE(kit::SizeEqual(other->drawableSize(), kit::SizeMake(3000, 2000)));
    tool->initGradient(other.Get());
    EXPECT_EQ(tool->previewWidth(), 1024);
    EXPECT_EQ(tool->previewHeight(), 683);
    EXPECT_EQ(tool->gradientData()->Length(), 1024u * 683u * 4u);
    // An empty drawing has no preview.
    tool->initGradient(nullptr);
    EXPECT_EQ(tool->gradientData(), nullptr);
    EXPECT_EQ(tool->previewWidth(), 0);
    other->RemoveFromSuperview();
}

} // namespace

// The draw modes' cursor and the preset values behind it, against the fake
// engine: the tip's ink extent (the brush multiplier) measured from tip
// images, the brush name read from the preset, the cursor chosen per tool
// and sticker state, the outline's size per brush width, zoom and screen
// scale (with its pixels), the small cursor, and the cache.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithBrushCursor.h"
#include "canvas/PenolithCursors.h"
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "kit/BitmapImageRep.h"
#include "kit/Cursor.h"
#include "kit/EventTranslator.h"
#include "kit/Image.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// A grey tip image of w × h, ink (255) where `ink` says, background `background`.
std::string WriteGreyTip(const std::string& path, int w, int h, const std::function<bool(int x, int y)>& ink,
                         int background = 0, int inkValue = 255)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(ink(x, y) ? inkValue : background);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

class BrushCursorTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        folder = foundation::TemporaryDirectory();
        prefix = folder + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
        MakeReady(kit::SizeMake(200, 100));
        canvas->setMode(PenolithViewModeDraw);
        UseTool("pencil");
        UsePreset("brushDab:0.3");
        log.Take();
    }
    void TearDown() override
    {
        SetModifierFlags(0);
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        for (const std::string& file : files)
            std::remove(file.c_str());
        CanvasViewTest::TearDown();
    }

    void UseTool(const std::string& name)
    {
        PenolithViewEnvironment environment;
        environment.currentToolName = [name] { return name; };
        PenolithView::setEnvironment(environment);
    }
    // A preset file whose brush tip is `tipName`, made the current tool's.
    std::string UsePreset(const std::string& tipName, const std::string& name = "preset")
    {
        std::string path = prefix + "." + name + ".xml";
        FILE* file = std::fopen(path.c_str(), "w");
        std::fprintf(file, "<Preset><PT1 timeConstant=\"0.02\"/><Brush brushName=\"%s\"/></Preset>", tipName.c_str());
        std::fclose(file);
        files.push_back(path);
        PenolithDrawHandlerServices services;
        services.currentToolPath = [path] { return path; };
        PenolithViewEventHandlerDraw::setServices(services);
        return path;
    }
    std::string TipPath(const std::string& name)
    {
        std::string path = prefix + "." + name + ".png";
        files.push_back(path);
        return path;
    }
    static void SetModifierFlags(uint32_t flags)
    {
        kit::RawPointer raw;
        raw.modifierFlags = flags;
        kit::EventTranslator::Shared()->TranslatePointer(raw, nullptr);
    }
    kit::Cursor* Cursor() { return PenolithViewEventHandlerDraw::cursor(canvas.Get()); }
    static kit::Cursor* Small() { return PenolithCursors_Named(PenolithCursorSmall, kit::PointMake(16, 16)); }

    std::string folder;
    std::string prefix;
    std::vector<std::string> files;
};

TEST_F(BrushCursorTest, TheInkExtentIsTheLargerSpanOfTheInkedRowsAndColumns)
{
    struct Case {
        const char* name;
        int w, h;
        std::function<bool(int, int)> ink;
        int inkValue;
        double extent;
    } cases[] = {
        // Columns 10 .. 89, rows 20 .. 59: max(39 / 100, 79 / 100).
        {"box", 100, 100, [](int x, int y) { return x >= 10 && x <= 89 && y >= 20 && y <= 59; }, 255, 0.79},
        // Ink only along the top row: the columns' span wins.
        {"row", 100, 50, [](int, int y) { return y == 0; }, 255, 0.99},
        // A tall stroke in one column of a wide image.
        {"column", 200, 100, [](int x, int y) { return x == 3 && y >= 10 && y <= 90; }, 255, 0.80},
        // Samples of 6 count as ink, 5 not.
        {"six", 10, 10, [](int x, int y) { return (x == 0 && y == 0) || (x == 9 && y == 9); }, 6, 0.9},
        {"five", 10, 10, [](int x, int y) { return (x == 0 && y == 0) || (x == 9 && y == 9); }, 5, 0.0},
        {"empty", 10, 10, [](int, int) { return false; }, 255, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteGreyTip(TipPath(c.name), c.w, c.h, c.ink, 0, c.inkValue);
        std::unique_ptr<kit::BitmapImageRep> tip = kit::BitmapImageRep::MakeFromFile(path);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->SamplesPerPixel(), 1);
        EXPECT_DOUBLE_EQ(PenolithBrushCursor_InkExtent(*tip), c.extent);
        EXPECT_DOUBLE_EQ(PenolithBrushCursor_Multiplier(path), c.extent);
    }
}

TEST_F(BrushCursorTest, TheFirstSampleOfAColourTipIsItsRed)
{
    // Opaque blue everywhere, red only in a 20-pixel-wide band: the band is
    // the ink.
    QImage image(50, 50, QImage::Format_RGBA8888);
    image.fill(QColor(0, 0, 255, 255));
    for (int y = 0; y < 50; ++y)
        for (int x = 10; x < 30; ++x)
            image.setPixelColor(x, y, QColor(200, 0, 255, 255));
    std::string path = TipPath("colour");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    std::unique_ptr<kit::BitmapImageRep> tip = kit::BitmapImageRep::MakeFromFile(path);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->SamplesPerPixel(), 4);
    EXPECT_EQ(tip->SampleAt(15, 5, 0), 200);
    EXPECT_EQ(tip->SampleAt(15, 5, 2), 255);
    EXPECT_DOUBLE_EQ(PenolithBrushCursor_InkExtent(*tip), 49.0 / 50);
}

TEST_F(BrushCursorTest, TheMultiplierOfProceduralSeveralAndMissingTips)
{
    EXPECT_DOUBLE_EQ(PenolithBrushCursor_Multiplier(std::string("brushDab:0.35")), 1.0);
    std::string box = WriteGreyTip(TipPath("box"), 100, 100,
                                   [](int x, int y) { return x >= 10 && x <= 89 && y >= 20 && y <= 59; });
    // Of several images, the first is measured.
    EXPECT_DOUBLE_EQ(PenolithBrushCursor_Multiplier(box + ":" + prefix + ".nothing.png"), 0.79);
    // A tip that is not there measures 0, with a reason.
    EXPECT_DOUBLE_EQ(PenolithBrushCursor_Multiplier(prefix + ".nothing.png"), 0.0);
    EXPECT_TRUE(console.Contains("no brush tip image " + prefix + ".nothing.png"));
    EXPECT_DOUBLE_EQ(PenolithBrushCursor_Multiplier(std::nullopt), 0.0);
    EXPECT_DOUBLE_EQ(PenolithBrushCursor_Multiplier(std::string()), 0.0);
}

TEST_F(BrushCursorTest, TheDrawHandlerReadsTheTipOfTheCurrentPreset)
{
    std::string box = WriteGreyTip(TipPath("box"), 100, 100,
                                   [](int x, int y) { return x >= 10 && x <= 89 && y >= 20 && y <= 59; });
    UsePreset(box);
    EXPECT_EQ(PenolithViewEventHandlerDraw::brushName(), std::optional<std::string>(box));
    EXPECT_DOUBLE_EQ(PenolithViewEventHandlerDraw::brushMultiplier(), 0.79);
    UsePreset("brushDab:0.15", "procedural");
    EXPECT_DOUBLE_EQ(PenolithViewEventHandlerDraw::brushMultiplier(), 1.0);
    // Without a readable preset there is no name, and nothing to measure.
    PenolithDrawHandlerServices services;
    services.currentToolPath = [this] { return prefix + ".missing.xml"; };
    PenolithViewEventHandlerDraw::setServices(services);
    EXPECT_EQ(PenolithViewEventHandlerDraw::brushName(), std::nullopt);
    EXPECT_DOUBLE_EQ(PenolithViewEventHandlerDraw::brushMultiplier(), 0.0);
}

TEST_F(BrushCursorTest, TheCursorFollowsTheToolAndAFloatingSticker)
{
    FakePE_SetAnswer("PEGetBrushWidth", {20});
    struct Case {
        const char* tool;
        bool sticker;
        bool option;
        const char* cursor; // "arrow", "copy", "outline"
    } cases[] = {
        {"pencil", false, false, "outline"}, {"pencil", false, true, "outline"}, {"fill", false, false, "arrow"},
        {"cutter", false, false, "arrow"},   {"text", false, false, "arrow"},    {"pencil", true, false, "arrow"},
        {"pencil", true, true, "copy"},      {"fill", true, true, "copy"},       {"text", true, false, "arrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " sticker " << c.sticker << " option " << c.option);
        UseTool(c.tool);
        FakePE_SetAnswer("PEStickerExists", {c.sticker ? 1.0 : 0.0});
        SetModifierFlags(c.option ? kit::EventModifierFlagOption : 0);
        kit::Cursor* cursor = Cursor();
        ASSERT_NE(cursor, nullptr);
        std::string kind = cursor->IsDragCopy() ? "copy" : cursor->IsArrow() ? "arrow" : "outline";
        EXPECT_EQ(kind, c.cursor);
        // The canvas asks the handler for the same.
        EXPECT_EQ(canvas->eventHandler()->classCursor(canvas.Get()), cursor);
    }
}

TEST_F(BrushCursorTest, TheOutlineIsTheBrushAtItsSizeOnScreen)
{
    // Brush width 20 with the drawing shown twice its size: 40 backing
    // pixels. On this 1x screen that is 40 points: a 42-point picture.
    FakePE_SetAnswer("PEGetBrushWidth", {20});
    canvas->setCurrentFrame(kit::RectMake(0, 0, 400, 200));
    kit::Cursor* cursor = Cursor();
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_TRUE(kit::SizeEqual(cursor->GetImage()->GetSize(), kit::SizeMake(42, 42)));
    EXPECT_EQ(cursor->GetImage()->Pixels().width(), 42);
    EXPECT_TRUE(kit::PointEqual(cursor->HotSpot(), kit::PointMake(21, 21)));

    // The same 40 backing pixels on a 2x screen are 20 points: a 22-point
    // picture drawn with 44 pixels. The window's screen counts, not the
    // main one.
    Ref<kit::Screen> screen2x =
        kit::Screen::Make(9, kit::RectMake(1280, 0, 1280, 1024), kit::RectMake(1280, 0, 1280, 1000), 2);
    kit::Screen::SetScreens({screen1x, screen2x});
    window->SetScreen(screen2x.Get());
    canvas->performDrawRect();
    canvas->setCurrentFrame(kit::RectMake(0, 0, 400, 200));
    cursor = Cursor();
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_TRUE(kit::SizeEqual(cursor->GetImage()->GetSize(), kit::SizeMake(22, 22)));
    EXPECT_EQ(cursor->GetImage()->Pixels().width(), 44);
    EXPECT_EQ(cursor->GetImage()->Pixels().height(), 44);
    EXPECT_TRUE(kit::PointEqual(cursor->HotSpot(), kit::PointMake(11, 11)));
}

TEST_F(BrushCursorTest, TheOutlineScalesByTheTipsInkAndStopsAtTheViewsSmallerSide)
{
    // A tip whose ink spans half the image halves the outline: brush 40 at
    // 100 % gives 20 points.
    std::string half = WriteGreyTip(TipPath("half"), 100, 100, [](int x, int y) { return x >= 25 && x <= 75 && y == 50; });
    UsePreset(half);
    FakePE_SetAnswer("PEGetBrushWidth", {40});
    kit::Cursor* cursor = Cursor();
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_TRUE(kit::SizeEqual(cursor->GetImage()->GetSize(), kit::SizeMake(22, 22)));
    // A brush larger than the 400 x 300 view is drawn at 300 points.
    UsePreset("brushDab:0.3", "procedural");
    FakePE_SetAnswer("PEGetBrushWidth", {1000});
    cursor = Cursor();
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_TRUE(kit::SizeEqual(cursor->GetImage()->GetSize(), kit::SizeMake(302, 302)));
}

TEST_F(BrushCursorTest, SmallBrushesAndUnmeasurableTipsGetTheSmallCursor)
{
    ASSERT_NE(Small(), nullptr);
    EXPECT_TRUE(kit::PointEqual(Small()->HotSpot(), kit::PointMake(16, 16)));
    EXPECT_EQ(PenolithBrushCursor_Outline(2.9, 1.0).Get(), Small());
    EXPECT_NE(PenolithBrushCursor_Outline(3.0, 1.0).Get(), Small());
    // A brush of 2 pixels at 100 %.
    FakePE_SetAnswer("PEGetBrushWidth", {2});
    EXPECT_EQ(Cursor(), Small());
    // A tip that cannot be found.
    UsePreset(prefix + ".nothing.png", "missing");
    FakePE_SetAnswer("PEGetBrushWidth", {50});
    EXPECT_EQ(Cursor(), Small());
    // A brush width that is no number.
    FakePE_SetAnswer("PEGetBrushWidth", {std::nan("")});
    UsePreset("brushDab:0.3", "procedural");
    EXPECT_EQ(Cursor(), Small());
    EXPECT_FALSE(console.Contains("ERROR: CG context is NULL!"));
    // A picture too large to make falls back to the small cursor.
    EXPECT_EQ(PenolithBrushCursor_Outline(20000, 1.0).Get(), Small());
    EXPECT_TRUE(console.Contains("ERROR: CG context is NULL!"));
}

TEST_F(BrushCursorTest, TheOutlinePictureIsAGreyRingOnALightRim)
{
    Ref<kit::Cursor> cursor = PenolithBrushCursor_Outline(40, 1.0);
    ASSERT_NE(cursor->GetImage(), nullptr);
    const QImage& pixels = cursor->GetImage()->Pixels();
    ASSERT_EQ(pixels.width(), 42);
    // The ring passes 1 pixel inside each edge, through the middle of each
    // side; the centre and the corners are clear.
    auto alpha = [&](int x, int y) { return qAlpha(pixels.pixel(x, y)); };
    auto darkest = [&](int x0, int y0, int x1, int y1) {
        int best = 255;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                QColor c = pixels.pixelColor(x, y);
                if (c.alpha() > 60)
                    best = std::min(best, c.red());
            }
        return best;
    };
    for (auto [x0, y0, x1, y1] : {std::array<int, 4>{20, 0, 21, 2}, {20, 39, 21, 41}, {0, 20, 2, 21}, {39, 20, 41, 21}}) {
        SCOPED_TRACE(testing::Message() << x0 << "," << y0);
        // Dark grey where the inner line lies, never black.
        int dark = darkest(x0, y0, x1, y1);
        EXPECT_LT(dark, 140);
        EXPECT_GT(dark, 40);
    }
    EXPECT_EQ(alpha(21, 21), 0);
    EXPECT_EQ(alpha(10, 21), 0);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(41, 41), 0);
    // Grey: the three components agree.
    QColor ring = pixels.pixelColor(21, 1);
    EXPECT_EQ(ring.red(), ring.green());
    EXPECT_EQ(ring.green(), ring.blue());
}

TEST_F(BrushCursorTest, TheSmallCursorIsARingAboutItsHotSpot)
{
    kit::Image* picture = Small()->GetImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(kit::SizeEqual(picture->GetSize(), kit::SizeMake(32, 32)));
    const QImage& pixels = picture->Pixels();
    int inkNearCentre = 0;
    for (int y = 12; y < 20; ++y)
        for (int x = 12; x < 20; ++x)
            inkNearCentre += qAlpha(pixels.pixel(x, y)) > 128;
    EXPECT_GT(inkNearCentre, 0);
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(31, 31)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(16, 4)), 0);
}

TEST_F(BrushCursorTest, TheOutlineIsMadeOncePerPresetZoomBrushWidthAndScreen)
{
    std::string first = UsePreset("brushDab:0.3", "first");
    FakePE_SetAnswer("PEGetBrushWidth", {20});
    kit::Cursor* cursor = Cursor();
    EXPECT_EQ(Cursor(), cursor); // nothing changed: the same object
    FakePE_SetAnswer("PEGetBrushWidth", {20.4f}); // rounds to the same width
    EXPECT_EQ(Cursor(), cursor);

    FakePE_SetAnswer("PEGetBrushWidth", {30});
    kit::Cursor* wider = Cursor();
    EXPECT_NE(wider, cursor);
    EXPECT_TRUE(kit::SizeEqual(wider->GetImage()->GetSize(), kit::SizeMake(32, 32)));

    canvas->setCurrentFrame(kit::RectMake(0, 0, 400, 200)); // zoomed
    kit::Cursor* zoomed = Cursor();
    EXPECT_NE(zoomed, wider);
    EXPECT_TRUE(kit::SizeEqual(zoomed->GetImage()->GetSize(), kit::SizeMake(62, 62)));

    UsePreset("brushDab:0.3", "second"); // another preset file
    EXPECT_NE(Cursor(), zoomed);
    EXPECT_TRUE(kit::SizeEqual(Cursor()->GetImage()->GetSize(), kit::SizeMake(62, 62)));
}

} // namespace

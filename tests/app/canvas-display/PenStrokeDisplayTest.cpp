// A pen stroke from end to end, on screen with the real engine (under
// xvfb-run): tablet events with rising pressure, sent to the canvas's
// widget, pass the kit's event conversion and the canvas's routing to the
// draw handler, which hands them to the engine with the mapped pressure. The
// stroke is committed into the current layer (ink along the pen's path,
// nothing elsewhere, wider where the pen pressed harder), the window's
// picture is written to the build folder, and the undo manager undoes it
// (paper again) and redoes it (the same ink again) while the engine wrapper,
// told of each step by the engine, stays in step with the engine's layers.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithUndoManager.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewWrapperCanvas.h"

#include "PenolithEngine.h"

#include "support/ConsoleLogCapture.h"

#include "foundation/Array.h"
#include "foundation/Number.h"
#include "foundation/StandardDirectories.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using foundation::Ref;

namespace {

using namespace CentredDrawing;

// The stroke, in widget pixels: left to right across the drawing.
constexpr double StrokeY = 100;
constexpr double StrokeStartX = 52;
constexpr double StrokeEndX = 268;
constexpr double StrokeStep = 4;
// The pen's pressure rises along the stroke. With the default stylus
// settings (10 % .. 70 %, gamma 1) it maps to about 0.03 at the start and
// 0.97 at the end.
constexpr double StartPressure = 0.12;
constexpr double EndPressure = 0.68;

double PressureAt(double x)
{
    return StartPressure + (EndPressure - StartPressure) * (x - StrokeStartX) / (StrokeEndX - StrokeStartX);
}

class PenStrokeDisplayTest : public CanvasDisplayTest {
protected:
    PenStrokeDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(WindowWidth, WindowHeight), kit::SizeMake(DrawingWidth, DrawingHeight))
    {
    }

    void SetUp() override
    {
        CanvasDisplayTest::SetUp();
        if (!canvas || !canvas->isReady())
            return;
        // As the window controller wires them: the wrapper redraws the
        // canvas and, once ready, hears the engine's undo records; the undo
        // manager works on the same canvas.
        adapter = std::make_unique<PenolithViewWrapperCanvas>(canvas.Get());
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(static_cast<uint64_t>(PEGetLayerCount()));
        modified = foundation::Array::Make();
        wrapper->setModifiedLayersProvider([this] { return modified.Get(); });
        wrapper->setViewToRefresh(adapter.get());
        wrapper->setReady(true);
        // The first drawing layer (the paper is layer 0), selected in both.
        wrapper->setCurrentLayerIndex(1);
        manager = std::make_unique<PenolithUndoManager>(wrapper.Get());
        manager->setView(adapter.get());
        // A document starts with an empty undo history.
        canvas->PerformWithContext([] { PEInitUndoManager(); });
        canvas->performDrawRect();
        stylus = std::make_unique<QPointingDevice>(
            "Penolith test stylus", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt,
            1, 2);
    }

    void TearDown() override
    {
        if (wrapper)
            wrapper->cancelScheduledDry();
        TearDownWrapper();
        manager.reset();
        CanvasDisplayTest::TearDown();
        stylus.reset();
    }

    // One tablet event to the canvas's widget, as the window system delivers
    // it; answers whether the widget took it.
    bool Pen(QEvent::Type type, double x, double pressure, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QPointF local(x, StrokeY);
        QTabletEvent event(type, stylus.get(), local, Widget()->mapToGlobal(local), pressure, 0.0f, 0.0f, 0.0f, 0.0,
                           0.0f, Qt::NoModifier, button, buttons);
        event.setAccepted(false);
        QCoreApplication::sendEvent(Widget(), &event);
        return event.isAccepted();
    }

    // The pen coming near the tablet or leaving it, told to the application
    // as the window system does.
    void Proximity(QEvent::Type type)
    {
        QTabletEvent event(type, stylus.get(), QPointF(), QPointF(), 0.0, 0.0f, 0.0f, 0.0f, 0.0, 0.0f, Qt::NoModifier,
                           Qt::NoButton, Qt::NoButton);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }

    // The stroke as a pen draws it: near the tablet, hovering onto the
    // start, pressed, a move every 4 pixels at the frame rate, released,
    // lifted away.
    void DrawPenStroke()
    {
        CanvasDisplayVirtualClock clock;
        Proximity(QEvent::TabletEnterProximity);
        ASSERT_TRUE(Pen(QEvent::TabletMove, StrokeStartX - 10, 0.0, Qt::NoButton, Qt::NoButton));
        ASSERT_TRUE(Pen(QEvent::TabletMove, StrokeStartX, 0.0, Qt::NoButton, Qt::NoButton));
        ASSERT_TRUE(Pen(QEvent::TabletPress, StrokeStartX, StartPressure, Qt::LeftButton, Qt::LeftButton));
        for (double x = StrokeStartX + StrokeStep; x <= StrokeEndX; x += StrokeStep) {
            ASSERT_TRUE(Pen(QEvent::TabletMove, x, PressureAt(x), Qt::NoButton, Qt::LeftButton));
            clock.Step();
        }
        ASSERT_TRUE(Pen(QEvent::TabletRelease, StrokeEndX, 0.0, Qt::LeftButton, Qt::NoButton));
        ASSERT_TRUE(Pen(QEvent::TabletMove, StrokeEndX + 10, 0.0, Qt::NoButton, Qt::NoButton));
        Proximity(QEvent::TabletLeaveProximity);
    }

    // The window as it shows now, written as a PNG beside the build's
    // resources folder; the path, or empty when it could not be written.
    std::string WriteWindowPicture(const QImage& picture) const
    {
        std::string resources = foundation::ResourcesDirectory();
        if (resources.empty())
            return std::string();
        std::string path = resources.substr(0, resources.rfind('/') + 1) + "pen-stroke-window.png";
        return picture.save(QString::fromStdString(path), "PNG") ? path : std::string();
    }

    // The undo-stack events the wrapper logged, in order, each as "<kind>
    // <record name>"; a group's name carries an address, left out here.
    static std::vector<std::string> UndoStackEvents(const ConsoleLogCapture& log)
    {
        const std::pair<const char*, const char*> kinds[] = {{"onUndoStackStackEvent", "stack"},
                                                             {"onUndoStackUndoEvent", "undo"},
                                                             {"onUndoStackRedoEvent", "redo"},
                                                             {"onUndoStackUnstackEvent", "unstack"}};
        std::vector<std::string> events;
        for (const std::string& message : log.Messages()) {
            for (const auto& [method, kind] : kinds) {
                // The method's full name, then the record's name (no spaces).
                size_t space = message.rfind(' ');
                if (message.find(method) == std::string::npos || space == std::string::npos)
                    continue;
                std::string name = message.substr(space + 1);
                if (name.rfind("group#", 0) == 0)
                    name = "group#";
                events.push_back(std::string(kind) + " " + name);
            }
        }
        return events;
    }

    Ref<foundation::Array> modified;
    std::unique_ptr<PenolithUndoManager> manager;
    std::unique_ptr<QPointingDevice> stylus;
};

// The ink the layer holds in column x (drawing pixels): the sum of its
// coverage down the column, in pixels.
double ColumnInk(const CanvasLayerPixels& layer, int x)
{
    double ink = 0;
    for (int y = 0; y < DrawingHeight; ++y)
        ink += layer.Alpha(x, y) / 255.0;
    return ink;
}

// The mean ink of the columns from `from` to `to` (drawing pixels).
double MeanInk(const CanvasLayerPixels& layer, int from, int to)
{
    double sum = 0;
    for (int x = from; x <= to; ++x)
        sum += ColumnInk(layer, x);
    return sum / (to - from + 1);
}

TEST_F(PenStrokeDisplayTest, APenStrokeCommitsWithItsPressureUndoesAndRedoes)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(wrapper);
    ASSERT_EQ(PEGetLayerCount(), 2) << "the paper and one drawing layer";
    ASSERT_EQ(PEGetLayerIndex(), 1);
    wrapper->selectToolAtPath("xmls/ink.02.xml", nullptr);
    canvas->setColor(kit::Color_MakeSRGB(0, 0, 0));
    canvas->setMode(PenolithViewModeDraw);
    ASSERT_TRUE(canvas->eventHandler() && canvas->eventHandler()->isDrawHandler());
    auto* handler = static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler());
    EXPECT_FALSE(manager->canUndo());
    ASSERT_TRUE(ReadCurrentLayer().Empty());
    WrapperEngineTest_ExpectInStep(*wrapper, "before the stroke");

    ConsoleLogCapture log;
    DrawPenStroke();
    if (HasFatalFailure())
        return;
    // The pen reached the handler as a pen, with its pressure; the release
    // ended the gesture.
    EXPECT_TRUE(handler->usesPressure());
    EXPECT_TRUE(canvas->usePressure());
    EXPECT_FALSE(handler->isTriggered());
    EXPECT_FALSE(canvas->isDrawing());
    EXPECT_EQ(delegate.layerEdits, 1) << "one release, one committed stroke";

    // Committed into the current layer: the engine has one record to undo,
    // the wrapper heard of it and the layer is among the document's
    // modified ones.
    EXPECT_TRUE(manager->canUndo());
    EXPECT_FALSE(manager->canRedo());
    ASSERT_EQ(modified->Count(), 1u);
    EXPECT_EQ(foundation::As<foundation::Number>(modified->ObjectAtIndex(0))->LongLongValue(), 1);
    WrapperEngineTest_ExpectInStep(*wrapper, "after the stroke");
    const CanvasLayerPixels stroked = ReadCurrentLayer();
    ASSERT_EQ(stroked.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);

    // Ink along the pen's path and nothing far from it. The path in drawing
    // pixels: x from 20 to 236, on the row 64 from the top.
    const int startX = static_cast<int>(StrokeStartX) - DrawingLeft;
    const int endX = static_cast<int>(StrokeEndX) - DrawingLeft;
    const int row = static_cast<int>(StrokeY) - DrawingTop;
    int inkRow = -1;
    double mostInk = 0;
    for (int y = 0; y < DrawingHeight; ++y) {
        double ink = 0;
        for (int x = startX; x <= endX; ++x)
            ink += stroked.Alpha(x, y);
        if (ink > mostInk) {
            mostInk = ink;
            inkRow = y;
        }
    }
    EXPECT_NEAR(inkRow, row, 3) << "the line lies under the pen (rows from the top)";
    for (int x = startX + 8; x <= endX - 8; x += 4)
        EXPECT_GT(ColumnInk(stroked, x), 0.5) << "ink under the pen at column " << x;
    for (int x = 0; x < DrawingWidth; x += 3)
        for (int y : {4, 20, DrawingHeight - 20, DrawingHeight - 4})
            EXPECT_EQ(stroked.Alpha(x, y), 0) << "no ink at " << x << ", " << y;
    for (int x : {2, startX - 8, endX + 8, DrawingWidth - 2})
        EXPECT_EQ(ColumnInk(stroked, x), 0.0) << "no ink beyond the stroke's ends, column " << x;

    // The pen pressed harder towards the end: the line is wider there.
    const int length = endX - startX;
    double light = MeanInk(stroked, startX + length * 15 / 100, startX + length * 35 / 100);
    double firm = MeanInk(stroked, startX + length * 65 / 100, startX + length * 85 / 100);
    std::printf("ink per column: %.2f where the pen was light, %.2f where it was firm\n", light, firm);
    EXPECT_GT(firm, light * 1.5);

    // What the window shows: the ink on the paper inside the background.
    QImage picture = window->PeerWidget()->grab().toImage();
    ASSERT_EQ(picture.width(), static_cast<int>(WindowWidth));
    ASSERT_EQ(picture.height(), static_cast<int>(WindowHeight));
    std::string path = WriteWindowPicture(picture);
    ASSERT_FALSE(path.empty());
    std::printf("The window after the pen stroke: %s\n", path.c_str());
    for (double x = StrokeStartX + 16; x <= StrokeEndX - 16; x += 16)
        EXPECT_LT(qRed(picture.pixel(static_cast<int>(x), static_cast<int>(StrokeY) - 1)), 160)
            << "ink in the window at " << x;
    EXPECT_TRUE(IsPaper(picture.pixel(160, DrawingTop + 10)));
    EXPECT_TRUE(IsPaper(picture.pixel(StrokeStartX - 10, static_cast<int>(StrokeY))));
    EXPECT_TRUE(IsBackground(picture.pixel(10, 10)));
    EXPECT_TRUE(IsBackground(picture.pixel(static_cast<int>(WindowWidth) - 10, static_cast<int>(StrokeY))));

    // Undone through the undo manager: the layer is empty again, the screen
    // shows paper, and the wrapper followed the engine.
    manager->undo();
    EXPECT_FALSE(manager->canUndo());
    EXPECT_TRUE(manager->canRedo());
    const CanvasLayerPixels undone = ReadCurrentLayer();
    if (!undone.Empty()) {
        for (int x = startX; x <= endX; ++x)
            ASSERT_EQ(ColumnInk(undone, x), 0.0) << "column " << x << " after undo";
    }
    QImage shown = Grab();
    for (double x = StrokeStartX; x <= StrokeEndX; x += 8)
        for (int y = static_cast<int>(StrokeY) - 3; y <= static_cast<int>(StrokeY) + 2; ++y)
            ASSERT_TRUE(IsPaper(shown.pixel(static_cast<int>(x), y))) << "paper at " << x << ", " << y;
    WrapperEngineTest_ExpectInStep(*wrapper, "after undo");
    // An undone record may have changed any layer: the document rewrites
    // them all.
    EXPECT_EQ(modified->Count(), 2u);

    // Redone: the very same ink again.
    manager->redo();
    EXPECT_TRUE(manager->canUndo());
    EXPECT_FALSE(manager->canRedo());
    EXPECT_TRUE(ReadCurrentLayer().bytes == stroked.bytes) << "the redone layer holds the stroke's pixels";
    EXPECT_LT(qRed(Grab().pixel(200, static_cast<int>(StrokeY))), 128) << "ink on screen again";
    WrapperEngineTest_ExpectInStep(*wrapper, "after redo");

    // The engine told the wrapper of each step: the stroke's layer record
    // (layer 1, redoable) in its group, stacked, undone and redone.
    EXPECT_EQ(UndoStackEvents(log), (std::vector<std::string>{
                                        "stack layer#1#1",
                                        "stack group#",
                                        "undo layer#1#1",
                                        "undo group#",
                                        "redo layer#1#1",
                                        "redo group#",
                                    }));
}

} // namespace

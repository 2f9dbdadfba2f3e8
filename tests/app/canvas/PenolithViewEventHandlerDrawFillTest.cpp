// The draw handler's area tools against the fake engine in virtual time: the
// answer to the engine's lasso request (its arguments and the bytes of its
// paths and grains), the cutter's cut and sticker outline, the lift of a
// whole layer, the cutter and fill taps with the ring and the fill
// animation, and the grain list.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithFillGrains.h"
#include "canvas/PenolithFillRing.h"
#include "canvas/PenolithLassoPaths.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "canvas/PenolithViewEventHandlerDrawDelegate.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/ImageView.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

using foundation::Ref;
using kit::EventType;

namespace {

// Notes presses and releases in the same log as the engine's calls, so a test can check the order
// of both in one list. Updates are dropped, so a drag leaves only its begin and end there. Drawing
// on the layer is allowed, so no tap is turned away by this delegate.
class TapDelegate : public RecordingCanvasDelegate, public PenolithViewEventHandlerDrawDelegate {
public:
    explicit TapDelegate(CanvasLog* log) : RecordingCanvasDelegate(log), log(log) {}
    bool canDrawOnLayer() override { return true; }
    void drawingDidBeginAt(kit::Point p) override { log->Note("begin " + Text(p)); }
    void drawingDidUpdateAt(kit::Point) override {}
    void drawingDidEndAt(kit::Point p) override { log->Note("end " + Text(p)); }
    // %g drops the decimals of whole numbers, which is why the expected lines read "begin 50,199"
    // and not "begin 50.000000,199.000000".
    static std::string Text(kit::Point p)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
        return text;
    }

private:
    CanvasLog* log;
};

// One answer to the lasso request as the engine receives it: the recorded
// line and the bytes behind its data arguments, read during the call (the
// grain names live only as long as the answer).
struct Answer {
    std::string line;
    // x and y in turn, the points of all paths one after another.
    std::vector<float> points;
    // Two numbers for each path: the index of its first point, counted in points and not in
    // floats, and its number of points.
    std::vector<int64_t> infos;
    std::vector<std::optional<std::string>> grainNames; // one per slot; none for an empty slot
    std::vector<float> grainFactors;
    std::vector<int32_t> grainModes;
};

// Reads the bytes of a data object as values of T. An object that is no Data gives an empty list,
// and bytes left over after the last whole value are ignored: 9 bytes read as float give 2 values.
// memcpy is used because the bytes need not be aligned for T.
template <class T>
std::vector<T> Values(const foundation::Object* object)
{
    const auto* data = foundation::As<foundation::Data>(object);
    std::vector<T> values;
    if (!data)
        return values;
    values.resize(data->Length() / sizeof(T));
    if (!values.empty())
        std::memcpy(values.data(), data->Bytes(), values.size() * sizeof(T));
    return values;
}

// The data holds raw object pointers, not text, so this may run only while the objects behind them
// are alive. An entry that is no String becomes none, which keeps the slot's place in the list.
std::vector<std::optional<std::string>> Names(const foundation::Object* object)
{
    std::vector<std::optional<std::string>> names;
    for (foundation::Object* entry : Values<foundation::Object*>(object)) {
        const auto* name = foundation::As<foundation::String>(entry);
        names.push_back(name ? std::optional<std::string>(std::string(name->View())) : std::nullopt);
    }
    return names;
}

Ref<foundation::Data> FloatData(const std::vector<float>& values)
{
    return foundation::Data::Make(values.data(), values.size() * sizeof(float));
}

// Takes plain pointers so that a test can mix numbers, data and the null marker. A temporary made
// in the call's argument list lives until the call is over, long enough to be added here.
Ref<foundation::Array> Arguments(std::vector<foundation::Object*> objects)
{
    Ref<foundation::Array> array = foundation::Array::Make();
    for (foundation::Object* object : objects)
        array->AddObject(object);
    return array;
}

// A square lasso of n points, in engine positions.
std::vector<float> Square(int n)
{
    // x rises by one and y switches between 20 and 25, so Square(3) is (10,20), (11,25), (12,20).
    // No two points share an x, so a reversed or shifted copy can be told from the original.
    std::vector<float> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(10.0f + static_cast<float>(i));
        values.push_back(20.0f + static_cast<float>(i % 2) * 5.0f);
    }
    return values;
}

// Sets up a canvas in draw mode with a drawing of 200 x 100 pixels, and collects each answer to
// the lasso request in `answers`. A test picks a tool, changes settings or services, sends a
// request or a tap, and then compares the answers, the log and the state of the canvas.
class DrawFillTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        // The base class has to run first: the canvas and the log used below come from it.
        CanvasViewTest::SetUp();
        tapDelegate = std::make_unique<TapDelegate>(&log);
        canvas->setDelegate(tapDelegate.get());
        canvas->setConfiguredDrawableSize(kit::SizeMake(200, 100));
        canvas->performDrawRect();
        canvas->setMode(PenolithViewModeDraw);
        // The cast is not checked, so draw mode has to be set before it. The reference held here
        // keeps the handler alive even when a test lets the canvas go.
        draw = foundation::RetainRef(static_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler()));
        wrapper = PenolithEngineWrapper::make();
        // These functions read the fixture's members when they are called, so a test can change
        // patternMode or the wrapper's settings later without passing the services on again.
        services.fillSettingsWrapper = [this] { return wrapper.Get(); };
        services.fillPatternMode = [this] { return patternMode; };
        PenolithViewEventHandlerDraw::setServices(services);
        // Runs during the engine call, when the grain names can still be read. Object 2, the edge
        // preset, is left out because the recorded line already shows it as text.
        FakePE_SetCallObserver("PETesselationHandlerReturn", [this](const FakePERequest& call) {
            Answer answer;
            answer.line = call.text;
            answer.points = Values<float>(call.objects[0].Get());
            answer.infos = Values<int64_t>(call.objects[1].Get());
            answer.grainNames = Names(call.objects[3].Get());
            answer.grainFactors = Values<float>(call.objects[4].Get());
            answer.grainModes = Values<int32_t>(call.objects[5].Get());
            answers.push_back(answer);
        });
        // Layer index 2 is the first argument of the cut, read, fill and sticker calls expected in
        // the tests below.
        FakePE_SetAnswer("PEGetLayerIndex", {2});
        // Throws away what the setup itself logged, so that each test starts with an empty log.
        log.Take();
    }
    void TearDown() override
    {
        // The services are static and their functions point to this fixture, so they are replaced
        // before the fixture's members are released. The base class then takes down the canvas.
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        draw = nullptr;
        wrapper = nullptr;
        CanvasViewTest::TearDown();
    }

    // Replaces the whole view environment, which is shared by all canvases, with one that knows
    // only the tool's name. The function keeps its own copy of the name because it is called long
    // after this method has returned.
    void UseTool(const std::string& name)
    {
        PenolithViewEnvironment environment;
        environment.currentToolName = [name] { return name; };
        PenolithView::setEnvironment(environment);
    }
    // Passes the fixture's services to the handler class again. Tests call it after they change a
    // member of `services`.
    void UseServices() { PenolithViewEventHandlerDraw::setServices(services); }
    // Opacity, angle and scale get three different values, so a mix-up of arguments shows in the
    // recorded line. "a:b" joins two patterns in one name. The alpha lock is seen as the second
    // argument of the answer: true with these settings, false in the tests that leave them out.
    void SetFillSettings()
    {
        wrapper->setAlphaLocked(true);
        wrapper->setFillingOpacity(0.5);
        wrapper->setFillingAngle(0.25);
        wrapper->setFillingScale(2.0);
        wrapper->setFillingEdgePreset(std::string("edge"));
        Ref<foundation::Array> names = foundation::Array::Make();
        names->AddObject(foundation::String::Make("a:b").Get());
        names->AddObject(foundation::String::Make("c").Get());
        Ref<foundation::Array> factors = foundation::Array::Make();
        factors->AddObject(foundation::Number::MakeDouble(0.5).Get());
        factors->AddObject(foundation::Number::MakeDouble(0.75).Get());
        wrapper->setFillingImageNames(names);
        wrapper->setFillingImageFactors(factors);
    }
    // The engine's request, sent to the registered filling handler by name.
    void RequestTesselation(foundation::Object* arguments)
    {
        // Going through the registered handler and the selector's name also tests that the draw
        // handler has registered itself and answers to that name.
        foundation::PerformSelector(FakePE_FillingHandler(), "onTesselationNeeded:", arguments);
    }
    void RequestTesselation(const std::vector<float>& outline)
    {
        Ref<foundation::Data> data = FloatData(outline);
        Ref<foundation::Array> arguments = Arguments({data.Get()});
        RequestTesselation(arguments.Get());
    }
    // The timestamp comes from the kit's clock, which runs in virtual time, so the time between
    // two events is what the test makes it.
    Ref<kit::Event> Pointer(EventType type, double x, double y)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(x, y);
        fields.timestamp = kit::Clock_Now();
        return kit::Event::Make(fields, window.Get());
    }
    // Press and release at one place, with no virtual time run between them. Window y counts from
    // the bottom and the delegate's y from the top: on the 1x screen a tap at y 100 is noted as
    // 299 - 100 = 199.
    void Tap(double x, double y)
    {
        canvas->MouseDown(Pointer(EventType::LeftMouseDown, x, y).Get());
        canvas->MouseUp(Pointer(EventType::LeftMouseUp, x, y).Get());
    }
    // Finds the first image view among the canvas's subviews, or null when there is none. The
    // pointer is not retained, so a test that looks at the ring after its removal has to hold a
    // reference of its own.
    kit::ImageView* Ring() const
    {
        for (const Ref<kit::View>& view : canvas->Subviews())
            if (auto* ring = foundation::As<kit::ImageView>(view.Get()))
                return ring;
        return nullptr;
    }
    // A 2x screen for the canvas's window, the drawing shown at 100 %.
    void UseRetinaScreen()
    {
        // The screen is kept in a member so that it lasts as long as the test. The canvas draws
        // once on the new screen before the zoom is set, and the log is emptied so that these
        // steps do not show up in the test's list.
        screen2x = kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 2.0);
        kit::Screen::SetScreens({screen2x});
        window->SetScreen(screen2x.Get());
        canvas->performDrawRect();
        canvas->zoom100Percent();
        log.Take();
    }
    // Layer pixels of the drawing's size with the given pixels visible.
    static Ref<foundation::Data> LayerData(const std::vector<std::pair<int, int>>& visible)
    {
        // Four bytes for each of 200 x 100 pixels, 80000 in all, and all zero, so every pixel
        // starts out invisible.
        std::vector<uint8_t> bytes(200 * 100 * 4, 0);
        for (auto [column, row] : visible) {
            // Rows follow each other without padding. Pixel (5, 7) starts at byte (7 * 200 + 5) *
            // 4 = 5620.
            uint8_t* pixel = &bytes[(static_cast<size_t>(row) * 200 + column) * 4];
            pixel[0] = 10;
            pixel[1] = 20;
            pixel[2] = static_cast<uint8_t>(column);
            // The fourth byte is the alpha. Any value above zero would make the pixel visible; 200
            // is the value the lift test looks for in the selection.
            pixel[3] = 200;
        }
        return foundation::Data::Make(bytes.data(), bytes.size());
    }

    std::unique_ptr<TapDelegate> tapDelegate;
    Ref<PenolithViewEventHandlerDraw> draw;
    Ref<PenolithEngineWrapper> wrapper;
    PenolithDrawHandlerServices services;
    // Read through the services at each call. The fill tap tests set it to 0 before they tap; the
    // lasso tests leave it at 2.
    int patternMode = 2;
    // Grows with each answer. Tests that send several requests either clear it in between or count
    // on from the earlier ones.
    std::vector<Answer> answers;
    Ref<kit::Screen> screen2x;
};

TEST_F(DrawFillTest, TheAreaFillAnswersItsPathAndEverySetting)
{
    UseTool("fill");
    SetFillSettings();
    const std::vector<float> outline = Square(3);
    RequestTesselation(outline);
    ASSERT_EQ(answers.size(), 1u);
    const Answer& answer = answers[0];
    // The sizes follow from the lists: 3 points of two floats are 24 bytes, one path's start and
    // count as 64-bit numbers are 16, four name pointers are 32, and three factors or modes are
    // 12.
    EXPECT_EQ(answer.line, "PETesselationHandlerReturn(true, true, 1, data(24), data(16), \"xmls/edge.xml\", 0.5, "
                           "0.25, 2, data(32), data(12), data(12))");
    EXPECT_EQ(answer.points, outline);
    EXPECT_EQ(answer.infos, (std::vector<int64_t>{0, 3}));
    // Each pattern of a joined name gets its own folder and ending, and the colon stays between
    // them. There are four slots but at most three names, so the last one is empty even with a
    // full list.
    EXPECT_EQ(answer.grainNames, (std::vector<std::optional<std::string>>{
                                     "patterns/a.xml:patterns/b.xml", "patterns/c.xml", std::nullopt, std::nullopt}));
    // Only two factors were set. The third is filled with 1.
    EXPECT_EQ(answer.grainFactors, (std::vector<float>{0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(answer.grainModes, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(console.Contains("Fill with cutting: 0"));
    // The area fill queues nothing of its own.
    EXPECT_EQ(log.TakeStartingWith({"PEEraseLayerWithPaths", "PEGetLayerCurrentRawData"}), std::vector<std::string>{});

    // Without an edge preset, or with an empty name, argument 6 is none.
    wrapper->setFillingEdgePreset(std::nullopt);
    RequestTesselation(outline);
    wrapper->setFillingEdgePreset(std::string());
    RequestTesselation(outline);
    ASSERT_EQ(answers.size(), 3u);
    // Answers 1 and 2 belong to the missing and the empty preset. Both have to give null, not a
    // path built from an empty name.
    for (size_t i : {1, 2})
        EXPECT_EQ(answers[i].line, "PETesselationHandlerReturn(true, true, 1, data(24), data(16), null, 0.5, 0.25, 2, "
                                   "data(32), data(12), data(12))");
}

// Each malformed request has to get exactly one answer with a path count of 0 and no buffers. The
// opacity, angle and scale are still the user's settings, unlike in the cutter's answer, which has
// fixed values there.
TEST_F(DrawFillTest, AnOutlineWithoutPointsIsAnsweredOnceWithNoShapes)
{
    UseTool("fill");
    SetFillSettings();
    Ref<foundation::Data> empty = foundation::Data::Make(nullptr, 0);
    // One float is 4 bytes, and a point needs 8, so no whole point can be read from it.
    Ref<foundation::Data> partOfAPoint = FloatData({1.0f});
    Ref<foundation::Array> noArguments = foundation::Array::Make();
    Ref<foundation::Array> withEmpty = Arguments({empty.Get()});
    Ref<foundation::Array> withPart = Arguments({partOfAPoint.Get()});
    Ref<foundation::Array> withNumber = Arguments({foundation::Number::MakeInt(3).Get()});
    // Covers a bad first argument, a missing one, a missing array, and an object that is no array
    // at all. In the last case the data is passed directly where the array should be.
    struct Case {
        const char* what;
        foundation::Object* arguments;
    } cases[] = {{"empty data", withEmpty.Get()},     {"half a point", withPart.Get()},
                 {"no arguments", noArguments.Get()}, {"no array", nullptr},
                 {"a number", withNumber.Get()},      {"data alone", empty.Get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        RequestTesselation(c.arguments);
        ASSERT_EQ(answers.size(), 1u);
        // Without shapes the lists shrink to a single slot: one pointer of 8 bytes, one factor and
        // one mode of 4 bytes each. The factor is 0 here, not the 1 that fills unused slots
        // elsewhere.
        EXPECT_EQ(answers[0].line, "PETesselationHandlerReturn(true, true, 0, null, null, null, 0.5, 0.25, 2, data(8), "
                                   "data(4), data(4))");
        EXPECT_EQ(answers[0].grainNames, (std::vector<std::optional<std::string>>{std::nullopt}));
        EXPECT_EQ(answers[0].grainFactors, std::vector<float>{0.0f});
        EXPECT_EQ(answers[0].grainModes, std::vector<int32_t>{0});
    }
    // Checked after the loop, so it holds for all six cases: a request without points ends before
    // this message is written.
    EXPECT_FALSE(console.Contains("Fill with cutting"));
}

TEST_F(DrawFillTest, WithSymmetryOnTheMirrorImagesFollowThePathInOneAnswer)
{
    UseTool("fill");
    int asked = 0;
    int copies = 2;
    // Stands in for the symmetry axes and counts how often it is asked. The first path returned is
    // the lasso itself. Each further one has its points in reverse order and is moved right by 100
    // for each step, so every image can be recognised.
    services.symmetricFillPaths = [&](PenolithView* view, const std::vector<kit::Point>& path) {
        ++asked;
        EXPECT_EQ(view, canvas.Get());
        std::vector<std::vector<kit::Point>> paths;
        for (int i = 0; i < copies; ++i) {
            std::vector<kit::Point> image;
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                image.push_back(kit::PointMake(it->x + 100 * i, it->y));
            paths.push_back(i == 0 ? path : image);
        }
        return paths;
    };
    UseServices();
    const std::vector<float> outline = Square(5);
    // Symmetry off: the symmetry axes are not asked.
    RequestTesselation(outline);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].infos, (std::vector<int64_t>{0, 5}));

    canvas->setSymmetry(true);
    // Two is the smallest count with an image. Sixteen shows that the buffers grow with the number
    // of paths: 16 paths of 5 points are 160 floats.
    for (int count : {2, 16}) {
        SCOPED_TRACE(count);
        copies = count;
        answers.clear();
        RequestTesselation(outline);
        ASSERT_EQ(answers.size(), 1u);
        // rfind with position 0 finds the text only at the start of the line, so this compares the
        // beginning up to the path count and leaves the buffer sizes to the checks below.
        EXPECT_EQ(answers[0].line.rfind("PETesselationHandlerReturn(true, false, " + std::to_string(count) + ", ", 0),
                  0u)
            << answers[0].line; // the path count
        std::vector<int64_t> expected;
        for (int i = 0; i < count; ++i) {
            // The start is an index into the points of all paths together: 0, 5, 10 and so on, up
            // to 75 for the sixteenth path.
            expected.push_back(5 * i);
            expected.push_back(5);
        }
        EXPECT_EQ(answers[0].infos, expected);
        ASSERT_EQ(answers[0].points.size(), static_cast<size_t>(10 * count));
        // The path first, then its images.
        EXPECT_EQ(std::vector<float>(answers[0].points.begin(), answers[0].points.begin() + 10), outline);
        // Float 10 is the x of the first image's first point. That image runs backwards, so it is
        // the lasso's last x, 14, moved by 100 to 114.
        EXPECT_EQ(answers[0].points[10], outline[8] + 100.0f);
    }
    // No symmetry axes there: the path alone.
    services.symmetricFillPaths = nullptr;
    UseServices();
    answers.clear();
    RequestTesselation(outline);
    ASSERT_EQ(answers.size(), 1u);
    // Symmetry is still on here. No draw has run since it was switched on, so the canvas has no
    // axes of its own to use instead of the service, and the lasso goes out unmirrored.
    EXPECT_EQ(answers[0].infos, (std::vector<int64_t>{0, 5}));
}

TEST_F(DrawFillTest, AFailureWhileMirroringStillAnswersOnceWithNoShapes)
{
    // With the cutter a cut and a layer read would normally follow the answer, so their absence
    // from the log shows that the failure stops those as well.
    UseTool("cutter");
    canvas->setSymmetry(true);
    // The exception must not get out through the selector call. It is caught, written to the
    // console, and turned into the same empty answer that a lasso without points gets.
    services.symmetricFillPaths = [](PenolithView*, const std::vector<kit::Point>&) -> std::vector<std::vector<kit::Point>> {
        throw std::runtime_error("no memory for the images");
    };
    UseServices();
    RequestTesselation(Square(4));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].line.rfind("PETesselationHandlerReturn(true, false, 0, null, null, null, ", 0), 0u)
        << answers[0].line;
    EXPECT_TRUE(console.Contains("Lasso: no memory for the images; nothing is filled"));
    EXPECT_EQ(log.TakeStartingWith({"PEEraseLayerWithPaths", "PEGetLayerCurrentRawData"}), std::vector<std::string>{});
}

TEST_F(DrawFillTest, TheCanvasesSymmetryAxesMirrorTheLasso)
{
    UseTool("fill");
    canvas->setSymmetryAxesNumber(1);
    canvas->setSymmetry(true);
    // No service for mirroring is set in this test, so the handler has to take the axes from the
    // canvas.
    canvas->performDrawRect(); // the overlay comes with the first draw with symmetry on
    ASSERT_NE(canvas->symmetryBrushHandler(), nullptr);
    const std::vector<float> outline = Square(3);
    RequestTesselation(outline);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].infos, (std::vector<int64_t>{0, 3, 3, 3}));
    ASSERT_EQ(answers[0].points.size(), 12u);
    // The path first, then its image across one vertical line (the axes
    // place it; they centre on the shared canvas), its points in reverse
    // order.
    EXPECT_EQ(std::vector<float>(answers[0].points.begin(), answers[0].points.begin() + 6), outline);
    // A point and its mirror image lie equally far from the axis, so their x values add up to
    // twice the axis position. The first point's image is the last one of the second path, at
    // float 6 + 4 = 10. All other pairs must give the same sum.
    const float line = answers[0].points[0] + answers[0].points[6 + 4];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        float x = answers[0].points[2 * i];
        float y = answers[0].points[2 * i + 1];
        // The image runs backwards, so point i is found at place 2 - i of the second path: floats
        // 10, 8 and 6 for i = 0, 1 and 2.
        float mirroredX = answers[0].points[6 + 2 * (2 - i)];
        float mirroredY = answers[0].points[6 + 2 * (2 - i) + 1];
        EXPECT_NEAR(x + mirroredX, line, 1e-3);
        EXPECT_FLOAT_EQ(y, mirroredY);
    }
}

// The cutter works in two steps. The request is answered at once with nothing to fill, while the
// cut and the layer read are queued for the next frame. A flag on the handler tells the later
// layer answer to outline the sticker and not to lift the whole layer.
TEST_F(DrawFillTest, TheCutterAnswersNoShapesThenCutsTheSamePathsAndOutlinesTheSticker)
{
    UseTool("cutter");
    SetFillSettings();
    canvas->setSymmetry(true);
    services.symmetricFillPaths = [](PenolithView*, const std::vector<kit::Point>& path) {
        return std::vector<std::vector<kit::Point>>{path, path};
    };
    UseServices();
    std::vector<Ref<foundation::Object>> cut;
    // The script keeps references to the request's buffers, so their bytes can still be read after
    // the frame that carried out the cut.
    FakePE_SetRequestScript("PEEraseLayerWithPaths", [&cut](const FakePERequest& request) {
        cut.assign(request.objects.begin(), request.objects.end());
    });
    const std::vector<float> outline = Square(3);
    RequestTesselation(outline);
    ASSERT_EQ(answers.size(), 1u);
    // Opacity 0, angle 0 and scale 1 are sent although the settings say 0.5, 0.25 and 2. The alpha
    // lock is still passed on. The count is 0, so the engine gets no path to fill.
    EXPECT_EQ(answers[0].line, "PETesselationHandlerReturn(true, true, 0, null, null, null, 0, 0, 1, data(32), "
                               "data(12), data(12))");
    EXPECT_EQ(answers[0].grainNames, (std::vector<std::optional<std::string>>(4, std::nullopt)));
    EXPECT_EQ(answers[0].grainFactors, (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(answers[0].grainModes, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(console.Contains("Fill with cutting: 1"));
    // The answer comes first, then the cut, then the read, so that the pixels read are those left
    // after the cut. Two paths of 3 points are 48 bytes of points and 32 bytes of starts and
    // counts.
    EXPECT_EQ(log.TakeStartingWith({"PETesselationHandlerReturn", "PEEraseLayerWithPaths", "PEGetLayerCurrentRawData"}),
              (std::vector<std::string>{
                  "PETesselationHandlerReturn(true, true, 0, null, null, null, 0, 0, 1, data(32), data(12), data(12))",
                  "PEEraseLayerWithPaths(2, 2, data(48), data(32))",
                  "PEGetLayerCurrentRawData(2, <PenolithViewEventHandlerDraw>, 200, 100, false)"}));
    // Set with the request and cleared by the layer answer, as the check after the draw shows.
    EXPECT_TRUE(draw->createMarchingAntsFromSticker());

    // The next frame cuts (the same bytes as the paths) and reads the layer;
    // its answer outlines the sticker.
    FakePE_SetAnswer("PEGetStickerPosition", {60, 40});
    // Position and size have to be set before the draw, because the handler asks for them while it
    // deals with the layer's answer in that frame.
    FakePE_SetAnswer("PEGetStickerSize", {20, 10});
    canvas->performDrawRect();
    ASSERT_EQ(cut.size(), 2u);
    std::vector<float> twice = outline;
    twice.insert(twice.end(), outline.begin(), outline.end());
    EXPECT_EQ(Values<float>(cut[0].Get()), twice);
    EXPECT_EQ(Values<int64_t>(cut[1].Get()), (std::vector<int64_t>{0, 3, 3, 3}));
    EXPECT_FALSE(draw->createMarchingAntsFromSticker());
    ASSERT_NE(canvas->marchingAntsPath(), nullptr);
    // Scale 1, the drawing at 100 %: the rectangle centred on the sticker.
    kit::Rect frame = canvas->currentFrame();
    ASSERT_DOUBLE_EQ(frame.size.width, 200);
    kit::Rect bounds = canvas->marchingAntsPath()->Bounds();
    // The position is the sticker's centre: half the width, 10, and half the height, 5, are taken
    // off to reach the corner. The frame's origin is taken off to get from the view to the
    // drawing.
    EXPECT_DOUBLE_EQ(bounds.origin.x, 60 - frame.origin.x - 10);
    EXPECT_DOUBLE_EQ(bounds.origin.y, 40 - frame.origin.y - 5);
    EXPECT_DOUBLE_EQ(bounds.size.width, 20);
    EXPECT_DOUBLE_EQ(bounds.size.height, 10);
    // The flag leads to the outline alone: no selection is made and the layer is not turned into a
    // second sticker.
    EXPECT_EQ(canvas->selection(), nullptr);
    EXPECT_EQ(log.TakeStartingWith({"PECreateStickerFromLayer"}), std::vector<std::string>{});
}

TEST_F(DrawFillTest, TheStickerOutlineScalesWithTheCanvasAndItsZoom)
{
    UseRetinaScreen();
    ASSERT_DOUBLE_EQ(canvas->scale(), 2);
    ASSERT_DOUBLE_EQ(canvas->currentFrame().size.width, 200) << "zoom factor 1";
    // A 100 x 50-point sticker on the 2x canvas: a 200 x 100 rectangle
    // centred on the sticker.
    FakePE_SetAnswer("PEGetStickerPosition", {150, 120});
    FakePE_SetAnswer("PEGetStickerSize", {100, 50});
    draw->setCreateMarchingAntsFromSticker(true);
    // All pixels are clear. The outline comes from the sticker's position and size, so it does not
    // depend on what is left on the layer.
    Ref<foundation::Data> pixels = LayerData({});
    Ref<foundation::Array> answer = Arguments({foundation::Number::MakeInt(2).Get(), pixels.Get()});
    draw->onLayerRawDataReady(answer.Get());
    ASSERT_NE(canvas->marchingAntsPath(), nullptr);
    kit::Rect frame = canvas->currentFrame();
    kit::Rect bounds = canvas->marchingAntsPath()->Bounds();
    EXPECT_DOUBLE_EQ(bounds.size.width, 200);
    EXPECT_DOUBLE_EQ(bounds.size.height, 100);
    // The position is in points: 150 and 120 become 300 and 240 on the 2x canvas before the
    // frame's origin is taken off.
    EXPECT_DOUBLE_EQ(kit::RectMidX(bounds), 300 - frame.origin.x);
    EXPECT_DOUBLE_EQ(kit::RectMidY(bounds), 240 - frame.origin.y);

    // Zoomed to 200 %: the centre is taken back to drawing pixels.
    canvas->setMarchingAntsPath(nullptr);
    canvas->zoomAtScale(2.0);
    // Zooming changes the frame, so it has to be read again before it is used in the expected
    // centre.
    frame = canvas->currentFrame();
    ASSERT_DOUBLE_EQ(frame.size.width, 400);
    // The first answer cleared the flag. Without setting it again, this answer would be taken as a
    // layer to lift.
    draw->setCreateMarchingAntsFromSticker(true);
    draw->onLayerRawDataReady(answer.Get());
    bounds = canvas->marchingAntsPath()->Bounds();
    // The frame is now 400 wide for a drawing of 200, a zoom of 2. The origin is taken off first
    // and the rest divided by 2; the other way round the origin would be left unscaled.
    EXPECT_DOUBLE_EQ(kit::RectMidX(bounds), (300 - frame.origin.x) / 2);
    EXPECT_DOUBLE_EQ(kit::RectMidY(bounds), (240 - frame.origin.y) / 2);
}

// An empty layer is answered with the null marker: a sticker imported onto
// it, or cut out of all its ink, is outlined all the same. A call without
// arguments is no answer and leaves the flag set.
TEST_F(DrawFillTest, AnAnswerWithoutPixelsStillOutlinesTheStickerAndNoAnswerIsIgnored)
{
    draw->setCreateMarchingAntsFromSticker(true);
    draw->onLayerRawDataReady(nullptr);
    EXPECT_TRUE(draw->createMarchingAntsFromSticker());
    EXPECT_EQ(canvas->marchingAntsPath(), nullptr);
    EXPECT_EQ(log.TakeStartingWith({"PEGetSticker", "PECreateStickerFromLayer"}), std::vector<std::string>{});

    // The null marker stands where the pixels would be, after the layer index. It is an object in
    // the array, unlike the null pointer passed above, which means there is no array at all.
    Ref<foundation::Array> nothing =
        Arguments({foundation::Number::MakeInt(2).Get(), foundation::Null::Get()});
    draw->onLayerRawDataReady(nothing.Get());
    EXPECT_FALSE(draw->createMarchingAntsFromSticker());
    EXPECT_NE(canvas->marchingAntsPath(), nullptr);
    EXPECT_EQ(log.TakeStartingWith({"PEGetSticker", "PECreateStickerFromLayer"}),
              (std::vector<std::string>{"PEGetStickerPosition()", "PEGetStickerSize()"}));
    // Without the flag a null marker lifts nothing.
    canvas->setMarchingAntsPath(nullptr);
    // The same answer again, now with the flag cleared: the handler takes the way of the lift,
    // finds no pixels, and leaves both the outline and the engine alone.
    draw->onLayerRawDataReady(nothing.Get());
    EXPECT_EQ(canvas->marchingAntsPath(), nullptr);
    EXPECT_EQ(log.TakeStartingWith({"PEGetSticker", "PECreateStickerFromLayer"}), std::vector<std::string>{});
}

// Without the flag, a layer's pixels are searched for the smallest box around everything visible.
// That box becomes the outline, the pixels inside it the selection, and the engine is told to make
// the layer a sticker.
TEST_F(DrawFillTest, ALiftedLayerBecomesTheSelectionItsBoxTheOutlineAndTheLayerTheSticker)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> visible;
        kit::Rect box;
    } cases[] = {
        {"one pixel", {{5, 7}}, kit::RectMake(5, 7, 1, 1)},
        {"two corners", {{20, 30}, {5, 7}}, kit::RectMake(5, 7, 16, 24)},
        {"whole layer", {{0, 0}, {199, 99}}, kit::RectMake(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->setMarchingAntsPath(nullptr);
        canvas->setSelection(nullptr);
        log.Take();
        Ref<foundation::Data> pixels = LayerData(c.visible);
        Ref<foundation::Array> answer = Arguments({foundation::Number::MakeInt(2).Get(), pixels.Get()});
        draw->onLayerRawDataReady(answer.Get());
        ASSERT_NE(canvas->marchingAntsPath(), nullptr);
        kit::Rect bounds = canvas->marchingAntsPath()->Bounds();
        EXPECT_TRUE(kit::RectEqual(bounds, c.box));
        kit::Image* selection = canvas->selection();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->Pixels().width(), c.box.size.width);
        EXPECT_EQ(selection->Pixels().height(), c.box.size.height);
        // The picture's rows are the data's rows.
        QColor first = selection->Pixels().pixelColor(c.visible.back().first - static_cast<int>(c.box.origin.x),
                                                      c.visible.back().second - static_cast<int>(c.box.origin.y));
        EXPECT_EQ(first.alpha(), 200);
        EXPECT_EQ(log.TakeStartingWith({"PECreateStickerFromLayer"}),
                  std::vector<std::string>{"PECreateStickerFromLayer(2)"});
    }
    // Nothing visible, or fewer bytes than the drawing: nothing is lifted.
    Ref<foundation::Data> clear = LayerData({});
    // One pixel is missing: 80000 - 4 = 79996 bytes, the number in the console message. Such data
    // must be turned down before the search, which would otherwise read past its end.
    Ref<foundation::Data> shortData = foundation::Data::Make(clear->Bytes(), clear->Length() - 4);
    for (foundation::Data* data : {clear.Get(), shortData.Get()}) {
        canvas->setMarchingAntsPath(nullptr);
        canvas->setSelection(nullptr);
        Ref<foundation::Array> answer = Arguments({foundation::Number::MakeInt(2).Get(), data});
        draw->onLayerRawDataReady(answer.Get());
        EXPECT_EQ(canvas->marchingAntsPath(), nullptr);
        EXPECT_EQ(canvas->selection(), nullptr);
        EXPECT_EQ(log.TakeStartingWith({"PECreateStickerFromLayer"}), std::vector<std::string>{});
    }
    EXPECT_TRUE(console.Contains("Layer to sticker: 79996 bytes are no layer of 200 x 100 pixels"));
}

TEST_F(DrawFillTest, ACutterTapReadsTheLayerAtOnceAndLiftsIt)
{
    UseTool("cutter");
    // The fake engine hands these pixels to the handler when the frame carries out the read.
    FakePE_SetObjectAnswer("onLayerRawDataReady", LayerData({{5, 7}}).Get());
    Tap(50, 100);
    // The read, a frame and the lift all happen between "begin" and "end", so they belong to the
    // press and not to the release. PETap is in the filter but not in the expected list: the
    // engine is not told of the tap.
    EXPECT_EQ(log.TakeStartingWith({"begin", "end", "PEStickerExists", "PEGetLayerCurrentRawData", "PEOnDrawFrame",
                                    "-> ", "PECreateStickerFromLayer", "PETap"}),
              (std::vector<std::string>{
                  "begin 50,199", "PEStickerExists()",
                  "PEGetLayerCurrentRawData(2, <PenolithViewEventHandlerDraw>, 200, 100, false)", "PEOnDrawFrame()",
                  "-> <PenolithViewEventHandlerDraw> onLayerRawDataReady: [2, data(80000)]",
                  "PECreateStickerFromLayer(2)",
                  "PEStickerExists()", // the frame's outline step: the path waits for a sticker
                  "end 50,199",
                  "PEOnDrawFrame()", // the release's frame: the sticker is made
                  "PEStickerExists()",
              }));
    ASSERT_NE(canvas->marchingAntsPath(), nullptr);
    EXPECT_TRUE(kit::RectEqual(canvas->marchingAntsPath()->Bounds(), kit::RectMake(5, 7, 1, 1)));

    // Through the document when it is there.
    std::vector<std::string> reads;
    services.readLayerRawData = [&](long layer, kit::Size size, foundation::Object* handler, bool wet) {
        // Written as layer, width, whether the receiver is this draw handler, and the wet flag, so
        // "2 200.000000 1 0" means layer 2, width 200, the right handler and not wet.
        reads.push_back(std::to_string(layer) + " " + std::to_string(size.width) + " " +
                        std::to_string(handler == draw.Get()) + " " + std::to_string(wet));
    };
    UseServices();
    Tap(50, 100);
    EXPECT_EQ(reads, std::vector<std::string>{"2 200.000000 1 0"});

    // With a floating sticker: only the delegate hears of the tap.
    FakePE_SetAnswer("PEStickerExists", {1});
    log.Take();
    Tap(50, 100);
    // Still the one read from the tap before: with a sticker on the canvas the cutter neither
    // reads the layer nor makes another sticker.
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_EQ(log.TakeStartingWith({"begin", "end", "PEGetLayer", "PECreateSticker", "PETap"}),
              (std::vector<std::string>{"begin 50,199", "end 50,199"}));
}

TEST_F(DrawFillTest, AFillTapShowsTheRingAndFillsHalfASecondLater)
{
    UseRetinaScreen();
    UseTool("fill");
    patternMode = 0;
    SetFillSettings();
    Tap(100, 150);
    // The release at window point (100, 150) is (200, 299) in backing
    // pixels from the top, the view point (100, 150).
    kit::ImageView* ring = Ring();
    ASSERT_NE(ring, nullptr);
    // The ring starts as a square of 50.6768 points centred on the tap, so half of that, 25.3384,
    // is taken off each coordinate.
    EXPECT_TRUE(kit::RectEqual(ring->Frame(), kit::RectMake(100 - 25.3384, 150 - 25.3384, 50.6768, 50.6768)));
    EXPECT_DOUBLE_EQ(ring->AlphaValue(), 1);
    ASSERT_NE(ring->GetImage(), nullptr);
    // The image is made once at its final size, 304 points at 2 pixels each, and shown smaller at
    // the start, so it stays sharp while it grows.
    EXPECT_EQ(ring->GetImage()->Pixels().width(), 608);
    // Right after the release the delegate has heard of the tap but the engine has not: the fill
    // waits until the ring has finished.
    EXPECT_EQ(log.TakeStartingWith({"begin", "end", "PERecordNewAnimation", "PEFillLayer", "PETap"}),
              (std::vector<std::string>{"begin 200,299", "end 200,299"}));

    kit::RunLoop_RunFor(0.25);
    ASSERT_EQ(Ring(), ring);
    // Half the time, more than half the way: the ease-out.
    double halfway = (ring->Frame().size.width - 50.6768) / (304 - 50.6768);
    EXPECT_GT(halfway, 0.6);
    EXPECT_LT(halfway, 0.9);
    EXPECT_NEAR(ring->AlphaValue(), 1 - halfway, 1e-9);
    EXPECT_NEAR(kit::RectMidX(ring->Frame()), 100, 1e-9);
    EXPECT_EQ(log.TakeStartingWith({"PEFillLayer"}), std::vector<std::string>{});

    // The canvas drops the ring when the animation ends. This reference keeps it alive so that its
    // last frame and opacity can be read.
    Ref<kit::ImageView> kept = foundation::RetainRef(ring);
    // Together with the 0.25 seconds above this makes 0.51, just past the end of the half second.
    kit::RunLoop_RunFor(0.26);
    EXPECT_EQ(Ring(), nullptr);
    EXPECT_TRUE(kit::RectEqual(kept->Frame(), kit::RectMake(100 - 152, 150 - 152, 304, 304)));
    EXPECT_DOUBLE_EQ(kept->AlphaValue(), 0);
    // The fill lies between the start and the end of the recording. After that come the question
    // whether the engine animates, the redraw and the notice that the layer was edited. Here the
    // names and factors go out as lists of two, without the empty slots of the lasso answer.
    EXPECT_EQ(log.TakeStartingWith({"PERecordNewAnimation", "PEGetLayerIndex", "PEFillLayer",
                                    "PEStopRecordCurrentAnimation", "PEIsAnimating", "PEOnDrawFrame",
                                    "layerWasEdited"}),
              (std::vector<std::string>{
                  "PERecordNewAnimation(200, 299)", "PEGetLayerIndex()",
                  "PEFillLayerWithColorAtPosition(2, 200, 299, 0.5, 0.25, 2, [\"patterns/a.xml:patterns/b.xml\", "
                  "\"patterns/c.xml\"], [0.5, 0.75], [0, 0])",
                  "PEStopRecordCurrentAnimation()", "PEIsAnimating()", "PEOnDrawFrame()", "layerWasEdited"}));
}

TEST_F(DrawFillTest, AFillTapWhoseCanvasGoesWhileTheRingPlaysFillsNothing)
{
    UseTool("fill");
    patternMode = 0;
    Tap(100, 150);
    ASSERT_NE(Ring(), nullptr);
    // The delegate is taken off first, then the view leaves its parent, and then the fixture gives
    // up its reference. The handler is still held by `draw`, so the ring's end can reach a handler
    // whose canvas is gone.
    canvas->setDelegate(nullptr);
    canvas->RemoveFromSuperview();
    canvas = nullptr;
    log.Take();
    // Longer than the ring's half second, so a fill that was still pending would show in the log.
    kit::RunLoop_RunFor(0.6);
    EXPECT_EQ(log.TakeStartingWith({"PERecordNewAnimation", "PEFillLayer", "PEOnDrawFrame"}),
              std::vector<std::string>{});
}

TEST_F(DrawFillTest, TheFillAnimationTicksWhileTheEngineAnimatesUntilAPress)
{
    UseTool("fill");
    patternMode = 0;
    FakePE_SetAnswer("PEIsAnimating", {1});
    // Starts the tick directly, without a ring or a fill, so that only the animation's own calls
    // are counted.
    draw->animate();
    EXPECT_TRUE(canvas->NeedsDisplay());
    log.Take();
    kit::RunLoop_RunFor(0.1);
    // Six ticks in a tenth of a second.
    EXPECT_EQ(log.TakeStartingWith({"PEIsAnimating"}).size(), 6u);
    FakePE_SetAnswer("PEIsAnimating", {0});
    kit::RunLoop_RunFor(0.1);
    // The tick that hears "no" is the last one. If it went on, there would be about six questions
    // here as well.
    EXPECT_EQ(log.TakeStartingWith({"PEIsAnimating"}).size(), 1u);

    // A press stops the engine's animation and a release the tick.
    FakePE_SetAnswer("PEIsAnimating", {1});
    draw->animate();
    // The pencil is chosen because a tap with the fill tool would start a ring and, later, an
    // animation of its own.
    UseTool("pencil");
    Tap(50, 100);
    // Drops what the tap itself logged, so that only ticks after the release would be counted.
    log.Take();
    kit::RunLoop_RunFor(0.1);
    EXPECT_EQ(log.TakeStartingWith({"PEIsAnimating"}), std::vector<std::string>{});
}

TEST_F(DrawFillTest, AFillTapWithAnActiveGradientAndADragInFillModeAreNoFillAndATap)
{
    UseTool("fill");
    patternMode = 0;
    services.isGradientActive = [] { return true; };
    UseServices();
    Tap(50, 100);
    EXPECT_EQ(Ring(), nullptr);
    // Twice the ring's time, so a fill that was only delayed would be seen too.
    kit::RunLoop_RunFor(1.0);
    EXPECT_EQ(log.TakeStartingWith({"begin", "end", "PERecordNewAnimation", "PEFillLayer", "PETap"}),
              (std::vector<std::string>{"begin 50,199", "end 50,199"}));

    // In fill mode a drag is a tap at the release.
    services.isGradientActive = nullptr;
    UseServices();
    canvas->MouseDown(Pointer(EventType::LeftMouseDown, 50, 100).Get());
    // Moves 40 points, yet no PEOnTouch may follow: with the fill tool a drag draws no stroke.
    canvas->MouseDragged(Pointer(EventType::LeftMouseDragged, 90, 100).Get());
    canvas->MouseUp(Pointer(EventType::LeftMouseUp, 120, 80).Get());
    ASSERT_NE(Ring(), nullptr);
    EXPECT_NEAR(kit::RectMidX(Ring()->Frame()), 120, 1e-9);
    EXPECT_NEAR(kit::RectMidY(Ring()->Frame()), 80, 1e-9);
    kit::RunLoop_RunFor(0.6);
    // The fill starts where the button was released, not where it was pressed: (120, 80) in the
    // window is (120, 299 - 80 = 219) from the top.
    EXPECT_EQ(log.TakeStartingWith({"PEOnTouch", "PERecordNewAnimation"}),
              std::vector<std::string>{"PERecordNewAnimation(120, 219)"});
}

TEST(PenolithFillRing, TheRingIsAHalfBlackCircleInsetByTwoAndTheTimingEasesOut)
{
    Ref<kit::Image> ring = PenolithFillRing_MakeImage(2.0);
    ASSERT_NE(ring, nullptr);
    const QImage& pixels = ring->Pixels();
    ASSERT_EQ(pixels.width(), 608);
    ASSERT_EQ(pixels.height(), 608);
    // The stroke is 8 pixels wide about the circle 4 pixels in.
    for (QPoint onRing : {QPoint(4, 304), QPoint(304, 4), QPoint(603, 304), QPoint(304, 603)}) {
        QColor colour = pixels.pixelColor(onRing);
        EXPECT_NEAR(colour.alphaF(), 0.5, 0.02) << onRing.x() << "," << onRing.y();
        EXPECT_EQ(colour.red(), 0);
    }
    // The centre, a corner, and two points just inside the ring. The stroke reaches 8 pixels in
    // from the edge, so pixels 15 and 20 have to be clear.
    for (QPoint off : {QPoint(304, 304), QPoint(0, 0), QPoint(20, 304), QPoint(304, 15)})
        EXPECT_EQ(pixels.pixelColor(off).alpha(), 0) << off.x() << "," << off.y();

    // Compared exactly, because the ring has to end at its full size and at opacity 0, not close
    // to them.
    EXPECT_EQ(PenolithFillRing_EaseOut(0), 0);
    EXPECT_EQ(PenolithFillRing_EaseOut(1), 1);
    double previous = 0;
    // Steps through the time between the two ends. The progress has to grow at each step, so the
    // ring never shrinks, and stay ahead of the time.
    for (double t = 0.05; t < 1; t += 0.05) {
        double progress = PenolithFillRing_EaseOut(t);
        EXPECT_GT(progress, previous);
        EXPECT_GT(progress, t) << "ahead of linear: it slows towards the end";
        previous = progress;
    }
}

TEST(PenolithFillGrains, PatternNamesBecomePresetPathsUpToThreeWithTheirFactors)
{
    auto names = [](std::vector<foundation::Object*> entries) {
        Ref<foundation::Array> array = foundation::Array::Make();
        for (foundation::Object* entry : entries)
            array->AddObject(entry);
        return array;
    };
    Ref<foundation::String> ab = foundation::String::Make("a:b");
    Ref<foundation::String> c = foundation::String::Make("c");
    Ref<foundation::Number> half = foundation::Number::MakeDouble(0.5);
    // A float number next to a double one: both kinds have to be read as factors.
    Ref<foundation::Number> quarter = foundation::Number::MakeFloat(0.25f);
    struct Case {
        const char* what;
        Ref<foundation::Array> names;
        Ref<foundation::Array> factors;
        std::vector<std::string> expectedNames; // "" for an empty slot
        std::vector<float> factorsOut;
    } cases[] = {
        {"two", names({ab.Get(), c.Get()}), names({half.Get(), quarter.Get()}),
         {"patterns/a.xml:patterns/b.xml", "patterns/c.xml", "", ""}, {0.5f, 0.25f, 1.0f}},
        {"four names, three taken", names({c.Get(), c.Get(), c.Get(), ab.Get()}), names({half.Get()}),
         {"patterns/c.xml", "patterns/c.xml", "patterns/c.xml", ""}, {0.5f, 1.0f, 1.0f}},
        {"a name that is none ends the list", names({c.Get(), half.Get(), c.Get()}), nullptr,
         {"patterns/c.xml", "", "", ""}, {1.0f, 1.0f, 1.0f}},
        {"none", nullptr, nullptr, {"", "", "", ""}, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PenolithFillGrains grains = PenolithFillGrains_Make(k.names.Get(), k.factors.Get());
        // The slots are filled from `grains`, which has to stay alive for as long as the names are
        // read.
        HostObject objects[4];
        PenolithFillGrains_NameObjects(grains, objects);
        for (int i = 0; i < 4; ++i) {
            auto* name = foundation::As<foundation::String>(objects[i]);
            EXPECT_EQ(name ? std::string(name->View()) : std::string(), k.expectedNames[i]) << "slot " << i;
        }
        EXPECT_EQ(std::vector<float>(grains.factors, grains.factors + 3), k.factorsOut);
        EXPECT_EQ(std::vector<int32_t>(grains.modes, grains.modes + 3), (std::vector<int32_t>{0, 0, 0}));
    }
}

TEST(PenolithLassoPaths, PathsWithoutPointsAreLeftOutAndNoPointsMeansNoBuffers)
{
    PenolithLassoPaths none = PenolithLassoPaths_Make({{}, {}});
    EXPECT_EQ(none.pathCount, 0);
    EXPECT_EQ(none.points, nullptr);
    EXPECT_EQ(none.infos, nullptr);
    // Empty paths at the start and in the middle must not leave a gap: the first path kept starts
    // at point 0 with 2 points, the second at point 2 with 1, which gives {0, 2, 2, 1}.
    PenolithLassoPaths some =
        PenolithLassoPaths_Make({{}, {kit::PointMake(1, 2), kit::PointMake(3, 4)}, {}, {kit::PointMake(5, 6)}});
    EXPECT_EQ(some.pathCount, 2);
    EXPECT_EQ(Values<float>(some.points.Get()), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values<int64_t>(some.infos.Get()), (std::vector<int64_t>{0, 2, 2, 1}));
}

TEST(PenolithLassoPaths, OutlinePointsThatAreNotFiniteOrCutShortAreLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Read as pairs: (1, 2), (nan, 3), (4, -inf), (5, 6) and a lone 7. One bad coordinate drops
    // the whole pair; dropping only the number would shift all later pairs and turn y values into
    // x values.
    std::vector<float> values{1, 2, nan, 3, 4, -inf, 5, 6, 7};
    // Nine floats: the last is half a point.
    Ref<foundation::Data> data =
        foundation::Data::Make(values.data(), values.size() * sizeof(float));
    PenolithLassoPath points = PenolithLassoPaths_PointsFromData(data.Get());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 1);
    EXPECT_EQ(points[0].y, 2);
    EXPECT_EQ(points[1].x, 5);
    EXPECT_EQ(points[1].y, 6);
    // No data counts as an outline without points and not as an error.
    EXPECT_TRUE(PenolithLassoPaths_PointsFromData(nullptr).empty());
}

} // namespace

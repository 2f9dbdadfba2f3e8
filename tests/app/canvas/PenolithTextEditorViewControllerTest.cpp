// The text editor over the canvas, without a display, against the fake
// engine: opening it types over "Type Here"; the box follows the text; the
// clicks that end typing, commit, move and turn; the keys and Undo that
// commit and cancel; the committed text's engine calls and buffer; and a
// canvas with no drawing, which must not be handed a buffer.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithTextEditorBoxView.h"
#include "canvas/PenolithTextEditorHandleView.h"
#include "canvas/PenolithTextEditorPresenter.h"
#include "canvas/PenolithTextEditorViewController.h"

#include "foundation/Data.h"
#include "kit/TextView.h"

#include <cmath>
#include <memory>

using foundation::Ref;
using kit::EventType;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Without a display the box is measured by the layout's estimate: 0.6 of the
// size per character and 1.2 of it per line.
double EstimatedWidth(size_t characters, double size) { return 0.6 * size * static_cast<double>(characters); }

// Prefixes for filtering the log: engine calls that change, apply, draw or touch, and the notes
// "layerWasEdited" and "accept ...". "PESet" matches PESetStrokeOpacity as well as
// PESetRenderLayerWithRawData. Entries with other beginnings don't count, so an expected empty
// list means no engine call or note of these kinds, not an empty log.
const std::vector<std::string> EngineAndNotes = {"PESet", "PEApply", "PEOnDrawFrame", "PEOnTouch", "PETap",
                                                 "layerWasEdited", "accept"};

// Runs the presenter and its editor over a ready canvas with a 200 x 100 drawing. Mouse and key
// input goes through the window rather than straight to the editor's methods, so which view is hit
// and which one has the keyboard are part of what is tested.
class TextEditorTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        MakeReady(kit::SizeMake(200, 100));
        presenter = std::make_unique<PenolithTextEditorPresenter>(canvas.Get());
    }
    void TearDown() override
    {
        // The presenter was built on the base fixture's canvas, so it goes first, in the reverse
        // order of SetUp.
        presenter.reset();
        CanvasViewTest::TearDown();
    }

    // The returned pointer belongs to the presenter, which keeps one editor across openings. It
    // stays usable after the editor closes, but not after a test replaces the presenter.
    PenolithTextEditorViewController* Open(kit::Point at = kit::PointMake(120, 80))
    {
        presenter->showTextEditorAt(at);
        // Drops what was logged so far, so that later expectations see what happens after the
        // opening.
        log.Take();
        return presenter->editor();
    }
    // A press and its release at a window point, through the window.
    void Click(double x, double y, int clicks = 1)
    {
        Press(EventType::LeftMouseDown, x, y, clicks);
        Press(EventType::LeftMouseUp, x, y, clicks);
    }
    // The point is in window coordinates with y running upwards, so a larger y is higher on the
    // screen. The click count travels in the event itself: a double click is a press sent with
    // clicks = 2, without a first click being needed.
    void Press(EventType type, double x, double y, int clicks = 1)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(x, y);
        fields.timestamp = kit::Clock_Now();
        fields.clickCount = clicks;
        window->SendEvent(kit::Event::Make(fields, window.Get()).Get());
    }
    // The key reaches whichever view is first responder. While typing that is the text field, and
    // after EndTyping it is the editor's view, so the same character means different things in the
    // two states.
    void Type(const std::string& characters) { window->SendEvent(Key(EventType::KeyDown, characters).Get()); }
    // Ends typing with a click far from the box (the top left corner).
    void EndTyping() { Click(5, WindowHeight - 5); }
    static kit::Point Center(kit::Rect r) { return kit::PointMake(kit::RectMidX(r), kit::RectMidY(r)); }

    // Held by pointer so that a test can replace it with one built with other hooks.
    std::unique_ptr<PenolithTextEditorPresenter> presenter;
};

TEST_F(TextEditorTest, OpeningTypesOverThePlaceholderInALevelBoxAtTheClick)
{
    PenolithTextEditorViewController* editor = Open();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(presenter->isEditorOpen());
    EXPECT_EQ(log.TakeStartingWith(EngineAndNotes), std::vector<std::string>{}) << "opening sends the engine nothing";
    // Over the canvas, covering it, on top.
    EXPECT_TRUE(kit::RectEqual(editor->view()->Frame(), canvas->Frame()));
    // The last subview is drawn on top, so the editor also gets the clicks before the canvas does.
    EXPECT_EQ(window->ContentView()->Subviews().back().Get(), editor->view());
    // Typing over the selected placeholder, at 80 points, level.
    kit::TextView* field = editor->textField();
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);
    EXPECT_EQ(field->StringValue(), "Type Here");
    EXPECT_TRUE(field->IsWholeTextSelected());
    EXPECT_EQ(window->FirstResponder(), field);
    EXPECT_EQ(editor->fontSize(), 80.0);
    EXPECT_EQ(field->GetFont().size, 80.0);
    EXPECT_TRUE(kit::Font_IsSystem(field->GetFont())) << "\"Standard\" names no installed font";
    EXPECT_TRUE(editor->handleView()->IsHidden());
    // The box: 1.2 times the text's width, centred on the click.
    double width = 1.2 * EstimatedWidth(9, 80);
    // Nine characters at 80 points are estimated at 0.6 * 80 * 9 = 432, so the box is 1.2 * 432 =
    // 518.4 wide and runs from x = -139.2 to 379.2. One line is 1.2 * 80 = 96 high, half of which
    // is the 48.
    EXPECT_TRUE(kit::RectEqual(field->Frame(), kit::RectMake(120 - width / 2, 80 - 48, width, 96)));
    ASSERT_EQ(editor->boxView()->corners().size(), 4u);
    // The first corner is the top left one: half the width to the left of the click and, since y
    // runs upwards, 48 above it.
    EXPECT_NEAR(editor->boxView()->corners()[0].x, 120 - width / 2, 1e-9);
    EXPECT_NEAR(editor->boxView()->corners()[0].y, 80 + 48, 1e-9);

    // Typing replaces it, and the box follows the text.
    field->InsertText("Hi");
    EXPECT_EQ(field->StringValue(), "Hi");
    // Two characters give 0.6 * 80 * 2 = 96, and with the factor 1.2 a width of 115.2. The next
    // check shows that the box shrinks about its centre and not towards its left edge.
    EXPECT_NEAR(field->Frame().size.width, 1.2 * EstimatedWidth(2, 80), 1e-9);
    EXPECT_TRUE(kit::PointEqual(Center(field->Frame()), kit::PointMake(120, 80)));
    // Return while typing breaks the line.
    EXPECT_TRUE(field->DoCommandBySelector("insertNewline:"));
    field->InsertText("yo");
    EXPECT_EQ(field->StringValue(), "Hi\nyo");
    // Two lines of 96 make 192.
    EXPECT_NEAR(field->Frame().size.height, 2 * 96.0, 1e-9);
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);
}

// The same click far from the box is sent twice. In typing mode it just ends the typing and leaves
// the editor open; in idle mode it commits and closes.
TEST_F(TextEditorTest, AFirstClickOutsideEndsTypingAndASecondCommitsTheTextToTheEngine)
{
    PenolithTextEditorViewController* editor = Open();
    editor->textField()->InsertText("Hi");
    EndTyping();
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeIdle);
    EXPECT_TRUE(presenter->isEditorOpen());
    EXPECT_FALSE(editor->textField()->IsEditable());
    // The keyboard moves from the field to the editor's view, which is what lets Return and Escape
    // act on the whole text while idle.
    EXPECT_EQ(window->FirstResponder(), editor->view());
    EXPECT_FALSE(editor->handleView()->IsHidden());
    EXPECT_EQ(log.TakeStartingWith(EngineAndNotes), std::vector<std::string>{});

    EndTyping();
    // The drawing's pixels (200 x 100, four bytes each) go to the render
    // layer at full opacity and are committed into the current layer.
    EXPECT_EQ(log.TakeStartingWith(EngineAndNotes), (std::vector<std::string>{
                                                        "PESetStrokeOpacity(1)",
                                                        "PESetRenderLayerWithRawData(data(80000), false, null, 0, 0)",
                                                        "PEApplyRenderLayer()",
                                                        "PEOnDrawFrame()",
                                                        "layerWasEdited",
                                                    }));
    EXPECT_FALSE(presenter->isEditorOpen());
    // The keyboard must go back to the canvas, or its own keys would stop working after a text was
    // committed.
    EXPECT_EQ(window->FirstResponder(), canvas.Get());
}

// The cases share one presenter, so each later one also shows that the editor opens again after a
// commit or a cancel.
TEST_F(TextEditorTest, ReturnWhileIdleCommitsAndEscapeUndoOrTheCancelCommandCancel)
{
    // One way to end the editing. The action starts with the editor freshly opened and still
    // typing, and "commits" tells whether the text must reach the engine.
    struct Case {
        const char* name;
        std::function<void(PenolithTextEditorViewController*)> act;
        bool commits;
    };
    // The idle cases call EndTyping first, so that the key goes to the editor's view; in the
    // field, Return would break the line. Escape while typing is sent as the command the field
    // would receive, and Undo is called while the field is still being edited.
    const Case cases[] = {
        {"Return while idle", [this](PenolithTextEditorViewController*) { EndTyping(); Type("\r"); },
         true},
        {"Enter while idle", [this](PenolithTextEditorViewController*) { EndTyping(); Type("\x03"); },
         true},
        {"Escape while idle", [this](PenolithTextEditorViewController*) { EndTyping(); Type("\x1b"); },
         false},
        {"Escape while typing",
         [](PenolithTextEditorViewController* e) { e->textField()->DoCommandBySelector("cancelOperation:"); },
         false},
        {"Undo", [](PenolithTextEditorViewController* e) { e->view()->undo(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PenolithTextEditorViewController* editor = Open();
        c.act(editor);
        EXPECT_FALSE(presenter->isEditorOpen());
        EXPECT_EQ(window->FirstResponder(), canvas.Get());
        // A commit leaves two matches, PESetRenderLayerWithRawData and PEApplyRenderLayer. A
        // cancel must leave none, so that no half-finished text lands in the drawing.
        std::vector<std::string> calls = log.TakeStartingWith({"PEApplyRenderLayer", "PESetRenderLayer"});
        EXPECT_EQ(calls.size(), c.commits ? 2u : 0u);
    }
    // Redo never reaches the canvas while the editor is open, and does nothing.
    PenolithTextEditorViewController* editor = Open();
    editor->view()->redo();
    EXPECT_TRUE(presenter->isEditorOpen());
}

// Gives the editor a colour, a font and a text, cancels it and opens it at another point. The
// editor object is the same one, so whatever should not carry over has to be set again at each
// opening: text, size, rotation and centre. Colour and font name are meant to stay.
TEST_F(TextEditorTest, ReopeningStartsAfreshButKeepsFontNameAndColour)
{
    PenolithTextEditorViewController* editor = Open();
    editor->setTextColor(kit::Color_MakeSRGB(1, 0, 0));
    editor->setFontName("systemFont");
    editor->textField()->InsertText("Hi");
    EndTyping();
    // Nine points in from the frame's origin, so that the press lands on the handle and not beside
    // it, where a click while idle could commit the text.
    Click(editor->handleView()->Frame().origin.x + 9, editor->handleView()->Frame().origin.y + 9);
    editor->textField()->SetStringValue("changed");
    editor->view()->undo();
    ASSERT_FALSE(presenter->isEditorOpen());

    EXPECT_EQ(Open(kit::PointMake(60, 60)), editor) << "one editor, kept";
    EXPECT_EQ(editor->textField()->StringValue(), "Type Here");
    EXPECT_EQ(editor->fontSize(), 80.0);
    EXPECT_EQ(editor->rotation(), 0.0);
    EXPECT_EQ(editor->fontName(), "systemFont");
    EXPECT_TRUE(kit::Color_Equal(editor->textField()->TextColor(), kit::Color_MakeSRGB(1, 0, 0)));
    EXPECT_TRUE(kit::PointEqual(editor->center(), kit::PointMake(60, 60)));
}

TEST_F(TextEditorTest, ThePanelsColourAndFontReachTheEditorAndAPickedFontOpensItAtTheCentre)
{
    PenolithTextEditorPresenterHooks hooks;
    hooks.textColor = [] { return kit::Color_MakeSRGB(0, 0, 1); };
    hooks.selectedFont = [] { return std::make_pair(std::string("Serif Sample"), std::string("serif.ttf")); };
    // The hooks are passed at construction, so the fixture's presenter is replaced before the
    // editor is opened.
    presenter = std::make_unique<PenolithTextEditorPresenter>(canvas.Get(), hooks);
    PenolithTextEditorViewController* editor = Open();
    EXPECT_TRUE(kit::Color_Equal(editor->textField()->TextColor(), kit::Color_MakeSRGB(0, 0, 1)));
    EXPECT_EQ(editor->fontName(), "Serif Sample");
    EXPECT_EQ(editor->fontFileName(), "serif.ttf");
    // Open: a picked font only changes the font, not the place.
    presenter->fontWasSelected("systemFont", "");
    // The new font name takes the place of the one from the hook, while the centre stays where the
    // click had put it.
    EXPECT_EQ(editor->fontName(), "systemFont");
    EXPECT_TRUE(kit::PointEqual(editor->center(), kit::PointMake(120, 80)));
    // Closes the editor, so that the second half starts from a closed one.
    editor->view()->undo();

    // Closed: a picked font opens the editor at the canvas's centre.
    presenter = std::make_unique<PenolithTextEditorPresenter>(canvas.Get());
    // This presenter has no hooks, so the name and the file checked below can come from this call
    // alone.
    presenter->fontWasSelected("Mono Sample", "mono.ttf");
    ASSERT_TRUE(presenter->isEditorOpen());
    EXPECT_EQ(presenter->editor()->fontName(), "Mono Sample");
    EXPECT_EQ(presenter->editor()->fontFileName(), "mono.ttf");
    EXPECT_TRUE(kit::PointEqual(presenter->editor()->center(), kit::PointMake(WindowWidth / 2, WindowHeight / 2)));
}

// The press is at (125, 85), five points off the centre (120, 80) both ways and well inside the
// 115.2 x 96 box. The drag to (155, 65) travels by (30, -20), so the centre becomes (150, 60). The
// text keeps its distance from the pointer and doesn't jump to be centred under it.
TEST_F(TextEditorTest, DraggingTheTextMovesItByTheMouseTravel)
{
    PenolithTextEditorViewController* editor = Open();
    editor->textField()->InsertText("Hi");
    EndTyping();
    Press(EventType::LeftMouseDown, 125, 85);
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeMoving);
    Press(EventType::LeftMouseDragged, 155, 65);
    EXPECT_TRUE(kit::PointEqual(editor->center(), kit::PointMake(150, 60)));
    EXPECT_TRUE(kit::PointEqual(Center(editor->textField()->Frame()), kit::PointMake(150, 60)));
    Press(EventType::LeftMouseUp, 155, 65);
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeIdle);
    EXPECT_TRUE(presenter->isEditorOpen());
    // Moving changes the box and nothing in the engine; the text goes there at the commit.
    EXPECT_EQ(log.TakeStartingWith(EngineAndNotes), std::vector<std::string>{});
}

// One drag of the handle, given as polar changes relative to where the handle starts, and the
// state it must lead to. Positive turns are counterclockwise, because y runs upwards.
struct HandleCase {
    const char* name;
    double turnDegrees;   // of the handle about the centre
    double distanceRatio; // of the handle's new distance to its first
    double rotation;      // expected
    // The editor's own size, which follows the distance without the lower limit of the field: a
    // tenth of 80 is 8.
    double fontSize;      // expected
    // The size set in the text field, which stops at 12. It differs from fontSize just in the last
    // case, 12 against 8.
    double fieldFontSize; // expected
};

TEST_F(TextEditorTest, TheHandleTurnsAndScalesSnapsLevelAndKeepsTheFieldReadable)
{
    const double start = 80.0;
    // Two degrees snap to level and thirty don't; the limit between them isn't pinned down here. A
    // third of 80 is about 26.7, still above the field's 12 points, while a tenth would be 8 and
    // is held at 12.
    const HandleCase cases[] = {
        {"a small turn snaps level", 2.0, 1.0, 0.0, start, start},
        {"a turn", 30.0, 1.0, 30.0, start, start},
        {"a turn back past level", -40.0, 1.0, -40.0, start, start},
        {"twice as far", 0.0, 2.0, 0.0, 2 * start, 2 * start},
        {"a third as far: never below 12 points in the field", 0.0, 1.0 / 3.0, 0.0, start / 3, start / 3},
        {"a tenth as far", 0.0, 0.1, 0.0, start / 10, 12.0},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PenolithTextEditorViewController* editor = Open();
        editor->textField()->InsertText("Hi");
        EndTyping();
        kit::Point centre = editor->center();
        // The handle sits on the top right corner of the box. For "Hi" around (120, 80) that is
        // (177.6, 128), half of 115.2 to the right and half of 96 up.
        kit::Point handle = Center(editor->handleView()->Frame());
        Press(EventType::LeftMouseDown, handle.x, handle.y);
        ASSERT_EQ(editor->editMode(), PenolithTextEditModeHandle);
        // Turns the offset from centre to handle and scales it. The offset (57.6, 48) turned by 30
        // degrees becomes about (25.9, 70.4), so the drag ends near (145.9, 150.4). At twice the
        // distance without a turn it ends at (235.2, 176).
        double a = c.turnDegrees * Pi / 180.0;
        double dx = (handle.x - centre.x) * c.distanceRatio;
        double dy = (handle.y - centre.y) * c.distanceRatio;
        Press(EventType::LeftMouseDragged, centre.x + dx * std::cos(a) - dy * std::sin(a),
              centre.y + dx * std::sin(a) + dy * std::cos(a));
        EXPECT_NEAR(editor->rotation(), c.rotation, 1e-3);
        EXPECT_NEAR(editor->fontSize(), c.fontSize, 1e-3);
        EXPECT_NEAR(editor->textField()->GetFont().size, c.fieldFontSize, 1e-3);
        EXPECT_NEAR(editor->textField()->FrameCenterRotation(), c.rotation, 1e-3) << "the box turns while idle";
        // The handle stays on the turned corner.
        kit::Rect box = editor->textField()->Frame();
        // The corner is worked out from the expected rotation, not from the pointer. In the
        // snapping case the handle must therefore be back on the level corner although the pointer
        // is two degrees further. The half sizes are read from the field's frame, which isn't
        // itself turned, so the check also holds where the field is kept at 12 points.
        double r = c.rotation * Pi / 180.0;
        double hx = box.size.width / 2;
        double hy = box.size.height / 2;
        kit::Point corner = Center(editor->handleView()->Frame());
        EXPECT_NEAR(corner.x, centre.x + hx * std::cos(r) - hy * std::sin(r), 1e-4);
        EXPECT_NEAR(corner.y, centre.y + hx * std::sin(r) + hy * std::cos(r), 1e-4);
        // The release is far from the handle and must still end the drag.
        Press(EventType::LeftMouseUp, 0, 0);
        EXPECT_EQ(editor->editMode(), PenolithTextEditModeIdle);
        // Cancels, so that the next case opens with level text at 80 points again.
        editor->view()->undo();
    }
}

// At the centre the pointer has no direction to take an angle from, and its distance of zero would
// scale the text to nothing. Such a drag must leave rotation and size as they were.
TEST_F(TextEditorTest, AHandleDragOntoTheCentreChangesNothing)
{
    PenolithTextEditorViewController* editor = Open();
    editor->textField()->InsertText("Hi");
    EndTyping();
    kit::Point handle = Center(editor->handleView()->Frame());
    Press(EventType::LeftMouseDown, handle.x, handle.y);
    Press(EventType::LeftMouseDragged, editor->center().x, editor->center().y);
    EXPECT_EQ(editor->rotation(), 0.0);
    EXPECT_EQ(editor->fontSize(), 80.0);
}

TEST_F(TextEditorTest, ADoubleClickOnTheTextTypesAgainInALevelBoxAndTheTurnComesBack)
{
    PenolithTextEditorViewController* editor = Open();
    editor->textField()->InsertText("Hi");
    EndTyping();
    kit::Point centre = editor->center();
    kit::Point handle = Center(editor->handleView()->Frame());
    // A quarter turn with the handle.
    Press(EventType::LeftMouseDown, handle.x, handle.y);
    // A quarter turn takes an offset (dx, dy) to (-dy, dx). Here (57.6, 48) becomes (-48, 57.6),
    // so the drag ends at (72, 137.6).
    Press(EventType::LeftMouseDragged, centre.x - (handle.y - centre.y), centre.y + (handle.x - centre.x));
    // Released away from the handle; the rotation checked next must come from the drag and not
    // from this point.
    Press(EventType::LeftMouseUp, 0, 0);
    ASSERT_NEAR(editor->rotation(), 90.0, 1e-3);

    // The turned box is hit where it shows: above the centre, not beside it.
    Click(centre.x, centre.y + 55);
    // Level, the box reaches 48 above the centre; turned by 90 degrees it reaches 57.6, half of
    // its width. A press at 55 is on the text only when the hit test takes the rotation into
    // account, and would otherwise count as a click outside.
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeIdle) << "a single click on the text only moved it";
    Press(EventType::LeftMouseDown, centre.x, centre.y + 55, 2);
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);
    // The field is level for editing while the editor remembers the 90 degrees, which is how the
    // turn can come back afterwards.
    EXPECT_EQ(editor->textField()->FrameCenterRotation(), 0.0) << "level while typing";
    EXPECT_NEAR(editor->rotation(), 90.0, 1e-3);
    EXPECT_TRUE(editor->handleView()->IsHidden());
    // The release of the double click arrives when typing has already begun and the box is level
    // again, so at 55 above the centre it is now outside the box. It must not end the typing.
    Press(EventType::LeftMouseUp, centre.x, centre.y + 55, 2);
    EXPECT_EQ(editor->editMode(), PenolithTextEditModeTyping);

    EndTyping();
    EXPECT_NEAR(editor->textField()->FrameCenterRotation(), 90.0, 1e-3);
    EXPECT_TRUE(presenter->isEditorOpen());
}

TEST_F(TextEditorTest, AClickOutsideWithAnOpenColourPickerAcceptsItInsteadOfCommitting)
{
    PenolithViewEnvironment environment;
    // Claims an open colour picker for the whole test, including the first click, the one that
    // ends the typing.
    environment.colorPickerIsOpen = [] { return true; };
    environment.acceptColorPicker = [this] { log.Note("accept colour picker"); };
    PenolithView::setEnvironment(environment);
    Open();
    EndTyping();
    EndTyping();
    // Two clicks but one note: the first ends the typing without touching the picker, and the
    // second, which would otherwise commit, accepts the picker. No engine call is in the list, and
    // the editor stays open.
    EXPECT_EQ(log.TakeStartingWith(EngineAndNotes), (std::vector<std::string>{"accept colour picker"}));
    EXPECT_TRUE(presenter->isEditorOpen());
}

TEST_F(TextEditorTest, TheRenderedTextIsTheWholeDrawingAtAnyZoom)
{
    // A 2048 x 1536 drawing at 200 %: the buffer is the drawing, not the
    // view, and without text on it every byte is zero.
    canvas->reset();
    MakeReady(kit::SizeMake(2048, 1536));
    // The frame is twice the drawing in both directions, 4096 / 2048 = 2, which is where the zoom
    // factor comes from.
    canvas->setCurrentFrame(kit::RectMake(-1000, -1000, 4096, 3072));
    ASSERT_NEAR(canvas->currentZoomFactor(), 2.0, 1e-9);
    PenolithTextEditorViewController* editor = Open();
    Ref<foundation::Data> pixels = editor->getTextImageDataInView(canvas.Get());
    ASSERT_TRUE(pixels);
    // 12,582,912 bytes. A buffer made from the zoomed frame would be four times as long. The cast
    // comes first so that the product is computed as size_t.
    ASSERT_EQ(pixels->Length(), size_t(2048) * 1536 * 4);
    // Counts instead of checking inside the loop, so a failure gives one message and not one for
    // each byte.
    size_t nonZero = 0;
    for (size_t i = 0; i < pixels->Length(); ++i)
        nonZero += pixels->Bytes()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}

// Stands outside the fixture because that makes the canvas ready, and here it must have no
// drawable size. The fake engine therefore has to be reset by hand.
TEST(TextEditorWithoutDrawingTest, ACanvasWithoutADrawingGetsNoBufferAndTheEngineNothing)
{
    FakePE_Reset();
    ConsoleLogCapture console;
    Ref<PenolithView> canvas = PenolithView::make(kit::RectMake(0, 0, 300, 200));
    Ref<PenolithTextEditorViewController> editor = PenolithTextEditorViewController::make();
    // No drawable size yet: no scale to render at.
    EXPECT_FALSE(editor->getTextImageDataInView(canvas.Get()));
    EXPECT_TRUE(console.Contains("no drawing to render the text for"));
    // No canvas at all gives no buffer either, and must not crash.
    EXPECT_FALSE(editor->getTextImageDataInView(nullptr));

    PenolithTextEditorPresenter presenter(canvas.Get());
    // Discards the calls made so far, so that the loop below sees those of the commit alone.
    FakePE_TakeCalls();
    // Calls the presenter directly, as the editor would on a commit, since there is no window to
    // send clicks through.
    presenter.textEditorViewControllerDidValidEdition(editor.Get());
    // Looks for the part of the name common to PESetRenderLayerWithRawData and PEApplyRenderLayer,
    // so neither may occur. Other engine calls are allowed.
    for (const std::string& call : FakePE_TakeCalls())
        EXPECT_EQ(call.find("RenderLayer"), std::string::npos) << call;
}

} // namespace

// The document window controller's Edit commands on the drawing, the
// colour relay and the text editor it hosts, against the fake engine.
#include "ViewControllerTestSupport.h"

#include "panels/color-layers/PenolithMixColorView.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"

#include <QBuffer>
#include <QImage>

namespace {

// The buffer writes the encoded PNG into bytes, so the length handed over is that of the
// compressed file and not width times height.
foundation::Ref<foundation::Data> PNGOf(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Every pixel is opaque red, which the selection copy test relies on when it compares a decoded
// pixel with qRgba(255, 0, 0, 255).
foundation::Ref<kit::Image> ImageOf(int width, int height)
{
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(QColor(255, 0, 0));
    return kit::Image::Make(pixels);
}

// The pasteboard's single item's PNG bytes; null when it holds anything else.
foundation::Data* PasteboardPNG()
{
    // The references in this vector end with the function, so the caller gets a borrowed pointer.
    // Use it before the pasteboard is cleared or written again.
    std::vector<foundation::Ref<kit::PasteboardItem>> items = kit::Pasteboard::General()->Items();
    return items.size() == 1 ? items.front()->DataForType(kit::PasteboardTypePNG) : nullptr;
}

void PutTextOnPasteboard(const std::string& text)
{
    foundation::Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
    item->SetStringForType(text, kit::PasteboardTypeString);
    kit::Pasteboard::General()->WriteItems({item});
}

// Asks through PerformSelector, the way a menu does, and unwraps the boxed number. A reply that is
// no Number fails the expectation with the question's name and then counts as false.
bool Answer(foundation::Object* target, const char* question)
{
    const foundation::Number* answer = foundation::As<foundation::Number>(target->PerformSelector(question, nullptr));
    EXPECT_TRUE(answer) << question;
    return answer && answer->BoolValue();
}

// An empty optional counts as different from every colour, so a missing colour fails the check
// instead of being read.
bool SameColor(kit::Color a, std::optional<kit::Color> b) { return b && kit::Color_Equal(a, *b); }
bool SamePoint(kit::Point a, kit::Point b) { return kit::PointEqual(a, b); }

// The general pasteboard is shared by all tests, so it is emptied before and after each one. The
// text "before" is put there as a known starting content: a test can then tell an untouched
// pasteboard from one that was cleared or overwritten.
class StickersTest : public ViewControllerTest {
protected:
    void SetUp() override
    {
        ViewControllerTest::SetUp();
        kit::Pasteboard::General()->ClearContents();
        PutTextOnPasteboard("before");
    }
    void TearDown() override
    {
        kit::Pasteboard::General()->ClearContents();
        ViewControllerTest::TearDown();
    }
    // Runs one canvas draw directly, without waiting for the window system. The fake engine
    // delivers its sticker PNG during such a frame.
    void DrawFrame() { canvas->performDrawRect(); }
};

} // namespace

// Either a sticker or a selected image is enough for both commands. Each answer is read by a
// direct call and by selector, so the two routes cannot drift apart.
TEST_F(StickersTest, CopyAndCutAreOfferedForAStickerOrASelection)
{
    StartWindow();
    struct Case {
        bool sticker;
        bool selection;
        bool canCopy;
        bool canCut;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, true, true},
        {false, true, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        // The fake engine's answers are numbers, so the flag becomes 1 or 0. Both states are set
        // again in each row, with null removing the selection left by the row before.
        FakePE_SetAnswer("PEStickerExists", {c.sticker ? 1.0 : 0.0});
        canvas->setSelection(c.selection ? ImageOf(4, 4).Get() : nullptr);
        EXPECT_EQ(c.canCopy, controller->canCopy()) << c.sticker << c.selection;
        EXPECT_EQ(c.canCut, controller->canCut()) << c.sticker << c.selection;
        // The menu validation asks by name.
        EXPECT_EQ(c.canCopy, Answer(controller.Get(), "canCopy"));
        EXPECT_EQ(c.canCut, Answer(controller.Get(), "canCut"));
    }
}

// Copying a sticker takes two steps: the command only asks the engine for the PNG and names the
// controller as receiver, and the pasteboard is written when the answer arrives in
// onStickerPNGReady.
TEST_F(StickersTest, CopyOfAStickerPutsItsPNGOnThePasteboardAfterTheNextFrame)
{
    StartWindow();
    FakePE_SetAnswer("PEStickerExists", {1});
    foundation::Ref<foundation::Data> png = PNGOf(3, 2, Qt::blue);
    FakePE_SetObjectAnswer("onStickerPNGReady", png.Get());
    controller->PerformSelector("copy", nullptr);
    EXPECT_EQ(std::vector<std::string>{"PEGetStickerPNG(<PenolithViewController>)"},
              log.TakeStartingWith({"PEGetStickerPNG"}));
    // Nothing yet: the engine renders the sticker in its frame.
    EXPECT_EQ(nullptr, PasteboardPNG());
    DrawFrame();
    ASSERT_NE(nullptr, PasteboardPNG());
    EXPECT_TRUE(PasteboardPNG()->IsEqual(png.Get()));
}

// Every unusable answer has to leave both the change count and the text alone. The callback is
// called directly here, so no engine frame is involved.
TEST_F(StickersTest, AnEngineAnswerWithoutAPNGLeavesThePasteboardAsItWas)
{
    StartWindow();
    // The count also reveals a write that happened to put equal contents back, which comparing the
    // text alone would miss.
    const long before = kit::Pasteboard::General()->ChangeCount();
    // The 16 bytes are the whole text without its terminator. They begin with a GIF signature, so
    // data of the right class but the wrong format is covered.
    foundation::Ref<foundation::Data> notPNG = foundation::Data::Make("GIF89a not a png", 16);
    struct Case {
        const char* what;
        foundation::Ref<foundation::Object> element;
    };
    const Case cases[] = {
        {"the null marker", foundation::RetainRef<foundation::Object>(foundation::Null::Get())},
        {"bytes that are no PNG", foundation::RetainRef<foundation::Object>(notPNG.Get())},
        {"an empty answer", nullptr},
    };
    for (const Case& c : cases) {
        foundation::Ref<foundation::Array> answer = foundation::Array::Make();
        // The row without an element leaves the array empty, which is a different input from the
        // null array passed after the loop.
        if (c.element)
            answer->AddObject(c.element.Get());
        controller->onStickerPNGReady(answer.Get());
        EXPECT_EQ(before, kit::Pasteboard::General()->ChangeCount()) << c.what;
    }
    controller->onStickerPNGReady(nullptr);
    std::vector<foundation::Ref<kit::PasteboardItem>> items = kit::Pasteboard::General()->Items();
    ASSERT_EQ(1u, items.size());
    std::string text;
    EXPECT_TRUE(items.front()->StringForType(kit::PasteboardTypeString, &text));
    EXPECT_EQ("before", text);
}

// A selection is already an image on the canvas, so this path asks the engine for nothing and
// needs no frame before the pasteboard is filled.
TEST_F(StickersTest, CopyOfASelectionPutsItsImageOnThePasteboardAtOnce)
{
    StartWindow();
    FakePE_SetAnswer("PEStickerExists", {0});
    // The sides differ, so a width and height swapped on the way through the PNG would show.
    canvas->setSelection(ImageOf(5, 3).Get());
    controller->copy();
    EXPECT_EQ(0, log.CountStartingWith("PEGetStickerPNG"));
    foundation::Data* png = PasteboardPNG();
    ASSERT_NE(nullptr, png);
    foundation::Ref<kit::Image> back = kit::Image::MakeFromData(png->Bytes(), png->Length());
    ASSERT_TRUE(back);
    EXPECT_EQ(5, back->Pixels().width());
    EXPECT_EQ(3, back->Pixels().height());
    // In a 5 by 3 image the pixel at (2, 1) is the centre one, away from every edge.
    EXPECT_EQ(qRgba(255, 0, 0, 255), back->Pixels().pixel(2, 1));
}

// Cut must ask for the PNG before it removes the sticker, because afterwards there would be
// nothing to copy. The test draws no frame itself: the one that delivers the answer runs within
// the cut command.
TEST_F(StickersTest, CutCopiesTheStickerBeforeItIsRemovedAndMarksTheDocumentEdited)
{
    StartWindow();
    FakePE_SetAnswer("PEStickerExists", {1});
    foundation::Ref<foundation::Data> png = PNGOf(2, 2, Qt::green);
    FakePE_SetObjectAnswer("onStickerPNGReady", png.Get());
    controller->PerformSelector("cut", nullptr);
    std::vector<std::string> lines =
        log.TakeStartingWith({"PEGetStickerPNG", "PERemoveSticker", "PEOnDrawFrame", "-> <PenolithViewController> onStickerPNGReady", "document updateChangeCount"});
    // Only a minimum is checked, since further frames may be logged. The first four lines are then
    // compared by position and the document change as the last one.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ("PEGetStickerPNG(<PenolithViewController>)", lines[0]);
    EXPECT_EQ("PERemoveSticker()", lines[1]);
    EXPECT_EQ("PEOnDrawFrame()", lines[2]);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test that leaves the logged argument open.
    EXPECT_EQ(0u, lines[3].rfind("-> <PenolithViewController> onStickerPNGReady", 0)) << lines[3];
    EXPECT_EQ("document updateChangeCount 0", lines.back());
    ASSERT_NE(nullptr, PasteboardPNG());
    EXPECT_TRUE(PasteboardPNG()->IsEqual(png.Get()));
}

// At position 0 the first colour is replaced and the slider stays. At any other position tried the
// second colour is replaced and the slider moves to 120, its far end.
TEST_F(StickersTest, ANewColorReplacesTheMixerEndTheSliderRestsOn)
{
    StartWindow();
    foundation::Ref<PenolithMixColorView> mix = PenolithMixColorView::make(kit::RectMake(0, 0, 20, 121));
    controller->hooks().mixColorView = [&mix] { return mix.Get(); };
    const kit::Color white = kit::Color_MakeSRGB(1, 1, 1);
    const kit::Color black = kit::Color_MakeSRGB(0, 0, 0);
    const kit::Color red = kit::Color_MakeSRGB(1, 0, 0);
    struct Case {
        int64_t position;
        int64_t positionAfter;
        bool color0Replaced;
    };
    // The row starting at 1 pins the boundary: a single step away from 0 already counts as the
    // second colour, so white stays, black turns red and the slider ends at 120.
    const Case cases[] = {{0, 0, true}, {60, 120, false}, {120, 120, false}, {1, 120, false}};
    for (const Case& c : cases) {
        // Both ends and the position are set anew for every row, because the previous setColor
        // overwrote one colour and may have moved the slider.
        mix->setColor0(white);
        mix->setColor1(black);
        mix->setPosition(c.position);
        log.Take();
        controller->setColor(red);
        EXPECT_EQ(c.positionAfter, mix->position()) << c.position;
        EXPECT_TRUE(SameColor(c.color0Replaced ? red : white, mix->color0())) << c.position;
        EXPECT_TRUE(SameColor(c.color0Replaced ? black : red, mix->color1())) << c.position;
        // The canvas passes the colour on to the engine.
        EXPECT_EQ(1, log.CountStartingWith("PESetBrushColor(1, 0, 0)")) << c.position;
    }
}

// While the eraser is active a palette colour means that the user wants to draw again, so the last
// drawing tool is loaded. The colour must be pushed after that load to be the one in force.
TEST_F(StickersTest, APaletteColorWhileErasingAppliesTheStickerAndBringsTheDrawingToolBack)
{
    StartWindow();
    // The marker is chosen first so that the eraser has a known drawing tool to go back to.
    controller->selectToolFromPalette(Button("marker"));
    controller->selectToolFromPalette(Button("eraser"));
    ASSERT_EQ("eraser", store->currentToolName());
    FakePE_SetAnswer("PEStickerExists", {1});
    log.Take();
    const kit::Color blue = kit::Color_MakeSRGB(0, 0, 1);
    controller->paletteColorPicked(static_cast<foundation::Object*>(nullptr), blue);
    std::vector<std::string> lines = log.TakeStartingWith({"PEApplySticker", "PELoadPreset", "PESetBrushColor"});
    // The sticker lands before the tool changes (the wrapper's tool load
    // applies a still pending one again, which the engine ignores).
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("PEApplySticker()", lines.front());
    // Counted from the end, because the repeated sticker call can add a line in between. The
    // minimum of three lines checked above keeps this index in range.
    EXPECT_EQ(0u, lines[lines.size() - 2].find("PELoadPreset(\"xmls/marker.")) << lines[lines.size() - 2];
    EXPECT_EQ("PESetBrushColor(0, 0, 1)", lines.back());
    EXPECT_EQ("marker", store->currentToolName());
    EXPECT_TRUE(SameColor(blue, wrapper->selectedColor()));

    // A drawing tool only takes the colour.
    FakePE_SetAnswer("PEStickerExists", {1});
    // The sticker is still reported as pending, yet with the marker active it is neither applied
    // nor is a preset loaded.
    controller->paletteColorPicked(static_cast<foundation::Object*>(nullptr), kit::Color_MakeSRGB(0, 1, 0));
    EXPECT_EQ(std::vector<std::string>{"PESetBrushColor(0, 1, 0)"},
              log.TakeStartingWith({"PEApplySticker", "PELoadPreset", "PESetBrushColor"}));
}

// The text colour is whatever the mixer yields at its current position: colour 1 at 120 and colour
// 0 at position 0. The picker is refreshed whether or not a text editor is open.
TEST_F(StickersTest, AMixerChangeRecolorsTheOpenTextAndRefreshesTheFillPicker)
{
    StartWindow();
    foundation::Ref<PenolithMixColorView> mix = PenolithMixColorView::make(kit::RectMake(0, 0, 20, 121));
    mix->setColor0(kit::Color_MakeSRGB(1, 1, 1));
    mix->setColor1(kit::Color_MakeSRGB(0, 0, 1));
    mix->setPosition(120);
    controller->hooks().mixColorView = [&mix] { return mix.Get(); };
    int refreshes = 0;
    controller->hooks().setFillPatternPickerNeedsRefresh = [&refreshes] { ++refreshes; };

    // Without an open editor the notification must still work, and it must not create one.
    controller->notifyColorChange();
    EXPECT_EQ(1, refreshes);
    EXPECT_EQ(nullptr, controller->textEditorViewController());

    controller->showTextEditorViewControllerAt(kit::PointMake(100, 100));
    PenolithTextEditorViewController* editor = controller->textEditorViewController();
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(SameColor(kit::Color_MakeSRGB(0, 0, 1), editor->textColor()));
    // Moving the slider alone does not recolour through the controller; the notification that
    // follows does, and it brings the refresh count to exactly 2.
    mix->setPosition(0);
    controller->notifyColorChange();
    EXPECT_EQ(2, refreshes);
    EXPECT_TRUE(SameColor(kit::Color_MakeSRGB(1, 1, 1), editor->textColor()));
}

// The controller forwards these commands to whatever hooks are installed. With no touch bar hook
// yet, makeTouchBar gives null.
TEST_F(StickersTest, ColorCommandsReachTheDocumentsPanels)
{
    StartWindow();
    std::vector<std::string> notes;
    controller->hooks().resetColorPalette = [&notes] { notes.push_back("reset"); };
    controller->hooks().swapLastColor = [&notes] { notes.push_back("swap"); };
    // Any object will do as the bar, since the test compares only its identity.
    foundation::Ref<foundation::Object> bar = foundation::Array::Make();
    EXPECT_EQ(nullptr, controller->makeTouchBar());
    controller->hooks().touchBar = [&bar] { return bar.Get(); };
    controller->PerformSelector("resetColors", nullptr);
    controller->PerformSelector("swapLastColor:", nullptr);
    EXPECT_EQ((std::vector<std::string>{"reset", "swap"}), notes);
    EXPECT_EQ(bar.Get(), controller->makeTouchBar());
}

// The fill picker and the text editor do not stay open together. A second request while the editor
// is open keeps the same editor at (120, 80) and ignores (300, 300).
TEST_F(StickersTest, OpeningTheTextEditorClosesTheFillPickerAndASecondOpenDoesNotMove)
{
    StartWindow();
    fillPickerOnScreen = true;
    controller->showTextEditorViewControllerAt(kit::PointMake(120, 80));
    EXPECT_FALSE(fillPickerOnScreen);
    EXPECT_EQ(1, log.CountStartingWith("fill picker close"));
    PenolithTextEditorViewController* editor = controller->textEditorViewController();
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(editor->view()->GetWindow());
    EXPECT_TRUE(SamePoint(kit::PointMake(120, 80), editor->center()));
    controller->showTextEditorViewControllerAt(kit::PointMake(300, 300));
    EXPECT_TRUE(SamePoint(kit::PointMake(120, 80), editor->center()));
}

// A font choice needs an editor to act on, so one is opened at half the view's width and height.
// With an editor already open the choice changes the font and leaves its position alone.
TEST_F(StickersTest, AFontChosenWithoutAnOpenEditorOpensItAtTheViewCentre)
{
    StartWindow();
    controller->fillPatternPickerDidSelectFont(static_cast<foundation::Object*>(nullptr), "Pacifico");
    PenolithTextEditorViewController* editor = controller->textEditorViewController();
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->view()->GetWindow());
    kit::Rect frame = controller->view()->Frame();
    EXPECT_TRUE(SamePoint(kit::PointMake(frame.size.width / 2, frame.size.height / 2), editor->center()));
    EXPECT_EQ("Pacifico", editor->fontName());

    // The picker's font (name and file) goes to the open editor.
    controller->hooks().selectedFont = [] { return std::make_pair(std::string("Arvo"), std::string("Arvo-Regular.ttf")); };
    // The hook now supplies the name together with the file, and both must arrive in the editor.
    controller->fillPatternPickerDidSelectFont(static_cast<foundation::Object*>(nullptr), "Arvo");
    EXPECT_EQ("Arvo", editor->fontName());
    EXPECT_EQ("Arvo-Regular.ttf", editor->fontFileName());
    EXPECT_TRUE(SamePoint(kit::PointMake(frame.size.width / 2, frame.size.height / 2), editor->center()));
}

// Opacity is set to 1 before the text image is handed over, so an earlier brush opacity cannot
// thin the text. The layer is then applied, and only after that is the document marked as changed.
TEST_F(StickersTest, ACommittedTextReachesTheCurrentLayerAtFullOpacity)
{
    StartWindow();
    controller->showTextEditorViewControllerAt(kit::PointMake(100, 100));
    PenolithTextEditorViewController* editor = controller->textEditorViewController();
    ASSERT_NE(nullptr, editor);
    log.Take();
    editor->endTextEditing();
    std::vector<std::string> lines =
        log.TakeStartingWith({"PESetStrokeOpacity", "PESetRenderLayerWithRawData", "PEApplyRenderLayer", "document updateChangeCount"});
    // Exactly four lines are expected, so a second commit or an extra opacity change would fail
    // here.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("PESetStrokeOpacity(1)", lines[0]);
    EXPECT_EQ(0u, lines[1].find("PESetRenderLayerWithRawData(data(")) << lines[1];
    // The start and the end of the call are matched separately, which leaves the size of the
    // rendered text open.
    EXPECT_NE(std::string::npos, lines[1].find("false, null, 0, 0)")) << lines[1];
    EXPECT_EQ("PEApplyRenderLayer()", lines[2]);
    EXPECT_EQ("document updateChangeCount 0", lines[3]);
    // Committing also takes the editor's view out of the window.
    EXPECT_FALSE(editor->view()->GetWindow());
}

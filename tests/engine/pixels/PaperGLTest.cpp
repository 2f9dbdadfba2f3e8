// The paper through the public functions on the headless context: the
// paper layer's colour, the grains and the render layer's slots that follow
// them, the answer, the undoable change as one step, refused colours and
// the paper texture list.
#include "PixelsTestEngine.h"

#include "api/EntryPoints.h"
#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/Smudge.h"
#include "renderer/PresetLoading.h"

#include <algorithm>

namespace {

// Drives paper changes through PESetPaper and then reads the results from the engine's shared
// state: layer 0, the global grain names, the render layer's second grain slot and the brush
// environment's paper name. SetPaper wraps the texts, makes the call and runs one frame, so a test
// can check the outcome as soon as it returns. Answers to the caller collect in handler->lines and
// undo notices in undoReports, which Reports counts. The undo tests first set a paper that is not
// undoable, which gives the following undoable change a known state to return to.
class Paper : public PixelsTest {
protected:
    // The brush environment keeps the paper's file name outside the fixture, so it is cleared here
    // before the base class tears down; a name set by one test would otherwise still be there for
    // the next.
    void TearDown() override
    {
        BrushEnvironment_SetPaperFileName(nullptr);
        PixelsTest::TearDown();
    }

    // A null background passes a null string on, meaning a paper without a file. The references
    // are locals that stay alive through the call and the frame after it.
    void SetPaper(const float colour[4], const char* alphaGrain, const char* colourGrain, bool undoable,
                  const char* background = nullptr)
    {
        auto alpha = Text(alphaGrain);
        auto colourName = Text(colourGrain);
        auto file = background ? Text(background) : foundation::Ref<foundation::String>();
        PESetPaper(file.Get(), colour, alpha.Get(), colourName.Get(), handler.Get(), undoable);
        Frame();
    }

    // rfind with position 0 can match only at the start of a line, so a prefix such as
    // "text(group#" counts a group whatever number follows it.
    int Reports(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(undoReports->lines.begin(), undoReports->lines.end(),
                                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(Paper, SetsThePaperLayerAndTheGrainsAndAnswers)
{
    const float colour[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    SetPaper(colour, "grains/alpha.png", "grains/colour.png", false);

    // Layer 0 is the paper layer; its stored colour is compared first, then the pixels painted
    // from it.
    const float* background = Layer_GetBackgroundColor(Layers_Get(0));
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(background[i], colour[i]) << i;
    Pixels paper = Read(Layers_Get(0));
    RGBA8 pixel = At(paper, Width, 10, 10);
    // The floats become bytes by scaling with 255: 0.5 gives 127.5, 0.25 gives 63.75 and 0.125
    // gives 31.875, so a tolerance of 1 accepts rounding either way. The three channels differ, so
    // a swapped order would show.
    EXPECT_NEAR(pixel.r, 128, 1);
    EXPECT_NEAR(pixel.g, 64, 1);
    EXPECT_NEAR(pixel.b, 32, 1);
    EXPECT_EQ(pixel.a, 255);
    EXPECT_STREQ(paperAlphaGrain, "grains/alpha.png");
    EXPECT_STREQ(paperColorGrain, "grains/colour.png");
    // Comparing the whole list also proves that the answer came exactly once.
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onPaperSet"}));
    EXPECT_EQ(Reports("onUndoStackStackEvent"), 0) << "not undoable: nothing stacked";
}

TEST_F(Paper, RenderLayerSecondGrainFollowsItsMode)
{
    struct Case {
        int32_t mode;
        const char* expected;
    };
    // Mode 0 takes the alpha grain, modes 1 and 3 take the colour grain, and mode 4 leaves the
    // slot as it was.
    const Case cases[] = {{0, "grains/a.png"}, {1, "grains/c.png"}, {3, "grains/c.png"}, {4, "grains/kept.png"}};
    const float white[4] = {1, 1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The slot is refilled in every round, so a result from the previous mode cannot pass for
        // this one. The mode has to be set before SetPaper, which chooses the grain by it.
        Layer_SetGrain2FileName(renderLayer, "grains/kept.png");
        Layer_SetGrainMode(renderLayer, 2, c.mode);
        SetPaper(white, "grains/a.png", "grains/c.png", false);
        EXPECT_STREQ(Layer_GetGrain2FileName(renderLayer), c.expected);
    }
}

TEST_F(Paper, UndoablePaperChangeIsOneUndoStep)
{
    const float white[4] = {1, 1, 1, 1};
    SetPaper(white, "grains/first.png", "grains/first-colour.png", false);
    Pixels before = Read(Layers_Get(0));
    // Drops the notices gathered so far, so the counts below belong to the undoable change.
    undoReports->lines.clear();

    const float green[4] = {0.0f, 0.6f, 0.2f, 1.0f};
    SetPaper(green, "grains/second.png", "grains/second-colour.png", true);
    EXPECT_EQ(Reports("onUndoStackStackEvent text(group#"), 1);
    EXPECT_EQ(Reports("onUndoStackStackEvent text(layer#0#1)"), 1);
    EXPECT_NE(Read(Layers_Get(0)), before);
    ASSERT_TRUE(PECanUndo());

    EXPECT_EQ(Reports("onUndoStackStackEvent text(paper)"), 1);

    // With mode 0 the second slot takes the alpha grain, so undoing must write grains/first.png
    // into it as well as into the global name.
    Layer_SetGrainMode(renderLayer, 2, 0);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(0)), before);
    EXPECT_FALSE(PECanUndo()) << "one step took the whole change back";
    // The green channel tells the papers apart: 1.0 in the white one, 0.6 in the green one.
    EXPECT_FLOAT_EQ(Layer_GetBackgroundColor(Layers_Get(0))[1], 1.0f);
    EXPECT_STREQ(paperAlphaGrain, "grains/first.png");
    EXPECT_STREQ(paperColorGrain, "grains/first-colour.png");
    EXPECT_STREQ(Layer_GetGrain2FileName(renderLayer), "grains/first.png");

    PERedo();
    Frame();
    EXPECT_FLOAT_EQ(Layer_GetBackgroundColor(Layers_Get(0))[1], 0.6f);
    EXPECT_STREQ(paperAlphaGrain, "grains/second.png");
    EXPECT_NE(Read(Layers_Get(0)), before);
}

// The brushes read the paper's image for their paper grain: an undone or
// redone change must hand them the paper it puts back.
TEST_F(Paper, UndoAndRedoGiveTheBrushesThePaperTheyPutBack)
{
    const float white[4] = {1, 1, 1, 1};
    // Both papers are white, so the file and grain names are what differ. This one is not
    // undoable, which leaves the second change as the step that PEUndo takes back.
    SetPaper(white, "grains/first.png", "grains/first-colour.png", false, "papers/first.png");
    SetPaper(white, "grains/second.png", "grains/second-colour.png", true, "papers/second.png");
    EXPECT_STREQ(BrushEnvironment_GetPaperFileName(), "papers/second.png");
    PEUndo();
    Frame();
    EXPECT_STREQ(BrushEnvironment_GetPaperFileName(), "papers/first.png");
    PERedo();
    Frame();
    EXPECT_STREQ(BrushEnvironment_GetPaperFileName(), "papers/second.png");
}

TEST_F(Paper, TheBrushFollowsThePaperGrainAndOtherRenderersAreLeftAlone)
{
    const float white[4] = {1, 1, 1, 1};
    Smudge* smudge = Smudge_Alloc();
    ASSERT_NE(smudge, nullptr);
    // The renderer is installed by hand through the globals, and its deallocator has to be set
    // with it so that the matching free function is used.
    currentRenderer = reinterpret_cast<Renderer*>(smudge);
    rendererDeallocator = Smudge_Free;
    SetPaper(white, "grains/a.png", "grains/c.png", false, "papers/Rough.paper.png");
    EXPECT_STREQ(Layer_GetBackgroundFileName(Layers_Get(0)), "papers/Rough.paper.png");
    EXPECT_STREQ(BrushEnvironment_GetPaperFileName(), "papers/Rough.paper.png");
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onPaperSet"}));

    Smudge_Free(smudge);
    Brush* brush = Brush_Alloc();
    ASSERT_NE(brush, nullptr);
    Brush_SetUsePaperTexture(brush, true);
    currentRenderer = reinterpret_cast<Renderer*>(brush);
    rendererDeallocator = Brush_Free;
    SetPaper(white, "grains/a.png", "grains/c.png", false, "papers/Smooth.paper.png");
    // The paper's own grain, or the fallback when that image is missing.
    std::string grain = Brush_GetTextureName(brush) ? Brush_GetTextureName(brush) : "";
    // The grain's name comes from the paper's own: papers/Smooth.paper.png leads to
    // papers/Smooth.grey.png. A brush without a texture name gives an empty string here and fails
    // the check.
    EXPECT_TRUE(grain == "papers/Smooth.grey.png" || grain == "grains/grain.interesting2Cblur.png") << grain;
}

TEST_F(Paper, ColourThatIsNotFourFloatsIsRefused)
{
    const float two[2] = {0.5f, 0.5f};
    auto shortColour = foundation::Ref<foundation::Object>::Adopt(CreateFloatData(nullptr, two, sizeof two));
    auto grain = Text("grains/a.png");
    LogCapture log;
    // The entry point is called directly because its data object carries a length, here two floats
    // or 8 bytes. PESetPaper takes a bare float pointer, so it can show just the null case,
    // reported as 0 bytes.
    PE_ENTRY(SetPaper)(nullptr, nullptr, nullptr, shortColour.Get(), grain.Get(), grain.Get(), handler.Get(), false);
    PESetPaper(nullptr, nullptr, grain.Get(), grain.Get(), handler.Get(), false);
    Frame();
    EXPECT_TRUE(log.Contains("SetPaper: refused a colour of 8 bytes"));
    EXPECT_TRUE(log.Contains("SetPaper: refused a colour of 0 bytes"));
    // The refusal comes before the event is logged, and the handler gets no answer either.
    EXPECT_FALSE(log.Contains("New event: SetPaper"));
    EXPECT_TRUE(handler->lines.empty());
}

TEST_F(Paper, PaperTexturesOfferOneNameToADryRenderLayer)
{
    // A non-zero angle first, so that the reset to 0 by PESetPaperTextures below can be seen.
    PESetPaperAngle(0.7f);
    EXPECT_FLOAT_EQ(Layer_GetGrain1Angle(renderLayer), 0.7f);

    Layer_SetWet(renderLayer, false);
    PESetPaperTextures(Text("papers/a.png:papers/b.png").Get());
    ASSERT_NE(paperTextures, nullptr);
    EXPECT_EQ(Array_Length(paperTextures), 2u);
    EXPECT_FLOAT_EQ(paperAngle, 0.0f);
    EXPECT_FLOAT_EQ(Layer_GetGrain1Angle(renderLayer), 0.0f);
    std::string chosen = Layer_GetGrain1FileName(renderLayer) ? Layer_GetGrain1FileName(renderLayer) : "";
    // The text is split at the colon into two names, and either may be the one chosen.
    EXPECT_TRUE(chosen == "papers/a.png" || chosen == "papers/b.png") << chosen;

    Layer_SetWet(renderLayer, true);
    PESetPaperTextures(Text("papers/c.png:papers/d.png").Get());
    EXPECT_EQ(Layer_GetGrain1FileName(renderLayer), nullptr) << "wet: no paper grain";
    ASSERT_NE(paperTextures, nullptr);
    EXPECT_EQ(Array_Length(paperTextures), 2u) << "kept for the next dry stroke";

    Layer_SetWet(renderLayer, false);
    // A null list drops the stored names and leaves the dry layer without a paper grain.
    PESetPaperTextures(nullptr);
    EXPECT_EQ(paperTextures, nullptr);
    EXPECT_EQ(Layer_GetGrain1FileName(renderLayer), nullptr);
}

} // namespace

// The document with the colour mixer palette itself (not a recording
// stand-in): the document reaches it through its mixer contract, gives it
// its end colours when its colours are known, keeps the colours the mixer
// mixes, and moves it with its palettes.
#include "PenolithDocumentTestSupport.h"

#include "panels/color-layers/PenolithColorMixerViewController.h"

#include "kit/Screen.h"

#include <cmath>

using foundation::Ref;
using P = PenolithDocumentPalette;

namespace {

class PenolithDocumentColorMixerTest : public PenolithDocumentTest {
protected:
    void SetUp() override
    {
        PenolithDocumentTest::SetUp();
        screen = kit::Screen::Make(1, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        RegisterWindows({P::ColorMixer});
        // The services the program gives the mixer, reaching this document.
        PenolithColorMixerServices services;
        services.documentColor0 = [this] { return document->color0(); };
        services.documentColor1 = [this] { return document->color1(); };
        services.setDocumentColor0 = [this](kit::Color c) { document->setColor0(c); };
        services.setDocumentColor1 = [this](kit::Color c) { document->setColor1(c); };
        services.currentScreen = [this] { return screen; };
        services.engineWrapper = [this] { return wrapper.Get(); };
        PenolithColorMixerViewController::registerStoryboard(services);
        document = MakeDocument();
        document->MakeWindowControllers();
    }
    void TearDown() override
    {
        document = nullptr;
        kit::Screen::SetScreens({});
        PenolithDocumentTest::TearDown();
    }
    PenolithColorMixerViewController* Mixer()
    {
        return foundation::As<PenolithColorMixerViewController>(document->colorMixerViewController());
    }

    Ref<kit::Screen> screen;
    Ref<PenolithDocument> document;
};

std::string Bytes(std::optional<kit::Color> color)
{
    if (!color)
        return "none";
    auto byte = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 255.0))); };
    return byte(color->red) + "," + byte(color->green) + "," + byte(color->blue);
}

TEST_F(PenolithDocumentColorMixerTest, TheDocumentsMixerIsTheMixerPalette)
{
    ASSERT_NE(Mixer(), nullptr);
    EXPECT_EQ(dynamic_cast<PenolithColorMixerContent*>(Mixer()), document->colorMixer());
    EXPECT_NE(document->paletteContent(P::ColorMixer), nullptr);
}

TEST_F(PenolithDocumentColorMixerTest, ItTakesTheDocumentsEndColoursAndTheDocumentKeepsWhatItMixes)
{
    PenolithColorMixerViewController* mixer = Mixer();
    ASSERT_TRUE(mixer && document->colorMixer());
    document->setColor0(kit::Color_MakeSRGB(1.0, 0.0, 0.0, 1.0));
    document->setColor1(kit::Color_MakeSRGB(0.0, 0.0, 1.0, 1.0));
    FakePE_Reset();
    document->notifyColorsCreation();
    EXPECT_EQ(document->colorMixer()->mixPosition(), PenolithColorMixerContent::positionMaximum);
    EXPECT_EQ(Bytes(mixer->mixColorView()->interpolatedColor()), "0,0,255");
    bool brushColour = false;
    for (const std::string& call : FakePE_Calls())
        brushColour = brushColour || call.rfind("PESetBrushColor(0, 0, 1)", 0) == 0;
    EXPECT_TRUE(brushColour);

    // A new bottom colour in the strip is the document's, to be saved.
    mixer->mixColorView()->setColor1(kit::Color_MakeSRGB(0.0, 1.0, 0.0, 1.0));
    EXPECT_EQ(Bytes(document->color1()), "0,255,0");
    EXPECT_EQ(Bytes(document->color0()), "255,0,0");

    // Swapping the last colours moves the mixer itself.
    document->swapLastColor();
    EXPECT_EQ(document->colorMixer()->mixPosition(), PenolithColorMixerContent::positionMinimum);
    EXPECT_EQ(Bytes(mixer->mixColorView()->interpolatedColor()), "255,0,0");
}

TEST_F(PenolithDocumentColorMixerTest, ResettingThePalettesPutsItBackInItsCorner)
{
    kit::Window* window = document->colorMixerWindowController()->GetWindow();
    ASSERT_TRUE(window);
    window->SetFrame(kit::RectMake(300, 300, window->Frame().size.width, window->Frame().size.height));
    document->resetPalettes();
    // 100 points from the right edge and 110 from the top, to its window's
    // right and top edges.
    const kit::Rect frame = window->Frame();
    EXPECT_DOUBLE_EQ(kit::RectMaxX(frame), 1280 - 100);
    EXPECT_DOUBLE_EQ(kit::RectMaxY(frame), 1024 - 110);
    // Moved again, a new screen arrangement brings it back there too.
    window->SetFrame(kit::RectMake(10, 10, frame.size.width, frame.size.height));
    document->addPalettesInCurrentScreen();
    EXPECT_DOUBLE_EQ(kit::RectMaxX(window->Frame()), 1280 - 100);
}

} // namespace

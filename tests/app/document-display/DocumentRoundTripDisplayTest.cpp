// A drawing saved as a package and opened again over the real engine, on
// screen (xvfb-run; skipped without a display): the layer pixels, the layer
// settings and the composite come back as they were saved, the package on
// disk holds exactly its entries, and the loaded document saves again
// without reading the engine.
//
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"
#include "support/RoundBrush.h"
#include "support/PeerPython.h"

#include "documents/document/PenolithDocument.h"
#include "documents/document/PenolithDocumentFiles.h"
#include "documents/document/PenolithDocumentLoader.h"
#include "documents/document/PenolithDocumentViewCanvas.h"
#include "documents/document/PenolithPackageReader.h"
#include "documents/document/PenolithPackageSave.h"

#include "platform/kit-display/DisplayTest.h"

#include "canvas/LayerExporter.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewDelegate.h"
#include "canvas/PenolithViewWrapperCanvas.h"
#include "canvas/PreviewExporter.h"
#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithPackageProperties.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Image.h"
#include "kit/SavePanel.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Mesa's shader disk cache off for this program, before any GL context
// exists (as the canvas display tests do).
const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

constexpr int DrawingWidth = 64;
constexpr int DrawingHeight = 48;

// Answers "set up" as the window controller does: a new document at once,
// an opened one once it is loaded.
class DocumentDelegate : public PenolithViewDelegate {
public:
    bool isDocumentSetup() override { return documentSetup; }
    void engineReady() override { ++readyCount; }
    void dryWasEnabled() override {}
    void dryWasDisabled() override {}
    void layerWasEdited() override {}
    void documentWasEdited() override {}
    void currentFrameWasEdited() override {}
    bool isBrushEditorHidden() override { return true; }
    void showBrushEditor(int) override {}
    void hideBrushEditor() override {}
    bool isColorPickerHidden() override { return true; }
    void showColorPicker() override {}
    void hideColorPicker() override {}
    kit::Rect cursorRect() override { return kit::Rect{}; }
    void shiftRuler(bool) override {}
    void togglePalette() override {}

    bool documentSetup = true;
    int readyCount = 0;
};

// A document's containers, and the handler the engine answers layer images
// on, as the document object is.
class RoundTripDocument final : public foundation::Object {
    FOUNDATION_CLASS(RoundTripDocument)

    void onLayerBasePNGSet(foundation::Object* arguments)
    {
        PenolithDocumentLoader_LayerBasePNGSet(arguments, Files(), wrapper);
    }
    PenolithDocumentFiles Files() const
    {
        return PenolithDocumentFiles{metaDataDict.Get(), imageNamesDict.Get(), modifiedLayers.Get()};
    }

    Ref<foundation::Dictionary> metaDataDict = foundation::Dictionary::Make();
    Ref<foundation::Dictionary> imageNamesDict = foundation::Dictionary::Make();
    Ref<foundation::Array> modifiedLayers = foundation::Array::Make();
    PenolithEngineWrapper* wrapper = nullptr;
};

} // namespace

const foundation::Class* RoundTripDocument::StaticClass()
{
    static const foundation::Class type(
        "RoundTripDocument", foundation::Object::StaticClass(),
        {foundation::Method("onLayerBasePNGSet:", &RoundTripDocument::onLayerBasePNGSet)});
    return &type;
}

namespace {

// Layer 1's pixels: a translucent red left half, an opaque blue right half
// (straight alpha in the file).
Ref<foundation::Data> PatternPNG(QColor left, QColor right)
{
    QImage pixels(DrawingWidth, DrawingHeight, QImage::Format_RGBA8888);
    for (int y = 0; y < DrawingHeight; ++y)
        for (int x = 0; x < DrawingWidth; ++x)
            pixels.setPixelColor(x, y, x < DrawingWidth / 2 ? left : right);
    Ref<kit::Image> image = kit::Image::Make(pixels);
    return image ? image->EncodedData("png") : nullptr;
}

const uint8_t* PixelOf(const kit::Image* image, int x, int y)
{
    return image->Pixels().constBits() + static_cast<size_t>(y) * image->Pixels().bytesPerLine() + x * 4;
}

void ExpectPixel(const kit::Image* image, int x, int y, std::vector<int> expected, int tolerance)
{
    ASSERT_NE(image, nullptr);
    const uint8_t* pixel = PixelOf(image, x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(std::abs(pixel[c] - expected[c]), tolerance) << "pixel " << x << ", " << y << " component " << c;
}

class DocumentRoundTripDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            GTEST_SKIP() << "no display";
        char pattern[] = "/tmp/penolith-round-trip-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        ASSERT_FALSE(folder.empty());
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");

        window = foundation::MakeRef<kit::Window>(kit::RectMake(200, 200, 160, 120),
                                                  kit::WindowStyleTitled | kit::WindowStyleResizable);
        canvas = PenolithView::make(kit::RectMake(0, 0, 160, 120));
        canvas->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
        canvas->setDelegate(&delegate);
        canvas->setConfiguredDrawableSize(kit::SizeMake(DrawingWidth, DrawingHeight));
        window->ContentView()->AddSubview(canvas.Get());
        window->MakeKeyAndOrderFront();
        DisplayTest_ProcessUntil([&] { return canvas->isReady() && canvas->Context(); });
        ASSERT_TRUE(canvas->isReady());

        adapter = std::make_unique<PenolithViewWrapperCanvas>(canvas.Get());
        documentCanvas = std::make_unique<PenolithDocumentViewCanvas>(canvas.Get());
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(static_cast<uint64_t>(PEGetLayerCount()));
        wrapper->setViewToRefresh(adapter.get());
        wrapper->setReady(true);
        wrapper->setModifiedLayersProvider([this]() -> foundation::Array* {
            return current ? current->modifiedLayers.Get() : nullptr;
        });
    }

    void TearDown() override
    {
        if (canvas) {
            canvas->PerformWithContext([] { PEInitUndoManager(); });
            canvas->performDrawRect();
            PESetUndoStackHandler(nullptr);
            EXPECT_TRUE(WrapperEngineTest_WaitForUndoWriter());
            wrapper->setViewToRefresh(nullptr);
            canvas->reset();
            canvas->setDelegate(nullptr);
            window->OrderOut();
            canvas->RemoveFromSuperview();
            canvas = nullptr;
            window = nullptr;
        }
        wrapper.Reset();
        adapter.reset();
        documentCanvas.reset();
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    // Three layers: the paper layer, the pattern at half opacity, and an
    // opaque green layer, hidden; layer 2 current.
    void PaintDrawing()
    {
        wrapper->setPaper("Plain", nullptr);
        wrapper->setCurrentLayerIndex(1);
        PESetLayerBasePNG(1, PatternPNG(QColor(255, 0, 0, 128), QColor(0, 0, 255)).Get(), nullptr);
        wrapper->addLayer();
        PESetLayerBasePNG(2, PatternPNG(QColor(0, 255, 0), QColor(0, 255, 0)).Get(), nullptr);
        canvas->performDrawRect();
        wrapper->setLayerOpacity(50.0, 1, true);
        wrapper->setLayerHidden(true, 2);
        wrapper->setCurrentLayerIndex(2);
        canvas->performDrawRect();
        ASSERT_EQ(PEGetLayerCount(), 3);
    }

    Ref<kit::Image> Composite()
    {
        Ref<PreviewExporter> exporter =
            PreviewExporter::exporterWithCanvas(adapter.get(), DrawingWidth, DrawingHeight, false);
        return exporter ? foundation::RetainRef(exporter->resultImage()) : nullptr;
    }
    Ref<kit::Image> LayerPixels(int index)
    {
        Ref<LayerExporter> exporter = LayerExporter::exporterWithCanvas(adapter.get(), index, DrawingWidth, DrawingHeight);
        return exporter ? foundation::RetainRef(exporter->resultImage()) : nullptr;
    }

    bool Save(RoundTripDocument* document, const std::string& path)
    {
        PenolithPackageSaveSources sources;
        sources.wrapper = wrapper.Get();
        sources.canvas = documentCanvas.get();
        sources.documentSize = kit::SizeMake(DrawingWidth, DrawingHeight);
        PenolithPackageParts parts;
        PenolithPackageContents contents;
        kit::Error error;
        std::string reason;
        return PenolithPackageSave_Prepare(document->Files(), sources, &parts, &error) &&
               PenolithPackageSave_Assemble(document->metaDataDict.Get(), parts, &contents, &error) &&
               PenolithPackageFolder_Write(contents, path, &reason);
    }

    // What opening the package and showing it in a new window does: the
    // canvas starts over, the package is read, and the canvas counts the
    // engine ready once the layers are loaded.
    void OpenAndLoad(RoundTripDocument* document, const std::string& path)
    {
        delegate.documentSetup = false;
        canvas->reset();
        PenolithPackageFolderFiles files;
        std::string reason;
        ASSERT_TRUE(PenolithPackageFolder_Read(path, &files, &reason)) << reason;
        PenolithPackageReadResult read = PenolithPackageReader_Read(files, document->Files(), wrapper.Get(), nullptr);
        ASSERT_TRUE(read.success);
        ASSERT_EQ(read.documentSize.width, DrawingWidth);
        ASSERT_EQ(read.documentSize.height, DrawingHeight);

        PenolithDocumentLoad load;
        load.files = document->Files();
        load.documentSize = read.documentSize;
        load.canvas = documentCanvas.get();
        load.wrapper = wrapper.Get();
        load.handler = document;
        PenolithDocumentLoader_LoadImages(load);
        delegate.documentSetup = true;
        canvas->performDrawRect();
        ASSERT_TRUE(canvas->isReady());
    }

    foundation::AutoreleasePool pool;
    std::string folder;
    DocumentDelegate delegate;
    Ref<kit::Window> window;
    Ref<PenolithView> canvas;
    std::unique_ptr<PenolithViewWrapperCanvas> adapter;
    std::unique_ptr<PenolithDocumentViewCanvas> documentCanvas;
    Ref<PenolithEngineWrapper> wrapper;
    RoundTripDocument* current = nullptr;
};

TEST_F(DocumentRoundTripDisplayTest, ASavedDrawingOpensWithItsPixelsAndSettings)
{
    Ref<RoundTripDocument> saved = foundation::AdoptRef(new RoundTripDocument());
    saved->wrapper = wrapper.Get();
    current = saved.Get();
    PaintDrawing();
    Ref<kit::Image> compositeBefore = Composite();
    ASSERT_TRUE(compositeBefore);

    std::string path = folder + "/Drawing.pnt";
    ASSERT_TRUE(Save(saved.Get(), path));
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        entries.push_back(std::filesystem::relative(entry.path(), path).string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Layer~0.png", "Layer~1.png", "Layer~2.png", "Properties.plist",
                                                 "QuickLook", "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"}));

    Ref<RoundTripDocument> opened = foundation::AdoptRef(new RoundTripDocument());
    opened->wrapper = wrapper.Get();
    current = opened.Get();
    OpenAndLoad(opened.Get(), path);

    ASSERT_EQ(PEGetLayerCount(), 3);
    WrapperEngineTest_ExpectInStep(*wrapper, "after loading");
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(1), 50.0);
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(2));
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    // The settings made while loading are no edits.
    EXPECT_EQ(opened->modifiedLayers->Count(), 0u);

    // Premultiplied in the engine again: red 255 at alpha 128 is 128.
    Ref<kit::Image> layer1 = LayerPixels(1);
    ExpectPixel(layer1.Get(), 5, 5, {128, 0, 0, 128}, 1);
    ExpectPixel(layer1.Get(), 50, 40, {0, 0, 255, 255}, 0);
    Ref<kit::Image> layer2 = LayerPixels(2);
    ExpectPixel(layer2.Get(), 10, 10, {0, 255, 0, 255}, 0);

    Ref<kit::Image> compositeAfter = Composite();
    ASSERT_TRUE(compositeAfter);
    for (int y : {4, 40})
        for (int x : {4, 60}) {
            const uint8_t* before = PixelOf(compositeBefore.Get(), x, y);
            ExpectPixel(compositeAfter.Get(), x, y, {before[0], before[1], before[2], before[3]}, 2);
        }
    // The hidden green layer stays out of the composite: half-opaque blue
    // over the white paper has as much red as green.
    const uint8_t* blueOverPaper = PixelOf(compositeAfter.Get(), 60, 40);
    EXPECT_NEAR(blueOverPaper[0], blueOverPaper[1], 2);
    EXPECT_GT(blueOverPaper[2], blueOverPaper[1] + 60);

    // Saving the unchanged document again reads nothing back: the package
    // gets the bytes that were loaded.
    Ref<foundation::Data> loadedLayer1 =
        foundation::RetainRef(foundation::As<foundation::Data>(opened->imageNamesDict->ObjectForKey("Layer~1.png")));
    ASSERT_TRUE(loadedLayer1);
    std::string again = folder + "/Again.pnt";
    ASSERT_TRUE(Save(opened.Get(), again));
    Ref<foundation::Data> written = foundation::Data::MakeWithContentsOfFile((again + "/Layer~1.png").c_str());
    EXPECT_TRUE(foundation::IsEqual(written.Get(), loadedLayer1.Get()));
    current = nullptr;
}

// A stroke on layer 1 ends and the save comes before any frame drew the
// end: the engine holds the layer read back until the stroke is committed.
// The save waits for that answer, so the package keeps layer 1 with the
// stroke instead of dropping its image.
TEST_F(DocumentRoundTripDisplayTest, ASaveRightAfterAStrokeEndsKeepsThatLayer)
{
    Ref<RoundTripDocument> document = foundation::AdoptRef(new RoundTripDocument());
    document->wrapper = wrapper.Get();
    current = document.Get();
    PaintDrawing();
    std::string first = folder + "/First.pnt";
    ASSERT_TRUE(Save(document.Get(), first));
    ASSERT_TRUE(std::filesystem::exists(first + "/Layer~1.png"));

    const float black[3] = {0.0f, 0.0f, 0.0f};
    RoundBrush_Install(6.0f, black);
    wrapper->setCurrentLayerIndex(1);
    canvas->performDrawRect();
    PEOnTouchBegan(20, 60, 1000);
    canvas->performDrawRect();
    for (int step = 1; step <= 6; ++step) {
        PEOnTouchMoved(20.0f + step * 20.0f, 60, 1000 + step * 16);
        canvas->performDrawRect();
    }
    PEOnTouchEnded(140, 60, 1120);
    document->modifiedLayers->AddObject(foundation::Number::MakeInt(1).Get());

    std::string second = folder + "/Second.pnt";
    ASSERT_TRUE(Save(document.Get(), second));
    Ref<foundation::Data> written = foundation::Data::MakeWithContentsOfFile((second + "/Layer~1.png").c_str());
    ASSERT_TRUE(written) << "layer 1 was dropped from the package";
    QImage saved = QImage::fromData(written->Bytes(), static_cast<int>(written->Length()))
                       .convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(saved.width(), DrawingWidth);
    // The package holds what the engine's layer holds now, stroke included.
    Ref<kit::Image> engineLayer = LayerPixels(1);
    ASSERT_TRUE(engineLayer);
    QImage straight = engineLayer->Pixels().convertToFormat(QImage::Format_RGBA8888);
    int differing = 0;
    for (int y = 0; y < DrawingHeight; ++y)
        for (int x = 0; x < DrawingWidth; ++x)
            differing += std::abs(qAlpha(saved.pixel(x, y)) - qAlpha(straight.pixel(x, y))) > 1 ? 1 : 0;
    EXPECT_EQ(differing, 0);
    Ref<foundation::Data> before = foundation::Data::MakeWithContentsOfFile((first + "/Layer~1.png").c_str());
    EXPECT_FALSE(foundation::IsEqual(before.Get(), written.Get())) << "the stroke is not in the saved layer";
    current = nullptr;
}

// The same through the document object, as the platform's save and open
// drive it: SaveToPath prepares the package and writes its file wrapper,
// ReadFromPath reads it back behind the activity indicator, and
// loadDocumentImages hands it to the engine.
TEST_F(DocumentRoundTripDisplayTest, TheDocumentObjectSavesAndOpensItsPackage)
{
    Ref<PenolithDocument> saved = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(saved);
    wrapper->setReady(true);
    saved->setPenolithView(canvas.Get());
    saved->setDocumentSize(kit::SizeMake(DrawingWidth, DrawingHeight));
    // The paper chosen in the new-document sheet.
    saved->setPaper(std::string("finegrain"), kit::Color{1.0, 0.8, 0.6, 1.0});
    PaintDrawing();
    Ref<kit::Image> compositeBefore = Composite();
    ASSERT_TRUE(compositeBefore);

    std::string path = folder + "/Document.pnt";
    kit::Error error;
    ASSERT_TRUE(saved->SaveToPath(path, "com.morvane.penolith", kit::SaveOperation::SaveAs, &error))
        << error.localizedDescription;
    EXPECT_EQ(saved->loadedFormat(), 0);
    EXPECT_TRUE(std::filesystem::exists(path + "/QuickLook/Thumbnail.png"));
    EXPECT_TRUE(std::filesystem::exists(path + "/Layer~2.png"));
    saved->setPenolithView(nullptr);

    Ref<PenolithDocument> opened = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(opened);
    delegate.documentSetup = false;
    canvas->reset();
    ASSERT_TRUE(opened->ReadFromPath(path, "com.morvane.penolith", &error)) << error.localizedDescription;
    EXPECT_EQ(opened->documentSize().width, DrawingWidth);
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    ASSERT_NE(opened->documentFileWrapper(), nullptr);
    opened->setPenolithView(canvas.Get());
    opened->loadDocumentImages();
    EXPECT_TRUE(opened->loaded());
    delegate.documentSetup = true;
    canvas->performDrawRect();
    ASSERT_TRUE(canvas->isReady());

    WrapperEngineTest_ExpectInStep(*wrapper, "after loading through the document");
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(2));
    Ref<kit::Image> compositeAfter = Composite();
    ASSERT_TRUE(compositeAfter);
    const uint8_t* before = PixelOf(compositeBefore.Get(), 4, 4);
    ExpectPixel(compositeAfter.Get(), 4, 4, {before[0], before[1], before[2], before[3]}, 2);

    // Saved again, the opened document keeps the paper it was made with.
    opened->modifiedLayers()->AddObject(foundation::Number::MakeInt(1).Get());
    std::string again = folder + "/Again.pnt";
    ASSERT_TRUE(opened->SaveToPath(again, "com.morvane.penolith", kit::SaveOperation::SaveAs, &error))
        << error.localizedDescription;
    Ref<foundation::Data> plist = foundation::Data::MakeWithContentsOfFile((again + "/Properties.plist").c_str());
    Ref<foundation::Dictionary> properties = PenolithPackageProperties_Read(plist.Get(), nullptr);
    ASSERT_TRUE(properties);
    EXPECT_EQ(PenolithPackageProperties_PaperName(properties.Get()), std::optional<std::string>("finegrain"));
    EXPECT_EQ(PenolithPackageProperties_PaperColor(properties.Get()),
              (std::optional<std::array<int64_t, 4>>({255, 204, 153, 255})));
    EXPECT_TRUE(std::filesystem::exists(again + "/Layer~2.png"));
    opened->setPenolithView(nullptr);
}

// What another program reads of a file: the command's standard output.
std::string ReaderOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), read);
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// The Export As commands of the document, answered in their save panels,
// write files that Pillow and psd-tools read: the flattened pictures at the
// document's size (the JPEG white where no paper shows, not black), the PSD
// with its three layers, and one PNG per layer in the chosen folder.
TEST_F(DocumentRoundTripDisplayTest, EveryExportWritesAFileOtherReadersOpen)
{
    Ref<PenolithDocument> document = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(document);
    wrapper->setReady(true);
    document->setPenolithView(canvas.Get());
    document->setDocumentSize(kit::SizeMake(DrawingWidth, DrawingHeight));
    PaintDrawing();
    // No paper under the drawing: the JPEG must lay it over white.
    wrapper->setLayerHidden(true, 0);
    canvas->performDrawRect();

    std::string chosen;
    kit::SavePanel_SetResponder([&](kit::SavePanel*) { return chosen; });
    auto exportWith = [&](const char* action, const std::string& path) {
        chosen = path;
        document->PerformSelector(action, nullptr);
        return DisplayTest_ProcessUntil([&] { return std::filesystem::exists(path); });
    };
    const std::string python = "/usr/bin/python3 -c ";
    ASSERT_TRUE(exportWith("exportToJPG:", folder + "/Drawing.jpg"));
    // Translucent red over white is pink; over black it would be dark red.
    // (The PNG below: opaque blue at half opacity over white.)
    EXPECT_EQ(ReaderOutput(python + "'from PIL import Image; i = Image.open(\"" + folder +
                  "/Drawing.jpg\"); r, g, b = i.convert(\"RGB\").getpixel((5, 5)); "
                  "print(i.format, i.size, r > 200 and g > 90 and b > 90)'"),
              "JPEG (64, 48) True");
    ASSERT_TRUE(exportWith("exportToPNG:", folder + "/Drawing.png"));
    EXPECT_EQ(ReaderOutput(python + "'from PIL import Image; i = Image.open(\"" + folder +
                  "/Drawing.png\"); print(i.format, i.size, i.convert(\"RGBA\").getpixel((50, 40)))'"),
              "PNG (64, 48) (127, 127, 255, 255)");
    ASSERT_TRUE(exportWith("exportToPSD:", folder + "/Drawing.psd"));
    EXPECT_EQ(ReaderOutput(python + "'from psd_tools import PSDImage; p = PSDImage.open(\"" + folder +
                  "/Drawing.psd\"); print(p.width, p.height, len(list(p)), [l.visible for l in p])'"),
              "64 48 3 [False, True, False]");
    std::filesystem::create_directories(folder + "/Layers");
    ASSERT_TRUE(exportWith("exportLayers:", folder + "/Layers") &&
                DisplayTest_ProcessUntil([&] { return std::filesystem::exists(folder + "/Layers/Layer~1.Normal.50.Visible.png"); }));
    EXPECT_EQ(ReaderOutput(python + "'import glob; from PIL import Image; print(sorted((f.split(\"/\")[-1], Image.open(f).size) for f in glob.glob(\"" +
                  folder + "/Layers/*.png\")))'"),
              "[('Layer~0.Normal.100.Hidden.png', (64, 48)), ('Layer~1.Normal.50.Visible.png', (64, 48)), "
              "('Layer~2.Normal.100.Hidden.png', (64, 48))]");
    kit::SavePanel_SetResponder(nullptr);
    document->setPenolithView(nullptr);
}

// The package's layer files, encoded side by side on worker threads, are
// PNGs Pillow reads with the layers' straight colours, and the zipped form is
// an archive Python's zipfile checks and lists, its layers again images.
TEST_F(DocumentRoundTripDisplayTest, TheSavedLayersAndTheZippedFormOpenInOtherPrograms)
{
    if (!PeerPython_Has({"PIL", "zipfile"}))
        GTEST_SKIP() << PeerPythonPath << " with Pillow is not there";
    Ref<PenolithDocument> saved = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(saved);
    wrapper->setReady(true);
    saved->setPenolithView(canvas.Get());
    saved->setDocumentSize(kit::SizeMake(DrawingWidth, DrawingHeight));
    PaintDrawing();
    kit::Error error;
    const std::string package = folder + "/Layers.pnt";
    ASSERT_TRUE(saved->SaveToPath(package, "com.morvane.penolith", kit::SaveOperation::SaveAs, &error))
        << error.localizedDescription;
    PeerPythonResult layers = PeerPython_Run(R"(
import sys
from PIL import Image
for i in range(3):
    image = Image.open(sys.argv[1] + "/Layer~%d.png" % i)
    image.load()
    print(image.format, image.mode, image.size, image.getpixel((5, 5)) if i else "", image.getpixel((50, 40)) if i else "")
)",
                                             {package});
    ASSERT_EQ(layers.status, 0);
    EXPECT_EQ(layers.output, "PNG RGBA (64, 48)  \n"
                             "PNG RGBA (64, 48) (255, 0, 0, 128) (0, 0, 255, 255)\n"
                             "PNG RGBA (64, 48) (0, 255, 0, 255) (0, 255, 0, 255)\n");

    const std::string zipped = folder + "/Layers.pnz";
    ASSERT_TRUE(saved->SaveToPath(zipped, "com.morvane.penolithzip", kit::SaveOperation::SaveTo, &error))
        << error.localizedDescription;
    PeerPythonResult archive = PeerPython_Run(R"(
import io, sys, zipfile
from PIL import Image
with zipfile.ZipFile(sys.argv[1]) as z:
    print(z.testzip())
    names = sorted(n for n in z.namelist() if not n.endswith("/"))
    print(names)
    image = Image.open(io.BytesIO(z.read("Layer~1.png")))
    image.load()
    print(image.size, image.getpixel((50, 40)))
)",
                                              {zipped});
    ASSERT_EQ(archive.status, 0);
    EXPECT_EQ(archive.output, "None\n"
                              "['Layer~0.png', 'Layer~1.png', 'Layer~2.png', 'Properties.plist', "
                              "'QuickLook/Preview.jpg', 'QuickLook/Thumbnail.png']\n"
                              "(64, 48) (0, 0, 255, 255)\n");
    saved->setPenolithView(nullptr);
}

// The single-file types, saved through the document as the platform's save
// drives it, and read back from disk: the flat images hold the flattened
// visible layers at the document size, the PSD and the zipped form their
// own headers, and the zipped file opens again as the three-layer drawing.
TEST_F(DocumentRoundTripDisplayTest, TheDocumentSavesEverySingleFileType)
{
    Ref<PenolithDocument> saved = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(saved);
    wrapper->setReady(true);
    saved->setPenolithView(canvas.Get());
    saved->setDocumentSize(kit::SizeMake(DrawingWidth, DrawingHeight));
    PaintDrawing();
    Ref<kit::Image> composite = Composite();
    ASSERT_TRUE(composite);

    auto bytesOf = [](const std::string& path) {
        Ref<foundation::Data> data = foundation::Data::MakeWithContentsOfFile(path.c_str());
        return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
    };
    struct Case {
        const char* type;
        const char* name;
        std::string signature;
        int tolerance; // -1: not decoded here
    };
    const Case cases[] = {
        {"public.png", "Drawing.png", std::string("\x89PNG\r\n\x1a\n", 8), 2},
        {"public.jpeg", "Drawing.jpg", std::string("\xff\xd8\xff", 3), 16},
        {"public.tiff", "Drawing.tiff", std::string("", 0), -1},
        {"com.adobe.photoshop-image", "Drawing.psd", std::string("8BPS\0\1", 6), -1},
        {"com.morvane.penolithzip", "Drawing.pnz", std::string("PNZ_\1\0\0\0", 8), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string path = folder + "/" + c.name;
        kit::Error error;
        ASSERT_TRUE(saved->SaveToPath(path, c.type, kit::SaveOperation::SaveTo, &error)) << error.localizedDescription;
        std::string bytes = bytesOf(path);
        ASSERT_GT(bytes.size(), 32u);
        if (std::string(c.type) == "public.tiff")
            EXPECT_TRUE(bytes.compare(0, 4, std::string("II*\0", 4)) == 0 || bytes.compare(0, 4, std::string("MM\0*", 4)) == 0);
        else
            EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);
        if (c.tolerance >= 0) {
            QImage read = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))
                              .convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(read.width(), DrawingWidth);
            ASSERT_EQ(read.height(), DrawingHeight);
            for (int y : {4, 40})
                for (int x : {4, 60}) {
                    const uint8_t* expected = PixelOf(composite.Get(), x, y);
                    QColor pixel = read.pixelColor(x, y);
                    EXPECT_NEAR(pixel.red(), expected[0], c.tolerance) << x << ", " << y;
                    EXPECT_NEAR(pixel.green(), expected[1], c.tolerance) << x << ", " << y;
                    EXPECT_NEAR(pixel.blue(), expected[2], c.tolerance) << x << ", " << y;
                }
        }
        if (std::string(c.type) == "com.adobe.photoshop-image") {
            // Big-endian height then width after the signature, version and reserved bytes.
            auto be32 = [&](size_t at) {
                return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                       (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
            };
            EXPECT_EQ(be32(14), uint32_t(DrawingHeight));
            EXPECT_EQ(be32(18), uint32_t(DrawingWidth));
        }
    }
    // A flat image of a drawing read as the package keeps the package form.
    EXPECT_EQ(saved->loadedFormat(), 0);
    saved->setPenolithView(nullptr);

    Ref<PenolithDocument> opened = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(opened);
    delegate.documentSetup = false;
    canvas->reset();
    kit::Error error;
    ASSERT_TRUE(opened->ReadFromPath(folder + "/Drawing.pnz", "com.morvane.penolithzip", &error))
        << error.localizedDescription;
    EXPECT_EQ(opened->documentSize().width, DrawingWidth);
    EXPECT_EQ(opened->documentSize().height, DrawingHeight);
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    opened->setPenolithView(canvas.Get());
    opened->loadDocumentImages();
    EXPECT_TRUE(opened->loaded());
    delegate.documentSetup = true;
    canvas->performDrawRect();
    ASSERT_TRUE(canvas->isReady());
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(2));
    Ref<kit::Image> reopened = Composite();
    ASSERT_TRUE(reopened);
    const uint8_t* before = PixelOf(composite.Get(), 60, 40);
    ExpectPixel(reopened.Get(), 60, 40, {before[0], before[1], before[2], before[3]}, 2);
    opened->setPenolithView(nullptr);
}

} // namespace

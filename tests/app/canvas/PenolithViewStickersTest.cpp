// The canvas's image import: trimming, the engine calls of an import and of
// lifting the layer, the refusals of images that cannot or must not be
// imported, and what drops the canvas accepts and performs.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithViewEventHandlerDraw.h"

#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "kit/DraggingInfo.h"
#include "kit/Image.h"

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using foundation::Ref;

namespace {

// A transparent w x h picture with the opaque rectangle (column, row, width,
// height) painted in `color`.
QImage Picture(int w, int h, QRect opaque, QColor color = QColor(200, 40, 10))
{
    QImage picture(w, h, QImage::Format_RGBA8888);
    // A new QImage has uninitialised pixels, so it is cleared before the rectangle is painted.
    picture.fill(Qt::transparent);
    // QRect's right and bottom are inclusive, left + width - 1, hence the <= in both loops:
    // QRect(10, 20, 20, 20) paints columns 10 to 29 and rows 20 to 39. A default QRect has right
    // and bottom at -1, so the loops do not run and the picture stays fully transparent.
    for (int y = opaque.top(); y <= opaque.bottom(); ++y)
        for (int x = opaque.left(); x <= opaque.right(); ++x)
            picture.setPixelColor(x, y, color);
    return picture;
}

// Encodes in memory through a QBuffer that writes into the byte array, so tests can use the same
// bytes as a file's content or as dropped data.
std::vector<uint8_t> PNGBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The checksum that PNG puts after each chunk. AnnouncingPNG needs it to be right, or a reader
// could reject the header for its checksum and never get to the announced size.
uint32_t CRC32(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        // Each round shifts out one bit. The mask 0 - (crc & 1) is all ones when that bit is set
        // and zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the high byte first: 20000, which is 0x4E20, becomes 00 00 4E 20.
void PutBigEndian(std::vector<uint8_t>* out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG that announces width x height in a well-formed header and then ends.
std::vector<uint8_t> AnnouncingPNG(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The type is kept together with the data because the checksum covers both, while the length
    // written before them counts the data alone.
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    PutBigEndian(&chunk, width);
    PutBigEndian(&chunk, height);
    // Bit depth 8 and color type 6 (RGBA), then the default compression and filter methods and no
    // interlacing. With two sizes of four bytes, these five bring the data to the 13 announced
    // below.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    PutBigEndian(&png, 13);
    png.insert(png.end(), chunk.begin(), chunk.end());
    PutBigEndian(&png, CRC32(chunk.data(), chunk.size()));
    // An empty data chunk, where a reader stops reading the header.
    const uint8_t data[] = {'I', 'D', 'A', 'T'};
    PutBigEndian(&png, 0);
    png.insert(png.end(), data, data + 4);
    PutBigEndian(&png, CRC32(data, 4));
    return png;
}

// Fixture with the real draw handler and a fake engine. The bytes passed to PECreateSticker are
// captured, so a test can decode the sticker and check its pixels instead of just noting that a
// call happened.
class PenolithViewStickersTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        // The folder may remain from an earlier test, so the result of mkdir is not looked at;
        // WriteFile replaces files of the same name.
        folder = foundation::TemporaryDirectory() + "/stickers-test";
        ::mkdir(folder.c_str(), 0700);
        MakeReady();
        canvas->setMode(PenolithViewModeDraw); // the real draw handler
        // Runs when the canvas calls PECreateSticker and copies the bytes out of the request,
        // since the request need not outlive the call. The ASSERT leaves this lambda, not the
        // test.
        FakePE_SetRequestScript("PECreateSticker", [this](const FakePERequest& request) {
            auto* data = dynamic_cast<foundation::Data*>(request.objects.at(0).Get());
            ASSERT_NE(data, nullptr);
            stickerPNG.assign(data->Bytes(), data->Bytes() + data->Length());
        });
        // Discards the lines logged by the set-up, so that the tests see just the calls they
        // cause.
        log.Take();
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = folder + "/" + name;
        // Binary mode keeps the bytes as they are. The stream is closed when the function returns,
        // so the file is complete by the time the caller uses the path. An empty vector gives an
        // empty file, which one of the refusal cases needs.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static kit::DragItem URLItem(const std::string& path)
    {
        kit::DragItem item;
        item.fileURL = "file://" + path;
        return item;
    }
    static kit::DragItem DataItem(std::vector<uint8_t> bytes)
    {
        kit::DragItem item;
        item.imageData = std::move(bytes);
        return item;
    }
    static Ref<kit::DraggingInfo> Drag(std::vector<kit::DragItem> items)
    {
        return kit::DraggingInfo::Make(std::move(items));
    }

    // The sticker the engine was given, decoded.
    QImage Sticker() const
    {
        // If no sticker was created, the bytes are empty, decoding fails and the image is null
        // with size 0 x 0, so the size checks in the tests fail plainly.
        QImage decoded;
        decoded.loadFromData(stickerPNG.data(), static_cast<int>(stickerPNG.size()), "PNG");
        return decoded;
    }

    std::string folder;
    // Not cleared between imports. A test that imports twice should use different sizes, or the
    // first sticker could pass for the second.
    std::vector<uint8_t> stickerPNG;
};

TEST_F(PenolithViewStickersTest, TrimmingKeepsTheBoxOfTheVisiblePixels)
{
    // The rows put the visible box inside the picture, in its last and first corner, over the
    // whole of it and along one full column. An error of one in the inclusive bounds would show at
    // the edges.
    struct Case {
        int w, h;
        QRect opaque;
        int width, height;
    } cases[] = {
        {100, 100, QRect(10, 20, 20, 20), 20, 20},
        {100, 100, QRect(99, 99, 1, 1), 1, 1},
        {100, 100, QRect(0, 0, 1, 1), 1, 1},
        {7, 3, QRect(0, 0, 7, 3), 7, 3},
        {50, 40, QRect(5, 0, 1, 40), 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " opaque at " << c.opaque.x() << "," << c.opaque.y());
        Ref<kit::Image> image = kit::Image::Make(Picture(c.w, c.h, c.opaque));
        Ref<kit::Image> trimmed = PenolithView::autocroppedImage(image.Get());
        ASSERT_TRUE(trimmed);
        EXPECT_EQ(trimmed->Pixels().width(), c.width);
        EXPECT_EQ(trimmed->Pixels().height(), c.height);
        // The trimmed image has as many points as pixels, so both sizes must equal the box.
        EXPECT_EQ(trimmed->GetSize().width, c.width);
        EXPECT_EQ(trimmed->GetSize().height, c.height);
        // The first pixel being opaque shows that the crop starts at the box's corner; a box of
        // the right size in the wrong place would fail here.
        EXPECT_EQ(trimmed->Pixels().pixelColor(0, 0), QColor(200, 40, 10));
    }
    // A faint pixel counts; a two-point picture of 4 x 4 pixels is trimmed
    // in pixels, one point each.
    QImage faint = Picture(4, 4, QRect(0, 0, 0, 0));
    // The rectangle above has no area, so these two pixels with alpha 1 of 255 are the only
    // visible ones. They span columns 1 to 3 and rows 2 to 3, which gives the 3 x 2 expected
    // below.
    faint.setPixelColor(1, 2, QColor(0, 0, 0, 1));
    faint.setPixelColor(3, 3, QColor(0, 0, 0, 1));
    Ref<kit::Image> trimmed = PenolithView::autocroppedImage(kit::Image::Make(faint, kit::SizeMake(2, 2)).Get());
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->Pixels().width(), 3);
    EXPECT_EQ(trimmed->Pixels().height(), 2);
    // At the source's scale of two pixels per point this would be 1.5; the trimmed image drops
    // that scale.
    EXPECT_EQ(trimmed->GetSize().width, 3);
    // Nothing visible: nothing to trim to.
    EXPECT_FALSE(PenolithView::autocroppedImage(kit::Image::Make(Picture(30, 30, QRect())).Get()));
    // No image is treated like an image with nothing visible: the result is null, which the caller
    // has to check.
    EXPECT_FALSE(PenolithView::autocroppedImage(nullptr));
}

TEST_F(PenolithViewStickersTest, AnImportDriesTrimsCreatesTheStickerDrawsAndAsksForItsOutline)
{
    // The index 2 comes back as the first argument of PEGetLayerCurrentRawData below, which shows
    // that the outline is read from the layer the engine reports.
    FakePE_SetAnswer("PEGetLayerIndex", {2});
    Ref<kit::Image> image = kit::Image::Make(Picture(100, 100, QRect(10, 20, 20, 20)));
    ASSERT_TRUE(canvas->startImportWithImage(image.Get()));
    // PEDryMainLayer is in the filter although the expected list lacks it: the layer is not
    // reported wet here, so a needless drying call would show up and fail the comparison.
    std::vector<std::string> lines = log.TakeStartingWith(
        {"PEIsMainLayerWet", "PEStickerExists", "PEDryMainLayer", "PECreateSticker", "PEOnDrawFrame", "layerWasEdited",
         "PEGetLayerIndex", "PEGetLayerCurrentRawData"});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "PEIsMainLayerWet()", "PEStickerExists()",
                         "PECreateSticker(data(" + std::to_string(stickerPNG.size()) + "))",
                         // markLayerDirty: the frame, its wet report, the delegate.
                         "PEOnDrawFrame()", "PEIsMainLayerWet()", "layerWasEdited",
                         // The draw handler is asked to outline the new sticker.
                         "PEGetLayerIndex()",
                         "PEGetLayerCurrentRawData(2, <PenolithViewEventHandlerDraw>, 200, 100, false)"}));
    auto* draw = dynamic_cast<PenolithViewEventHandlerDraw*>(canvas->eventHandler());
    ASSERT_NE(draw, nullptr);
    // The import leaves this flag set on the draw handler along with the request for the layer's
    // data, so replacing the handler right after an import would lose the pending outline.
    EXPECT_TRUE(draw->createMarchingAntsFromSticker());
    QImage sticker = Sticker();
    ASSERT_EQ(sticker.width(), 20);
    ASSERT_EQ(sticker.height(), 20);
    // Opposite corners are checked. The picture's columns 10 to 29 and rows 20 to 39 must map
    // exactly to 0 to 19, with no transparent border left on either side.
    EXPECT_EQ(sticker.pixelColor(0, 0), QColor(200, 40, 10));
    EXPECT_EQ(sticker.pixelColor(19, 19), QColor(200, 40, 10));
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
}

// The counterpart of the test above with the engine reporting a wet layer. The order is the point:
// drying has to come before the sticker is created.
TEST_F(PenolithViewStickersTest, AWetLayerIsDriedBeforeTheSticker)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    Ref<kit::Image> image = kit::Image::Make(Picture(8, 8, QRect(2, 2, 3, 3)));
    ASSERT_TRUE(canvas->startImportWithImage(image.Get()));
    std::vector<std::string> lines = log.TakeStartingWith({"PEDryMainLayer(", "PECreateSticker"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PEDryMainLayer()");
    // Finding the text at position 0 means that the line starts with it; the byte count that
    // follows is left open.
    EXPECT_EQ(lines[1].rfind("PECreateSticker(", 0), 0u);
}

TEST_F(PenolithViewStickersTest, ImagesWithoutVisiblePixelsOrTooLargeAreRefusedAndNothingChanges)
{
    Ref<kit::Image> clear = kit::Image::Make(Picture(64, 64, QRect()));
    Ref<kit::Image> tooWide = kit::Image::Make(Picture(PenolithView::ImportMaximumSide + 1, 1, QRect(0, 0, 1, 1)));
    // Makes sure the oversized image itself exists, so that its refusal below comes from the size
    // check and not from a null image.
    ASSERT_TRUE(tooWide);
    // The cast gives the three elements one type, without which the list in the loop would not
    // compile.
    for (kit::Image* image : {static_cast<kit::Image*>(nullptr), clear.Get(), tooWide.Get()}) {
        EXPECT_FALSE(canvas->startImportWithImage(image));
        EXPECT_EQ(log.TakeStartingWith({"PECreateSticker", "PEOnDrawFrame", "layerWasEdited",
                                        "PEGetLayerCurrentRawData"}),
                  std::vector<std::string>{});
    }
    EXPECT_TRUE(console.Contains("PenolithView: the image to import has no visible pixel"));
    EXPECT_TRUE(console.Contains("PenolithView: the image to import is too large (16385 x 1)"));
    // Two limits apply, one on the side and one on the number of pixels. 8192 x 8192 and 16384 x
    // 4096 both come to 67,108,864 pixels and are allowed. One more column, 8193 x 8192, makes
    // 67,117,056 and is refused although both sides are well under 16384. A zero side is refused
    // as well.
    EXPECT_TRUE(PenolithView::importSizeIsAllowed(8192, 8192));
    EXPECT_TRUE(PenolithView::importSizeIsAllowed(16384, 4096));
    EXPECT_FALSE(PenolithView::importSizeIsAllowed(8193, 8192));
    EXPECT_FALSE(PenolithView::importSizeIsAllowed(0, 10));
}

// The draw handler asks the engine for the layer's pixels, a frame is drawn, and the answer comes
// back to the handler before createStickerFromCurrentLayer returns. The log is taken straight
// after the call, so an answer arriving later would be missing.
TEST_F(PenolithViewStickersTest, LiftingTheLayerReadsItThroughTheDrawHandlerWithinTheCall)
{
    FakePE_SetAnswer("PEGetLayerIndex", {1});
    canvas->createStickerFromCurrentLayer();
    std::vector<std::string> lines =
        log.TakeStartingWith({"PEGetLayerIndex", "PEGetLayerCurrentRawData", "PEOnDrawFrame", "-> "});
    // At least four lines: the first four are fixed, and what the handler does with the pixels
    // afterwards may add more.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "PEGetLayerIndex()");
    EXPECT_EQ(lines[1], "PEGetLayerCurrentRawData(1, <PenolithViewEventHandlerDraw>, 200, 100, false)");
    EXPECT_EQ(lines[2], "PEOnDrawFrame()");
    // Matches the beginning of the line, since the arguments after the colon are not part of this
    // check.
    EXPECT_EQ(lines[3].rfind("-> <PenolithViewEventHandlerDraw> onLayerRawDataReady:", 0), 0u) << lines[3];
}

TEST_F(PenolithViewStickersTest, TheFirstItemOfferingAURLOrAnImageDecidesWhetherADropIsOffered)
{
    std::string png = WriteFile("picture.png", PNGBytes(Picture(4, 4, QRect(1, 1, 2, 2))));
    std::string text = WriteFile("notes.txt", {'h', 'i'});
    std::vector<uint8_t> imageBytes = PNGBytes(Picture(4, 4, QRect(1, 1, 2, 2)));
    // The last two rows pair the same kinds of item in opposite order and get opposite answers.
    // The first item that offers a URL or image data settles the matter, and a usable image behind
    // an unusable file is not considered. An item with neither does not count as first.
    struct Case {
        const char* name;
        std::vector<kit::DragItem> items;
        int operation;
    } cases[] = {
        {"a PNG file", {URLItem(png)}, 1},
        {"a text file", {URLItem(text)}, 0},
        {"image data", {DataItem(imageBytes)}, 1},
        {"nothing", {}, 0},
        {"items offering neither are skipped", {kit::DragItem{}, URLItem(png)}, 1},
        {"a text file first", {URLItem(text), DataItem(imageBytes)}, 0},
        {"image data first", {DataItem(imageBytes), URLItem(text)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvas->DraggingEntered(Drag(c.items).Get()), c.operation);
    }
    // A missing drag gets the same refusal as an empty one.
    EXPECT_EQ(canvas->DraggingEntered(nullptr), 0);
    // The registered types form a bit mask, so files and image data are tested separately; without
    // its bit, that kind of drop would not be offered to the canvas.
    EXPECT_TRUE(canvas->RegisteredDraggedTypes() & kit::DraggedTypeImage);
    EXPECT_TRUE(canvas->RegisteredDraggedTypes() & kit::DraggedTypeFileName);
}

TEST_F(PenolithViewStickersTest, ADroppedImageFileOrImageDataBecomesTheSticker)
{
    std::string png = WriteFile("drop.png", PNGBytes(Picture(30, 10, QRect(3, 2, 5, 4))));
    ASSERT_TRUE(canvas->PerformDragOperation(Drag({URLItem(png)}).Get()));
    // The sticker has the size of the visible box, 5 x 4, not that of the 30 x 10 file, so drops
    // are trimmed like other imports.
    EXPECT_EQ(Sticker().size(), QSize(5, 4));
    log.Take();
    // The second drop has another size on purpose: 9 x 1 can come only from the second import.
    ASSERT_TRUE(canvas->PerformDragOperation(Drag({DataItem(PNGBytes(Picture(9, 9, QRect(0, 4, 9, 1))))}).Get()));
    EXPECT_EQ(Sticker().size(), QSize(9, 1));
}

TEST_F(PenolithViewStickersTest, DropsThatDoNotDecodeOrAreTooLargeAreRefusedWithoutChange)
{
    std::vector<uint8_t> good = PNGBytes(Picture(6, 6, QRect(1, 1, 3, 3)));
    // The first half of a valid file. It starts like a PNG and fails later, so partly decoded
    // pixels must not be accepted as a picture.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::string fake = WriteFile("fake.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    std::string half = WriteFile("half.png", truncated);
    // The file consists of little more than a header, while decoding 20000 x 20000 pixels at four
    // bytes each would take 1.6 billion bytes. The refusal has to come from the announced size,
    // before memory is set aside for pixels.
    std::string huge = WriteFile("huge.png", AnnouncingPNG(20000, 20000));
    std::string empty = WriteFile("empty.png", {});
    std::string clear = WriteFile("clear.png", PNGBytes(Picture(16, 16, QRect())));
    // A folder with an image's extension, so judging the drop by its name alone would not be
    // enough.
    std::string folderNamedPNG = folder + "/folder.png";
    ::mkdir(folderNamedPNG.c_str(), 0700);
    // Two rows go beyond broken input. 1 x 100000 has few pixels but exceeds the side limit. The
    // bad file before good data shows that a failed first item ends the drop; the valid image
    // behind it is not tried.
    struct Case {
        const char* name;
        std::vector<kit::DragItem> items;
    } cases[] = {
        {"a file that is no PNG", {URLItem(fake)}},
        {"a truncated PNG file", {URLItem(half)}},
        {"a PNG file announcing 20000 x 20000", {URLItem(huge)}},
        {"an empty file", {URLItem(empty)}},
        {"a fully transparent PNG", {URLItem(clear)}},
        {"a folder", {URLItem(folderNamedPNG)}},
        {"a missing file", {URLItem(folder + "/missing.png")}},
        {"garbage data", {DataItem({1, 2, 3, 4, 5})}},
        {"truncated data", {DataItem(truncated)}},
        {"data announcing 20000 x 20000", {DataItem(AnnouncingPNG(20000, 20000))}},
        {"data announcing 1 x 100000", {DataItem(AnnouncingPNG(1, 100000))}},
        {"a bad file before good data", {URLItem(fake), DataItem(good)}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(canvas->PerformDragOperation(Drag(c.items).Get()));
        // Even the question whether the layer is wet must not be asked: a refused drop stops
        // before the import begins, so the layer is neither dried nor redrawn.
        EXPECT_EQ(log.TakeStartingWith({"PECreateSticker", "PEIsMainLayerWet", "PEOnDrawFrame"}),
                  std::vector<std::string>{});
    }
    EXPECT_FALSE(canvas->PerformDragOperation(nullptr));
    EXPECT_TRUE(console.Contains("is too large (20000 x 20000)"));
}

// A sticker lands at one pixel per drawing pixel: a dropped picture with a
// side above the document's larger side is refused from its declared size.
TEST_F(PenolithViewStickersTest, ADroppedPictureLargerThanTheDocumentIsRefused)
{
    // The limit is taken from the canvas rather than written as a number, so the rows follow the
    // drawing's size. For a drawing of 200 x 100 the side is 200, and the pictures are 200 x 2,
    // 201 x 2 and 2 x 201.
    const int side = static_cast<int>(std::max(canvas->drawableSize().width, canvas->drawableSize().height));
    ASSERT_GT(side, 0);
    EXPECT_EQ(canvas->importMaximumSide(), side);
    struct Case {
        const char* name;
        int width, height;
        bool imported;
    } cases[] = {
        {"as wide as the document's larger side", side, 2, true},
        {"one pixel wider", side + 1, 2, false},
        {"one pixel taller", 2, side + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opaque all over, so trimming cannot bring an oversized picture back under the limit.
        std::vector<uint8_t> png = PNGBytes(Picture(c.width, c.height, QRect(0, 0, c.width, c.height)));
        std::string file = WriteFile("picture.png", png);
        // The file and the raw data take different routes into the canvas, and both have to apply
        // the same limit.
        for (const kit::DragItem& item : {URLItem(file), DataItem(png)}) {
            EXPECT_EQ(canvas->PerformDragOperation(Drag({item}).Get()), c.imported);
            EXPECT_EQ(log.TakeStartingWith({"PECreateSticker"}).size(), c.imported ? 1u : 0u);
        }
    }
    EXPECT_TRUE(console.Contains("is too large (" + std::to_string(side + 1) + " x 2)"));
}

// The outline: the canvas is 400 x 300 points at 1x and the 200 x 100
// drawing lies centred, so its frame in view points is (100, 100, 200, 100).
class StickerOutlineTest : public PenolithViewStickersTest {
protected:
    // Sets what the engine will answer about its sticker; the canvas picks it up at the next
    // performDrawRect. Positions count y downwards from the top of the view. The name hides the
    // base fixture's Sticker(), so the decoded image is not reachable by that name in these tests.
    void Sticker(double x, double y, double scaleX = 1, double scaleY = 1, double rotation = 0)
    {
        FakePE_SetAnswer("PEStickerExists", {1});
        FakePE_SetAnswer("PEGetStickerPosition", {x, y});
        FakePE_SetAnswer("PEGetStickerScale", {scaleX, scaleY});
        FakePE_SetAnswer("PEGetStickerRotation", {rotation});
    }
    void NoSticker() { FakePE_SetAnswer("PEStickerExists", {0}); }
    // Hands the canvas a path that waits for a sticker. The member keeps the path alive, so tests
    // can check by address that the same object is passed on.
    void WaitingOutline()
    {
        path = PenolithBezierPath::MakeRect(kit::RectMake(20, 10, 40, 30));
        canvas->addMarchingAntsWithPath(path.Get());
    }
    static ::testing::AssertionResult FrameIs(kit::Rect frame, kit::Rect expected)
    {
        // Frames are the result of floating-point scaling and shifting, so they are compared with
        // a tolerance. On failure the actual frame is reported.
        auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        if (near(frame.origin.x, expected.origin.x) && near(frame.origin.y, expected.origin.y) &&
            near(frame.size.width, expected.size.width) && near(frame.size.height, expected.size.height))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "frame " << frame.origin.x << "," << frame.origin.y << " "
                                             << frame.size.width << "x" << frame.size.height;
    }

    Ref<PenolithBezierPath> path;
};

TEST_F(StickerOutlineTest, AWaitingOutlineIsShownAtTheFirstFrameWithASticker)
{
    WaitingOutline();
    // A frame without a sticker must leave the waiting path alone: the outline may be ready before
    // the engine reports the sticker.
    canvas->performDrawRect();
    EXPECT_EQ(canvas->marchingAnts(), nullptr);
    EXPECT_EQ(canvas->marchingAntsPath(), path.Get());
    Sticker(150, 130);
    canvas->performDrawRect();
    PenolithMarchingAntsView* outline = canvas->marchingAnts();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->Superview(), canvas.Get());
    EXPECT_TRUE(FrameIs(outline->frame(), kit::RectMake(100, 100, 200, 100)));
    EXPECT_TRUE(FrameIs(outline->pathBounds(), kit::RectMake(0, 0, 200, 100)));
    EXPECT_EQ(outline->path(), path.Get());
    // The sticker's position as fractions of the drawing's frame, y up.
    EXPECT_DOUBLE_EQ(outline->anchorPoint().x, 0.25);
    // For the sticker at (150, 130), x is (150 - 100) / 200 = 0.25. In the 300-point view y is 300
    // - 130 = 170 counted upwards, and (170 - 100) / 100 = 0.7.
    EXPECT_DOUBLE_EQ(outline->anchorPoint().y, 0.7);
    ASSERT_NE(outline->animationTimer(), nullptr);
    EXPECT_TRUE(outline->animationTimer()->IsValid());
    // The path has moved to the outline view, so the waiting slot is empty again and the next
    // frame does not create a second outline.
    EXPECT_EQ(canvas->marchingAntsPath(), nullptr);
    EXPECT_TRUE(FrameIs(canvas->marchingAntsFrame(), kit::RectMake(100, 100, 200, 100)));
    // A path handed in now is ignored.
    canvas->addMarchingAntsWithPath(PenolithBezierPath::MakeRect(kit::RectMake(0, 0, 5, 5)).Get());
    EXPECT_EQ(canvas->marchingAntsPath(), nullptr);
}

TEST_F(StickerOutlineTest, TheOutlineFollowsTheStickersTravelScaleAndRotation)
{
    WaitingOutline();
    Sticker(150, 130);
    canvas->performDrawRect();
    PenolithMarchingAntsView* outline = canvas->marchingAnts();
    ASSERT_NE(outline, nullptr);
    // The rows are measured from the sticker's state when the outline appeared, not from the row
    // before. For scale 2 the anchor sits at (150, 170) in the view, 50 right of and 70 above the
    // frame's corner; doubling both distances puts the corner at (50, 30). Rotation is passed
    // separately and leaves the frame as it was.
    struct Case {
        double x, y, scaleX, scaleY, rotation;
        kit::Rect frame;
    } cases[] = {
        // 10 points right and 5 down: +10 and -5 in view points (y up).
        {160, 135, 1, 1, 0, kit::RectMake(110, 95, 200, 100)},
        // Twice the start scale, about the anchor (0.25, 0.7).
        {150, 130, 2, 2, 0, kit::RectMake(50, 30, 400, 200)},
        {150, 130, 0.5, 1, 0, kit::RectMake(125, 100, 100, 100)},
        {150, 130, 1, 1, 0.5, kit::RectMake(100, 100, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " scale " << c.scaleX << "," << c.scaleY);
        Sticker(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
        canvas->performDrawRect();
        // The outline view is updated in place; a new view at each frame would restart its
        // animation.
        ASSERT_EQ(canvas->marchingAnts(), outline);
        EXPECT_TRUE(FrameIs(outline->frame(), c.frame));
        EXPECT_DOUBLE_EQ(outline->rotation(), c.rotation);
    }
    // Relative to the scale at the start: a sticker made at 2x and left
    // there keeps its outline.
    NoSticker();
    // This frame removes the first outline and with it the start values, so the next one takes 2 x
    // 2 as its starting scale.
    canvas->performDrawRect();
    WaitingOutline();
    Sticker(200, 150, 2, 2);
    canvas->performDrawRect();
    ASSERT_NE(canvas->marchingAnts(), nullptr);
    // The first frame creates the outline and the second one updates it. With the start scale at 2
    // the ratio is 2 / 2 = 1, so the frame must stay as it was.
    canvas->performDrawRect();
    EXPECT_TRUE(FrameIs(canvas->marchingAnts()->frame(), kit::RectMake(100, 100, 200, 100)));
}

TEST_F(StickerOutlineTest, TheOutlineHidesWhileTheStickerIsTouched)
{
    WaitingOutline();
    Sticker(200, 150);
    canvas->performDrawRect();
    ASSERT_NE(canvas->marchingAnts(), nullptr);
    Ref<ScriptedHandler> handler = ScriptedHandler::make(canvas.Get(), &log, true);
    canvas->setEventHandler(handler.Get());
    // The press goes straight to the handler and past the canvas's own routing, since the outline
    // depends on whether the handler is holding a press.
    handler->mouseDown(MakeEvent(kit::EventType::LeftMouseDown, kit::PointMake(200, 150)).Get());
    canvas->performDrawRect();
    // Hidden but not removed, so the release can show the same outline again. Both changes take
    // effect at the next frame.
    EXPECT_TRUE(canvas->marchingAnts()->IsHidden());
    handler->mouseUp(MakeEvent(kit::EventType::LeftMouseUp, kit::PointMake(200, 150)).Get());
    canvas->performDrawRect();
    EXPECT_FALSE(canvas->marchingAnts()->IsHidden());
}

TEST_F(StickerOutlineTest, TheFirstFrameWithoutAStickerRemovesTheOutlineAndTheSelection)
{
    WaitingOutline();
    Sticker(200, 150);
    canvas->performDrawRect();
    // Keeps the view alive after the canvas lets go of it, so that its superview and timer can
    // still be examined.
    Ref<PenolithMarchingAntsView> outline = foundation::RetainRef(canvas->marchingAnts());
    ASSERT_TRUE(outline);
    Ref<kit::Image> selection = kit::Image::Make(Picture(4, 4, QRect(0, 0, 4, 4)));
    canvas->setSelection(selection.Get());
    NoSticker();
    canvas->performDrawRect();
    EXPECT_EQ(canvas->marchingAnts(), nullptr);
    EXPECT_EQ(outline->Superview(), nullptr);
    // The timer has to go along with the view, or it would keep firing for an outline that is no
    // longer shown.
    EXPECT_EQ(outline->animationTimer(), nullptr);
    EXPECT_EQ(canvas->selection(), nullptr);
}

} // namespace

// Our PSD files read back by other programs: psd-tools (Python) and
// ImageMagick, which know nothing of our writer.
#include "documents/PSDBlendTable.h"
#include "documents/PenolithPSDData.h"
#include "documents/Strataform.h"

#include "PackageTestFolder.h"
#include "support/PeerPython.h"

#include "kit/Image.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <fstream>
#include <sstream>

namespace {

// One layer as the script prints it, a line for each of name, key, numbers and pixels. The texts
// are kept exactly as read, so a key keeps its trailing blank, as in "mul ".
struct PeerLayer {
    std::string name;
    std::string key;
    int opacity = 0;
    bool visible = false;
    std::string pixels; // straight RGBA, hexadecimal
};

// The first line printed is width, height and layer count; then four lines follow for each layer,
// in the order ReadWithPsdTools takes them. Latin-1 gives every byte a character, so decoding a
// key cannot fail. A line break inside a layer name would shift the lines after it.
const char* const kReadWithPsdTools = R"(
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
print(psd.width, psd.height, len(psd))
for layer in psd:
    print(layer.name)
    print(layer.blend_mode.value.decode('latin-1'))
    print(layer.opacity, int(layer.visible), layer.bbox == (0, 0, psd.width, psd.height))
    print(layer.topil().convert('RGBA').tobytes().hex())
)";

// Two lower-case digits for each byte, high half first, to match what bytes.hex() prints: 128
// becomes "80".
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Runs the script on the file and parses its output. A failed run is recorded without ending the
// test, and the layers read so far are returned, so callers check the header and the count before
// they index.
std::vector<PeerLayer> ReadWithPsdTools(const std::string& path, std::string* header)
{
    PeerPythonResult read = PeerPython_Run(kReadWithPsdTools, {path});
    EXPECT_EQ(read.status, 0) << read.output;
    std::istringstream lines(read.output);
    std::getline(lines, *header);
    std::vector<PeerLayer> layers;
    PeerLayer layer;
    std::string numbers;
    // A layer counts only when all four of its lines arrive; output that stops midway yields fewer
    // layers.
    while (std::getline(lines, layer.name) && std::getline(lines, layer.key) && std::getline(lines, numbers) &&
           std::getline(lines, layer.pixels)) {
        std::istringstream fields(numbers);
        int visible = 0;
        std::string whole;
        fields >> layer.opacity >> visible >> whole;
        layer.visible = visible != 0;
        EXPECT_EQ(whole, "True") << layer.name << ": a record covers the canvas";
        layers.push_back(layer);
    }
    return layers;
}

} // namespace

TEST(StrataformPeer, PsdToolsReadsNamesModesOpacityVisibilityAndPixels)
{
    if (!PeerPython_Has({"psd_tools", "PIL"}))
        GTEST_SKIP() << PeerPythonPath << " with psd_tools is not there to read the file";
    const std::string forty = "Forty characters of a name, all kept ok.";
    ASSERT_EQ(forty.size(), 40u);
    struct Case {
        std::string name;
        float opacity;
        bool visible;
        // An engine mode, not a table index: PSDBlendTable_IndexForMode translates it before the
        // writer sees it.
        int mode; // CompositingMode
        const char* key;
        std::vector<uint8_t> premultiplied; // 3 x 2 pixels
        // Colour times 255 over alpha: 20 at alpha 100 gives 51. In the first case 64 at alpha 128
        // gives 127.5, for which 127 is expected.
        std::vector<uint8_t> straight;
    } cases[] = {
        {"\xC3\x89t\xC3\xA9", 1.0f, true, 0, "norm",
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 0, 0, 0, 0, 128, 64, 0, 128},
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 0, 0, 0, 0, 255, 127, 0, 128}},
        {forty, 0.5f, true, 1, "mul ", std::vector<uint8_t>(24, 255), std::vector<uint8_t>(24, 255)},
        {"Caf\xC3\xA9 \xE2\x80\x94 cr\xC3\xA8me", 0.25f, false, 2, "scrn",
         {20, 40, 60, 100, 20, 40, 60, 100, 20, 40, 60, 100, 20, 40, 60, 100, 20, 40, 60, 100, 20, 40, 60, 100},
         {51, 102, 153, 100, 51, 102, 153, 100, 51, 102, 153, 100, 51, 102, 153, 100, 51, 102, 153, 100, 51, 102,
          153, 100}},
        {"Layer 3", 0.8f, true, 11, "over", std::vector<uint8_t>(24, 0), std::vector<uint8_t>(24, 0)},
    };
    Strataform writer(3, 2);
    writer.setShouldUnpremultiplyLayerData(true);
    for (const Case& c : cases) {
        PSDBitmap bitmap{c.premultiplied.data(), 3, 2, 12};
        writer.addLayerWithImage(bitmap, c.name, c.opacity, c.visible, PSDBlendTable_IndexForMode(c.mode), 0, 0);
    }
    PackageTestFolder folder;
    const std::string path = folder / "ours.psd";
    std::vector<uint8_t> file = writer.createPSDData();
    // Binary mode keeps bytes equal to line ends as they are. The stream is a temporary, closed at
    // the end of this statement, so the file is complete before psd-tools opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));

    std::string header;
    std::vector<PeerLayer> layers = ReadWithPsdTools(path, &header);
    EXPECT_EQ(header, "3 2 4");
    ASSERT_EQ(layers.size(), std::size(cases));
    for (size_t i = 0; i < layers.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(layers[i].name, c.name) << i;
        EXPECT_EQ(layers[i].key, c.key) << c.name;
        // 0.5 gives 127.5, rounded up to 128; 0.25 gives 63.75, so 64.
        EXPECT_EQ(layers[i].opacity, int(c.opacity * 255.0f + 0.5f)) << c.name;
        EXPECT_EQ(layers[i].visible, c.visible) << c.name;
        EXPECT_EQ(layers[i].pixels, Hex(c.straight)) << c.name;
    }
}

// The document's PSD export as psd-tools reads it: "Layer <i>" names by
// engine index, the blend key of each CompositingMode, opacity from the
// percent, visibility and straight pixels.
TEST(StrataformPeer, PsdToolsReadsTheDocumentExport)
{
    if (!PeerPython_Has({"psd_tools", "PIL"}))
        GTEST_SKIP() << PeerPythonPath << " with psd_tools is not there to read the file";
    QImage red(2, 2, QImage::Format_RGBA8888_Premultiplied);
    red.fill(QColor(255, 0, 0, 255));
    QImage blue(2, 2, QImage::Format_RGBA8888_Premultiplied);
    blue.fill(QColor(0, 0, 255, 128)); // premultiplied by the toolkit: 0, 0, 128, 128
    foundation::Ref<kit::Image> redImage = kit::Image::Make(red);
    foundation::Ref<kit::Image> blueImage = kit::Image::Make(blue);
    // The values are image, engine mode, opacity in percent and whether the layer is hidden. The
    // images come from Get(), so the two Refs stay in scope until the file is made. The null image
    // takes up index 1 but writes no layer.
    std::vector<PenolithPSDDataLayer> layers = {
        {redImage.Get(), 0, 100.0, false},
        {nullptr, 0, 100.0, false},
        {blueImage.Get(), 1, 50.0, true},
    };
    std::optional<std::vector<uint8_t>> file = PenolithPSDData_Make(2, 2, layers);
    ASSERT_TRUE(file);
    PackageTestFolder folder;
    const std::string path = folder / "export.psd";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file->data()), long(file->size()));

    std::string header;
    std::vector<PeerLayer> read = ReadWithPsdTools(path, &header);
    EXPECT_EQ(header, "2 2 2");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Layer 0");
    EXPECT_EQ(read[0].key, "norm");
    EXPECT_EQ(read[0].opacity, 255);
    EXPECT_TRUE(read[0].visible);
    EXPECT_EQ(read[0].pixels, Hex(std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
    EXPECT_EQ(read[1].name, "Layer 2");
    EXPECT_EQ(read[1].key, "mul ");
    // 50 percent is 127.5 of 255, rounded up.
    EXPECT_EQ(read[1].opacity, 128);
    EXPECT_FALSE(read[1].visible);
    // 128 at alpha 128 is full blue once the alpha is divided out.
    const std::string blueStraight = Hex(std::vector<uint8_t>{0, 0, 255, 128});
    EXPECT_EQ(read[1].pixels, blueStraight + blueStraight + blueStraight + blueStraight);
}

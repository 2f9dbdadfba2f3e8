// The package builder of imported documents: from a few layer images it
// writes the layer files, the metadata and the previews the format asks for
// (sizes, contents, blend modes, hidden layers), fits images of another size
// into the document, and refuses what it cannot build.
#include "documents/PSD2PNTDocument.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithPackageProperties.h"

#include "PackageTestFolder.h"

#include "foundation/Array.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/Image.h"
#include "support/ConsoleLogCapture.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using foundation::Array;
using foundation::As;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;
using foundation::String;

namespace {

// A picture of one colour (straight alpha, as QColor keeps it; the pixels
// hold it premultiplied).
Ref<kit::Image> Flat(int width, int height, QColor colour)
{
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(colour);
    return kit::Image::Make(pixels);
}

// Left half red, right half blue, opaque.
Ref<kit::Image> LeftRedRightBlue(int width, int height)
{
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::blue);
    {
        // The painter ends with this scope, so that drawing is finished before the image is made
        // from the pixels.
        QPainter painter(&pixels);
        painter.fillRect(0, 0, width / 2, height, Qt::red);
    }
    return kit::Image::Make(pixels);
}

struct Written {
    PenolithPackageFolderFiles files;
    Ref<Dictionary> properties;
};

// Writes a committed document and reads it back, so that the tests judge the files and not the
// builder's memory. The name is fixed, so a second call in one test writes over the package of the
// first. Failures are recorded with EXPECT and the function still returns; properties may then be
// null.
Written WriteAndRead(PSD2PNTDocument* document, const PackageTestFolder& folder)
{
    Written written;
    std::string package = folder / "Imported.pnt";
    std::string error;
    EXPECT_TRUE(document->writeToURL(package, "com.morvane.penolith", &error)) << error;
    EXPECT_TRUE(PenolithPackageFolder_Read(package, &written.files, &error)) << error;
    for (const PenolithPackageFile& file : written.files.files)
        if (file.name == PenolithPackagePropertiesFileName)
            written.properties = PenolithPackageProperties_Read(file.bytes.Get(), &error);
    EXPECT_TRUE(written.properties) << error;
    return written;
}

QImage Decode(const std::vector<PenolithPackageFile>& files, const std::string& name)
{
    // An absent file fails the test here and gives a null image. Bytes that do not decode also
    // give a null image, but that shows up first in the caller's size or pixel check.
    for (const PenolithPackageFile& file : files)
        if (file.name == name)
            return QImage::fromData(file.bytes->Bytes(), static_cast<int>(file.bytes->Length()));
    ADD_FAILURE() << name << " is missing";
    return QImage();
}

// A pixel of a decoded file, straight alpha, top row first.
QColor StraightPixel(const QImage& image, int x, int y)
{
    return image.convertToFormat(QImage::Format_RGBA8888).pixelColor(x, y);
}

// Each component within `tolerance` (JPEG is lossy; smooth scaling blends
// at edges).
void ExpectColour(QColor actual, QColor expected, int tolerance, const std::string& where)
{
    EXPECT_LE(std::abs(actual.red() - expected.red()), tolerance) << where;
    EXPECT_LE(std::abs(actual.green() - expected.green()), tolerance) << where;
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), tolerance) << where;
    EXPECT_LE(std::abs(actual.alpha() - expected.alpha()), tolerance) << where;
}

// Index 0 is the bottom layer, which is the paper where there is one. The result is null if there
// is no layer array or the entry is not a dictionary.
Dictionary* LayerEntry(const Dictionary* properties, size_t index)
{
    auto* layers = As<Array>(properties->ObjectForKey(PenolithPackageLayersKey));
    return layers ? As<Dictionary>(layers->ObjectAtIndex(index)) : nullptr;
}

class PackageBuilder : public ::testing::Test {
protected:
    // The test framework builds the fixture anew for each test, so no test sees another's
    // document.
    Ref<PSD2PNTDocument> document = PSD2PNTDocument::make();
    PackageTestFolder folder;
};

TEST_F(PackageBuilder, APaperAndOneLayerMakeTheWholePackage)
{
    ASSERT_TRUE(document);
    // The builder is ready before a begin, busy from there on, and ready again by the time the
    // package has been written.
    EXPECT_TRUE(document->isReady());
    // The true asks for a paper, which takes layer 0; the image added below becomes layer 1.
    document->beginEditingWithSize(kit::SizeMake(100, 80), true);
    EXPECT_FALSE(document->isReady());
    // Half-transparent red: 128, 0, 0, 128 premultiplied.
    Ref<kit::Image> red = Flat(100, 80, QColor(255, 0, 0, 128));
    // Checks the input before relying on it: red 255 at alpha 128 is stored as 255 * 128 / 255 =
    // 128.
    const uchar* premultiplied = red->Pixels().constBits();
    ASSERT_EQ(premultiplied[0], 128);
    ASSERT_EQ(premultiplied[3], 128);
    document->addLayerWithImage(red.Get(), false, 0, 1.0f);
    std::string error;
    ASSERT_TRUE(document->commit(&error)) << error;
    Written written = WriteAndRead(document.Get(), folder);
    EXPECT_TRUE(document->isReady());

    // The listing must match entry for entry, so an extra file fails as well as an absent one.
    EXPECT_EQ(PackageTestFolder_Entries(folder / "Imported.pnt"),
              (std::vector<std::string>{"Layer~0.png", "Layer~1.png", "Properties.plist", "QuickLook",
                                        "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"}));
    ASSERT_TRUE(written.properties);
    const Dictionary* properties = written.properties.Get();
    auto* layers = As<Array>(properties->ObjectForKey(PenolithPackageLayersKey));
    ASSERT_TRUE(layers);
    ASSERT_EQ(layers->Count(), 2u);
    Dictionary* paper = LayerEntry(properties, 0);
    EXPECT_EQ(paper->Count(), 4u); // no AlphaLocked
    EXPECT_EQ(As<String>(paper->ObjectForKey("File"))->View(), "Layer~0.png");
    EXPECT_EQ(As<Number>(paper->ObjectForKey("Opacity"))->DoubleValue(), 100.0);
    EXPECT_FALSE(As<Number>(paper->ObjectForKey("Hidden"))->BoolValue());
    EXPECT_EQ(As<Number>(paper->ObjectForKey("CompositingMode"))->LongLongValue(), 0);
    EXPECT_EQ(As<String>(LayerEntry(properties, 1)->ObjectForKey("File"))->View(), "Layer~1.png");
    // The current layer is the first one above the paper, not the paper itself.
    EXPECT_EQ(As<Number>(properties->ObjectForKey("LayerIndex"))->LongLongValue(), 1);
    EXPECT_EQ(As<Number>(properties->ObjectForKey("Orientation"))->LongLongValue(), 0);
    EXPECT_EQ(As<String>(properties->ObjectForKey("Version"))->View(), "1.0");
    EXPECT_EQ(As<String>(properties->ObjectForKey("Paper"))->View(), "Plain");
    auto* paperColor = As<Array>(properties->ObjectForKey("PaperColor"));
    ASSERT_TRUE(paperColor);
    ASSERT_EQ(paperColor->Count(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The type is checked as well as the value, since a real number 255.0 would pass the
        // second check alone.
        EXPECT_TRUE(As<Number>(paperColor->ObjectAtIndex(i))->IsInteger());
        EXPECT_EQ(As<Number>(paperColor->ObjectAtIndex(i))->LongLongValue(), 255);
    }
    EXPECT_EQ(properties->ObjectForKey("Colors"), nullptr);
    EXPECT_EQ(properties->ObjectForKey("Color0"), nullptr);

    // The layer files: document size, straight alpha.
    QImage bottom = Decode(written.files.files, "Layer~0.png");
    QImage top = Decode(written.files.files, "Layer~1.png");
    EXPECT_EQ(bottom.size(), QSize(100, 80));
    EXPECT_EQ(top.size(), QSize(100, 80));
    ExpectColour(StraightPixel(bottom, 10, 10), QColor(255, 255, 255, 255), 0, "paper");
    // Undoing the premultiplication turns 128 at alpha 128 back into 255; without it red would
    // read 128. One step is allowed for rounding.
    ExpectColour(StraightPixel(top, 50, 40), QColor(255, 0, 0, 128), 1, "layer 1 un-premultiplied");

    // The previews: half size and document size, half red over white.
    QImage preview = Decode(written.files.quickLookFiles, "Preview.jpg");
    QImage thumbnail = Decode(written.files.quickLookFiles, "Thumbnail.png");
    EXPECT_EQ(preview.size(), QSize(50, 40));
    EXPECT_EQ(thumbnail.size(), QSize(100, 80));
    // Half red over white: red is 128 + 127 = 255, while green and blue are 0 + 255 * 127 / 255 =
    // 127.
    ExpectColour(StraightPixel(thumbnail, 50, 40), QColor(255, 127, 127, 255), 2, "thumbnail");
    ExpectColour(StraightPixel(preview, 25, 20), QColor(255, 127, 127, 255), 8, "preview");
    // The committed previews are kept under their names too; the preview
    // counts as the document's size in points.
    auto* kept = As<kit::Image>(document->imageNamesDict()->ObjectForKey("Preview.jpg"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetSize().width, 100.0);
    EXPECT_EQ(kept->Pixels().width(), 50);
}

TEST_F(PackageBuilder, OddSizesRoundThePreviewDown)
{
    document->beginEditingWithSize(kit::SizeMake(101, 81), true);
    document->addLayerWithImage(Flat(101, 81, Qt::red).Get(), false, 0, 1.0f);
    ASSERT_TRUE(document->commit());
    Written written = WriteAndRead(document.Get(), folder);
    // 101 / 2 = 50.5 and 81 / 2 = 40.5 lose their fraction, giving 50 x 40; the thumbnail keeps
    // the full size.
    EXPECT_EQ(Decode(written.files.quickLookFiles, "Preview.jpg").size(), QSize(50, 40));
    EXPECT_EQ(Decode(written.files.quickLookFiles, "Thumbnail.png").size(), QSize(101, 81));
}

TEST_F(PackageBuilder, ALayerWithoutAnImageKeepsItsIndexButHasNoFile)
{
    document->beginEditingWithSize(kit::SizeMake(40, 30), false);
    // A null image is accepted as a layer and takes index 0, so the next layer is 1 and its file
    // is Layer~1.png. Closing the gap would break the match between entries and file names.
    document->addLayerWithImage(nullptr, true, 0, 0.0f);
    document->addLayerWithImage(Flat(40, 30, Qt::green).Get(), false, 0, 128.0f / 255.0f);
    ASSERT_TRUE(document->commit());
    Written written = WriteAndRead(document.Get(), folder);
    EXPECT_EQ(PackageTestFolder_Entries(folder / "Imported.pnt"),
              (std::vector<std::string>{"Layer~1.png", "Properties.plist", "QuickLook", "QuickLook/Preview.jpg",
                                        "QuickLook/Thumbnail.png"}));
    // The entry stays in the list and lacks its File key, so nothing points to a picture that was
    // not written.
    EXPECT_EQ(LayerEntry(written.properties.Get(), 0)->ObjectForKey("File"), nullptr);
    EXPECT_TRUE(As<Number>(LayerEntry(written.properties.Get(), 0)->ObjectForKey("Hidden"))->BoolValue());
    EXPECT_EQ(As<String>(LayerEntry(written.properties.Get(), 1)->ObjectForKey("File"))->View(), "Layer~1.png");
    // 128 / 255 in single precision, in percent.
    double opacity = As<Number>(LayerEntry(written.properties.Get(), 1)->ObjectForKey("Opacity"))->DoubleValue();
    // Exact equality holds because the expected value takes the same path, a float division
    // widened to double and multiplied by 100; dividing in double would give slightly different
    // digits.
    EXPECT_EQ(opacity, static_cast<double>(128.0f / 255.0f) * 100.0);
    EXPECT_NEAR(opacity, 50.196, 0.001);
}

TEST_F(PackageBuilder, ASingleLayerWithoutPaperHasAPlainWhitePreview)
{
    document->beginEditingWithSize(kit::SizeMake(60, 40), false);
    // The layer is opaque red and shown, so any drawing of it would show up in the white previews
    // checked below.
    document->addLayerWithImage(Flat(60, 40, Qt::red).Get(), false, 0, 1.0f);
    ASSERT_TRUE(document->commit());
    Written written = WriteAndRead(document.Get(), folder);
    EXPECT_EQ(As<String>(LayerEntry(written.properties.Get(), 0)->ObjectForKey("File"))->View(), "Layer~0.png");
    // A document of one layer has no layer 1 to make current.
    EXPECT_EQ(As<Number>(written.properties->ObjectForKey("LayerIndex"))->LongLongValue(), 0);
    QImage preview = Decode(written.files.quickLookFiles, "Preview.jpg");
    // With one layer the preview is not halved: it has the document's 60 x 40, where the paper and
    // layer documents above get half.
    EXPECT_EQ(preview.size(), QSize(60, 40));
    ExpectColour(StraightPixel(preview, 30, 20), QColor(255, 255, 255, 255), 2, "white preview");
    QImage thumbnail = Decode(written.files.quickLookFiles, "Thumbnail.png");
    EXPECT_EQ(thumbnail.size(), QSize(60, 40));
    ExpectColour(StraightPixel(thumbnail, 0, 0), QColor(255, 255, 255, 255), 0, "white thumbnail");
}

TEST_F(PackageBuilder, ThePreviewBlendsOnlyMultiplyAndScreenAndLeavesHiddenLayersOut)
{
    // Each case: one layer of mid grey over the white paper.
    struct Case {
        const char* name;
        int mode;
        bool hidden;
        float opacity;
        QColor expected;
    };
    const QColor grey(100, 100, 100, 255);
    // Over white, multiply gives 100 * 255 / 255 = 100 and screen gives 255. Half opacity gives
    // (100 + 255) / 2 = 177.5, taken as 178. True overlay blending over white would give 255, so
    // the grey expected for mode 11 shows that it is drawn as normal.
    const Case cases[] = {
        {"normal", 0, false, 1.0f, grey},
        {"multiply", 1, false, 1.0f, grey},
        {"screen over white stays white", 2, false, 1.0f, QColor(255, 255, 255, 255)},
        {"overlay is drawn normally", 11, false, 1.0f, grey},
        {"hidden", 0, true, 1.0f, QColor(255, 255, 255, 255)},
        {"half opacity", 0, false, 0.5f, QColor(178, 178, 178, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same document is begun again for each case. The layers of the case before must go,
        // or the count of two file wrappers below would grow.
        document->beginEditingWithSize(kit::SizeMake(20, 20), true);
        document->addLayerWithImage(Flat(20, 20, grey).Get(), c.hidden, c.mode, c.opacity);
        ASSERT_TRUE(document->commit());
        auto* preview = As<kit::Image>(document->imageNamesDict()->ObjectForKey("Preview.jpg"));
        ASSERT_TRUE(preview);
        ExpectColour(preview->Pixels().convertToFormat(QImage::Format_RGBA8888).pixelColor(5, 5), c.expected, 2,
                     c.name);
        // A hidden layer is still written as a file.
        EXPECT_EQ(document->imageFileWrappers().size(), 2u);
    }
}

TEST_F(PackageBuilder, AProbeInTheOtherOrientationIsTurnedAQuarterAndFitted)
{
    document->beginEditingWithSize(kit::SizeMake(100, 200), true);
    // The picture is 200 x 100 and the canvas 100 x 200. A quarter turn makes the sizes equal, so
    // it fits with no scaling and no border.
    document->addLayerWithImage(LeftRedRightBlue(200, 100).Get(), false, 0, 1.0f);
    ASSERT_TRUE(document->commit());
    Written written = WriteAndRead(document.Get(), folder);
    QImage layer = Decode(written.files.files, "Layer~1.png");
    ASSERT_EQ(layer.size(), QSize(100, 200));
    // Counter-clockwise: the right half comes on top, the left at the bottom,
    // and the picture covers the canvas.
    ExpectColour(StraightPixel(layer, 50, 20), QColor(0, 0, 255, 255), 0, "top");
    ExpectColour(StraightPixel(layer, 50, 180), QColor(255, 0, 0, 255), 0, "bottom");
    // The two corner samples lie 2 pixels inside the canvas, so a picture fitted with a margin or
    // shifted to one side would miss them.
    ExpectColour(StraightPixel(layer, 2, 2), QColor(0, 0, 255, 255), 0, "top left corner");
    ExpectColour(StraightPixel(layer, 97, 197), QColor(255, 0, 0, 255), 0, "bottom right corner");
    // The paper was redrawn in the same rectangle: still the whole canvas.
    ExpectColour(StraightPixel(Decode(written.files.files, "Layer~0.png"), 1, 1), QColor(255, 255, 255, 255), 0,
                 "paper");
}

TEST_F(PackageBuilder, ASmallerProbeOfTheSameShapeIsScaledUp)
{
    document->beginEditingWithSize(kit::SizeMake(100, 80), true);
    // Scaled by 2 both ways, the colour edge moves from x = 25 to x = 50. The sample points keep
    // clear of it, so a tolerance of 0 holds in spite of smooth scaling.
    document->addLayerWithImage(LeftRedRightBlue(50, 40).Get(), false, 0, 1.0f);
    ASSERT_TRUE(document->commit());
    Written written = WriteAndRead(document.Get(), folder);
    QImage layer = Decode(written.files.files, "Layer~1.png");
    ASSERT_EQ(layer.size(), QSize(100, 80));
    ExpectColour(StraightPixel(layer, 10, 40), QColor(255, 0, 0, 255), 0, "left");
    ExpectColour(StraightPixel(layer, 90, 40), QColor(0, 0, 255, 255), 0, "right");
    ExpectColour(StraightPixel(layer, 45, 0), QColor(255, 0, 0, 255), 0, "top edge, not turned");
}

TEST_F(PackageBuilder, WritingWhereAnOlderPackageLiesReplacesIt)
{
    document->beginEditingWithSize(kit::SizeMake(30, 20), true);
    document->addLayerWithImage(Flat(30, 20, Qt::red).Get(), false, 0, 1.0f);
    document->addLayerWithImage(Flat(30, 20, Qt::blue).Get(), false, 0, 1.0f);
    ASSERT_TRUE(document->commit());
    // This package holds Layer~0.png to Layer~2.png, so the listing at the end shows that the two
    // upper files did not survive the second write.
    WriteAndRead(document.Get(), folder);

    // A second import at the same place, with fewer layers.
    document->beginEditingWithSize(kit::SizeMake(30, 20), true);
    // No layer is added: the paper alone is enough for a commit.
    ASSERT_TRUE(document->commit());
    // The completion has to run before writeToURL returns, since both variables are read straight
    // after it. The starting text keeps "not called" apart from a call without an error, which
    // gives an empty string.
    bool called = false;
    std::string reported = "(not called)";
    EXPECT_TRUE(document->writeToURL(folder / "Imported.pnt", "com.morvane.penolith",
                                     PSD2PNTDocument::Completion([&](const std::string* error) {
                                         called = true;
                                         reported = error ? *error : "";
                                     })));
    EXPECT_TRUE(called);
    EXPECT_EQ(reported, "");
    EXPECT_EQ(PackageTestFolder_Entries(folder / "Imported.pnt"),
              (std::vector<std::string>{"Layer~0.png", "Properties.plist", "QuickLook", "QuickLook/Preview.jpg",
                                        "QuickLook/Thumbnail.png"}));
}

TEST_F(PackageBuilder, AFailedWriteReachesTheCompletionAndTheCaller)
{
    ConsoleLogCapture log;
    document->beginEditingWithSize(kit::SizeMake(10, 10), true);
    ASSERT_TRUE(document->commit());
    std::string reported;
    // The parent folder "missing" was not made, so the write fails. The failure has to show in the
    // return value, the completion's text and the log.
    bool written = document->writeToURL(folder / "missing/Imported.pnt", "com.morvane.penolith",
                                        PSD2PNTDocument::Completion([&](const std::string* error) {
                                            reported = error ? *error : "(no error)";
                                        }));
    EXPECT_FALSE(written);
    EXPECT_FALSE(reported.empty());
    EXPECT_NE(reported, "(no error)");
    EXPECT_TRUE(log.Contains("There was an error when writing file: "));
    // A failed write also ends the busy state, so the builder does not stay locked after an error.
    EXPECT_TRUE(document->isReady());

    // Metadata no property list can hold: logged, nothing written.
    document->metaDataDict()->SetObjectForKey(foundation::Null::Get(), "Broken");
    std::string error;
    // The same document could be committed above, so the refusal comes from the null object put
    // into its metadata. It has to happen before the package folder is made.
    EXPECT_FALSE(document->writeToURL(folder / "Other.pnt", "com.morvane.penolith", &error));
    EXPECT_TRUE(log.Contains("Could not create metadata plist data: "));
    EXPECT_FALSE(std::filesystem::exists(folder / "Other.pnt"));
}

TEST_F(PackageBuilder, ADocumentNeverBegunOrOfNoSizeIsRefused)
{
    ConsoleLogCapture log;
    std::string error;
    // Layers before any begin are passed over, and commit refuses.
    document->addLayerWithImage(Flat(10, 10, Qt::red).Get(), false, 0, 1.0f);
    EXPECT_EQ(document->imageNamesDict()->Count(), 0u);
    EXPECT_FALSE(document->commit(&error));
    EXPECT_FALSE(error.empty());

    // No area at all, one side of 0, a negative side, and a width of 100000 that is more than the
    // builder takes. Neither begin nor the added layer reports anything; the refusal shows at
    // commit.
    for (kit::Size size : {kit::SizeMake(0, 0), kit::SizeMake(100, 0), kit::SizeMake(-5, 10),
                           kit::SizeMake(100000, 10)}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        document->beginEditingWithSize(size, true);
        document->addLayerWithImage(Flat(10, 10, Qt::red).Get(), false, 0, 1.0f);
        // The text of the refusal before would otherwise satisfy the check below.
        error.clear();
        EXPECT_FALSE(document->commit(&error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(PackageBuilder, TheCurrentBuilderIsKeptUntilReplaced)
{
    PSD2PNTDocument* made = document.Get();
    // This must come before Reset: the fixture's reference would otherwise be the last one, and
    // the document would be destroyed.
    PSD2PNTDocument::setCurrentDocument(made);
    document.Reset();
    ASSERT_EQ(PSD2PNTDocument::currentDocument(), made);
    // Reading through the plain pointer works because the current document is held by a reference
    // of its own.
    EXPECT_TRUE(made->isReady());
    // Gives up that reference and clears a state that outlasts the fixture, so later tests start
    // without a current document. The pointer made must not be followed after this.
    PSD2PNTDocument::setCurrentDocument(nullptr);
    EXPECT_EQ(PSD2PNTDocument::currentDocument(), nullptr);
}

} // namespace

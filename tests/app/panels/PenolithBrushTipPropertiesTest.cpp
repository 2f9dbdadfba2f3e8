/*
 * Checks how a tool's preset XML becomes a dictionary of brush tip properties: type, width, name,
 * layer variants, file path and two pictures. Most tests write a small preset, which the fixture
 * registers in the defaults under the shipped path, and then read it back, so the file has to be
 * written before the read. A shelf of made-up pictures answers the image lookups and keeps the
 * names it was asked for, which exposes the search order. Failures are judged by the console
 * messages and by what the dictionary still holds.
 */
#include "panels/tools/PenolithBrushTipProperties.h"
#include "panels/tools/PenolithTipXMLParserDelegate.h"

#include "ConsoleLogCapture.h"
#include "ToolPanelsPrivateDefaults.h"

#include "foundation/Array.h"
#include "foundation/String.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

using foundation::Dictionary;
using foundation::Ref;

namespace {

// Images by name for the lookups: a small picture whose red channel tells
// which name it was made for.
class ImageShelf {
public:
    // The same pixels go to each name, so tests tell pictures apart by pointer or by the names
    // asked for, not by colour.
    void Add(const std::string& name)
    {
        // A new QImage has undefined contents, hence the fill before single pixels are set. The
        // format stores colours multiplied by alpha, so a half-transparent pixel may come back
        // with small rounding differences.
        QImage pixels(4, 2, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::transparent);
        // One opaque coloured pixel and one half-transparent one.
        pixels.setPixelColor(0, 0, QColor(200, 40, 90, 255));
        pixels.setPixelColor(1, 0, QColor(10, 200, 30, 128));
        images[name] = kit::Image::Make(pixels);
    }
    // The image lookup keeps a pointer to this shelf, so the lookups must not outlive it.
    PenolithBrushTipLookups Lookups()
    {
        PenolithBrushTipLookups lookups;
        lookups.imageNamed = [this](const std::string& name) -> Ref<kit::Image> {
            // Noted before the search, so names that are not on the shelf are recorded too; the
            // fallback test depends on those misses.
            asked.push_back(name);
            auto found = images.find(name);
            return found == images.end() ? nullptr : found->second;
        };
        // The brackets show that a name went through translation: "Dual pen" has to come out as
        // "<Dual pen>", and an untranslated name would fail the comparison.
        lookups.localizedString = [](const std::string& key) { return "<" + key + ">"; };
        return lookups;
    }
    // Meant for names already added. Another name gives null and leaves an empty entry behind,
    // which the lookup answers with null just as it does a missing one.
    const kit::Image* Image(const std::string& name) { return images[name].Get(); }

    std::vector<std::string> asked;

private:
    std::map<std::string, Ref<kit::Image>> images;
};

class BrushTipPropertiesTest : public ToolPanelsPrivateDefaults {
protected:
    // Writes a preset file and points the tool's size at it through the
    // defaults' override; answers its path.
    std::string Preset(const std::string& tool, uint64_t size, const std::string& text)
    {
        // The size is not padded here, so size 2 of "dual" is written to "dual.2.xml" while the
        // key in the defaults is "xmls/dual.02.xml". The two paths differ, and a test can see
        // which one was reported.
        std::string path = folder + "/" + tool + "." + std::to_string(size) + ".xml";
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before anything reads it.
        std::ofstream(path, std::ios::binary) << text;
        Defaults()->SetObjectForKey(foundation::String::Make(path).Get(),
                                    PenolithBrushTipProperties_PresetPath(tool, size));
        return path;
    }
    // Passes the shelf's lookups, so pictures and names do not depend on the application's own
    // resources.
    Ref<Dictionary> Read(const std::string& tool, uint64_t size)
    {
        return PenolithBrushTipProperties_ForTool(tool, size, shelf.Lookups());
    }
    static float Number(const Dictionary* properties, const char* key)
    {
        return PenolithBrushTipProperties_Number(properties, key);
    }
    // An entry that is not a string gives "(none)", so a failed comparison prints something
    // readable. The dictionary itself must not be null.
    static std::string Text(const Dictionary* properties, const char* key)
    {
        const foundation::String* text = foundation::As<foundation::String>(properties->ObjectForKey(key));
        return text ? std::string(text->View()) : "(none)";
    }
    // Index 0 is the picture for the on state and index 1 the one for off. Gives null if the entry
    // is not an array; the index is not checked here, so callers keep to 0 and 1.
    static const kit::Image* ImageAt(const Dictionary* properties, size_t index)
    {
        const foundation::Array* images = foundation::As<foundation::Array>(properties->ObjectForKey("images"));
        return images ? foundation::As<kit::Image>(images->ObjectAtIndex(index)) : nullptr;
    }

    ImageShelf shelf;
};

// Two digits are the minimum, not a limit: 3 becomes 03, while 100 keeps all three.
TEST(BrushTipPresetPath, SizeIsWrittenWithTwoDigits)
{
    EXPECT_EQ("xmls/pencil.03.xml", PenolithBrushTipProperties_PresetPath("pencil", 3));
    EXPECT_EQ("xmls/pencil.12.xml", PenolithBrushTipProperties_PresetPath("pencil", 12));
    EXPECT_EQ("xmls/ink.100.xml", PenolithBrushTipProperties_PresetPath("ink", 100));
}

TEST_F(BrushTipPropertiesTest, PresetAttributesAndTheWiderOfTwoBrushes)
{
    // Runs both orders, so neither the first nor the last brush can win by its place; 30 has to
    // come out each time. The second brush sits inside a Group, which shows that nested elements
    // count as well.
    for (const char* order : {"12,30", "30,12"}) {
        std::string first = std::string(order).substr(0, 2), second = std::string(order).substr(3);
        Preset("dual", 2,
               "<Preset tipImage=\"tip.dual\" tipName=\"Dual pen\" layerLowWidth=\"0.5\" layerLowOpacity=\"0.3\""
               " layerHighWidth=\"1.5\" layerHighOpacity=\"0.8\">"
               "<Brush brushWidth=\"" + first + "\"/><Group><Brush brushWidth=\"" + second + "\"/></Group></Preset>");
        Ref<Dictionary> properties = Read("dual", 2);
        ASSERT_TRUE(properties);
        // Type, width, name, file path, images and the four layer values make nine; a new property
        // changes this number here and in the test of missing files.
        EXPECT_EQ(9u, properties->Count());
        EXPECT_EQ("Brush", Text(properties.Get(), "type"));
        EXPECT_FLOAT_EQ(30.0f, Number(properties.Get(), "width")) << order;
        EXPECT_EQ("<Dual pen>", Text(properties.Get(), "name"));
        EXPECT_FLOAT_EQ(0.5f, Number(properties.Get(), "lowWidth"));
        EXPECT_FLOAT_EQ(0.3f, Number(properties.Get(), "lowOpacity"));
        EXPECT_FLOAT_EQ(1.5f, Number(properties.Get(), "highWidth"));
        EXPECT_FLOAT_EQ(0.8f, Number(properties.Get(), "highOpacity"));
    }
}

// Separates two kinds of absence: -1 means a Preset element was read without that attribute, 0
// means no Preset element was met and the starting value stayed.
TEST_F(BrushTipPropertiesTest, VariantsAreMinusOneWhenAbsentAndZeroWithoutAPresetElement)
{
    Preset("plain", 1, "<Preset layerHighWidth=\"2\"><Brush brushWidth=\"4\"/></Preset>");
    Ref<Dictionary> plain = Read("plain", 1);
    EXPECT_FLOAT_EQ(-1.0f, Number(plain.Get(), "lowWidth"));
    EXPECT_FLOAT_EQ(-1.0f, Number(plain.Get(), "lowOpacity"));
    EXPECT_FLOAT_EQ(2.0f, Number(plain.Get(), "highWidth"));
    EXPECT_FLOAT_EQ(-1.0f, Number(plain.Get(), "highOpacity"));
    EXPECT_EQ("<Brush editor>", Text(plain.Get(), "name"));

    Preset("bare", 1, "<Root><Brush brushWidth=\"4\"/></Root>");
    Ref<Dictionary> bare = Read("bare", 1);
    for (const char* key : {"lowWidth", "lowOpacity", "highWidth", "highOpacity"})
        EXPECT_FLOAT_EQ(0.0f, Number(bare.Get(), key)) << key;
}

TEST_F(BrushTipPropertiesTest, TypeFollowsTheLastRendererElement)
{
    struct Case {
        const char* body;
        const char* type;
        float width;
    };
    // The last renderer element sets the type, but width depends on the element. A Brush only
    // raises it, so Pixelator 8 followed by Brush 3 stays at 8; a Smudge replaces it, so Brush 30
    // followed by Smudge 5 gives 5. Element names are case-sensitive, and a width that is no
    // number counts as 0.
    const Case cases[] = {
        {"<Preset><Smudge width=\"18\"/></Preset>", "Smudge", 18.0f},
        {"<Preset><Pixelator width=\"8\"/><Brush brushWidth=\"3\"/></Preset>", "Brush", 8.0f},
        {"<Preset><Brush brushWidth=\"30\"/><Smudge width=\"5\"/></Preset>", "Smudge", 5.0f},
        {"<Preset><Pixelator/></Preset>", "Pixelator", 0.0f},
        {"<Preset><brush brushWidth=\"3\"/></Preset>", "Unknown", 0.0f},
        {"<Preset><Brush brushWidth=\"wide\"/></Preset>", "Brush", 0.0f},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file for the same tool and size, so the cases pass only
        // if the preset is read anew each time.
        Preset("kind", 1, c.body);
        Ref<Dictionary> properties = Read("kind", 1);
        EXPECT_EQ(c.type, Text(properties.Get(), "type")) << c.body;
        EXPECT_FLOAT_EQ(c.width, Number(properties.Get(), "width")) << c.body;
    }
}

TEST_F(BrushTipPropertiesTest, OverridePathIsReportedAsTheFilePath)
{
    std::string path = Preset("ink", 4, "<Preset/>");
    EXPECT_EQ(path, Text(Read("ink", 4).Get(), "filePath"));
}

TEST_F(BrushTipPropertiesTest, ShippedPresetIsReadFromTheAssets)
{
    // No preset is written for this tool, so the shipped file is used and the numbers below are
    // its contents; editing that asset means editing them too. The lowWidth of -1 shows that its
    // Preset element was found.
    Ref<Dictionary> properties = Read("pencil", 1);
    EXPECT_EQ("xmls/pencil.01.xml", Text(properties.Get(), "filePath"));
    EXPECT_EQ("Brush", Text(properties.Get(), "type"));
    EXPECT_FLOAT_EQ(2.5f, Number(properties.Get(), "width"));
    EXPECT_FLOAT_EQ(-1.0f, Number(properties.Get(), "lowWidth"));
}

TEST_F(BrushTipPropertiesTest, MissingAndBrokenFilesLogAndKeepWhatWasRead)
{
    {
        // The capture has to exist before the read, since it is the read that logs. A result of 0
        // from find means the message begins with the path.
        ConsoleLogCapture log;
        Ref<Dictionary> missing = Read("nosuchtool", 3);
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find("xmls/nosuchtool.03.xml: "));
        EXPECT_EQ("Unknown", Text(missing.Get(), "type"));
        EXPECT_FLOAT_EQ(0.0f, Number(missing.Get(), "width"));
        EXPECT_FLOAT_EQ(0.0f, Number(missing.Get(), "lowWidth"));
        EXPECT_EQ("<Brush editor>", Text(missing.Get(), "name"));
        // A failed read still gives the full set of entries with default values, so callers need
        // not test for missing keys.
        EXPECT_EQ(9u, missing->Count());
    }
    {
        ConsoleLogCapture log;
        // The text breaks off inside the Brush tag, so that element never counts: type and width
        // stay those of the Smudge before it, and the name read from Preset is kept.
        std::string path = Preset("broken", 1, "<Preset tipName=\"Half\"><Smudge width=\"7\"/><Brush brushWidth=");
        Ref<Dictionary> broken = Read("broken", 1);
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find(path + ": line "));
        EXPECT_EQ("Smudge", Text(broken.Get(), "type"));
        EXPECT_FLOAT_EQ(7.0f, Number(broken.Get(), "width"));
        EXPECT_EQ("<Half>", Text(broken.Get(), "name"));
    }
}

TEST_F(BrushTipPropertiesTest, OversizedFileIsRefusedUnread)
{
    std::string body = "<Preset><Brush brushWidth=\"9\"/>";
    // The spaces alone reach the maximum and the tags push the file past it. The XML is well
    // formed, so only its size can be the reason for refusal; had it been parsed, the type would
    // be Brush.
    body.append(PenolithBrushTipPropertiesMaximumFileSize, ' ');
    body += "</Preset>";
    Preset("huge", 1, body);
    ConsoleLogCapture log;
    Ref<Dictionary> properties = Read("huge", 1);
    EXPECT_EQ(1u, log.Messages().size());
    EXPECT_EQ("Unknown", Text(properties.Get(), "type"));
}

TEST_F(BrushTipPropertiesTest, ImagesFallBackIndependentlyToNumberedThenSizeTwo)
{
    shelf.Add("tip.dual.on");
    shelf.Add("tip.07.off");
    shelf.Add("tip.02.on");
    shelf.Add("tip.02.off");
    Preset("dual", 7, "<Preset tipImage=\"tip.dual\"/>");
    Ref<Dictionary> properties = Read("dual", 7);
    // The on picture is found under the preset's own name and the search stops there. The off
    // picture is missing under that name and goes on to the numbered one for size 7, so one
    // state's fallback does not affect the other's. Size 2 is not asked for, although the shelf
    // has it.
    EXPECT_EQ((std::vector<std::string>{"tip.dual.on", "tip.dual.off", "tip.07.off"}), shelf.asked);

    shelf.asked.clear();
    Preset("dual", 5, "<Preset/>");
    Read("dual", 5);
    // Without a tipImage the search starts at the numbered name, and since the shelf has nothing
    // for size 5, each state ends at size 2.
    EXPECT_EQ((std::vector<std::string>{"tip.05.on", "tip.02.on", "tip.05.off", "tip.02.off"}), shelf.asked);
    const foundation::Array* images = foundation::As<foundation::Array>(properties->ObjectForKey("images"));
    ASSERT_TRUE(images);
    EXPECT_EQ(2u, images->Count());
}

TEST_F(BrushTipPropertiesTest, ImagesAreTintedBlackKeepingAlpha)
{
    shelf.Add("tip.01.on");
    shelf.Add("tip.01.off");
    Preset("ink", 1, "<Preset/>");
    Ref<Dictionary> properties = Read("ink", 1);
    for (size_t index = 0; index < 2; ++index) {
        const kit::Image* image = ImageAt(properties.Get(), index);
        ASSERT_TRUE(image);
        // Tinting must produce a new image; colouring the looked-up one in place would turn it
        // black for its other users.
        EXPECT_NE(shelf.Image(index == 0 ? "tip.01.on" : "tip.01.off"), image);
        const QImage& pixels = image->Pixels();
        EXPECT_EQ(QColor(0, 0, 0, 255), pixels.pixelColor(0, 0));
        QColor half = pixels.pixelColor(1, 0);
        EXPECT_EQ(0, half.red());
        EXPECT_EQ(0, half.green());
        // One step of tolerance covers the rounding of premultiplied pixels.
        EXPECT_NEAR(128, half.alpha(), 1);
        EXPECT_EQ(0, pixels.pixelColor(2, 1).alpha());
    }
}

// The shelf is empty, so each lookup fails, and still both places in the array hold an image.
TEST_F(BrushTipPropertiesTest, NoImageAnywhereStillGivesTwoImages)
{
    Preset("ink", 1, "<Preset/>");
    Ref<Dictionary> properties = Read("ink", 1);
    EXPECT_TRUE(ImageAt(properties.Get(), 0));
    EXPECT_TRUE(ImageAt(properties.Get(), 1));
}

TEST(BrushTipTintedImage, NullGivesNull)
{
    EXPECT_FALSE(PenolithBrushTipProperties_TintedImage(nullptr));
}

} // namespace

namespace {

// Depends on the pictures shipped with the application, which are expected to be 32 pixels wide.
TEST_F(BrushTipPropertiesTest, ShippedButtonPicturesAreFoundByName)
{
    // No lookups given: the application's own images.
    Ref<Dictionary> properties = PenolithBrushTipProperties_ForTool("pencil", 1);
    for (size_t index = 0; index < 2; ++index) {
        const kit::Image* image = ImageAt(properties.Get(), index);
        ASSERT_TRUE(image);
        EXPECT_EQ(32, image->Pixels().width());
        // Counts the pixels that show at all. The colour check looks only at opaque ones, so a
        // fully transparent picture would pass it; the count rules that out.
        int visible = 0;
        for (int y = 0; y < image->Pixels().height(); ++y) {
            for (int x = 0; x < image->Pixels().width(); ++x) {
                QColor pixel = image->Pixels().pixelColor(x, y);
                visible += pixel.alpha() > 0 ? 1 : 0;
                if (pixel.alpha() == 255) {
                    EXPECT_EQ(0, pixel.red());
                }
            }
        }
        EXPECT_GT(visible, 0) << index;
    }
    // A size past the numbered pictures falls back to size 2's.
    Ref<Dictionary> large = PenolithBrushTipProperties_ForTool("pencil", 40);
    // There is no picture numbered 40, so the width of 32 comes from the one for size 2.
    const kit::Image* fallback = ImageAt(large.Get(), 0);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(32, fallback->Pixels().width());
}

} // namespace

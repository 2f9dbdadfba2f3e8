// Properties.plist: a written dictionary reads back with every key (the
// writer's own, unknown ones, and none of the legacy layer table); missing
// and mistyped values read as the format's defaults; hostile bytes and
// hostile values are refused without a crash.
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageProperties.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"
#include "support/ConsoleLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using foundation::Array;
using foundation::As;
using foundation::Data;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;
using foundation::String;

namespace {

// Tests the reading, changing and writing of a package's properties dictionary. ReadXML wraps a
// body in the XML header and parses it, and the tests then query the result with typed readers for
// layers, colours, paper and layer count. Input fails at two levels: bytes that don't parse, or
// whose root is no dictionary, give no dictionary at all, while a wrong value inside a good
// dictionary makes only its own reader fall back. ReadXML records a failed parse as a test failure
// but still returns null, so a test that goes on to use the result should assert it first.
Ref<Dictionary> ReadXML(const std::string& body)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
    Ref<Data> bytes = Data::Make(text.data(), text.size());
    std::string error;
    Ref<Dictionary> properties = PenolithPackageProperties_Read(bytes.Get(), &error);
    EXPECT_TRUE(properties) << error << "\n" << body;
    return properties;
}

// Makes both input, such as a palette colour, and the expected side of IsEqual comparisons.
Ref<Array> IntegerArray(std::initializer_list<long long> values)
{
    Ref<Array> array = Array::Make();
    for (long long value : values)
        array->AddObject(Number::MakeLongLong(value).Get());
    return array;
}

// The path is the one a save takes: read an older dictionary, set the document's values in it,
// serialise, and read again. Keys the writer doesn't know have to survive all of it.
TEST(PenolithPackageProperties, AWrittenDictionaryReadsBackWithEveryKey)
{
    // A dictionary as read from an older file: keys of others, a tool's
    // brush size, the legacy layer table and a first colour.
    Ref<Dictionary> properties = ReadXML(
        "<dict><key>Pencil</key><integer>3</integer>"
        "<key>SomeoneElse</key><dict><key>nested</key><array><string>x</string><real>2.5</real></array></dict>"
        "<key>LayerIndexesKey</key><dict><key>Layer~1.png</key><integer>1</integer></dict>"
        "<key>Color0</key><array><real>0.25</real><real>0.5</real><real>0.75</real><real>1</real></array>"
        "<key>PaperNameKey</key><string>Paper 11 smooth.png</string></dict>");
    ASSERT_TRUE(properties);
    Ref<Dictionary> before = Ref<Dictionary>::Retain(properties.Get());

    PenolithPackageDocumentValues values;
    // Opacities and colour parts are values binary floating point holds exactly, such as 37.5 and
    // 0.125, so the comparisons after the round trip can be exact.
    values.layers = {
        {100.0, false, 0, false, "Layer~0.png"},
        {37.5, true, 11, true, "Layer~1.png"},
        {0.0, false, 23, false, ""},
    };
    Ref<Array> colors = Array::Make();
    colors->AddObject(IntegerArray({255, 0, 0}).Get());
    colors->AddObject(IntegerArray({1, 2, 3}).Get());
    values.colors = colors.Get();
    values.color1 = std::array<double, 4>{0.0, 0.125, 1.0, 0.5};
    // The same paper as the older PaperNameKey entry above: the reader turns "Paper 11 smooth.png"
    // into this name, as the legacy table test shows.
    values.paper = "finegrain";
    values.paperColor = {250, 240, 230, 255};
    values.layerIndex = 2;
    // Changes the dictionary in place, so what the older file held and what is set here end up
    // together.
    ASSERT_TRUE(PenolithPackageProperties_SetDocumentValues(properties.Get(), values));

    std::string error;
    Ref<Data> bytes = PenolithPackageProperties_Serialize(properties.Get(), &error);
    ASSERT_TRUE(bytes) << error;
    std::string text(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length());
    // The writer produces the XML form, not the binary one.
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    Ref<Dictionary> read = PenolithPackageProperties_Read(bytes.Get(), &error);
    ASSERT_TRUE(read) << error;

    // The legacy table goes, everything else is as written.
    EXPECT_EQ(read->ObjectForKey(PenolithPackageLayerIndexesKey), nullptr);
    // Since the dictionary read back equals properties as a whole, the legacy table must be gone
    // from properties too, not just from the bytes.
    EXPECT_TRUE(read->IsEqual(properties.Get()));
    EXPECT_EQ(As<Number>(read->ObjectForKey("Pencil"))->LongLongValue(), 3);
    EXPECT_TRUE(read->ObjectForKey("SomeoneElse"));
    EXPECT_EQ(As<String>(read->ObjectForKey(PenolithPackagePaperNameKey))->View(), "Paper 11 smooth.png");
    // Version and orientation are neither in the XML above nor in values: the writer adds them
    // itself.
    EXPECT_EQ(As<String>(read->ObjectForKey(PenolithPackageVersionKey))->View(), "1.0");
    EXPECT_EQ(As<Number>(read->ObjectForKey(PenolithPackageOrientationKey))->LongLongValue(), 1);
    EXPECT_TRUE(read->ObjectForKey(PenolithPackagePaperColorKey)->IsEqual(IntegerArray({250, 240, 230, 255}).Get()));

    // The typed readers give the values back.
    std::vector<PenolithPackageLayerEntry> layers = PenolithPackageProperties_Layers(read.Get());
    ASSERT_EQ(layers.size(), 3u);
    for (size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(i);
        // The layers come back in the order given, which the layer index relies on.
        EXPECT_EQ(layers[i].opacity, values.layers[i].opacity);
        EXPECT_EQ(layers[i].hidden, values.layers[i].hidden);
        EXPECT_EQ(layers[i].compositingMode, values.layers[i].compositingMode);
        EXPECT_EQ(layers[i].alphaLocked, values.layers[i].alphaLocked);
        EXPECT_EQ(layers[i].file, values.layers[i].file);
    }
    // Layer 2 has no image: its entry has no File key.
    auto* entries = As<Array>(read->ObjectForKey(PenolithPackageLayersKey));
    // The empty file name is written as no key at all and reads back as an empty string, so the
    // loop above couldn't show the difference.
    EXPECT_EQ(As<Dictionary>(entries->ObjectAtIndex(2))->ObjectForKey(PenolithPackageLayerFileKey), nullptr);
    EXPECT_EQ(PenolithPackageProperties_NumberOfLayers(read.Get()), 3);
    // The last valid index of three layers, since indices start at 0.
    EXPECT_EQ(PenolithPackageProperties_LayerIndex(read.Get()), 2);
    // The paper name read before Paper is the legacy one, mapped.
    EXPECT_EQ(PenolithPackageProperties_PaperName(read.Get()), "finegrain");
    // Color0 was not given: the value read stays. Color1 was.
    EXPECT_EQ(PenolithPackageProperties_Color(read.Get(), PenolithPackageColor0Key),
              (std::array<double, 4>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(PenolithPackageProperties_Color(read.Get(), PenolithPackageColor1Key), values.color1);
    Ref<Array> readColors = PenolithPackageProperties_Colors(read.Get());
    ASSERT_TRUE(readColors);
    EXPECT_TRUE(readColors->IsEqual(colors.Get()));
}

TEST(PenolithPackageProperties, MissingValuesReadAsTheFormatsDefaults)
{
    // Two layers: one with no keys at all, and one with only Hidden, to show that a single key
    // doesn't disturb the other defaults.
    Ref<Dictionary> properties = ReadXML("<dict><key>Layers</key><array><dict/>"
                                         "<dict><key>Hidden</key><true/></dict></array></dict>");
    ASSERT_TRUE(properties);
    std::vector<PenolithPackageLayerEntry> layers = PenolithPackageProperties_Layers(properties.Get());
    ASSERT_EQ(layers.size(), 2u);
    // No Opacity: fully transparent, not opaque.
    EXPECT_EQ(layers[0].opacity, 0.0);
    EXPECT_FALSE(layers[0].hidden);
    EXPECT_EQ(layers[0].compositingMode, 0);
    // No value is not the same as false: a reader can tell a layer saved as unlocked from one that
    // says nothing about it.
    EXPECT_FALSE(layers[0].alphaLocked.has_value());
    EXPECT_TRUE(layers[0].file.empty());
    EXPECT_TRUE(layers[1].hidden);

    // The layer index falls back to 0, while paper, colours and palette come back as absent so
    // that the caller can choose.
    EXPECT_EQ(PenolithPackageProperties_LayerIndex(properties.Get()), 0);
    EXPECT_FALSE(PenolithPackageProperties_PaperName(properties.Get()));
    EXPECT_FALSE(PenolithPackageProperties_Color(properties.Get(), PenolithPackageColor0Key));
    EXPECT_FALSE(PenolithPackageProperties_Colors(properties.Get()));
    EXPECT_FALSE(PenolithPackageProperties_HasLegacyLayerTable(properties.Get()));

    // Neither table: 0, which a reader takes as one layer.
    Ref<Dictionary> empty = ReadXML("<dict/>");
    EXPECT_EQ(PenolithPackageProperties_NumberOfLayers(empty.Get()), 0);
    EXPECT_FALSE(PenolithPackageProperties_HasLayers(empty.Get()));
}

TEST(PenolithPackageProperties, TheLegacyTableGivesItsLargestIndexPlusOneLayers)
{
    Ref<Dictionary> properties = ReadXML(
        "<dict><key>LayerIndexesKey</key><dict><key>Layer~1.png</key><integer>1</integer>"
        "<key>picture.png</key><integer>3</integer></dict>"
        "<key>Layers</key><array><dict/></array>"
        "<key>Paper</key><string>Paper 11 smooth.png</string></dict>");
    ASSERT_TRUE(properties);
    // The legacy table wins over Layers, whatever the number of its entries.
    EXPECT_EQ(PenolithPackageProperties_NumberOfLayers(properties.Get()), 4);
    std::vector<PenolithPackageLegacyLayer> table = PenolithPackageProperties_LegacyLayerTable(properties.Get());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].file, "Layer~1.png");
    EXPECT_EQ(table[0].index, 1);
    EXPECT_EQ(table[1].file, "picture.png");
    EXPECT_EQ(table[1].index, 3);
    // The Paper key can hold an old image file name too, and it is mapped to the present name.
    EXPECT_EQ(PenolithPackageProperties_PaperName(properties.Get()), "finegrain");
}

TEST(PenolithPackageProperties, HostileBytesAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        // A std::string keeps its length, so the binary cases can contain zero bytes.
        std::string bytes;
    };
    // A parser that recurses without a depth limit would go 5000 calls deep on this.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    // Includes well-formed lists whose root is an array or a string: the properties must be a
    // dictionary. An integer that can't be parsed refuses the entire list, unlike a well-formed
    // value of the wrong type, which the next test covers.
    const Case cases[] = {
        {"empty", ""},
        {"not a property list", "PNG\x89 no plist here"},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Layers</key><array>"},
        {"root is an array", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
        {"root is a string", "<plist version=\"1.0\"><string>Layers</string></plist>"},
        {"integer that is none", "<plist version=\"1.0\"><dict><key>LayerIndex</key><integer>abc</integer></dict></plist>"},
        {"key without value", "<plist version=\"1.0\"><dict><key>Layers</key></dict></plist>"},
        {"nested too deep", "<plist version=\"1.0\">" + deep + "</plist>"},
        {"binary header only", std::string("bplist00", 8)},
        {"binary garbage", std::string("bplist00\xff\xff\xff\xff\x00\x01\x02\x03", 16)},
    };
    for (const Case& c : cases) {
        Ref<Data> bytes = Data::Make(c.bytes.data(), c.bytes.size());
        std::string error;
        // Expectations, not assertions, so one failing case is named and the rest still run.
        EXPECT_FALSE(PenolithPackageProperties_Read(bytes.Get(), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    // Null data is refused like unreadable bytes.
    EXPECT_FALSE(PenolithPackageProperties_Read(nullptr, &error));
}

TEST(PenolithPackageProperties, MistypedAndOutOfRangeLayerValuesReadAsMissing)
{
    ConsoleLogCapture log;
    // The XML itself is well formed, so ReadXML accepts it and the rejecting is left to the typed
    // readers.
    Ref<Dictionary> properties = ReadXML(
        "<dict><key>Layers</key><array>"
        "<string>not a layer</string>"
        "<dict><key>Opacity</key><string>50</string><key>CompositingMode</key><integer>99</integer>"
        "<key>File</key><string>../../etc/passwd</string><key>Hidden</key><string>YES</string></dict>"
        "<dict><key>Opacity</key><real>1e300</real><key>CompositingMode</key><integer>-1</integer>"
        "<key>File</key><string>QuickLook/Preview.jpg</string><key>AlphaLocked</key><integer>1</integer></dict>"
        "<dict><key>Opacity</key><integer>-20</integer><key>CompositingMode</key><real>12</real>"
        "<key>File</key><array/></dict>"
        "</array>"
        "<key>LayerIndex</key><integer>-3</integer>"
        "<key>Color0</key><array><real>0.5</real><real>0.5</real><real>0.5</real></array>"
        "<key>Color1</key><array><real>2</real><string>x</string><real>0</real><real>1</real></array>"
        "<key>Colors</key><array><array><integer>1</integer><integer>2</integer><integer>3</integer></array>"
        "<array><integer>1</integer><integer>2</integer></array>"
        "<array><integer>300</integer><integer>2</integer><integer>3</integer></array>"
        "<string>red</string></array>"
        "<key>Paper</key><integer>4</integer></dict>");
    ASSERT_TRUE(properties);
    std::vector<PenolithPackageLayerEntry> layers = PenolithPackageProperties_Layers(properties.Get());
    ASSERT_EQ(layers.size(), 4u);
    // An entry that is no dictionary keeps its position, with defaults.
    EXPECT_EQ(layers[0].opacity, 0.0);
    EXPECT_TRUE(layers[0].file.empty());
    // Wrong types and unknown modes read as missing; unsafe names name no file.
    EXPECT_EQ(layers[1].opacity, 0.0);
    // Mode 99 is unknown and reads as 0, and so does -1 in the next layer.
    EXPECT_EQ(layers[1].compositingMode, 0);
    EXPECT_TRUE(layers[1].file.empty());
    // The string "YES" does not count as true, while the integer 1 does for AlphaLocked in the
    // next layer.
    EXPECT_FALSE(layers[1].hidden);
    // Numbers outside 0 to 100 are brought to the nearer end instead of being dropped: 1e300
    // becomes 100 here, and -20 becomes 0 in the last layer.
    EXPECT_EQ(layers[2].opacity, 100.0);
    EXPECT_EQ(layers[2].compositingMode, 0);
    // QuickLook/Preview.jpg stays inside the package, but a layer file name may not contain a
    // folder.
    EXPECT_TRUE(layers[2].file.empty());
    EXPECT_EQ(layers[2].alphaLocked, true);
    EXPECT_EQ(layers[3].opacity, 0.0);
    // A real number with a whole value is accepted as a mode.
    EXPECT_EQ(layers[3].compositingMode, 12);
    EXPECT_TRUE(layers[3].file.empty());
    // A refused name leaves a message in the log, so the lost image can be traced.
    EXPECT_TRUE(log.Contains("../../etc/passwd"));

    // A negative index reads as the first layer.
    EXPECT_EQ(PenolithPackageProperties_LayerIndex(properties.Get()), 0);
    // A single colour is taken whole or not at all: Color0 has three parts instead of four, and
    // Color1 has a string among its parts.
    EXPECT_FALSE(PenolithPackageProperties_Color(properties.Get(), PenolithPackageColor0Key));
    EXPECT_FALSE(PenolithPackageProperties_Color(properties.Get(), PenolithPackageColor1Key));
    Ref<Array> colors = PenolithPackageProperties_Colors(properties.Get());
    ASSERT_TRUE(colors);
    // The palette instead drops entries one by one. Of four, only {1, 2, 3} stays: the others have
    // two parts, a part of 300, or are no array.
    ASSERT_EQ(colors->Count(), 1u);
    EXPECT_TRUE(colors->ObjectAtIndex(0)->IsEqual(IntegerArray({1, 2, 3}).Get()));
    EXPECT_FALSE(PenolithPackageProperties_PaperName(properties.Get()));
}

// Too many layers refuses the count instead of falling back to a default, and the limit holds for
// the legacy table and for Layers alike.
TEST(PenolithPackageProperties, APackageDeclaringTooManyLayersIsRefused)
{
    ConsoleLogCapture log;
    // A legacy index far beyond any document.
    Ref<Dictionary> huge = ReadXML("<dict><key>LayerIndexesKey</key><dict>"
                                   "<key>Layer~1.png</key><integer>4611686018427387904</integer>"
                                   "<key>Layer~0.png</key><integer>0</integer></dict></dict>");
    ASSERT_TRUE(huge);
    EXPECT_FALSE(PenolithPackageProperties_NumberOfLayers(huge.Get()));
    // Its sane entries can still be listed; the hostile one is dropped.
    std::vector<PenolithPackageLegacyLayer> table = PenolithPackageProperties_LegacyLayerTable(huge.Get());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].file, "Layer~0.png");

    // Negative indices and unsafe names count for nothing.
    Ref<Dictionary> odd = ReadXML("<dict><key>LayerIndexesKey</key><dict>"
                                  "<key>a.png</key><integer>-5</integer>"
                                  "<key>../b.png</key><integer>2</integer>"
                                  "<key>c.png</key><string>7</string></dict></dict>");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(PenolithPackageProperties_LegacyLayerTable(odd.Get()).empty());

    // A Layers array longer than the limit.
    Ref<Dictionary> many = Dictionary::Make();
    Ref<Array> layers = Array::Make();
    // The condition is <=, so this adds one entry more than the maximum.
    for (int64_t i = 0; i <= PenolithPackageMaximumLayers; ++i)
        layers->AddObject(Dictionary::Make().Get());
    many->SetObjectForKey(layers.Get(), PenolithPackageLayersKey);
    EXPECT_FALSE(PenolithPackageProperties_NumberOfLayers(many.Get()));
    // Listing the layers stops at the maximum, even though the count is refused.
    EXPECT_EQ(PenolithPackageProperties_Layers(many.Get()).size(), static_cast<size_t>(PenolithPackageMaximumLayers));
    // The dictionary sees this removal, as it holds the same array. That leaves exactly the
    // maximum, which is still accepted.
    layers->RemoveLastObject();
    EXPECT_EQ(PenolithPackageProperties_NumberOfLayers(many.Get()), PenolithPackageMaximumLayers);
}

TEST(PenolithPackageProperties, AValueNoPropertyListCanHoldFailsTheSerialisation)
{
    Ref<Dictionary> properties = Dictionary::Make();
    // Property lists have no null, so this value can be put in a dictionary but not written. It is
    // set directly because no XML could produce it.
    properties->SetObjectForKey(foundation::Null::Get(), "Broken");
    std::string error;
    EXPECT_FALSE(PenolithPackageProperties_Serialize(properties.Get(), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace

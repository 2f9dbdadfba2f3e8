/*
 * Tests that pass property lists through the XML writer and the XML and binary readers, checking
 * the values that come back and the errors given for refused data. Most trees come from EveryKind,
 * a foreign XML text or a binary fixture; broken binary input is put together object by object
 * with BinaryPlistBuilder. Difference compares two trees strictly, because IsEqual lets the
 * integer 1 pass for the real 1.0. The refusal tests look for a fragment of the error text, so
 * those fragments have to survive a rewording of the messages. File tests work in a fresh folder
 * under /tmp and remove it themselves.
 */
#include "BinaryPlistBuilder.h"

#include "foundation/Array.h"
#include "foundation/Date.h"
#include "foundation/Dictionary.h"
#include "foundation/MutableData.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/PropertyListGuard.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

using namespace foundation;

namespace {

// Null gives an empty string, so a failed write shows up as a failed text comparison. The length
// is passed on explicitly, which keeps NUL bytes inside the data.
std::string Text(const Data* data)
{
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

Ref<Object> ReadText(const std::string& text, std::string* error = nullptr)
{
    return PropertyList_Read(text.data(), text.size(), error);
}

// A file that cannot be opened gives an empty vector and no error. Callers assert that the result
// is not empty, since a loop over its length would otherwise pass without testing a thing.
std::vector<uint8_t> FixtureBytes(const char* name)
{
    std::ifstream file(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/foundation/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Deep comparison that, unlike IsEqual, tells integers, reals and booleans
// apart. Answers an empty string when equal, else where they differ.
std::string Difference(const Object* a, const Object* b, const std::string& path = "root")
{
    // Two nulls count as equal and a single null as a difference. Past this point both pointers
    // can be used.
    if (!a || !b)
        return a == b ? "" : path + ": one side missing";
    // Two Data objects may differ in class and are compared by content at the end. For other
    // objects the classes must match, which is why the casts of b below need no null check.
    if (a->GetClass() != b->GetClass() && !(Is<Data>(a) && Is<Data>(b)))
        return path + ": " + a->GetClass()->Name() + " vs " + b->GetClass()->Name();
    if (const Number* x = As<Number>(a)) {
        const Number* y = As<Number>(b);
        // Integer 1, real 1.0 and true are all Numbers of equal value, so the kind is compared
        // before the value. The width is not: an int and a long long of the same value pass as
        // equal.
        if (x->IsBool() != y->IsBool() || x->IsInteger() != y->IsInteger() || x->IsReal() != y->IsReal())
            return path + ": number kinds differ";
        if (x->IsReal()) {
            // NaN is not equal to itself, so a NaN on both sides needs its own test. A NaN on one
            // side only still counts as a difference.
            bool same = std::isnan(x->DoubleValue()) ? std::isnan(y->DoubleValue())
                                                     : x->DoubleValue() == y->DoubleValue();
            return same ? "" : path + ": reals differ";
        }
        return x->LongLongValue() == y->LongLongValue() ? "" : path + ": values differ";
    }
    if (const Array* x = As<Array>(a)) {
        const Array* y = As<Array>(b);
        // Equal counts are settled first, so index i below is in range for both arrays.
        if (x->Count() != y->Count())
            return path + ": counts differ";
        for (size_t i = 0; i < x->Count(); ++i) {
            // The path grows with each level, giving a message such as "root.Layers[1].Opacity:
            // reals differ".
            std::string d = Difference(x->ObjectAtIndex(i), y->ObjectAtIndex(i), path + "[" + std::to_string(i) + "]");
            if (!d.empty())
                return d;
        }
        return "";
    }
    if (const Dictionary* x = As<Dictionary>(a)) {
        const Dictionary* y = As<Dictionary>(b);
        // With equal counts, finding each key of a in b proves that the key sets match. A key that
        // b lacks gives null there and is reported as one side missing.
        if (x->Count() != y->Count())
            return path + ": key counts differ";
        std::string difference;
        // The first difference is kept: once the string is filled, the remaining entries are
        // visited but no longer compared.
        x->ForEach([&](Object* key, Object* value) {
            if (difference.empty())
                difference = Difference(value, y->ObjectForKey(key),
                                        path + "." + std::string(As<String>(key) ? As<String>(key)->View() : "?"));
        });
        return difference;
    }
    // Strings, dates and data end up here, where IsEqual is strict enough.
    return a->IsEqual(b) ? "" : path + ": values differ";
}

// Builds the same tree on every call, so a test can call it again for the expected value. Its
// dates are whole seconds, because the XML form drops fractions and a fractional date would fail
// the round trip.
Ref<Dictionary> EveryKind()
{
    Ref<Dictionary> root = Dictionary::Make();
    // The temporary Ref dies at the end of the statement; the container holds its own reference to
    // the value.
    root->SetObjectForKey(Number::MakeInt(1).Get(), "Integer");
    // Equal in value to the integer above, so a writer or reader that loses the number kind is
    // caught by this pair.
    root->SetObjectForKey(Number::MakeDouble(1.0).Get(), "WholeReal");
    // 0.1 has no exact binary form and comes back equal only if enough digits are written.
    root->SetObjectForKey(Number::MakeDouble(0.1).Get(), "Real");
    root->SetObjectForKey(Number::MakeFloat(-2.5f).Get(), "Float");
    root->SetObjectForKey(Number::MakeDouble(std::numeric_limits<double>::infinity()).Get(), "Infinity");
    // The magnitude of this value does not fit a long long, so a reader that parses the digits
    // first and negates afterwards would overflow.
    root->SetObjectForKey(Number::MakeLongLong(std::numeric_limits<long long>::min()).Get(), "Minimum");
    root->SetObjectForKey(Number::MakeLongLong(std::numeric_limits<long long>::max()).Get(), "Maximum");
    root->SetObjectForKey(Number::MakeLongLong(-5).Get(), "Negative");
    root->SetObjectForKey(Number::MakeBool(true).Get(), "Yes");
    root->SetObjectForKey(Number::MakeBool(false).Get(), "No");
    root->SetObjectForKey(Date::MakeWithTimeIntervalSince1970(1709618828).Get(), "When");
    // This is 978307200 - 1000000000 = -21692800 seconds from 1970, so the date is negative on
    // both epochs.
    root->SetObjectForKey(Date::MakeWithTimeIntervalSinceReferenceDate(-1000000000).Get(), "Before2001");
    // Zeros at both ends and bytes above 0x7F show whether the data is ever handled as NUL-ended
    // or signed text.
    const uint8_t bytes[] = {0, 1, 2, 0xFF, 0x80, 0};
    root->SetObjectForKey(Data::Make(bytes, sizeof bytes).Get(), "Bytes");
    root->SetObjectForKey(Data::Make(nullptr, 0).Get(), "NoBytes");
    // Mixes characters that XML must escape with a three-byte UTF-8 character, a tab and a line
    // break, all of which have to come back unchanged.
    root->SetObjectForKey(String::Make("a < b & c > \"d\" \xE2\x98\xBA\ttab\nline").Get(), "Text");
    // Both the key and the value are empty; neither may be dropped or taken for missing.
    root->SetObjectForKey(String::Make("").Get(), "");
    Ref<Array> layers = Array::Make();
    for (int i = 0; i < 3; ++i) {
        Ref<Dictionary> layer = Dictionary::Make();
        // The opacities are 0, 0.5 and 1. The division by 2.0 keeps them real, so the whole ones
        // must not come back as integers.
        layer->SetObjectForKey(Number::MakeDouble(i / 2.0).Get(), "Opacity");
        layer->SetObjectForKey(Number::MakeBool(i == 1).Get(), "Hidden");
        Ref<Array> inner = Array::Make();
        // Empty containers inside an array have to keep their place and their type.
        inner->AddObject(Array::Make().Get());
        inner->AddObject(Dictionary::Make().Get());
        layer->SetObjectForKey(inner.Get(), "Nested");
        layers->AddObject(layer.Get());
    }
    root->SetObjectForKey(layers.Get(), "Layers");
    return root;
}

TEST(PropertyListTest, RoundTripKeepsEveryKindAndValue)
{
    Ref<Dictionary> original = EveryKind();
    std::string error;
    Ref<Data> xml = PropertyList_WriteXML(original.Get(), &error);
    ASSERT_TRUE(xml) << error;
    Ref<Object> back = PropertyList_ReadData(xml.Get(), &error);
    ASSERT_TRUE(back) << error << "\n" << Text(xml.Get());
    // IsEqual would not do here, since it accepts a number that came back as another kind.
    EXPECT_EQ(Difference(original.Get(), back.Get()), "");
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Text(PropertyList_WriteXML(back.Get(), nullptr).Get()), Text(xml.Get()));
}

// A whole real is written without a decimal point, so the tag alone tells 1 from 1.0. The Char
// number must come out as the integer -3 and not as a character.
TEST(PropertyListTest, IntegersRealsAndBooleansAreWrittenApart)
{
    Ref<Array> array = Array::Make();
    array->AddObject(Number::MakeInt(1).Get());
    array->AddObject(Number::MakeDouble(1.0).Get());
    array->AddObject(Number::MakeBool(true).Get());
    array->AddObject(Number::MakeChar(-3).Get());
    std::string xml = Text(PropertyList_WriteXML(array.Get(), nullptr).Get());
    EXPECT_NE(xml.find("<integer>1</integer>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<real>1</real>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<true/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>-3</integer>"), std::string::npos) << xml;
}

// Pins the whole document byte by byte, including header, tabs and escapes. The keys go in as b,
// a, B and come out as B, a, b, because upper-case letters have lower byte values (0x42 against
// 0x61 and 0x62).
TEST(PropertyListTest, WritesVersionOneXMLWithKeysInByteOrder)
{
    Ref<Dictionary> root = Dictionary::Make();
    root->SetObjectForKey(Number::MakeBool(false).Get(), "b");
    root->SetObjectForKey(String::Make("x<y&").Get(), "a");
    root->SetObjectForKey(Number::MakeInt(2).Get(), "B");
    EXPECT_EQ(Text(PropertyList_WriteXML(root.Get(), nullptr).Get()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>B</key>\n\t<integer>2</integer>\n"
              "\t<key>a</key>\n\t<string>x&lt;y&amp;</string>\n"
              "\t<key>b</key>\n\t<false/>\n"
              "</dict>\n"
              "</plist>\n");
}

// As another program might write it: other spacing, keys out of order, keys
// and a keyed-archive reference this system knows nothing of.
const char* kForeignXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>Zeta Future Setting</key> <dict><key>mode</key><string>spiral</string>
     <key>levels</key><array><integer>3</integer><real>3</real><false/></array></dict>
  <key>$objects</key><array><dict><key>CF$UID</key><integer>12</integer></dict></array>
  <key>Created</key><date>2019-07-01T12:30:00Z</date>
  <key>Blob</key><data>
    3q2+7w==
  </data>
  <key>Width</key><integer>0x400</integer>
</dict></plist>
)";

TEST(PropertyListTest, UnknownKeysAndTypesSurviveAReadAndAWrite)
{
    std::string error;
    Ref<Object> first = ReadText(kForeignXML, &error);
    ASSERT_TRUE(first) << error;
    Ref<Data> written = PropertyList_WriteXML(first.Get(), &error);
    ASSERT_TRUE(written) << error;
    Ref<Object> second = PropertyList_ReadData(written.Get(), &error);
    ASSERT_TRUE(second) << error;
    // This comparison alone would miss something that both readings lose in the same way, so the
    // expected values are spelled out below. They are checked on the second tree, which has been
    // through both a read and a write.
    EXPECT_EQ(Difference(first.Get(), second.Get()), "");

    const Dictionary* root = As<Dictionary>(second.Get());
    ASSERT_TRUE(root);
    const Dictionary* future = As<Dictionary>(root->ObjectForKey("Zeta Future Setting"));
    ASSERT_TRUE(future);
    const Array* levels = As<Array>(future->ObjectForKey("levels"));
    ASSERT_TRUE(levels && levels->Count() == 3);
    // The source holds 3 as an integer and 3 as a real side by side; each must keep its own kind.
    EXPECT_TRUE(As<Number>(levels->ObjectAtIndex(0))->IsInteger());
    EXPECT_TRUE(As<Number>(levels->ObjectAtIndex(1))->IsReal());
    EXPECT_TRUE(As<Number>(levels->ObjectAtIndex(2))->IsBool());
    // Hexadecimal integer text is accepted: 0x400 is 4 * 256 = 1024.
    EXPECT_EQ(As<Number>(root->ObjectForKey("Width"))->LongLongValue(), 1024);
    const Data* blob = As<Data>(root->ObjectForKey("Blob"));
    // Eight base64 characters with two of padding give 6 - 2 = 4 bytes; the line breaks and spaces
    // around them do not count.
    ASSERT_TRUE(blob && blob->Length() == 4);
    EXPECT_EQ(blob->Bytes()[0], 0xDE);
    EXPECT_EQ(blob->Bytes()[3], 0xEF);
    // Midnight of that day is 1561939200, and 12:30 adds 45000 seconds.
    EXPECT_DOUBLE_EQ(As<Date>(root->ObjectForKey("Created"))->TimeIntervalSince1970(), 1561984200.0);
    std::string text = Text(written.Get());
    // In XML the archive reference is an ordinary dictionary, and its key must be written back as
    // it was.
    EXPECT_NE(text.find("<key>CF$UID</key>"), std::string::npos);
    EXPECT_NE(text.find("<date>2019-07-01T12:30:00Z</date>"), std::string::npos);
}

TEST(PropertyListTest, ReadsBinaryPropertyLists)
{
    // Made by Python's plistlib (sample.bplist): an independent writer.
    std::vector<uint8_t> bytes = FixtureBytes("sample.bplist");
    ASSERT_FALSE(bytes.empty());
    std::string error;
    Ref<Object> object = PropertyList_Read(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(object) << error;
    const Dictionary* root = As<Dictionary>(object.Get());
    ASSERT_TRUE(root);
    // The count catches an extra or lost key. Each of the thirteen is then looked up below, and a
    // missing one would give null.
    EXPECT_EQ(root->Count(), 13u);

    // View gives UTF-8, two bytes for the accented letter and three for the symbol, whatever
    // encoding the binary form stores.
    EXPECT_EQ(As<String>(root->ObjectForKey("Name"))->View(), "Caf\xC3\xA9 \xE2\x98\xBA");
    const Number* count = As<Number>(root->ObjectForKey("Count"));
    EXPECT_TRUE(count->IsInteger());
    EXPECT_EQ(count->LongLongValue(), 42);
    EXPECT_EQ(As<Number>(root->ObjectForKey("Negative"))->LongLongValue(), -7);
    // Needs more than 32 bits, so a narrowing step on the way would lose it.
    EXPECT_EQ(As<Number>(root->ObjectForKey("Big"))->LongLongValue(), 1LL << 40);
    const Number* whole = As<Number>(root->ObjectForKey("WholeReal"));
    EXPECT_TRUE(whole->IsReal());
    EXPECT_EQ(whole->DoubleValue(), 2.0);
    // 0.5, like the 2.0 above, is exact in binary, so plain equality is enough here.
    EXPECT_EQ(As<Number>(root->ObjectForKey("Ratio"))->DoubleValue(), 0.5);
    EXPECT_TRUE(As<Number>(root->ObjectForKey("On"))->IsBool());
    EXPECT_TRUE(As<Number>(root->ObjectForKey("On"))->BoolValue());
    EXPECT_FALSE(As<Number>(root->ObjectForKey("Off"))->BoolValue());
    // 2024-03-05T06:07:08.25Z: binary dates keep their fraction.
    EXPECT_NEAR(As<Date>(root->ObjectForKey("When"))->TimeIntervalSince1970(), 1709618828.25, 1e-6);
    const Data* data = As<Data>(root->ObjectForKey("Bytes"));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()),
              (std::vector<uint8_t>{0, 1, 2, 255}));
    const Array* layers = As<Array>(root->ObjectForKey("Layers"));
    ASSERT_TRUE(layers && layers->Count() == 2);
    EXPECT_EQ(As<Number>(As<Dictionary>(layers->ObjectAtIndex(1))->ObjectForKey("Opacity"))->DoubleValue(), 0.25);
    EXPECT_EQ(As<Dictionary>(root->ObjectForKey("Empty"))->Count(), 0u);
    // A binary archive reference is answered as a dictionary with its number under CF$UID, the
    // same shape as in the XML sample, so it can be written as XML.
    const Dictionary* uid = As<Dictionary>(root->ObjectForKey("Archive"));
    ASSERT_TRUE(uid);
    EXPECT_EQ(As<Number>(uid->ObjectForKey("CF$UID"))->LongLongValue(), 7);

    // Its XML form reads back the same, except that XML dates hold whole seconds.
    Ref<Data> xml = PropertyList_WriteXML(object.Get(), &error);
    ASSERT_TRUE(xml) << error;
    Ref<Object> back = PropertyList_ReadData(xml.Get(), &error);
    ASSERT_TRUE(back) << error;
    // The expected tree shares the values that were read and then replaces only "When" by its
    // whole second, 1709618828 in place of 1709618828.25. The object read from the fixture is not
    // changed.
    Ref<Dictionary> expected = Dictionary::Make();
    // ForEach hands over the key first, while SetObjectForKey takes the value first.
    root->ForEach([&](Object* key, Object* value) { expected->SetObjectForKey(value, key); });
    expected->SetObjectForKey(Date::MakeWithTimeIntervalSince1970(1709618828).Get(), "When");
    EXPECT_EQ(Difference(expected.Get(), back.Get()), "");
}

TEST(PropertyListTest, TruncatedInputIsRefusedAtEveryLength)
{
    std::vector<uint8_t> binary = FixtureBytes("sample.bplist");
    ASSERT_FALSE(binary.empty());
    // The full size is left out because the complete file is valid. A binary property list keeps
    // the trailer that locates its objects at the very end, so even a cut of one byte damages it.
    for (size_t length = 0; length < binary.size(); ++length) {
        // A fresh string for each length, so a message left by the previous pass cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(PropertyList_Read(binary.data(), length, &error)) << "binary cut at " << length;
        EXPECT_FALSE(error.empty());
    }
    std::string xml = Text(PropertyList_WriteXML(EveryKind().Get(), nullptr).Get());
    // The text ends in '>' and a line break, and without that line break it is still a complete
    // document. The loop therefore stays below the index of the last '>'.
    size_t last = xml.rfind('>');
    for (size_t length = 0; length < last; ++length) {
        std::string error;
        EXPECT_FALSE(PropertyList_Read(xml.data(), length, &error)) << "XML cut at " << length;
        EXPECT_FALSE(error.empty());
    }
}

// Builds a small file that stands for a huge tree: each array refers twice to the object after it.
// With 3 levels, arrays 0 to 2 lead to the integer at index 3, which is reached 2 * 2 * 2 = 8
// times. The indexes rely on objects being numbered in the order they are added.
std::vector<uint8_t> DoublingBinary(size_t levels)
{
    BinaryPlistBuilder builder;
    for (size_t i = 0; i < levels; ++i)
        builder.Add(builder.Array({i + 1, i + 1}));
    // This leaf lands at index levels, the one the last array refers to.
    builder.Add(BinaryPlistBuilder::Int(1));
    return builder.Finish();
}

TEST(PropertyListTest, MalformedAndHostileInputIsRefused)
{
    // The arrays are never closed. Since the expected reason is the depth and not bad markup, the
    // reader has to stop on the way down.
    std::string deepXML = "<plist>";
    for (int i = 0; i < 200000; ++i)
        deepXML += "<array>";
    // Object indexes run up to 100000 here, more than two bytes can hold. Each array holds just
    // the next object, so the chain is as deep as it is long.
    BinaryPlistBuilder deepBinary(4);
    for (uint64_t i = 0; i < 100000; ++i)
        deepBinary.Add(deepBinary.Array({i + 1}));
    deepBinary.Add(BinaryPlistBuilder::Int(1));
    std::vector<uint8_t> deep = deepBinary.Finish();
    // 41 objects would expand to 2^40 integers. At 40 levels the depth is still accepted, so this
    // case reaches the limit on the expanded size instead.
    std::vector<uint8_t> doubling = DoublingBinary(40);
    BinaryPlistBuilder badKey;  // a dictionary whose key is an integer
    // Object 1 serves as both key and value, so a single further object completes the file.
    badKey.Add(badKey.Dict({1}, {1}));
    badKey.Add(BinaryPlistBuilder::Int(3));
    std::vector<uint8_t> badKeyBytes = badKey.Finish();
    BinaryPlistBuilder nulKey;  // libplist would abort on this key
    nulKey.Add(nulKey.Dict({1}, {1}));
    // The length of 2 is given because a string built from the literal alone would end before the
    // NUL.
    nulKey.Add(BinaryPlistBuilder::Ascii(std::string("k\0", 2)));
    std::vector<uint8_t> nulKeyBytes = nulKey.Finish();

    // The input is held as a std::string so that binary bytes and NULs keep their true length; the
    // reason is a fragment that the error must contain.
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty input"},
        {"garbage", "just some words", "no value"},
        {"binary signature only", "bplist00", "too short"},
        {"unparsable markup", "<plist><string>&bogus;</string></plist>", "malformed"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "key without a value"},
        {"integer text", "<plist><integer>12abc</integer></plist>", "not an integer"},
        {"XML nested 200000 deep", deepXML, "nested deeper"},
        {"binary nested 100000 deep", std::string(deep.begin(), deep.end()), "nested deeper"},
        {"binary doubling 40 times", std::string(doubling.begin(), doubling.end()), "expands"},
        {"binary non-string key", std::string(badKeyBytes.begin(), badKeyBytes.end()), "malformed"},
        {"binary key holding NUL", std::string(nulKeyBytes.begin(), nulKeyBytes.end()), "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(ReadText(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // A null pointer is refused even with a length that claims ten bytes, and so is a null Data.
    EXPECT_FALSE(PropertyList_Read(nullptr, 10, &error));
    EXPECT_FALSE(PropertyList_ReadData(nullptr, &error));
}

TEST(PropertyListTest, ValuesAPropertyListCannotHoldAreRefusedOnWrite)
{
    // Puts the value one level down, so the writer has to find it while walking the tree and not
    // just at the root. The array keeps its own reference after the parameter is gone.
    auto inArray = [](Ref<Object> value) {
        Ref<Array> array = Array::Make();
        array->AddObject(value.Get());
        return array;
    };
    Ref<Dictionary> numberKey = Dictionary::Make();
    numberKey->SetObjectForKey(String::Make("v").Get(), Number::MakeInt(1).Get());
    Ref<Dictionary> controlKey = Dictionary::Make();
    controlKey->SetObjectForKey(String::Make("v").Get(), "bell\x07");

    struct Case {
        const char* label;
        Ref<Object> root;
        const char* reason;
    };
    // The string with a NUL passes its length of 3, or it would end at "a". In the UTF-8 case 0xC3
    // announces a second byte, but '(' is not a continuation byte. The date is midnight on 1
    // January 2100 in UTC.
    const Case cases[] = {
        {"null root", nullptr, "no object"},
        {"null marker", inArray(RetainRef<Object>(Null::Get())), "class Null"},
        {"number key", numberKey, "key is not a string"},
        {"control character in a key", controlKey, "key holds a character XML cannot carry"},
        {"control character in a string", inArray(String::Make("a\x01")), "cannot carry"},
        {"NUL in a string", inArray(String::Make("a\0b", 3)), "cannot carry"},
        {"invalid UTF-8", inArray(String::Make("\xC3(")), "not valid UTF-8"},
        {"date in 2100", inArray(Date::MakeWithTimeIntervalSince1970(4102444800.0)), "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(PropertyList_WriteXML(c.root.Get(), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }

    // An array inside itself has no end to walk to, so the writer must notice the repeat and
    // report it instead of recursing until the stack runs out.
    Ref<Array> loop = Array::Make();
    loop->AddObject(loop.Get());
    std::string error;
    EXPECT_FALSE(PropertyList_WriteXML(loop.Get(), &error));
    EXPECT_NE(error.find("holds itself"), std::string::npos) << error;
    loop->RemoveAllObjects();  // break the cycle so the array is freed
}

TEST(PropertyListTest, FilesAreWrittenAtomicallyAndReadBack)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/penolith-plist-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string path = std::string(folder) + "/Properties.plist";
    std::string error;
    ASSERT_TRUE(PropertyList_WriteXMLFile(EveryKind().Get(), path.c_str(), &error)) << error;
    Ref<Object> back = PropertyList_ReadFile(path.c_str(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(Difference(EveryKind().Get(), back.Get()), "");

    // A refused write leaves the old file in place.
    EXPECT_FALSE(PropertyList_WriteXMLFile(Null::Get(), path.c_str(), &error));
    // The file is parsed again as a whole, so an emptied or half-written file would fail here too.
    EXPECT_TRUE(PropertyList_ReadFile(path.c_str(), nullptr));

    // An oversized file is refused before it is read (a sparse file here).
    std::string huge = std::string(folder) + "/huge.plist";
    {
        // The inner scope closes the empty file before its size is changed.
        std::ofstream create(huge);
    }
    // One byte past the limit is the smallest size that must be refused. truncate extends the file
    // without writing data, so the test stays quick.
    ASSERT_EQ(truncate(huge.c_str(), off_t(kPropertyListMaximumInputSize) + 1), 0);
    EXPECT_FALSE(PropertyList_ReadFile(huge.c_str(), &error));
    EXPECT_NE(error.find("is larger than"), std::string::npos) << error;
    unlink(huge.c_str());

    // rmdir works only on an empty folder, so both files go first. The removed path then serves as
    // the missing file for the last check.
    unlink(path.c_str());
    rmdir(folder);
    EXPECT_FALSE(PropertyList_ReadFile(path.c_str(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

} // namespace

// The brush preset summary reader over small preset files
// (tests/fixtures/brush-summary): brush name, idle-touch values and speed
// range, numbers that are not numbers, and malformed or hostile files.
#include "canvas/PenolithBrushNameXMLParserDelegate.h"
#include "canvas/PenolithTextNumber.h"

#include "foundation/Data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Expected threshold where the PT1 gives a shorter one: in not-numbers.xml "soon" reads as 0 and
// the reader still answers 1/60.
constexpr double OneTick = 1.0 / 60.0;

// One fixture and what the reader must answer after it. When `parses` is false the other fields
// still count: they hold what was read before the error.
struct SummaryCase {
    const char* file;
    bool parses;
    std::optional<std::string> brushName;
    double lastTouchTimeThreshold;
    int32_t fakeIdleTouchCount;
    double fakeTouchTimeInterval;
    float minSpeed;
    float maxSpeed;
};

// Parses one fixture with a fresh reader and returns that reader even when parsing fails, so a
// test can check which values were kept. `parsed` is written unconditionally and must not be null.
foundation::Ref<PenolithBrushNameXMLParserDelegate> ReadFixture(const std::string& file, bool* parsed,
                                                                std::string* error)
{
    // The macro has to expand to a string literal, because it is joined to "/brush-summary/" by
    // literal concatenation before `file` is appended.
    std::string path = PENOLITH_TEST_FIXTURES_DIR "/brush-summary/" + file;
    foundation::Ref<foundation::Data> bytes = foundation::Data::MakeWithContentsOfFile(path.c_str());
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void. A
    // missing fixture goes on and ends with `parsed` false.
    EXPECT_TRUE(bytes) << path;
    foundation::Ref<PenolithBrushNameXMLParserDelegate> reader = PenolithBrushNameXMLParserDelegate::make();
    *parsed = bytes && reader->parseData(bytes->Bytes(), bytes->Length(), error);
    return reader;
}

TEST(PenolithBrushNameXMLParserDelegateTest, StartsWithTheDefaults)
{
    auto reader = PenolithBrushNameXMLParserDelegate::make();
    // The range starts crossed, minimum above maximum, so a reader that met no usable speed can be
    // told from one that read 0.
    EXPECT_EQ(reader->minSpeed(), 1000000.0f);
    EXPECT_EQ(reader->maxSpeed(), -1000000.0f);
    EXPECT_FALSE(reader->brushName());
    EXPECT_EQ(reader->fakeIdleTouchCount(), 0);
    EXPECT_EQ(reader->lastTouchTimeThreshold(), 0.0);
    EXPECT_EQ(reader->fakeTouchTimeInterval(), 0.0);
}

TEST(PenolithBrushNameXMLParserDelegateTest, ReadsTheSummaryOfEachFile)
{
    // The starting values again: a file without usable speeds must leave both untouched.
    const float noMin = 1000000.0f;
    const float noMax = -1000000.0f;
    const SummaryCase cases[] = {
        {"second-brush-named.xml", true, "pencil", 0, 0, 0, noMin, noMax},
        {"smudge-first.xml", true, "brushDab:round", 0, 0, 0, noMin, noMax},
        {"no-brush-name.xml", true, std::nullopt, 0, 0, 0, noMin, noMax},
        // The last PT1 wins.
        {"pt1-values.xml", true, "pen.png:pen2.png", 0.2, 4, 0.05, noMin, noMax},
        {"pt1-short-threshold.xml", true, std::nullopt, OneTick, 2, 0.016, noMin, noMax},
        {"pt1-without-attributes.xml", true, std::nullopt, 1000000, 0, 0, noMin, noMax},
        {"no-pt1.xml", true, "marker", 0, 0, 0, noMin, noMax},
        {"speeds.xml", true, "crayon", 0, 0, 0, 0, 1200},
        {"speeds-unusable.xml", true, std::nullopt, 0, 0, 0, noMin, noMax},
        // "soon" and "many" read as 0, "0.25s" as 0.25; ("fast", 1e999) reads
        // as (0, 0) and counts for nothing; ("+250.5px", "nan") as (250.5, 0).
        {"not-numbers.xml", true, std::nullopt, OneTick, 0, 0.25, 0, 250.5f},
        // Outside entities are not fetched; the rest of the file reads.
        {"external-entity.xml", true, "plain", 0, 0, 0, noMin, noMax},
        // Malformed: what came before the error stays read.
        {"truncated.xml", false, "first", 0, 0, 0, noMin, noMax},
        {"mismatched-tags.xml", false, "before", 0, 0, 0, noMin, noMax},
        {"empty.xml", false, std::nullopt, 0, 0, 0, noMin, noMax},
        {"nul-byte.xml", false, std::nullopt, 0, 0, 0, noMin, noMax},
        {"duplicate-attribute.xml", false, std::nullopt, 0, 0, 0, noMin, noMax},
        {"invalid-utf8.xml", false, std::nullopt, 0, 0, 0, noMin, noMax},
        {"entity-expansion.xml", false, std::nullopt, 0, 0, 0, noMin, noMax},
    };
    for (const SummaryCase& test : cases) {
        bool parsed = false;
        std::string error;
        auto reader = ReadFixture(test.file, &parsed, &error);
        EXPECT_EQ(parsed, test.parses) << test.file << ": " << error;
        // The error text is empty exactly when the parse succeeds, so `parses` serves as the
        // expectation for both.
        EXPECT_EQ(error.empty(), test.parses) << test.file << ": " << error;
        EXPECT_EQ(reader->brushName(), test.brushName) << test.file;
        EXPECT_DOUBLE_EQ(reader->lastTouchTimeThreshold(), test.lastTouchTimeThreshold) << test.file;
        EXPECT_EQ(reader->fakeIdleTouchCount(), test.fakeIdleTouchCount) << test.file;
        EXPECT_DOUBLE_EQ(reader->fakeTouchTimeInterval(), test.fakeTouchTimeInterval) << test.file;
        EXPECT_EQ(reader->minSpeed(), test.minSpeed) << test.file;
        EXPECT_EQ(reader->maxSpeed(), test.maxSpeed) << test.file;
    }
}

TEST(PenolithBrushNameXMLParserDelegateTest, ErrorsNameTheirPlace)
{
    // Starts as true so that the false below has to come from the parse.
    bool parsed = true;
    std::string error;
    ReadFixture("mismatched-tags.xml", &parsed, &error);
    EXPECT_FALSE(parsed);
    EXPECT_EQ(error, "line 1, column 37: mismatched tag");
}

TEST(PenolithBrushNameXMLParserDelegateTest, ABrushNameOnceSetNeverChanges)
{
    auto reader = PenolithBrushNameXMLParserDelegate::make();
    const char text[] = "<Preset><Smudge brushName='one'/><Brush brushName='two'/><PT1/></Preset>";
    // `sizeof` counts the terminating NUL, which is not part of the document, hence the minus one.
    // The null third argument shows that the error text is optional.
    ASSERT_TRUE(reader->parseData(text, sizeof text - 1, nullptr));
    EXPECT_EQ(reader->brushName(), "one");
    // A second pass over another file keeps the name as well.
    const char more[] = "<Preset><Brush brushName='three'/></Preset>";
    ASSERT_TRUE(reader->parseData(more, sizeof more - 1, nullptr));
    EXPECT_EQ(reader->brushName(), "one");
    // The value comes from the bare PT1 of the first text. The second text has no PT1, so this
    // also shows that a new parse does not reset the reader.
    EXPECT_DOUBLE_EQ(reader->lastTouchTimeThreshold(), 1000000);
}

TEST(PenolithBrushNameXMLParserDelegateTest, NoBytesIsAnError)
{
    auto reader = PenolithBrushNameXMLParserDelegate::make();
    std::string error;
    // A null pointer is refused even with a length of 4.
    EXPECT_FALSE(reader->parseData(nullptr, 4, &error));
    EXPECT_EQ(error, "no document");
    // `error` still holds the text of the call before, so only the result is checked here.
    EXPECT_FALSE(reader->parseData(nullptr, 0, &error));
}

// One text read both ways: `real` is the answer of the double reader, `integer` that of the int
// reader.
struct NumberCase {
    const char* text;
    double real;
    int32_t integer;
};

TEST(PenolithTextNumberTest, ReadsTheLeadingDecimalNumber)
{
    // The two readers stop at different places. "  -3.5e2x" is -350 as a double, but the integer
    // ends at the point and gives -3. "1e999" overflows a double and gives 0, while the integer
    // ends at the "e" and gives 1. Integers beyond 32 bits are clamped to the nearest limit.
    const NumberCase cases[] = {
        {"0.2", 0.2, 0},
        {"12px", 12, 12},
        {"  -3.5e2x", -350, -3},
        {"+7", 7, 7},
        {".5", 0.5, 0},
        {"5.", 5, 5},
        {"1e", 1, 1},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"0x10", 0, 0},
        {"1e999", 0, 1},
        {"99999999999", 99999999999.0, INT32_MAX},
        {"-99999999999999999999999", -99999999999999999999999.0, INT32_MIN},
    };
    for (const NumberCase& test : cases) {
        EXPECT_DOUBLE_EQ(PenolithTextNumber_Double(test.text), test.real) << test.text;
        EXPECT_EQ(PenolithTextNumber_Int(test.text), test.integer) << test.text;
    }
    // 1e39 fits a double but exceeds the largest float, about 3.4e38; the answer is 0, not
    // infinity.
    EXPECT_EQ(PenolithTextNumber_Float("1e39"), 0.0f); // beyond a float
    EXPECT_EQ(PenolithTextNumber_Float("250.5"), 250.5f);
}

} // namespace

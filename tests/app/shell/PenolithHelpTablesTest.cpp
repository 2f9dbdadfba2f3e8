/*
 * Checks how the help tables are parsed from tab-separated text, read from files, cached for the
 * bundle and turned into page texts and background pictures. The parser tests pass strings
 * directly, while the file tests write into a temporary folder that can also serve as the
 * resources directory. KeysOf and TextsOf turn the resulting dictionaries into standard maps, so
 * that a whole table can be compared at once. The bundle's tables are read once and kept, so in
 * that test the files must be written and the directory set before the first read.
 */
#include "shell/PenolithHelpTables.h"

#include "foundation/Bundle.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using foundation::Dictionary;
using foundation::Ref;

namespace {

// Copies the table of page lists into a map. A key that is no string appears as "<not a string>"
// and a value that is no array as an empty list, so both show up as a mismatch.
std::map<std::string, std::vector<std::string>> KeysOf(const Dictionary* keys)
{
    std::map<std::string, std::vector<std::string>> result;
    keys->ForEach([&](foundation::Object* key, foundation::Object* value) {
        auto* type = foundation::As<foundation::String>(key);
        auto* list = foundation::As<foundation::Array>(value);
        std::vector<std::string> pages;
        if (list)
            for (const auto& page : *list)
                pages.emplace_back(foundation::As<foundation::String>(page.Get())->View());
        result[type ? std::string(type->View()) : "<not a string>"] = pages;
    });
    return result;
}

std::map<std::string, std::string> TextsOf(const Dictionary* texts)
{
    std::map<std::string, std::string> result;
    texts->ForEach([&](foundation::Object* key, foundation::Object* value) {
        result[std::string(foundation::As<foundation::String>(key)->View())] =
            std::string(foundation::As<foundation::String>(value)->View());
    });
    return result;
}

using Keys = std::map<std::string, std::vector<std::string>>;
using Texts = std::map<std::string, std::string>;

// Gives each test a folder of its own with help/bg inside, the place where the background pictures
// are looked up.
class HelpTablesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/penolith-help-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder / "help" / "bg");
    }
    void TearDown() override
    {
        // The resources directory is pointed away from the folder before the folder is deleted.
        foundation::Bundle_SetResourcesDirectory("");
        std::filesystem::remove_all(folder);
    }
    std::string Write(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::path path = folder / relative;
        // Binary mode keeps the bytes exactly as given. The temporary stream is closed at the end
        // of the statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path folder;
};

} // namespace

// A line with an empty first field continues the current type. A line without a tab leaves that
// type unchanged, so in the second case p2 still joins "help". A type whose page id is empty is
// stored with an empty list, while an id before any type is dropped.
TEST(HelpTablesTest, KeysGroupPageIdsUnderTheirHelpTypes)
{
    struct Case {
        const char* what;
        const char* text;
        Keys keys;
    } cases[] = {
        {"types and continuation lines", "help\tp1\n\tp2\nhelp.fill\tf1\n", {{"help", {"p1", "p2"}}, {"help.fill", {"f1"}}}},
        {"a type line without a tab is skipped", "help\tp1\nhelp.fill\n\tp2\n", {{"help", {"p1", "p2"}}}},
        {"a repeated type keeps its last list", "help\tp1\nhelp.x\tx1\nhelp\tp9\n\tp10", {{"help", {"p9", "p10"}}, {"help.x", {"x1"}}}},
        {"page ids before the first type are dropped", "\torphan\nhelp\t\n\t\n", {{"help", {}}}},
        {"CR LF line ends and later fields", "help\tp1\tignored\r\n\tp2\r\n", {{"help", {"p1", "p2"}}}},
        {"spaces are kept", " help \t p1 \n", {{" help ", {" p1 "}}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeysOf(PenolithHelpTables_ParseKeys(c.text).Get()), c.keys) << c.what;
}

TEST(HelpTablesTest, TextsNeedBothFieldsAndTheLastOneWins)
{
    // The trimmed separators are U+2028 in front and U+0085 behind. The literal is split after
    // \xA8 because the following "a" would otherwise be read as another hexadecimal digit.
    struct Case {
        const char* what;
        const char* text;
        Texts texts;
    } cases[] = {
        {"plain", "help.a\tTitle\nhelp.a.text\tMain text\n", {{"help.a", "Title"}, {"help.a.text", "Main text"}}},
        {"a text that is only a CR stores nothing", "x\t\r\n", {}},
        {"a leading space stays", "x\t a\r\n", {{"x", " a"}}},
        {"the later line replaces", "x\tone\nx\ttwo\n", {{"x", "two"}}},
        {"no tab, no id", "x one\n\tlonely\n", {}},
        {"unicode line separators are trimmed", "x\t\xE2\x80\xA8" "a\xC2\x85\n", {{"x", "a"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextsOf(PenolithHelpTables_ParseTexts(c.text).Get()), c.texts) << c.what;
}

TEST(HelpTablesTest, PageTextsMakeLineBreaksAndMissingTextsAreEmpty)
{
    // The doubled backslash puts a backslash and the letter n into the table, so the parser still
    // sees one line; PageText turns the pair into a line break.
    Ref<Dictionary> texts = PenolithHelpTables_ParseTexts("help.draw.1\tDraw\nhelp.draw.1.text\tOne.\\nTwo.\n");
    // The title is stored under the page id itself; the other fields add a suffix to it.
    EXPECT_EQ(PenolithHelpTables_TextId("help.draw.1", PenolithHelpTextField::Title), "help.draw.1");
    EXPECT_EQ(PenolithHelpTables_TextId("help.draw.1", PenolithHelpTextField::Subtext2), "help.draw.1.subtext2");
    EXPECT_EQ(PenolithHelpTables_PageText(texts.Get(), PenolithHelpTables_TextId("help.draw.1", PenolithHelpTextField::Text)),
              "One.\nTwo.");
    EXPECT_EQ(PenolithHelpTables_PageText(texts.Get(), "help.draw.1.subtext"), "");
    // A missing table reads like a missing entry, so callers need no check of their own.
    EXPECT_EQ(PenolithHelpTables_PageText(nullptr, "help.draw.1"), "");
}

// Each "help." is cut out wherever it stands: "help.morehelp.help.x" loses it three times and
// leaves "morex". A scale of 1.5 already takes the @2x file.
TEST(HelpTablesTest, BackgroundNamesDropEveryHelpPrefix)
{
    EXPECT_EQ(PenolithHelpTables_BackgroundFileName("help.draw.1", 1.0), "draw.1.png");
    EXPECT_EQ(PenolithHelpTables_BackgroundFileName("help.draw.1", 2.0), "draw.1@2x.png");
    // "morehelp." holds a "help." of its own.
    EXPECT_EQ(PenolithHelpTables_BackgroundFileName("help.morehelp.help.x", 1.5), "morex@2x.png");
    EXPECT_EQ(PenolithHelpTables_BackgroundFileName("intro", 1.0), "intro.png");
}

TEST(HelpTablesTest, PagesForATypeWithoutAListAreEmpty)
{
    Ref<Dictionary> keys = PenolithHelpTables_ParseKeys("help\tp1\n");
    EXPECT_EQ(PenolithHelpTables_PagesForType(keys.Get(), "help")->Count(), 1u);
    EXPECT_EQ(PenolithHelpTables_PagesForType(keys.Get(), "help.fill")->Count(), 0u);
    // The result is an empty array and not null, even without a table, so Count() can be called on
    // it directly.
    EXPECT_EQ(PenolithHelpTables_PagesForType(nullptr, "help")->Count(), 0u);
}

TEST_F(HelpTablesFileTest, UnreadableFilesGiveEmptyTables)
{
    EXPECT_EQ(PenolithHelpTables_KeysAtPath((folder / "missing.tsv").string())->Count(), 0u);
    // Not UTF-8.
    std::string bad = Write("bad.tsv", "help\tp\xFF\n");
    // The byte FF never occurs in UTF-8, and one such byte empties the whole table, not just its
    // line.
    EXPECT_EQ(PenolithHelpTables_KeysAtPath(bad)->Count(), 0u);
    EXPECT_EQ(PenolithHelpTables_TextsAtPath(bad)->Count(), 0u);
    // A folder is no file.
    EXPECT_EQ(PenolithHelpTables_TextsAtPath((folder / "help").string())->Count(), 0u);
    // Past the size limit: refused, even though its first line is good.
    std::string large = Write("large.tsv", "help\tp1\n" + std::string(PenolithHelpTablesMaximumFileSize, '\n'));
    // The file exceeds the limit by the 8 bytes of its first line, because the line feeds alone
    // already reach the maximum.
    EXPECT_EQ(PenolithHelpTables_KeysAtPath(large)->Count(), 0u);
    std::string good = Write("good.tsv", "help\tp1\n\tp2\n");
    // A readable file in the same folder gives its entries, so the empty results above come from
    // the contents and not from the place.
    EXPECT_EQ(KeysOf(PenolithHelpTables_KeysAtPath(good).Get()), (Keys{{"help", {"p1", "p2"}}}));
}

TEST_F(HelpTablesFileTest, BundleTablesAreReadOnceAndCopiesAreTheCallers)
{
    Write("help/keys.tsv", "help\tp1\n\tp2\n");
    Write("help/strings.tsv", "p1\tFirst\n");
    foundation::Bundle_SetResourcesDirectory(folder.string());

    EXPECT_EQ(KeysOf(PenolithHelpTables_HelpKeys()), (Keys{{"help", {"p1", "p2"}}}));
    EXPECT_EQ(TextsOf(PenolithHelpTables_HelpTexts()), (Texts{{"p1", "First"}}));

    // A copy changed by its caller leaves the cache alone, lists included.
    Ref<Dictionary> copy = PenolithHelpTables_Keys();
    // Emptying the inner list shows that the copy is deep: a copy sharing its arrays would have
    // emptied the cached list as well.
    foundation::As<foundation::Array>(copy->ObjectForKey("help"))->RemoveAllObjects();
    copy->RemoveObjectForKey("help");
    PenolithHelpTables_Texts()->RemoveAllObjects();
    EXPECT_EQ(KeysOf(PenolithHelpTables_Keys().Get()), (Keys{{"help", {"p1", "p2"}}}));
    EXPECT_EQ(TextsOf(PenolithHelpTables_Texts().Get()), (Texts{{"p1", "First"}}));

    // The files are not read again.
    Write("help/keys.tsv", "other\tq\n");
    // The changed file has no effect, as the first read fills the cache for good.
    EXPECT_EQ(KeysOf(PenolithHelpTables_HelpKeys()), (Keys{{"help", {"p1", "p2"}}}));
}

TEST_F(HelpTablesFileTest, BackgroundPicturesComeFromTheHelpFolder)
{
    QImage pixels(4, 2, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::red);
    // A page without an application picture of its own name.
    ASSERT_TRUE(pixels.save(QString::fromStdString((folder / "help/bg/unnamed.1@2x.png").string())));
    foundation::Bundle_SetResourcesDirectory(folder.string());
    Ref<kit::Image> image = PenolithHelpTables_BackgroundImage("help.unnamed.1", 2.0);
    ASSERT_TRUE(image);
    // Pixels, not points: the picture saved above is 4 pixels wide and is found under its @2x
    // name.
    EXPECT_EQ(image->Pixels().width(), 4);
    // Scale 1 looks for unnamed.1.png, which was not written, and does not fall back to the @2x
    // file.
    EXPECT_FALSE(PenolithHelpTables_BackgroundImage("help.unnamed.1", 1.0));
}

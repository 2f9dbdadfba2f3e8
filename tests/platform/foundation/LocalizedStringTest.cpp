/*
 * Checks how texts are looked up in per-language tables and how the bundle finds files and reads
 * its information list. The fixture gives a test an empty resources folder with French as the
 * preferred language; the test writes tables or raw files into it and then compares the lookups.
 * Folder and language preference are settings of the whole process, which the fixture resets
 * afterwards. Tables have to be written before the first lookup that needs them.
 */
#include "foundation/Bundle.h"
#include "foundation/Dictionary.h"
#include "foundation/LocalizedString.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"

#include "support/ConsoleLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace foundation;

namespace {

// A resources folder of its own, with tables written per test.
class LocalizedStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/penolith-resources-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        Bundle_SetResourcesDirectory(folder);
        LocalizedString_SetPreferredLanguages({"fr"});
    }
    void TearDown() override
    {
        // Both settings go back to empty before the folder is deleted, so that nothing keeps
        // pointing at a removed path.
        LocalizedString_SetPreferredLanguages({});
        Bundle_SetResourcesDirectory("");
        std::filesystem::remove_all(folder);
    }

    // Writes the entries as an XML property list to <language>.lproj/<table>.strings inside the
    // test's folder. For "fr" and "Help" that is fr.lproj/Help.strings. The folder is made on
    // demand, and a second table for the same language goes beside the first.
    void WriteTable(const std::string& language, const std::string& table,
                    std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        Ref<Dictionary> dictionary = Dictionary::Make();
        for (const auto& entry : entries)
            dictionary->SetObjectForKey(String::Make(entry.second).Get(), entry.first);
        std::filesystem::create_directories(folder + "/" + language + ".lproj");
        std::string path = folder + "/" + language + ".lproj/" + table + ".strings";
        ASSERT_TRUE(PropertyList_WriteXMLFile(dictionary.Get(), path.c_str(), nullptr));
    }

    // Writes the contents as they are, which lets a test store malformed files. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk when the method
    // returns.
    void WriteFile(const std::string& relative, const std::string& contents)
    {
        std::filesystem::path path = folder + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << contents;
    }

    std::string folder;
};

} // namespace

TEST_F(LocalizedStringTest, AnEntryTranslatesAndAMissingOneLeavesTheTextOrTheDefault)
{
    WriteTable("fr", "Localizable", {{"Hide palettes", "Masquer les palettes"}});
    EXPECT_EQ(LocalizedString("Hide palettes"), "Masquer les palettes");
    // With no entry for the key, the key itself comes back when no default is passed, and the
    // default when there is one.
    EXPECT_EQ(LocalizedString("Show palettes"), "Show palettes");
    EXPECT_EQ(LocalizedString("Show palettes", "Afficher"), "Afficher");
    EXPECT_EQ(LocalizedString_CurrentLanguage(), "fr");
}

TEST_F(LocalizedStringTest, ANamedTableIsReadApartFromTheDefaultOne)
{
    WriteTable("fr", "Localizable", {{"Layer", "Calque"}});
    WriteTable("fr", "Help", {{"Layer", "Le calque"}});
    EXPECT_EQ(LocalizedString("Layer", "", "Help"), "Le calque");
    EXPECT_EQ(LocalizedString("Layer"), "Calque");
    // A table that does not exist behaves like one without the entry.
    EXPECT_EQ(LocalizedString("Layer", "", "Missing"), "Layer");
}

TEST_F(LocalizedStringTest, TheLanguageIsTheFirstPreferredOneWithAFolder)
{
    WriteTable("fr", "Localizable", {{"Copy", "Copier"}});
    WriteTable("de", "Localizable", {{"Copy", "Kopieren"}});
    struct Case {
        std::vector<std::string> preferred;
        std::string language;
        std::string copy;
    };
    // French and German folders both exist, so the result depends on the preferred list alone. In
    // the first case both languages would do and German wins by coming first; in the second, "it"
    // has no folder and fr_CA leads to fr. Where nothing fits, the language is empty and the key
    // is returned untranslated.
    const Case cases[] = {
        {{"de_DE.UTF-8", "fr"}, "de", "Kopieren"}, // the bare language of a locale
        {{"it", "fr_CA"}, "fr", "Copier"},          // a language without a folder is passed over
        {{"C"}, "", "Copy"},                        // the development language
        {{"es"}, "", "Copy"},
        {{"../fr"}, "", "Copy"},                    // no way out of the resources folder
    };
    for (const Case& c : cases) {
        LocalizedString_SetPreferredLanguages(c.preferred);
        EXPECT_EQ(LocalizedString_CurrentLanguage(), c.language) << c.preferred.front();
        EXPECT_EQ(LocalizedString("Copy"), c.copy) << c.preferred.front();
    }
}

TEST_F(LocalizedStringTest, TheEnvironmentChoosesWhenNoLanguageIsSet)
{
    WriteTable("fr", "Localizable", {{"Copy", "Copier"}});
    LocalizedString_SetPreferredLanguages({});
    std::string saved[4];
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 4; ++i) {
        const char* value = std::getenv(names[i]);
        // The marker tells a variable that was not set from one set to an empty string, so that
        // the loop at the end can restore either state.
        saved[i] = value ? value : std::string("\x01");
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    LocalizedString_SetPreferredLanguages({}); // forget the choice made so far
    EXPECT_EQ(LocalizedString("Copy"), "Copier");
    ::setenv("LANGUAGE", "C", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    LocalizedString_SetPreferredLanguages({});
    // LANGUAGE and LANG now both name the C locale, so the French table is not used although it is
    // still there.
    EXPECT_EQ(LocalizedString("Copy"), "Copy");
    for (int i = 0; i < 4; ++i) {
        if (saved[i] == "\x01")
            ::unsetenv(names[i]);
        else
            ::setenv(names[i], saved[i].c_str(), 1);
    }
}

TEST_F(LocalizedStringTest, AMalformedTableReadsAsEmptyAndIsReportedOnce)
{
    // The text breaks off after the key, with neither a value nor closing tags.
    WriteFile("fr.lproj/Localizable.strings", "<plist><dict><key>Copy</key>");
    ConsoleLogCapture log;
    EXPECT_EQ(LocalizedString("Copy"), "Copy");
    EXPECT_EQ(LocalizedString("Paste"), "Paste");
    int reports = 0;
    for (const std::string& message : log.Messages())
        reports += message.find("Localizable.strings") != std::string::npos;
    // Two lookups and one report: the failed read is remembered as an empty table and not tried
    // again for the second key.
    EXPECT_EQ(reports, 1);
}

TEST_F(LocalizedStringTest, EntriesThatAreNoStringsAreIgnored)
{
    // A number under one key must not spoil the table: that key reads as missing while the string
    // beside it still translates.
    Ref<Dictionary> dictionary = Dictionary::Make();
    dictionary->SetObjectForKey(Number::MakeInt(3).Get(), "Copy");
    dictionary->SetObjectForKey(String::Make("Coller").Get(), "Paste");
    std::filesystem::create_directories(folder + "/fr.lproj");
    ASSERT_TRUE(PropertyList_WriteXMLFile(dictionary.Get(), (folder + "/fr.lproj/Localizable.strings").c_str(), nullptr));
    EXPECT_EQ(LocalizedString("Copy"), "Copy");
    EXPECT_EQ(LocalizedString("Paste"), "Coller");
}

TEST_F(LocalizedStringTest, TheBundleFindsResourcesAndReadsItsInformationList)
{
    WriteFile("xmls/pencil.01.xml", "<Preset/>");
    WriteFile("Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>CFBundleVersion</key><string>4.2</string><key>Count</key><integer>3</integer></dict></plist>");
    // The dot inside the name is kept; the extension is added after it, not put in place of ".01".
    EXPECT_EQ(Bundle_PathForResource("pencil.01", "xml", "xmls"), folder + "/xmls/pencil.01.xml");
    EXPECT_EQ(Bundle_PathForResource("pencil.02", "xml", "xmls"), "");
    EXPECT_EQ(Bundle_PathForResource("xmls", ""), ""); // a folder is no resource
    EXPECT_EQ(Bundle_StringForInfoKey("CFBundleVersion"), "4.2");
    EXPECT_EQ(Bundle_StringForInfoKey("Count", "none"), "none"); // not a string
    EXPECT_EQ(Bundle_StringForInfoKey("Missing", "none"), "none");
}

TEST_F(LocalizedStringTest, AnUnreadableInformationListReadsAsEmpty)
{
    // Well-formed, but the root is an array where a dictionary is needed.
    WriteFile("Info.plist", "<plist><array><string>x</string></array></plist>");
    ConsoleLogCapture log;
    // The call still answers a dictionary, so it can be used without a null check; it is merely
    // empty.
    EXPECT_EQ(Bundle_InfoDictionary()->Count(), 0u);
    EXPECT_EQ(Bundle_StringForInfoKey("CFBundleVersion"), "");
    EXPECT_TRUE(log.Contains("Info.plist"));
}

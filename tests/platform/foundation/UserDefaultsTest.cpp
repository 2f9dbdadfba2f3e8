/*
 * Tests a settings store that is backed by a property-list file. Most tests change values through
 * one UserDefaults object and then open a second one on the same path, which shows what has really
 * reached the file. The fixture gives each test its own folder, so nothing carries over through
 * the file. The last test also moves the process-wide standard store, which is state that outlives
 * the fixture.
 */
#include "foundation/Array.h"
#include "foundation/Date.h"
#include "foundation/Null.h"
#include "foundation/Number.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace foundation;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/penolith-defaults-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The "nested" folder does not exist yet, so the first stored value also shows that the
        // store creates it.
        path = folder + "/nested/defaults.plist";
    }
    // Removes the whole tree, including whatever folders and files the store made below it.
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string folder;
    std::string path;
};

} // namespace

TEST_F(UserDefaultsTest, ValuesAreWrittenThroughAtOnceAndReadBackTyped)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::Open(path);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->SetFloatForKey(70.0f, "PenolithInfoMaximumPressure"));
    EXPECT_TRUE(defaults->SetBoolForKey(true, "PN_DRAW_HANDLER_PRESSURE_DISABLED_KEY"));
    EXPECT_TRUE(defaults->SetIntegerForKey(3, "USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY"));
    Ref<String> name = String::Make("pastel");
    EXPECT_TRUE(defaults->SetObjectForKey(name.Get(), "tool"));

    // A second store on the same file sees every value without any synchronize.
    std::unique_ptr<UserDefaults> reopened = UserDefaults::Open(path);
    // Each value is read with the getter of the type it was stored as, so both the value and its
    // kind must have survived the file.
    EXPECT_FLOAT_EQ(reopened->FloatForKey("PenolithInfoMaximumPressure"), 70.0f);
    EXPECT_TRUE(reopened->BoolForKey("PN_DRAW_HANDLER_PRESSURE_DISABLED_KEY"));
    EXPECT_EQ(reopened->IntegerForKey("USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY"), 3);
    ASSERT_TRUE(reopened->StringForKey("tool"));
    EXPECT_TRUE(reopened->StringForKey("tool")->IsEqualToString("pastel"));

    // Removal reaches the file too.
    EXPECT_TRUE(defaults->RemoveObjectForKey("tool"));
    // Opens the file once more, because the reopened store above was loaded before the removal.
    EXPECT_FALSE(UserDefaults::Open(path)->ObjectForKey("tool"));
}

TEST_F(UserDefaultsTest, CoercionsFollowThePlatform)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::Open(path);
    Ref<Array> list = Array::Make();
    // Each row gives a stored value and what the bool, integer and real getters make of it. Text
    // is converted by its leading number, so "12.5" gives 12 and 12.5, while "YES" is true but
    // counts as 0. The real 2.75 is cut to 2, and a list or a date gives false and zero.
    struct Case {
        const char* key;
        Ref<Object> value;
        bool asBool;
        long long asInteger;
        double asDouble;
    } cases[] = {
        {"missing", nullptr, false, 0, 0.0},
        {"true", Number::MakeBool(true), true, 1, 1.0},
        {"real", Number::MakeDouble(2.75), true, 2, 2.75},
        {"zero", Number::MakeInt(0), false, 0, 0.0},
        {"yes text", String::Make("YES"), true, 0, 0.0},
        {"number text", String::Make("12.5"), true, 12, 12.5},
        {"plain text", String::Make("pastel"), false, 0, 0.0},
        {"list", list, false, 0, 0.0},
        {"date", Date::MakeWithTimeIntervalSinceReferenceDate(1000.0), false, 0, 0.0},
    };
    for (const Case& entry : cases) {
        // The "missing" row has no value and is not stored, so its key tests the answer for an
        // absent entry.
        if (entry.value) {
            ASSERT_TRUE(defaults->SetObjectForKey(entry.value.Get(), entry.key)) << entry.key;
        }
    }
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(defaults->BoolForKey(entry.key), entry.asBool);
        EXPECT_EQ(defaults->IntegerForKey(entry.key), entry.asInteger);
        EXPECT_DOUBLE_EQ(defaults->DoubleForKey(entry.key), entry.asDouble);
        EXPECT_FLOAT_EQ(defaults->FloatForKey(entry.key), static_cast<float>(entry.asDouble));
    }
    // The typed getters do not convert: a number is no string and an array no dictionary, so both
    // answer null.
    EXPECT_FALSE(defaults->StringForKey("real"));
    EXPECT_TRUE(defaults->ArrayForKey("list"));
    EXPECT_FALSE(defaults->DictionaryForKey("list"));
}

TEST_F(UserDefaultsTest, RefusedValuesLeaveTheStoreAndTheFileUnchanged)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::Open(path);
    ASSERT_TRUE(defaults->SetIntegerForKey(5, "kept"));
    // The null marker has no property-list form: refused, old value kept.
    EXPECT_FALSE(defaults->SetObjectForKey(Null::Get(), "kept"));
    // A refused value under a new key must not leave an entry behind, neither in memory nor as a
    // null.
    EXPECT_FALSE(defaults->SetObjectForKey(Null::Get(), "new"));
    EXPECT_FALSE(defaults->ObjectForKey("new"));
    EXPECT_EQ(defaults->IntegerForKey("kept"), 5);
    // A fresh store reads the file itself, which shows that the refused calls did not disturb it.
    EXPECT_EQ(UserDefaults::Open(path)->IntegerForKey("kept"), 5);
}

TEST_F(UserDefaultsTest, RegisteredValuesAnswerOnlyWhenNothingIsStoredAndAreNotWritten)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::Open(path);
    Ref<Dictionary> registration = Dictionary::Make();
    registration->SetObjectForKey(Number::MakeBool(true).Get(), "NSApplicationCrashOnExceptions");
    registration->SetObjectForKey(Number::MakeInt(4).Get(), "stored");
    // Registered values are a fallback. "stored" is registered as 4 and then set to 9, and 9 wins;
    // the other key has only its registered value to answer with.
    defaults->RegisterDefaults(registration.Get());
    ASSERT_TRUE(defaults->SetIntegerForKey(9, "stored"));
    EXPECT_TRUE(defaults->BoolForKey("NSApplicationCrashOnExceptions"));
    EXPECT_EQ(defaults->IntegerForKey("stored"), 9);
    std::unique_ptr<UserDefaults> reopened = UserDefaults::Open(path);
    // The change to "stored" wrote the file, but the registered key must not have gone along with
    // it.
    EXPECT_FALSE(reopened->ObjectForKey("NSApplicationCrashOnExceptions"));
}

TEST_F(UserDefaultsTest, AMalformedFileReadsAsEmptyAndIsReplacedByTheNextChange)
{
    // A plain ofstream does not create folders, so this one is made by hand.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/nested'").c_str()), 0);
    {
        // The scope closes the stream, so the text is on disk before the store opens it.
        std::ofstream file(path);
        // The markup itself is well formed, but "x" is not an integer, and one bad value is enough
        // for the whole file to be refused.
        file << "<plist><dict><key>a</key><integer>x</integer></dict></plist>";
    }
    std::unique_ptr<UserDefaults> defaults = UserDefaults::Open(path);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->ObjectForKey("a"));
    EXPECT_TRUE(defaults->SetDoubleForKey(0.03, "DEFAULT_TIME_CONSTANT_KEY"));
    // The value can be read back only if the broken text was replaced as a whole; anything
    // appended to it would still be malformed.
    EXPECT_DOUBLE_EQ(UserDefaults::Open(path)->DoubleForKey("DEFAULT_TIME_CONSTANT_KEY"), 0.03);
}

TEST_F(UserDefaultsTest, TheStandardDefaultsCanBePointedAtAPrivateFile)
{
    UserDefaults::UseStandardFile(path);
    UserDefaults* standard = UserDefaults::Standard();
    // Standard must answer with the file chosen just before, and the change below must reach that
    // file.
    EXPECT_EQ(standard->Path(), path);
    EXPECT_TRUE(standard->SetFloatForKey(10.0f, "PenolithInfoMinimumPressure"));
    EXPECT_FLOAT_EQ(UserDefaults::Open(path)->FloatForKey("PenolithInfoMinimumPressure"), 10.0f);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    UserDefaults::UseStandardFile("");
    // The path now follows XDG_CONFIG_HOME, which points into the test folder so that the user's
    // own settings stay out of it.
    EXPECT_EQ(UserDefaults::Standard()->Path(), folder + "/penolith/com.morvane.penolith.plist");
    ::unsetenv("XDG_CONFIG_HOME");
    // The old pointer is used after the standard store has moved, so switching must neither free
    // the earlier store nor change its path.
    EXPECT_EQ(standard->Path(), path); // an earlier answer stays valid
}

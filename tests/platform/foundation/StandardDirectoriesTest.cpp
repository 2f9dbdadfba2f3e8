/*
 * Tests the per-process temporary folder and the per-user folders against the file system and the
 * environment. To see what happens at exit, one test runs this same executable as a child, which
 * prints its temporary path on standard output for the parent to check. The other tests set XDG
 * variables and unset them again, because the environment is shared by all tests in the process.
 */
#include "foundation/StandardDirectories.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace foundation;

namespace {

// Only its presence counts. The parent sets it for the child, so an ordinary run prints no path.
const char ReportVariable[] = "PENOLITH_TEST_REPORT_TEMPORARY";

// lstat does not follow links, so a dangling link also counts as existing.
bool Exists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

// Also run as a child by the next test, which then reads the path it prints.
TEST(StandardDirectories, TemporaryDirectoryIsPrivateAndStable)
{
    std::string temporary = TemporaryDirectory();
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(TemporaryDirectory(), temporary);
    struct stat status;
    ASSERT_EQ(::stat(temporary.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask drops the file-type bits; what is left must give access to the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::getuid());
    EXPECT_NE(temporary.find("penolith-"), std::string::npos);
    if (std::getenv(ReportVariable)) {
        // With a file inside, the removal at exit has to empty the folder first, as rmdir alone
        // would fail.
        std::FILE* file = std::fopen((temporary + "/inside").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        std::printf("TEMPORARY=%s\n", temporary.c_str());
    }
}

TEST(StandardDirectories, TemporaryDirectoryIsRemovedAtExit)
{
    char executable[4096];
    // readlink adds no NUL, so one byte is kept free for the one written below.
    ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    ASSERT_GT(length, 0);
    executable[length] = '\0';
    // The quotes keep a path with spaces in one piece. The filter limits the child to the test
    // above, or it would start a child of its own.
    std::string command = std::string("'") + executable +
                          "' --gtest_filter=StandardDirectories.TemporaryDirectoryIsPrivateAndStable";
    ::setenv(ReportVariable, "1", 1);
    // The child takes its copy of the environment here, so the variable can be cleared again right
    // afterwards.
    std::FILE* child = ::popen(command.c_str(), "r");
    ::unsetenv(ReportVariable);
    ASSERT_NE(child, nullptr);
    std::string reported;
    char line[4096];
    while (std::fgets(line, sizeof line, child)) {
        std::string text(line);
        // The prefix has 10 characters and the line ends in a newline, hence 11: for
        // "TEMPORARY=/tmp/x\n", 17 - 11 leaves the 6 characters of "/tmp/x".
        if (text.rfind("TEMPORARY=", 0) == 0)
            reported = text.substr(10, text.size() - 11);
    }
    // Waits until the child has ended, so its cleanup is over before the folder is looked for.
    int status = ::pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported, TemporaryDirectory()); // one folder per process
    EXPECT_FALSE(Exists(reported));
    // The child must remove its own folder only; the one of this process is still in use.
    EXPECT_TRUE(Exists(TemporaryDirectory()));
}

TEST(StandardDirectories, UserFoldersFollowTheXdgSettings)
{
    ::setenv("XDG_CACHE_HOME", "/somewhere/cache/", 1);
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    ::setenv("XDG_DOCUMENTS_DIR", "/somewhere/Docs", 1);
    // The slash at the end of the setting must not be doubled in the result.
    EXPECT_EQ(CachesDirectory(), "/somewhere/cache/penolith");
    EXPECT_EQ(ConfigDirectory(), "/somewhere/config/penolith");
    ::setenv("XDG_CONFIG_HOME", "config", 1); // not absolute: ignored
    EXPECT_EQ(ConfigDirectory(), HomeDirectory() + "/.config/penolith");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DocumentsDirectory(), "/somewhere/Docs");
    ::setenv("XDG_CACHE_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(CachesDirectory(), HomeDirectory() + "/.cache/penolith");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("XDG_DOCUMENTS_DIR");
    // With no variable set, the answer depends on the user's own settings, so only the leading
    // home folder is checked.
    EXPECT_EQ(DocumentsDirectory().rfind(HomeDirectory(), 0), 0u);
}

TEST(StandardDirectories, UserDirsFileNamesTheDocumentsFolder)
{
    char pattern[] = "/tmp/penolith-config-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string config = pattern;
    std::FILE* file = std::fopen((config + "/user-dirs.dirs").c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The comment and the desktop entry must be passed over, and $HOME in the value replaced by
    // the home folder.
    std::fputs("# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", file);
    std::fclose(file);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(DocumentsDirectory(), HomeDirectory() + "/Papers");
    ::unsetenv("XDG_CONFIG_HOME");
    std::remove((config + "/user-dirs.dirs").c_str());
    ::rmdir(config.c_str());
}

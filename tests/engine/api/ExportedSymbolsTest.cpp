// libPenolithEngine.so exports the PE functions and their entry points and
// nothing else; the list of names built so far is checked in under
// tests/fixtures/api/exported-symbols.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// The test programs sit in bin/, the library in lib/ beside it.
std::string LibraryPath()
{
    char path[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    // A failure yields an empty path, which the test's access check then reports.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string executable(path, static_cast<size_t>(length));
    // Two cuts at the last slash: /build/bin/tests gives /build/bin, then /build, to which the
    // library's place is added.
    std::string folder = executable.substr(0, executable.rfind('/'));
    return folder.substr(0, folder.rfind('/')) + "/lib/libPenolithEngine.so";
}

// Returns an empty set when nm can't be started; the caller has to treat that as a failure.
std::set<std::string> DefinedDynamicSymbols(const std::string& library)
{
    std::set<std::string> names;
    std::string command = "nm -D --defined-only '" + library + "'";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, output)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        // The name is the last field, whatever stands before it: "0000000000001a40 T PEUndo" gives
        // "PEUndo".
        size_t space = text.rfind(' ');
        names.insert(space == std::string::npos ? text : text.substr(space + 1));
    }
    pclose(output);
    return names;
}

TEST(ExportedSymbols, TheLibraryExportsExactlyThePublicFunctionsAndEntryPoints)
{
    std::string library = LibraryPath();
    ASSERT_EQ(access(library.c_str(), R_OK), 0) << library;
    std::set<std::string> exported = DefinedDynamicSymbols(library);
    ASSERT_FALSE(exported.empty());

    std::set<std::string> expected;
    std::ifstream list(PENOLITH_TEST_FIXTURES_DIR "/api/exported-symbols.txt");
    ASSERT_TRUE(list.good());
    for (std::string name; std::getline(list, name);) {
        if (!name.empty())
            expected.insert(name);
    }
    // Equality of the sets fails on an unlisted export as well as on a listed name that is gone.
    EXPECT_EQ(exported, expected);
    for (const std::string& name : exported) {
        // rfind with position 0 matches only at the start. This holds even for listed names, so
        // adding a stray symbol to the fixture doesn't get it through.
        bool named = name.rfind("PE", 0) == 0 || name.rfind("Java_com_morvane_penolith_engine_DrawingRenderer_", 0) == 0;
        EXPECT_TRUE(named) << name;
    }
}

} // namespace

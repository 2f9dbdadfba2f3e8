/*
 * Lists a folder, feeds each file's bytes to the entry and judges the returned status by the
 * prefix of the file name. All inputs run in this one process, so a crash or trap ends the replay
 * before the closing count is printed.
 */
#include "CorpusReplay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

int CorpusReplay_Main(int argc, char** argv, FuzzEntry entry)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    // If the folder cannot be opened, the error goes into failure instead of being thrown, the
    // loop runs zero times and the check below reports it.
    for (const auto& file : std::filesystem::directory_iterator(argv[1], failure)) {
        if (file.is_regular_file() && file.path().filename() != "README.md")
            files.push_back(file.path());
    }
    if (failure) {
        std::printf("cannot list %s: %s\n", argv[1], failure.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting gives the same sequence on each run, which matters
    // for entries that keep state between inputs.
    std::sort(files.begin(), files.end());
    int passed = 0, failed = 0;
    for (const auto& path : files) {
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        int status = entry(bytes.data(), bytes.size());
        const std::string name = path.filename().string();
        bool ok = true;
        // Searching backwards from position 0 can match only at the start, so "good_a" counts and
        // "not_good_a" does not.
        if (name.rfind("good_", 0) == 0)
            ok = status == 0;
        else if (name.rfind("bad_", 0) == 0)
            ok = status != 0;
        if (ok) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAILED %s: status %d\n", name.c_str(), status);
        }
    }
    // An empty folder is a failure, so that a wrong path cannot pass as a run with nothing failed.
    if (files.empty()) {
        std::printf("no corpus files in %s\n", argv[1]);
        return 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

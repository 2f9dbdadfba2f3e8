// Replays a fuzz corpus through the fuzz target's entry with the normal
// compiler, as a test. A file named "good_..." must load, a file named
// "bad_..." must be refused; any other file (one the fuzzer found) must
// only not crash. Prints one line per failure and a closing count.
#include "PsdReaderFuzzEntry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    int passed = 0, failed = 0;
    for (const auto& path : files) {
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        int status = PsdReaderFuzz_Run(bytes.data(), bytes.size());
        const std::string name = path.filename().string();
        bool ok = true;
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
    if (files.empty()) {
        std::printf("no corpus files in %s\n", argv[1]);
        return 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

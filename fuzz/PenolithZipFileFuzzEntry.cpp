/*
 * Unpacks one input inside a fresh temporary folder, then walks the result for entries of the
 * wrong kind or in the wrong place. The input, the output folder and a sentinel file lie side by
 * side, so an entry named "../sentinel" that got through would change a file whose content is
 * known. The checks run after a refusal too, since a partial unpack may already have written
 * something.
 */
#include "PenolithZipFileFuzzEntry.h"

#include "documents/PenolithZipFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

int PenolithZipFileFuzz_Run(const uint8_t* data, size_t size)
{
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/penolith-zip-fuzz-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const std::string root = pattern;
    const std::string input = root + "/input.pnz";
    const std::string out = root + "/out";
    const std::string sentinel = root + "/sentinel";
    {
        // Both streams are temporaries, destroyed at the end of their statements, so the files are
        // flushed and closed before the parser opens the input.
        std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        std::ofstream(sentinel) << "untouched";
    }
    kit::Error error;
    bool unpacked = PenolithZipFile_Parse(input, out, &error);
    if (!unpacked && error.localizedDescription.empty())
        __builtin_trap();

    std::error_code code;
    // When a refusal left no output folder, the constructor sets code and the loop is skipped.
    for (auto it = std::filesystem::recursive_directory_iterator(out, code);
         !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
        // symlink_status does not follow links, so a link to a regular file is still seen as a
        // link and traps.
        std::filesystem::file_status status = it->symlink_status();
        if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status))
            __builtin_trap();
        std::string path = it->path().lexically_normal().string();
        // Comparing with the slash included keeps a sibling such as "out2" from passing as "out";
        // the path was normalised first so that ".." parts cannot hide in it.
        if (path.compare(0, out.size() + 1, out + "/") != 0)
            __builtin_trap();
    }
    if (std::filesystem::exists(out + "/bundle.zip") && unpacked)
        __builtin_trap();
    // Nothing new beside the output folder, and the sentinel as it was.
    for (const auto& entry : std::filesystem::directory_iterator(root, code)) {
        std::string name = entry.path().filename().string();
        if (name != "input.pnz" && name != "out" && name != "sentinel")
            __builtin_trap();
    }
    if (ReadAll(sentinel) != "untouched")
        __builtin_trap();
    std::filesystem::remove_all(root, code);
    return unpacked ? 0 : 1;
}

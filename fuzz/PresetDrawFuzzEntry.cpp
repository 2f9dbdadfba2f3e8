/*
 * Writes each input to a temporary preset file, loads it into the shared engine and draws a fixed
 * stroke and tap. The gesture is the same for every input, so what varies between runs is the
 * preset. Frames are run between the steps, so the engine handles the load, the width and the
 * stroke in stages and not as one batch.
 */
#include "PresetDrawFuzzEntry.h"

#include "EngineFuzzHost.h"

#include "api/PenolithEngine.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Larger inputs are skipped before the engine is touched; exactly 262144 bytes is still accepted.
constexpr size_t maximumBytes = 256 * 1024;

std::string folder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The engine takes a preset path it loaded last as "no change", so the
// inputs go to two files in turn.
std::string PresetPath()
{
    static int turn = 0;
    // The folder is made on first use and shared by later inputs. Its removal runs on a normal
    // exit only, so an abort or trap leaves the last preset on disk.
    if (folder.empty()) {
        char pattern[] = "/tmp/penolith-preset-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        std::atexit(RemoveFolder);
    }
    // Goes 1, 0, 1, so the first input is written to a.xml, the second to b.xml and the third to
    // a.xml again.
    turn = 1 - turn;
    return folder + (turn ? "/a.xml" : "/b.xml");
}

bool Write(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty input skips fwrite and counts as written. The result of fclose counts as well,
    // because buffered bytes may fail to reach the disk only then.
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void Stroke()
{
    long time = 1000;
    PEOnStylusTouchBegan(6, 24, time, 0.1f, false, 1.2f, 0.7f, 0.7f);
    EngineFuzzHost_Frame();
    // Over the 12 steps x goes from 10 to 54, inside the 64-wide view, the pressure from 0.17 to
    // 0.94 and the time from 1016 to 1192; the end follows at 1208. A frame after every third move
    // gives the engine several points at once.
    for (int i = 1; i <= 12; ++i) {
        float x = 6.0f + 4.0f * static_cast<float>(i);
        float y = 24.0f + 8.0f * std::sin(static_cast<float>(i) * 0.5f);
        PEOnStylusTouchMoved(x, y, time + 16 * i, 0.1f + 0.07f * static_cast<float>(i), 1.2f, 0.7f, 0.7f);
        if (i % 3 == 0)
            EngineFuzzHost_Frame();
    }
    PEOnStylusTouchEnded(54, 24, time + 16 * 13, 0.9f, 1.2f, 0.7f, 0.7f);
    EngineFuzzHost_Frame();
    EngineFuzzHost_Frame();
    PETap(32, 12);
    EngineFuzzHost_Frame();
}

} // namespace

int PresetDrawFuzz_Run(const uint8_t* data, size_t size)
{
    if (size > maximumBytes)
        return 0;
    foundation::AutoreleasePool pool;
    EngineFuzzHost_Begin();
    std::string path = PresetPath();
    if (!Write(path, data, size))
        std::abort();
    PELoadPreset(foundation::String::Make(path.c_str()).Get(), nullptr);
    EngineFuzzHost_Frame();
    PESetBrushWidth(0.5f, true);
    EngineFuzzHost_Frame();
    Stroke();
    EngineFuzzHost_End();
    return 0;
}

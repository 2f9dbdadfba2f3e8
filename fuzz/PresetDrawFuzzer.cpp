// libFuzzer target for preset files loaded through the engine and drawn with.
//   build-fuzz/bin/preset_draw_fuzzer -close_fd_mask=2 -dict=fuzz/preset_draw.dict fuzz/corpus/preset_draw
#include "PresetDrawFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PresetDrawFuzz_Run(data, size);
    return 0;
}

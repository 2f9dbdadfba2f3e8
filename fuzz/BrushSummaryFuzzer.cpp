// libFuzzer target for the brush preset summary reader.
//   build-fuzz/bin/brush_summary_fuzzer fuzz/corpus/brush_summary
#include "BrushSummaryFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BrushSummaryFuzz_Run(data, size);
    return 0;
}

// libFuzzer target for the stroke record stream's decoders.
//   build-fuzz/bin/record_stream_fuzzer fuzz/corpus/record_stream
#include "RecordStreamFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordStreamFuzz_Run(data, size);
    return 0;
}

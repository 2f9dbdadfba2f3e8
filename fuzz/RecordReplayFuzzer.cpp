// libFuzzer target for the record replay through the engine.
//   build-fuzz/bin/record_replay_fuzzer -close_fd_mask=2 fuzz/corpus/record_replay
#include "RecordReplayFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordReplayFuzz_Run(data, size);
    return 0;
}

// libFuzzer target for the PSD reader and the layer tree built from it.
//   build-fuzz/bin/psd_reader_fuzzer fuzz/corpus/psd_reader
#include "PsdReaderFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PsdReaderFuzz_Run(data, size);
    return 0;
}

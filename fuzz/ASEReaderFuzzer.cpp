// libFuzzer target for the ASE swatch reader.
//   build-fuzz/bin/ase_reader_fuzzer fuzz/corpus/ase_reader
#include "ASEReaderFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ASEReaderFuzz_Run(data, size);
    return 0;
}

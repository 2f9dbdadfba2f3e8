// libFuzzer target for the zipped single-file form's reader.
//   build-fuzz/bin/penolith_zip_fuzzer fuzz/corpus/penolith_zip
#include "PenolithZipFileFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PenolithZipFileFuzz_Run(data, size);
    return 0;
}

// libFuzzer target for the property-list reader (XML and binary).
//   build-fuzz/bin/property_list_fuzzer -dict=fuzz/property_list.dict fuzz/corpus/property_list
#include "PropertyListFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PropertyListFuzz_Run(data, size);
    return 0;
}

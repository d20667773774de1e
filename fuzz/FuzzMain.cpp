// The libFuzzer entry of one target; VAR_FUZZ_ENTRY names it.

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return VAR_FUZZ_ENTRY(data, size); }

// libFuzzer: stored record texts (fuzz/corpus/record: first byte the class).
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::RecordText(data, size); }

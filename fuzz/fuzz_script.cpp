// libFuzzer: harness script lines (fuzz/corpus/script).
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::ScriptLines(data, size); }

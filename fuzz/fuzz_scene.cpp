// libFuzzer: scene files (fuzz/corpus/scene).
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::SceneFile(data, size); }

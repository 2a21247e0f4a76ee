// libFuzzer: messages of the park's room (fuzz/corpus/room: first byte where it arrives).
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::RoomMessage(data, size); }

#pragma once
// What the fuzz targets run on one input, shared by the libFuzzer programs
// (built with FARM_FUZZ) and by the test that replays every saved input of
// fuzz/corpus/ in the normal suite. Each returns 0; a fault shows as a crash,
// a sanitizer report or a failed check (abort).
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A stored record text: the first byte picks the record class, the rest is
// the text, read in the JSON and the older XML forms. What reads must write
// JSON that reads back to the same JSON.
int RecordText(const uint8_t* data, size_t size);
// A scene file, loaded (the test resources' templates beside it) and stepped.
int SceneFile(const uint8_t* data, size_t size);
// Harness script lines, run over the game's resources; commands that write
// outside the data folder or step for long are left out or stepped briefly.
int ScriptLines(const uint8_t* data, size_t size);
// A message of the park's room, in a room of two players over the in-process
// room: the first byte picks where it arrives (0 a request to the keeper, 1 the
// keeper's answer to a player, 2 a room announcement, 3 a player's events to
// the other), the rest is the payload. Whatever a player sends, every player
// stays in the room once.
int RoomMessage(const uint8_t* data, size_t size);

}  // namespace fuzz

#pragma once
// How long a standard MIDI file (.mid) sounds, read from its own events: the
// mixer's MIDI decoders cannot tell, and a file that parses but holds no note
// would play as silence.
#include <string>
#include <vector>

namespace engine {

// Seconds from the start to the end of the last note, following the file's
// tempo changes; 0 when it holds no note, negative when it is no MIDI file
// (or is cut short).
double MidiSeconds(const std::vector<unsigned char>& bytes);
double MidiSeconds(const std::string& path);

}  // namespace engine

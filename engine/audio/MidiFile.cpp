#include "engine/audio/MidiFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

namespace {

struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool ok = true;

    bool has(size_t n) const { return ok && static_cast<size_t>(end - p) >= n; }
    uint32_t byte() {
        if (has(1)) return *p++;
        ok = false;
        return 0;
    }
    uint32_t big(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | byte();
        return v;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    uint32_t vlq() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
    void skip(uint32_t n) {
        if (!has(n)) ok = false;
        else p += n;
    }
};

// Reads one track: its tempo changes into `tempo` (tick -> microseconds a
// quarter note) and the tick of its last note's end (or start) into `last`.
bool readTrack(Reader r, std::map<uint64_t, uint32_t>& tempo, uint64_t& last, bool& anyNote) {
    uint64_t tick = 0;
    uint32_t status = 0;
    while (r.ok && r.p < r.end) {
        tick += r.vlq();
        uint32_t b = r.byte();
        if (b == 0xFF) {
            uint32_t type = r.byte();
            uint32_t len = r.vlq();
            if (type == 0x2F) return r.ok;  // end of track
            if (type == 0x51 && len == 3) tempo[tick] = r.big(3);
            else r.skip(len);
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            r.skip(r.vlq());
            continue;
        }
        if (b & 0x80) {
            status = b;
            r.byte();  // the first data byte; under running status `b` was it
        } else if (!status) {
            return false;
        }
        uint32_t kind = status & 0xF0;
        uint32_t velocity = (kind == 0xC0 || kind == 0xD0) ? 0 : r.byte();
        if (kind == 0x90 && velocity > 0) anyNote = true;
        if (kind == 0x80 || kind == 0x90) last = std::max(last, tick);
    }
    return r.ok;
}

}  // namespace

double MidiSeconds(const std::vector<unsigned char>& bytes) {
    Reader r{bytes.data(), bytes.data() + bytes.size()};
    if (!r.has(14) || std::string(bytes.begin(), bytes.begin() + 4) != "MThd") return -1.0;
    r.skip(4);
    uint32_t headerLength = r.big(4);
    if (headerLength < 6) return -1.0;
    r.big(2);  // format: a file of any format plays as long as its longest track
    uint32_t tracks = r.big(2);
    uint32_t division = r.big(2);
    r.skip(headerLength - 6);
    if (!r.ok || division == 0) return -1.0;

    std::map<uint64_t, uint32_t> tempo;
    uint64_t last = 0;
    bool anyNote = false;
    for (uint32_t i = 0; i < tracks; ++i) {
        if (!r.has(8)) return -1.0;
        bool isTrack = std::equal(r.p, r.p + 4, "MTrk");
        r.skip(4);
        uint32_t length = r.big(4);
        if (!r.has(length)) return -1.0;
        if (isTrack && !readTrack(Reader{r.p, r.p + length}, tempo, last, anyNote)) return -1.0;
        r.skip(length);
    }
    if (!anyNote) return 0.0;

    if (division & 0x8000) {  // SMPTE: frames a second and ticks a frame, no tempo
        int fps = -static_cast<int8_t>(division >> 8);
        int perFrame = static_cast<int>(division & 0xFF);
        return fps > 0 && perFrame > 0 ? static_cast<double>(last) / (fps * perFrame) : -1.0;
    }
    double seconds = 0.0;
    uint64_t at = 0;
    uint32_t usPerQuarter = 500000;  // 120 beats a minute until the file says otherwise
    for (const auto& [tick, us] : tempo) {
        if (tick >= last) break;
        seconds += static_cast<double>(tick - at) * usPerQuarter / 1e6 / division;
        at = tick;
        usPerQuarter = us;
    }
    return seconds + static_cast<double>(last - at) * usPerQuarter / 1e6 / division;
}

double MidiSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1.0;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return MidiSeconds(bytes);
}

}  // namespace engine

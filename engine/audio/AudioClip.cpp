/*
 * Finds the packaged file behind a clip's name and works out how long the clip counts as playing.
 * length() goes through File() and reads a WAV header by hand, with fixed durations to fall back
 * on. Nothing is cached, so each call looks the file up again.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/io/Resources.h"

namespace engine {

namespace {

// WAV numbers are little-endian; the top byte is widened first because shifting a value of 128 or
// more by 24 would overflow int.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Seconds of a RIFF/WAVE file from its header, or a negative value when the
// header cannot be read.
float wavSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1.0f;
    uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return -1.0f;
        uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return -1.0f;
            byteRate = le32(fmt + 8);
            // Sixteen bytes are already read, and chunks are padded to an even size: a size of 17
            // or 18 skips 2 more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Bytes over bytes a second: 88200 / 176400 gives 0.5 s. A data chunk met before any
            // format chunk leaves the rate at 0 and yields -1.
            return byteRate > 0 ? static_cast<float>(size) / static_cast<float>(byteRate) : -1.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1.0f;
}

}  // namespace

std::string AudioClip::File() const {
    if (name.empty()) return "";
    for (const char* ext : {".wav", ".ogg", ".mp3"}) {
        std::string path = "Sounds/" + name + ext;
        if (!Resources::IsSafePath(path)) return "";
        std::string file = Resources::Resolve(path);
        if (!file.empty()) return file;
    }
    return "";
}

float AudioClip::length() const {
    std::string file = File();
    if (!file.empty()) {
        float s = wavSeconds(file);
        // Compressed files are not decoded headless; a second stands in for their length.
        return s > 0.0f ? s : 1.0f;
    }
    return kRecordedSeconds;
}

}  // namespace engine

#pragma once
// MD5 digests (through OpenSSL), written as lower-case hexadecimal, two digits a byte.
#include <optional>
#include <string>

namespace engine {

class Md5 {
public:
    static std::string Hex(const std::string& bytes);
    // The digest of a file's bytes; nothing when it cannot be read.
    static std::optional<std::string> HexOfFile(const std::string& path);
    static std::string ToHex(const unsigned char* bytes, size_t count);
};

}  // namespace engine

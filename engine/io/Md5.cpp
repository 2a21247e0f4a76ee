/*
 * Computes MD5 digests of a string or a file by feeding the bytes through one OpenSSL context and
 * spelling the result in hexadecimal.
 */
#include "engine/io/Md5.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

namespace engine {

namespace {

// Once an OpenSSL call fails, ok_ stays false and hex gives nothing. Call hex once, after the last
// add, as it finalizes the context.
class Digest {
public:
    Digest() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) == 1;
    }
    void add(const char* data, size_t n) {
        if (ok_ && n) ok_ = EVP_DigestUpdate(ctx_.get(), data, n) == 1;
    }
    std::optional<std::string> hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) return std::nullopt;
        return Md5::ToHex(digest, length);
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
    bool ok_ = false;
};

}  // namespace

std::string Md5::ToHex(const unsigned char* bytes, size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High four bits first: 0x3a gives "3", then "a".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0f];
    }
    return out;
}

std::string Md5::Hex(const std::string& bytes) {
    Digest d;
    d.add(bytes.data(), bytes.size());
    // A failed digest becomes an empty string here.
    return d.hex().value_or("");
}

std::optional<std::string> Md5::HexOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Digest d;
    // A short last read fails yet still delivers bytes, hence the gcount test: 10000 bytes arrive
    // as 8192, then 1808, then 0 ends the loop.
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) d.add(buffer, static_cast<size_t>(in.gcount()));
    return d.hex();
}

}  // namespace engine

/*
 * Signs, checks and derives Ed25519 keys through OpenSSL's EVP calls, and converts raw bytes to
 * and from base64. Sign and PublicKeyOf start from a PEM private key through readPrivate, while
 * Verify takes the raw public key that PublicKeyOf gives. Raw keys and signatures travel in
 * std::string as byte buffers and may contain zero bytes. OpenSSL objects sit in unique_ptr with
 * their own free calls, so early returns release them.
 */
#include "engine/io/Signature.h"

#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace engine {

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Ctx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Key readPrivate(const std::string& pem) {
    // The BIO reads pem in place without a copy, so pem has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) return Key(nullptr, EVP_PKEY_free);
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // A readable key of another kind, such as RSA, is dropped here, so callers only have to test
    // for null.
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}
}  // namespace

std::string Signature::Base64Encode(const std::string& bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::string> Signature::Base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock would trim whitespace at the ends by itself, so strictness has to come from
    // this check.
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    // EVP_DecodeBlock counts padding as decoded zero bytes: "QQ==" gives n = 3, and taking off 2
    // leaves the single byte "A".
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

bool Signature::Verify(const std::string& message, const std::string& signature, const std::string& publicKey) {
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(publicKey.data()), publicKey.size()),
            EVP_PKEY_free);
    Ctx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; for the same reason the message
    // goes in whole, in one call.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // A mismatch and an internal error return different values, but both differ from 1 and read as
    // not verified.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::optional<std::string> Signature::Sign(const std::string& message, const std::string& privateKeyPem) {
    Key key = readPrivate(privateKeyPem);
    Ctx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
    size_t len = 0;
    const auto* m = reinterpret_cast<const unsigned char*>(message.data());
    // With a null buffer this only asks for the signature's length; the second call writes it.
    if (EVP_DigestSign(ctx.get(), nullptr, &len, m, message.size()) != 1) return std::nullopt;
    std::string sig(len, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len, m, message.size()) != 1)
        return std::nullopt;
    sig.resize(len);
    return sig;
}

std::optional<std::string> Signature::PublicKeyOf(const std::string& privateKeyPem) {
    Key key = readPrivate(privateKeyPem);
    if (!key) return std::nullopt;
    // Goes in as the room in raw and comes back as the number of bytes written.
    size_t len = 32;
    std::string raw(len, '\0');
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &len) != 1)
        return std::nullopt;
    raw.resize(len);
    return raw;
}

}  // namespace engine

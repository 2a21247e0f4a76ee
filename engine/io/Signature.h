#pragma once
// Ed25519 signatures (OpenSSL) and the base64 text they travel in: the store
// signs its receipts with its private key and the game checks them with the
// public key it ships.
#include <optional>
#include <string>

namespace engine {

class Signature {
public:
    static std::string Base64Encode(const std::string& bytes);
    // Nothing when the text is not base64 (whitespace is not allowed either).
    static std::optional<std::string> Base64Decode(const std::string& text);
    // Whether `signature` (raw 64 bytes) signs `message` for the raw 32-byte public key.
    static bool Verify(const std::string& message, const std::string& signature, const std::string& publicKey);
    // Signs with a PEM private key; nothing when the key cannot be read.
    static std::optional<std::string> Sign(const std::string& message, const std::string& privateKeyPem);
    // The raw public key of a PEM private key; nothing when it cannot be read.
    static std::optional<std::string> PublicKeyOf(const std::string& privateKeyPem);
};

}  // namespace engine

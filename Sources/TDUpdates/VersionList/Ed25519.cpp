/*
 * Wraps OpenSSL's EVP interface so that callers handle only raw bytes. Each call builds its own
 * key object and context from those bytes and frees them on return, so no state is kept between
 * calls. Unusable key bytes are reported through the return value, while a failure of the library
 * to provide a context, a signature or a new key is thrown.
 */
#include "TDUpdates/VersionList/Ed25519.hpp"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace td::ed25519 {
namespace {

// Lets unique_ptr release the OpenSSL object on every way out, including a throw.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

Key publicKey(ByteView raw) {
    // A wrong length gives a null key before OpenSSL sees the bytes. Callers must test for null,
    // which also covers OpenSSL refusing the key.
    if (raw.size() != keySize) {
        return nullptr;
    }
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

Key privateKey(ByteView raw) {
    if (raw.size() != keySize) {
        return nullptr;
    }
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

Context newContext() {
    Context context(EVP_MD_CTX_new());
    if (!context) {
        throw std::runtime_error("Ed25519: no digest context");
    }
    return context;
}

Bytes rawPublicKey(EVP_PKEY* key) {
    Bytes raw(keySize);
    // OpenSSL reads this as the buffer's capacity and overwrites it with the length written, hence
    // the check afterwards.
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, raw.data(), &length) != 1 || length != keySize) {
        throw std::runtime_error("Ed25519: cannot read a public key");
    }
    return raw;
}

} // namespace

bool verify(ByteView publicKeyBytes, ByteView message, ByteView signature) {
    const Key key = publicKey(publicKeyBytes);
    if (!key || signature.size() != signatureSize) {
        return false;
    }
    const Context context = newContext();
    // No digest is named because Ed25519 does its own hashing. For the same reason the message is
    // passed whole in one call rather than in pieces.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    // Only 1 means a valid signature; 0 and negative error results both become false.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}

std::optional<Bytes> sign(ByteView privateKeyBytes, ByteView message) {
    const Key key = privateKey(privateKeyBytes);
    if (!key) {
        return std::nullopt;
    }
    const Context context = newContext();
    Bytes signature(signatureSize);
    std::size_t length = signature.size();
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
        length != signatureSize) {
        throw std::runtime_error("Ed25519: signing failed");
    }
    return signature;
}

KeyPair generate() {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) {
        throw std::runtime_error("Ed25519: cannot make a key");
    }
    Bytes raw(keySize);
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_private_key(key.get(), raw.data(), &length) != 1 || length != keySize) {
        throw std::runtime_error("Ed25519: cannot read a private key");
    }
    // The order follows KeyPair: private key first, then public key.
    return {std::move(raw), rawPublicKey(key.get())};
}

std::optional<Bytes> publicKeyOf(ByteView privateKeyBytes) {
    const Key key = privateKey(privateKeyBytes);
    if (!key) {
        return std::nullopt;
    }
    return rawPublicKey(key.get());
}

} // namespace td::ed25519

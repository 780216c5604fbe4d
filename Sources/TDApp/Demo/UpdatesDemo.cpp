/*
 * Supplies fixed demo data for the sandbox: a signing key pair, vendor teams and installer sizes.
 * Keys and teams are built on first use and handed out by reference, so callers share one
 * unchanging copy.
 */
#include "TDApp/Demo/UpdatesDemo.hpp"

#include "TDUpdates/VersionList/Base64.hpp"

#include <stdexcept>

namespace td::UpdatesDemo {
namespace {

// A key pair made for the demo only; its private half signs nothing but the sandbox's list.
constexpr std::string_view privateKeyText = "TEukF9sn7Hi1D7CPXvdbS9dqxdKR6fBeQbD++7TYGPw=";
constexpr std::string_view publicKeyText = "cQC5Fr6sICqz7tRTjea9dn5NRHecTec4n5cfQJS3q9s=";

Bytes decodedKey(std::string_view text) {
    auto key = base64::decoded(text);
    if (!key || key->size() != 32) {
        throw std::logic_error("a demo key is not 32 bytes of base64");
    }
    return std::move(*key);
}

} // namespace

const Bytes& privateKey() {
    // If decoding throws, the static stays uninitialised and the next call tries again.
    static const Bytes key = decodedKey(privateKeyText);
    return key;
}

const Bytes& publicKey() {
    static const Bytes key = decodedKey(publicKeyText);
    return key;
}

const std::map<std::string, std::vector<std::string>>& teamIDs() {
    static const std::map<std::string, std::vector<std::string>> teams{
        {"fabfilter", {"FABDEMO001"}},
        {"cockos", {"CKSDEMO002"}},
    };
    return teams;
}

std::int64_t size(std::string_view fileName) {
    std::int64_t hash = 0;
    for (const char c : fileName) {
        // The cast keeps bytes above 127 from making the hash negative. "ab" goes 97 % 40 = 17,
        // then (17 * 31 + 98) % 40 = 25, giving 45,500,000 bytes.
        hash = (hash * 31 + static_cast<unsigned char>(c)) % 40;
    }
    return 18'000'000 + hash * 1'100'000;
}

} // namespace td::UpdatesDemo

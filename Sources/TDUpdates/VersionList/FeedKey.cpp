#include "TDUpdates/VersionList/FeedKey.hpp"

#include "TDConfiguration/BuildConfiguration.hpp"
#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/Ed25519.hpp"

#include <stdexcept>

namespace td::FeedKey {

const Bytes& publicKey() {
    static const Bytes key = [] {
        auto decoded = base64::decoded(build::feedPublicKey);
        // The build checks the configured text; this holds for every configured build.
        if (!decoded || decoded->size() != ed25519::keySize) {
            throw std::logic_error("the configured feed public key is not 32 bytes of base64");
        }
        return std::move(*decoded);
    }();
    return key;
}

} // namespace td::FeedKey

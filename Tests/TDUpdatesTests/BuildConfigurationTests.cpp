/*
 * Checks that the fixed web addresses and the feed's public key are built from the constants in
 * the build configuration. The expected texts are joined here from the same host constants, so a
 * change of host needs no edit in this test, while a change of path does.
 */
#include "TDConfiguration/BuildConfiguration.hpp"
#include "TDUpdates/HTTP/HelpLinks.hpp"
#include "TDUpdates/VersionList/Base64.hpp"
#include "TDUpdates/VersionList/FeedEndpoint.hpp"
#include "TDUpdates/VersionList/FeedKey.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(BuildConfiguration, FixedAddressesUseTheConfiguredHostsAndTheirPaths) {
    const std::pair<const URL&, std::string> addresses[] = {
        {FeedEndpoint::feedURL(), "https://" + std::string(build::webHost) + "/software/tandrel/feed.json"},
        {FeedEndpoint::submitURL(),
         "https://" + std::string(build::backendHost) + "/rest/v1/rpc/tandrel_submit_plugins"},
        {HelpLinks::manualURL(), "https://" + std::string(build::webHost) + "/software/tandrel/manual"},
        {HelpLinks::supportURL(), "https://" + std::string(build::webHost) + "/software/support"},
    };
    for (const auto& [url, text] : addresses) {
        EXPECT_EQ(url.text(), text);
        EXPECT_EQ(url.scheme(), "https") << text;
    }
    // Equal addresses show that both calls hand out one shared URL object instead of building a
    // new one.
    EXPECT_EQ(&FeedEndpoint::feedURL(), &FeedEndpoint::feedURL());
}

TEST(BuildConfiguration, TheFeedKeyIsTheConfiguredThirtyTwoBytes) {
    const Bytes& key = FeedKey::publicKey();
    EXPECT_EQ(key.size(), 32U);
    EXPECT_EQ(base64::encoded(key), build::feedPublicKey);
    EXPECT_EQ(&FeedKey::publicKey(), &key);
}

} // namespace
} // namespace td

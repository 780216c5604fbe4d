/*
 * Checks the lookups from a vendor key to its installation manager and its website, either of
 * which may be absent.
 */
#include "TDCore/Catalog/VendorDirectory.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(VendorDirectory, LookupsAreExactOnTheVendorKey) {
    ASSERT_TRUE(VendorDirectory::manager("stevenslate"));
    EXPECT_EQ(VendorDirectory::manager("stevenslate"), VendorDirectory::manager("slatedigital"));
    EXPECT_EQ(VendorDirectory::manager("wavesaudio")->name, "Waves Central");
    // Near misses find nothing: "waves" is not accepted for "wavesaudio".
    for (const char* key : {"unknown", "", "Waves", "waves"}) {
        EXPECT_FALSE(VendorDirectory::manager(key)) << key;
    }
    // The two lookups are independent: this vendor has a manager but no website.
    EXPECT_FALSE(VendorDirectory::website("wavesaudio"));
    EXPECT_TRUE(VendorDirectory::manager("avid"));
    EXPECT_TRUE(VendorDirectory::website("avid"));
}

TEST(VendorDirectory, WebsitesAreSecureHostsWithoutPath) {
    for (const char* key : {"airwindows", "acusticaaudio", "mhlabs", "fabfilter", "eventide", "soundtoys",
                            "fuseaudiolabs", "dmgaudio", "babyaudio", "tokyodawnlabs", "audiomovers",
                            "pulsar", "avid", "kitplugins", "tcelectronic", "valhalladsp", "oeksound"}) {
        const auto site = VendorDirectory::website(key);
        ASSERT_TRUE(site) << key;
        EXPECT_TRUE(site->starts_with("https://")) << key;
        EXPECT_EQ(site->find('/', 8), std::string::npos) << key;
    }
}

} // namespace
} // namespace td

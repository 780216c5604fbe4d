// The demo signing key stays in the sandbox: the feed key of the standard environment is another
// key, so no list that the demo key signed opens outside the sandbox.

#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDUpdates/VersionList/FeedError.hpp"
#include "TDUpdates/VersionList/FeedKey.hpp"
#include "TDUpdates/VersionList/FeedSigning.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(DemoKeySeparation, AListSignedWithTheDemoKeyOpensOnlyWithTheDemoPublicKey) {
    ASSERT_EQ(FeedSigning::publicKey(UpdatesDemo::privateKey()), UpdatesDemo::publicKey());
    EXPECT_NE(FeedKey::publicKey(), UpdatesDemo::publicKey());

    const Feed feed{Feed::currentFormat, Date{}, {}, {}, {}, {}, {}, {}, {}};
    const Bytes sealed = FeedSigning::seal(feed, UpdatesDemo::privateKey());
    EXPECT_EQ(FeedSigning::open(sealed, UpdatesDemo::publicKey()), feed);
    try {
        FeedSigning::open(sealed, FeedKey::publicKey());
        ADD_FAILURE() << "the standard feed key accepted a demo list";
    } catch (const FeedError& error) {
        EXPECT_EQ(error, FeedError::badSignature());
    }
}

} // namespace
} // namespace td

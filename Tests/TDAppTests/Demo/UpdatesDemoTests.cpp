/*
 * Checks the fixed values and small rules the updates demo is built on: its Ed25519 key pair, the
 * team of each demo vendor, the installer size computed from a file name, and the verifier that
 * judges a file by its first byte. The last two belong together in a demo download, where the size
 * comes from the name and the verdict from the contents. No test here needs a seeded list; the
 * verifier test alone writes files.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Demo/DemoVerifier.hpp"
#include "TDApp/Demo/UpdatesDemo.hpp"
#include "TDUpdates/VersionList/Ed25519.hpp"
#include "TDUpdates/VersionList/FeedKey.hpp"

#include <gtest/gtest.h>
#include <string>

namespace td {
namespace {

TEST(UpdatesDemo, TheDemoKeysAreAPairThatTheFeedKeyDoesNotShare) {
    ASSERT_EQ(UpdatesDemo::privateKey().size(), 32U);
    // Derives the public half again, so changing one of the two constants without the other fails
    // here and not later as a bad signature.
    EXPECT_EQ(ed25519::publicKeyOf(UpdatesDemo::privateKey()), UpdatesDemo::publicKey());
    EXPECT_NE(UpdatesDemo::publicKey(), FeedKey::publicKey());

    const std::string message = R"({"format":1})";
    const auto signature = ed25519::sign(UpdatesDemo::privateKey(), bytesOf(message));
    ASSERT_TRUE(signature.has_value());
    EXPECT_TRUE(ed25519::verify(UpdatesDemo::publicKey(), bytesOf(message), *signature));
    // The same message and signature fail under the other key, so the check above does not pass
    // for just any key.
    EXPECT_FALSE(ed25519::verify(FeedKey::publicKey(), bytesOf(message), *signature));
}

TEST(UpdatesDemo, TwoVendorsHaveOneTeamEach) {
    const auto& teams = UpdatesDemo::teamIDs();
    ASSERT_EQ(teams.size(), 2U);
    for (const auto* vendor : {"fabfilter", "cockos"}) {
        ASSERT_TRUE(teams.contains(vendor)) << vendor;
        ASSERT_EQ(teams.at(vendor).size(), 1U) << vendor;
        const std::string& team = teams.at(vendor).front();
        EXPECT_EQ(team.size(), 10U) << team;
        // Ten characters, each a capital letter or a digit.
        EXPECT_EQ(team.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos) << team;
    }
}

// The size is 18,000,000 plus 1,100,000 times a hash of the name modulo 40. For "a" the hash is
// 97, 97 % 40 is 17, and 18,000,000 + 18,700,000 gives 36,700,000. An empty name hashes to 0. The
// letter x is 120, a multiple of 40, so a thousand of them leave remainder 0 too, unless an
// overflow drops high bits of the hash.
TEST(UpdatesDemo, SizeFromTheFileName) {
    const struct {
        std::string name;
        std::int64_t size;
    } cases[] = {
        {"", 18'000'000},
        {"a", 36'700'000},
        {"reaper783.dmg", 38'900'000},
        {"fabfilterproq3.dmg", 53'200'000},
        {std::string(1000, 'x'), 18'000'000},
        {"\xFF\xFE", UpdatesDemo::size("\xFF\xFE")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdatesDemo::size(c.name), c.size) << c.name.substr(0, 20);
        EXPECT_GE(UpdatesDemo::size(c.name), 18'000'000);
        EXPECT_LE(UpdatesDemo::size(c.name), 18'000'000 + 39 * 1'100'000);
    }
    // The hash reads bytes as unsigned: the high bytes give (255 * 31 + 254) % 40 = 39.
    EXPECT_EQ(UpdatesDemo::size("\xFF\xFE"), 18'000'000 + 39 * 1'100'000);
}

TEST(UpdatesDemoVerifier, FailsOnlyFilesThatBeginWithF) {
    const testing::TemporaryFolder folder;
    const UpdatesDemo::Verifier verifier(std::chrono::milliseconds(0));
    const struct {
        const char* name;
        // A view with an explicit length, since a plain C string would end at the first zero byte
        // and the F in the third place would be lost.
        std::string_view contents;
        bool fails;
    } cases[] = {
        {"fail.dmg", std::string_view("F\0\0\0", 4), true},
        {"ok.dmg", std::string_view("\0\0F\0", 4), false},
        {"lower.dmg", "f", false},
        {"empty.dmg", "", false},
    };
    for (const auto& c : cases) {
        const FileURL file = folder.writeFile(c.name, c.contents);
        const auto result = verifier.verify(file, {"FABDEMO001"});
        // A value means failure and nullopt means the file passes, so has_value() is compared with
        // fails directly.
        EXPECT_EQ(result.has_value(), c.fails) << c.name;
        if (result) {
            EXPECT_EQ(*result, VerificationFailure::wrongTeam("ZZZZZZZZZZ"));
        }
    }
    // A file that cannot be read gives the same answer as one that passes.
    EXPECT_EQ(verifier.verify(folder / "missing.dmg", {}), std::nullopt);
}

} // namespace
} // namespace td

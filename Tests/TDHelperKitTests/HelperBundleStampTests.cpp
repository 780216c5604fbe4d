/*
 * Checks the two parts that decide when the helper daemon should leave after its bundle was
 * replaced. The stamp compares the version at launch with the one now on disk. The idle exit
 * counts running requests and calls back once the daemon is stale and the count is zero. The tests
 * keep the two apart: staleness is set by hand for the idle exit.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDHelperKit/HelperBundleStamp.hpp"
#include "TDHelperKit/HelperIdleExit.hpp"
#include "TDPlatform/PropertyList.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace td {
namespace {

TEST(HelperBundleStamp, IsStaleOnlyWhenAReadableVersionDiffersFromTheLaunchedOne) {
    std::optional<std::string> onDisk = "7";
    // The callback captures onDisk by reference, so assigning to it later acts like a bundle
    // replaced on disk.
    HelperBundleStamp stamp("7", [&] { return onDisk; });
    EXPECT_FALSE(stamp.isStale());
    onDisk = std::nullopt;
    EXPECT_FALSE(stamp.isStale()) << "an unreadable version never makes the daemon stale";
    onDisk.emplace("8");
    EXPECT_TRUE(stamp.isStale());
    EXPECT_TRUE(stamp.isStale());
}

// The first readable version becomes the baseline: nullopt sets none, "8" is taken and is not
// stale, and "9" then differs from it.
TEST(HelperBundleStamp, WithoutALaunchedVersionTakesTheFirstItReads) {
    std::optional<std::string> onDisk;
    HelperBundleStamp stamp(std::nullopt, [&] { return onDisk; });
    EXPECT_FALSE(stamp.isStale());
    onDisk.emplace("8");
    EXPECT_FALSE(stamp.isStale());
    EXPECT_FALSE(stamp.isStale());
    onDisk.emplace("9");
    EXPECT_TRUE(stamp.isStale());
}

// For app/bin/TDHelper the file read is app/Info.plist. Numbers are turned into text, so 12 gives
// "12", but a boolean or a missing key gives nullopt.
TEST(HelperBundleStamp, ReadsTheBundleVersionTwoFoldersAboveTheExecutable) {
    testing::TemporaryFolder folder;
    const FileURL executable = folder / "app/bin/TDHelper";
    const FileURL infoPlist = folder / "app/Info.plist";
    const struct {
        const char* name;
        std::optional<PlistValue> plist;
        std::optional<std::string> expected;
    } cases[] = {
        {"text", PlistValue(PlistDictionary{{"CFBundleVersion", "41"}}), "41"},
        {"integer", PlistValue(PlistDictionary{{"CFBundleVersion", 12}}), "12"},
        {"real", PlistValue(PlistDictionary{{"CFBundleVersion", 12.5}}), "12.5"},
        {"other type", PlistValue(PlistDictionary{{"CFBundleVersion", true}}), std::nullopt},
        {"no key", PlistValue(PlistDictionary{{"CFBundleName", "x"}}), std::nullopt},
        {"no dictionary", PlistValue(PlistArray{"41"}), std::nullopt},
        {"no file", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Without this, the "no file" case would read the list left by the case before it.
        // Removing a file that does not exist is no error, so the first round works too.
        std::filesystem::remove(infoPlist.path());
        if (c.plist) {
            folder.writeFile("app/Info.plist", propertyList::toBinary(*c.plist));
        }
        EXPECT_EQ(HelperBundleStamp::bundleVersion(executable), c.expected) << c.name;
    }
    folder.writeFile("app/Info.plist", "not a property list");
    EXPECT_EQ(HelperBundleStamp::bundleVersion(executable), std::nullopt);
}

// The callback holds a pointer to this probe, so the probe must not be copied or moved.
struct IdleExitProbe {
    int calls = 0;
    HelperIdleExit idle{[this](HelperIdleExit& self) {
        ++calls;
        lastSawExit = self.shouldExitNow(); // the callback may ask without deadlocking
    }};
    bool lastSawExit = false;
};

// The count goes to 2, and marking stale then calls nothing; only the second end() brings it to 0
// and triggers the callback. Each later return to zero calls it again, so whoever acts on the
// callback must ask shouldExitNow() once more before leaving.
TEST(HelperIdleExit, CallsTheExitCallbackOnlyWhenStaleAndIdle) {
    IdleExitProbe probe;
    probe.idle.begin();
    probe.idle.end();
    EXPECT_EQ(probe.calls, 0) << "not stale";

    probe.idle.begin();
    probe.idle.begin();
    probe.idle.markStale();
    EXPECT_EQ(probe.calls, 0) << "two requests running";
    EXPECT_FALSE(probe.idle.shouldExitNow());
    probe.idle.end();
    EXPECT_EQ(probe.calls, 0);
    probe.idle.end();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.lastSawExit);

    probe.idle.begin();
    EXPECT_FALSE(probe.idle.shouldExitNow()) << "a request that began after the exit was scheduled";
    probe.idle.end();
    EXPECT_EQ(probe.calls, 2);
}

// Had the extra end() taken the count to -1, the next begin() would bring it to 0 and the daemon
// would seem idle with a request running.
TEST(HelperIdleExit, AnUnmatchedEndStaysAtZero) {
    IdleExitProbe probe;
    probe.idle.markStale();
    EXPECT_EQ(probe.calls, 1);
    probe.idle.end();
    EXPECT_EQ(probe.calls, 2);
    probe.idle.begin();
    EXPECT_FALSE(probe.idle.shouldExitNow()) << "the count went to 1, not 0";
}

} // namespace
} // namespace td

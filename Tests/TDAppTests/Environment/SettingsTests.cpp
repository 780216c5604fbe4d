/*
 * Runs the same read-back checks on settings kept in memory and on settings kept in a
 * configuration file. Both are used as KeyValueSettings, where set takes the value before the key
 * and an empty optional removes the entry. Separate tests cover use from several threads,
 * persistence between objects and a configuration folder that changes while an object is alive.
 */
#include "Support/ScopedVariable.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/MemorySettings.hpp"
#include "TDApp/Environment/UserDefaultsSettings.hpp"
#include "TDPlatform/PathStatus.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace td {
namespace {

/// Values that a settings file must keep exactly as they are.
const std::vector<std::string> awkwardValues{
    "daily",
    "",
    " spaced ",
    "a,b, c",
    "FabFilter\nu-he\nValhalla",
    "@Variant(\\0\\0)",
    "\"quoted\"",
    "back\\slash",
    "ünïcödé ✓",
    "=;#[x]",
};

void expectReadsBack(KeyValueSettings& settings) {
    // One key is overwritten again and again, so traces of an earlier value would show. An empty
    // string must read back as empty text, not as a missing entry.
    for (const auto& value : awkwardValues) {
        settings.set(value, "collapsedUpdateBrands");
        EXPECT_EQ(settings.string("collapsedUpdateBrands"), value) << value;
    }
    settings.set(std::nullopt, "collapsedUpdateBrands");
    EXPECT_EQ(settings.string("collapsedUpdateBrands"), std::nullopt);
    settings.set(std::nullopt, "neverSet");
    EXPECT_EQ(settings.string("neverSet"), std::nullopt);
}

TEST(MemorySettings, StoresRemovesAndStartsEmpty) {
    MemorySettings settings;
    EXPECT_EQ(settings.string("brandOrder"), std::nullopt);
    expectReadsBack(settings);
    settings.set("pluginCount", "brandOrder");
    EXPECT_EQ(MemorySettings().string("brandOrder"), std::nullopt);
}

TEST(MemorySettings, ManyThreadsAtOnce) {
    MemorySettings settings;
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each thread writes a key of its own and reads its neighbour's, thread 7 wrapping round
        // to key 0.
        threads.emplace_back([&settings, t] {
            const std::string key = "key" + std::to_string(t);
            for (int i = 0; i < 2000; ++i) {
                settings.set(std::to_string(i), key);
                (void)settings.string("key" + std::to_string((t + 1) % 8));
            }
        });
    }
    // Destroying a jthread joins it, so the writers have finished before the values are read; the
    // last write of each is 1999.
    threads.clear();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(settings.string("key" + std::to_string(t)), "1999");
    }
}

TEST(UserDefaultsSettings, PersistsInTheUsersConfigurationFolder) {
    const testing::TemporaryFolder folder;
    const testing::ScopedVariable configHome("XDG_CONFIG_HOME", folder.url().path());
    {
        UserDefaultsSettings settings;
        expectReadsBack(settings);
        settings.set("weekly", "updateFrequency");
    }
    EXPECT_TRUE(pathExists(folder.url().appending("Tandrel/Tandrel.conf").path()));
    // A new object can know the value only from what the earlier one stored.
    EXPECT_EQ(UserDefaultsSettings().string("updateFrequency"), "weekly");
}

TEST(UserDefaultsSettings, FollowsTheConfigurationFolderOfTheMoment) {
    const testing::TemporaryFolder first;
    const testing::TemporaryFolder second;
    const testing::ScopedVariable configHome("XDG_CONFIG_HOME", first.url().path());
    UserDefaultsSettings settings;
    settings.set("weekly", "updateFrequency");

    configHome.set(second.url().path());
    // The same object now finds nothing, so the folder is looked up at the time of the call and
    // not fixed at construction.
    EXPECT_EQ(settings.string("updateFrequency"), std::nullopt);
    settings.set("daily", "updateFrequency");
    EXPECT_TRUE(pathExists(second.url().appending("Tandrel/Tandrel.conf").path()));

    configHome.set(first.url().path());
    EXPECT_EQ(settings.string("updateFrequency"), "weekly");
}

} // namespace
} // namespace td

/*
 * Checks the text form of IssueKind, both as a raw value and in JSON, and the identity of a
 * PluginIssue: its id, equality and hash.
 */
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Records/RawValueJSON.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

TEST(IssueKind, CasesTextValuesAndTheKindsOfAScan) {
    const auto all = allCases<IssueKind>();
    ASSERT_EQ(all.size(), 7U);
    const auto fromScan = issueKindsFromScan();
    // The comparison runs only over the length of fromScan, so it shows that these kinds are the
    // first ones of all, in the same order. cameBack lies outside them.
    EXPECT_TRUE(std::equal(fromScan.begin(), fromScan.end(), all.begin()));
    EXPECT_EQ(std::find(fromScan.begin(), fromScan.end(), IssueKind::cameBack), fromScan.end());
    EXPECT_EQ(fromRawValue<IssueKind>("samePluginID"), IssueKind::samePluginID);
    // The match is exact, including case, and an unknown text gives no value.
    EXPECT_EQ(fromRawValue<IssueKind>("samePluginId"), std::nullopt);
    EXPECT_EQ(fromRawValue<IssueKind>("SAMEPLUGINID"), std::nullopt);
    EXPECT_EQ(nlohmann::json(IssueKind::orphanData).dump(), "\"orphanData\"");
    EXPECT_EQ(nlohmann::json::parse("\"cameBack\"").get<IssueKind>(), IssueKind::cameBack);
    // Unlike fromRawValue, reading from JSON throws on an unknown text, so a caller has to expect
    // the exception.
    EXPECT_THROW((void)nlohmann::json::parse("\"orphandata\"").get<IssueKind>(), nlohmann::json::exception);
}

TEST(PluginIssue, IdentifierIsTheKindAndThePathsInOrderUnescaped) {
    const FileURL first("/Library/Audio/Plug-Ins/VST3/Comp.vst3");
    // The trailing slash disappears from the id, while the bar within the name stays as it is. An
    // id therefore cannot be split back into its paths at the bars.
    const FileURL second("/Users/ana/Library/Audio/Plug-Ins/VST3/Ünï Cödé|x.vst3/");
    const PluginIssue one{IssueKind::intelOnly, {first}};
    EXPECT_EQ(one.id(), "intelOnly|/Library/Audio/Plug-Ins/VST3/Comp.vst3");
    const PluginIssue two{IssueKind::installedTwice, {first, second}};
    EXPECT_EQ(two.id(), "installedTwice|/Library/Audio/Plug-Ins/VST3/Comp.vst3|"
                        "/Users/ana/Library/Audio/Plug-Ins/VST3/Ünï Cödé|x.vst3");
    const PluginIssue swapped{IssueKind::installedTwice, {second, first}};
    // The order of the paths is part of the identity, since the newest copy comes first in such an
    // issue.
    EXPECT_NE(two, swapped);
    EXPECT_NE(two.id(), swapped.id());
    EXPECT_EQ(two, (PluginIssue{IssueKind::installedTwice, {first, second}}));
    // Equal issues must hash alike. Unequal hashes are not demanded for different issues, because
    // collisions are allowed.
    EXPECT_EQ(std::hash<PluginIssue>{}(two),
              std::hash<PluginIssue>{}(PluginIssue{IssueKind::installedTwice, {first, second}}));
    EXPECT_NE(two, (PluginIssue{IssueKind::samePluginID, {first, second}}));
}

} // namespace
} // namespace td

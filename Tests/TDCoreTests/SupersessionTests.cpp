/*
 * Checks which installed products count as superseded, and by which successor. Each case describes
 * files that are turned into bundle records and built into a catalog, which is then passed to the
 * successor lookup together with extra pairs. The answer maps an old product to its replacement,
 * both written as "vendor|product key". The cases cover bundle states, extra pairs that override
 * built-in ones, chains of pairs and cycles.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Supersession.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using Result = std::map<std::string, std::string>;

/// A file of the product key `key` of vendor "fabfilter" (or `vendor`), active unless `state` says otherwise.
BundleRecord file(const std::string& key, BundleState state = BundleState::active,
                  const std::string& vendor = "fabfilter") {
    // The path is made to agree with the state: unused files lie in their own folder, and legacy
    // disabled ones carry a second extension.
    const std::string folder = state == BundleState::unused ? "/L/VST3 (Unused)/" : "/L/VST3/";
    const std::string suffix = state == BundleState::legacyDisabled ? ".vst3.disabled" : ".vst3";
    // The identifier supplies only the vendor. Its last segment is the same for all files, so the
    // products are told apart by file name.
    return Bundle(folder + key + suffix).id("com." + vendor + ".x").state(state);
}

// Takes the records by value because the build consumes them; the constant table entries are
// copied on the way in.
Catalog catalogOf(std::vector<BundleRecord> records) {
    return Catalog::build(std::move(records), text::LocalizedStandardOrder("en_US"));
}

TEST(Supersession, InstalledActiveSuccessorsSupersede) {
    // A successor counts only while it is installed and active, whereas the old product may be
    // turned off. With the pairs a to b and b to c, and only a and c installed, the walk passes
    // over b and gives a to c. With a to b and b to a, it stops before returning to its start, so
    // each supersedes the other.
    const struct {
        const char* name;
        std::vector<BundleRecord> files;
        // Pairs are grouped by vendor and replace built-in ones per product: sending
        // fabfilterproq3 to fabfilterproq9 leaves the pair from fabfilterproc2 to fabfilterproc3
        // in force.
        Supersession::SuccessorPairs extra;
        Result result;
    } cases[] = {
        {"no such brand", {file("fabfilterproq3", BundleState::active, "acme")}, {}, {}},
        {"both installed",
         {file("fabfilterproq3"), file("fabfilterproq4")},
         {},
         {{"fabfilter|fabfilterproq3", "fabfilter|fabfilterproq4"}}},
        {"successor only unused",
         {file("fabfilterproq3"), file("fabfilterproq4", BundleState::unused)},
         {},
         {}},
        {"successor only turned off",
         {file("fabfilterproq3"), file("fabfilterproq4", BundleState::legacyDisabled)},
         {},
         {}},
        {"old product turned off is still superseded",
         {file("fabfilterproq3", BundleState::unused), file("fabfilterproq4")},
         {},
         {{"fabfilter|fabfilterproq3", "fabfilter|fabfilterproq4"}}},
        {"only the successor", {file("fabfilterproq4")}, {}, {}},
        {"extra pair replaces the built-in one",
         {file("fabfilterproq3"), file("fabfilterproq4"), file("fabfilterproq9"), file("fabfilterproc2"),
          file("fabfilterproc3")},
         {{"fabfilter", {{"fabfilterproq3", "fabfilterproq9"}}}},
         {{"fabfilter|fabfilterproc2", "fabfilter|fabfilterproc3"},
          {"fabfilter|fabfilterproq3", "fabfilter|fabfilterproq9"}}},
        {"chain through a product that is not installed",
         {file("a"), file("c")},
         {{"fabfilter", {{"a", "b"}, {"b", "c"}}}},
         {{"fabfilter|a", "fabfilter|c"}}},
        {"the last installed product of the chain",
         {file("a"), file("b"), file("c")},
         {{"fabfilter", {{"a", "b"}, {"b", "c"}}}},
         {{"fabfilter|a", "fabfilter|c"}, {"fabfilter|b", "fabfilter|c"}}},
        {"a cycle ends the walk",
         {file("a"), file("b")},
         {{"fabfilter", {{"a", "b"}, {"b", "a"}}}},
         {{"fabfilter|a", "fabfilter|b"}, {"fabfilter|b", "fabfilter|a"}}},
        {"extra vendor not in the catalog", {file("x"), file("y")}, {{"acme", {{"x", "y"}}}}, {}},
        {"extra vendor of its own",
         {file("x", BundleState::active, "acme"), file("y", BundleState::active, "acme")},
         {{"acme", {{"x", "y"}}}},
         {{"acme|x", "acme|y"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Supersession::successors(catalogOf(c.files), c.extra), c.result) << c.name;
    }
}

} // namespace
} // namespace td

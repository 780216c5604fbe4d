/*
 * Pins down the value types behind a batch: the JSON text of a BatchOrigin, the exact texts of the
 * enums, and how PlannedMove compares. The origin tests work from both ends, writing values and
 * reading them back, then reading handwritten JSON that is either tolerated or refused with a
 * certain DecodingError kind. Since the journal's batches keep an origin as this text, a change to
 * the expected strings means that batches already stored may no longer read back.
 */
#include "TDApp/Operations/BatchOrigin.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Operations/PlannedMove.hpp"
#include "TDApp/Operations/SkippedFile.hpp"
#include "TDCore/Records/DecodingError.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

namespace td {
namespace {

// Samples for the round trip, kept by hand: a new kind of origin is tested only once it is added
// here. The second brand carries quotes, a slash, a backslash and non-ASCII letters to exercise
// escaping.
std::vector<BatchOrigin> everyCase() {
    return {
        BatchOrigin::selection(),
        BatchOrigin::brand("FabFilter"),
        BatchOrigin::brand("Say \"Hi\" / \\ Ütöpïa 音"),
        BatchOrigin::brands(3),
        BatchOrigin::brandFormat("FabFilter", PluginFormat::vst3),
        BatchOrigin::issue(IssueKind::installedTwice),
        BatchOrigin::issueGroup(IssueKind::orphanData),
        BatchOrigin::storageFormat(PluginFormat::clap),
        BatchOrigin::storageUnused(),
        BatchOrigin::undo("6F9619FF-8B86-D011-B42D-00C04FC964FF", OperationKind::moveToTrash),
    };
}

TEST(BatchOrigin, EveryCaseReadsBackEqualAndHashesConsistently) {
    std::unordered_set<BatchOrigin> seen;
    for (const auto& origin : everyCase()) {
        const std::string text = origin.json();
        EXPECT_EQ(BatchOrigin::fromJSON(text), origin) << text;
        // Inserts the value read back, not the original. A set drops equal values, so a size of 10
        // at the end shows that no two samples collapse into one on the way through JSON.
        seen.insert(BatchOrigin::fromJSON(text));
    }
    EXPECT_EQ(seen.size(), everyCase().size());
}

// The single key names the case and its object holds the values: "_0" and "_1" by position, or
// names, as in undo. A case without values still writes an empty object, and a format is written
// as its own text, "VST3".
TEST(BatchOrigin, WritesTheStoredForm) {
    const struct {
        BatchOrigin origin;
        const char* json;
    } cases[] = {
        {BatchOrigin::selection(), R"({"selection":{}})"},
        {BatchOrigin::storageUnused(), R"({"storageUnused":{}})"},
        {BatchOrigin::brands(3), R"({"brands":{"_0":3}})"},
        {BatchOrigin::brandFormat("FabFilter", PluginFormat::vst3),
         R"({"brandFormat":{"_0":"FabFilter","_1":"VST3"}})"},
        {BatchOrigin::issue(IssueKind::installedTwice), R"({"issue":{"_0":"installedTwice"}})"},
        {BatchOrigin::undo("B1", OperationKind::turnBackOn),
         R"({"undo":{"batchID":"B1","kind":"turnBackOn"}})"},
    };
    for (const auto& c : cases) {
        // Member order and white space carry no meaning: compare as JSON values.
        EXPECT_EQ(nlohmann::json::parse(c.origin.json()), nlohmann::json::parse(c.json)) << c.json;
    }
}

// Unknown keys are ignored beside the case key and inside its object, and so is whatever a case
// without values contains. Key order is free: "_1" may stand before "_0".
TEST(BatchOrigin, ReadsLenientlyWhereTheFormAllows) {
    const struct {
        const char* json;
        BatchOrigin expected;
    } cases[] = {
        {R"({"brand":{"_0":"FabFilter"},"note":1})", BatchOrigin::brand("FabFilter")},
        {R"({"brand":{"_0":"FabFilter","_1":true}})", BatchOrigin::brand("FabFilter")},
        {R"({"selection":{"x":1}})", BatchOrigin::selection()},
        {R"(  { "storageUnused" : { "_0" : [] } }  )", BatchOrigin::storageUnused()},
        {R"({"brandFormat":{"_1":"AAX","_0":"Avid"}})", BatchOrigin::brandFormat("Avid", PluginFormat::aax)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BatchOrigin::fromJSON(c.json), c.expected) << c.json;
    }
}

// Exactly one known key must be present: {"note":1} has none and brand with issue has two, so both
// give the wrong-count message. After that, a missing value is keyNotFound, a wrong JSON type is
// typeMismatch and an unknown enum text is invalidValue. Text that isn't complete JSON, the empty
// string included, is dataCorrupted.
TEST(BatchOrigin, BadFormsFailWithTheDecodingError) {
    const std::string wrongCount = "Invalid number of keys found, expected one.";
    const struct {
        const char* json;
        DecodingError::Kind kind;
        std::string description; // empty: any description
    } cases[] = {
        {R"({"note":1})", DecodingError::Kind::typeMismatch, wrongCount},
        {R"({})", DecodingError::Kind::typeMismatch, wrongCount},
        {R"({"brand":{"_0":"A"},"issue":{"_0":"intelOnly"}})", DecodingError::Kind::typeMismatch, wrongCount},
        {R"({"Brand":{"_0":"A"}})", DecodingError::Kind::typeMismatch, wrongCount},
        {R"({"brandFormat":{"_0":"FabFilter"}})", DecodingError::Kind::keyNotFound, ""},
        {R"({"storageFormat":{"_0":"vst3"}})", DecodingError::Kind::invalidValue, ""},
        {R"({"issue":{"_0":"InstalledTwice"}})", DecodingError::Kind::invalidValue, ""},
        {R"({"undo":{"batchID":"B1","kind":"Undo"}})", DecodingError::Kind::invalidValue, ""},
        {R"({"undo":{"batchID":"B1"}})", DecodingError::Kind::keyNotFound, ""},
        {R"({"selection":[]})", DecodingError::Kind::typeMismatch, ""},
        {R"({"brand":{"_0":7}})", DecodingError::Kind::typeMismatch, ""},
        {R"({"brands":{"_0":"3"}})", DecodingError::Kind::typeMismatch, ""},
        {R"({"brands":{"_0":2.5}})", DecodingError::Kind::typeMismatch, ""},
        {R"(["selection"])", DecodingError::Kind::typeMismatch, ""},
        {R"({"selection":)", DecodingError::Kind::dataCorrupted, ""},
        {"", DecodingError::Kind::dataCorrupted, ""},
    };
    for (const auto& c : cases) {
        try {
            (void)BatchOrigin::fromJSON(c.json);
            // Reached only when the read succeeds. The failure isn't fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "read without error: " << c.json;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.json;
            if (!c.description.empty()) {
                EXPECT_EQ(error.description(), c.description) << c.json;
                // The what() text has to be the bare description, with no prefix, for code that
                // catches std::exception.
                EXPECT_STREQ(error.what(), c.description.c_str()) << c.json;
            }
        }
    }
}

TEST(OperationValues, TextValuesParseExactly) {
    EXPECT_EQ(fromRawValue<OperationKind>("moveToTrash"), OperationKind::moveToTrash);
    EXPECT_EQ(fromRawValue<SkipReason>("alreadyOn"), SkipReason::alreadyOn);
    // Neither case nor surrounding spaces are forgiven: "Undo" and " undo" both give no value.
    for (const char* text : {"movetotrash", "MoveToUnused", "Undo", "", " undo", "turnBackOn "}) {
        EXPECT_FALSE(fromRawValue<OperationKind>(text)) << text;
    }
    for (const char* text : {"alreadyon", "NotInPluginFolder", ""}) {
        EXPECT_FALSE(fromRawValue<SkipReason>(text)) << text;
    }
}

// The owners are a sequence, not a set: {P, Q} and {Q, P} make two different moves, although they
// ask for the same plug-ins. Equal moves must also hash alike.
TEST(OperationValues, APlannedMoveStartsWithoutRequirementsAndComparesThemInOrder) {
    PlannedMove move(FileURL("/a/X.vst3"), FileURL("/a (Unused)/X.vst3"), PluginFormat::vst3, true, true,
                     std::nullopt, 12);
    EXPECT_TRUE(move.requiredOwners.empty());
    EXPECT_TRUE(move.requiresAll);

    PlannedMove first = move;
    first.requiredOwners = {FileURL("/a/P.vst3"), FileURL("/a/Q.vst3")};
    PlannedMove second = move;
    second.requiredOwners = {FileURL("/a/Q.vst3"), FileURL("/a/P.vst3")};
    EXPECT_NE(first, second);
    PlannedMove same = first;
    EXPECT_EQ(same, first);
    EXPECT_EQ(std::hash<PlannedMove>{}(same), std::hash<PlannedMove>{}(first));
    // The owners are still the same, so the flag alone makes the difference.
    same.requiresAll = false;
    EXPECT_NE(same, first);
}

} // namespace
} // namespace td

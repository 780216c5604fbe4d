/*
 * Checks how a move failure is made from an errno value or a stored code, written to JSON and read
 * back, and put into words for the user. The tests share no state; several walk a table or the
 * full list of cases and stream the input into the expectation, so that a failing row names
 * itself. Two rules run through them: only `other` carries a detail, and a code or errno value
 * without a case of its own becomes `other`.
 */
#include "TDCore/Moving/MoveFailure.hpp"
#include "TDCore/Moving/MoveFailureText.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

using Case = MoveFailure::Case;

// Several numbers may share a case: EPERM with EACCES, and EEXIST with ENOTEMPTY, which a rename
// onto a filled folder can report. EINVAL and EIO have no case, so the system's text is kept as
// the detail.
TEST(MoveFailure, ErrorNumbersMapToTheirCases) {
    const struct {
        int number;
        MoveFailure expected;
    } cases[] = {
        {EPERM, MoveFailure::notPermitted()},
        {EACCES, MoveFailure::notPermitted()},
        {ENOENT, MoveFailure::sourceMissing()},
        {EEXIST, MoveFailure::destinationExists()},
        {ENOTEMPTY, MoveFailure::destinationExists()},
        {EXDEV, MoveFailure::differentVolume()},
        {EINVAL, MoveFailure::other(std::strerror(EINVAL))},
        {EIO, MoveFailure::other(std::strerror(EIO))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveFailure::fromErrorNumber(c.number), c.expected) << "errno " << c.number;
    }
    EXPECT_EQ(MoveFailure::fromErrorNumber(EINVAL).detail(), "Invalid argument");
}

TEST(MoveFailure, EveryCaseSurvivesItsCodeAndDetail) {
    for (const auto kind : allCases<Case>()) {
        // `other` gets a text unlike its code on purpose. Made from its code alone it would hold
        // "other", and a detail lost in the round trip below would be filled in again by the same
        // word and go unnoticed.
        const auto failure = kind == Case::other ? MoveFailure::other("disk on fire")
                                                 : MoveFailure::fromCode(rawValue(kind), std::nullopt);
        EXPECT_EQ(failure.kind(), kind) << rawValue(kind);
        EXPECT_EQ(failure.code(), rawValue(kind));
        EXPECT_EQ(failure.detail().has_value(), kind == Case::other) << rawValue(kind);
        EXPECT_EQ(MoveFailure::fromCode(failure.code(), failure.detail()), failure) << rawValue(kind);
    }
}

TEST(MoveFailure, CodesWithoutACaseBecomeOther) {
    // A known code other than "other" drops the detail passed with it.
    EXPECT_EQ(MoveFailure::fromCode("notPermitted", "ignored"), MoveFailure::notPermitted());
    EXPECT_EQ(MoveFailure::fromCode("other", std::nullopt), MoveFailure::other("other"));
    EXPECT_EQ(MoveFailure::fromCode("other", "text"), MoveFailure::other("text"));
    // For an unknown code the detail wins; without one, the code itself becomes the text, so
    // "vanished" is still readable.
    EXPECT_EQ(MoveFailure::fromCode("vanished", "it went"), MoveFailure::other("it went"));
    EXPECT_EQ(MoveFailure::fromCode("vanished", std::nullopt), MoveFailure::other("vanished"));
    // Codes match by exact case, so a capital N is enough to make this one unknown.
    EXPECT_EQ(MoveFailure::fromCode("NotPermitted", std::nullopt), MoveFailure::other("NotPermitted"));
    EXPECT_EQ(MoveFailure::other("x").code(), "other");
}

TEST(MoveFailure, EqualityComparesCaseAndText) {
    EXPECT_EQ(MoveFailure::other("a"), MoveFailure::other("a"));
    EXPECT_NE(MoveFailure::other("a"), MoveFailure::other("b"));
    // An empty detail still belongs to `other` and does not make it equal to a case without text.
    EXPECT_NE(MoveFailure::other(""), MoveFailure::sourceMissing());
    EXPECT_NE(MoveFailure::interrupted(), MoveFailure::pluginNotMoved());
}

TEST(MoveFailure, JSONFormIsKeyedByCase) {
    EXPECT_EQ(nlohmann::json(MoveFailure::destinationExists()).dump(), R"({"destinationExists":{}})");
    EXPECT_EQ(nlohmann::json(MoveFailure::other("t")).dump(), R"({"other":{"_0":"t"}})");
    for (const auto kind : allCases<Case>()) {
        // The detail reaches `other` alone, so one loop covers both JSON forms: the empty object
        // and the one with "_0".
        const auto failure = MoveFailure::fromCode(rawValue(kind), "detail");
        EXPECT_EQ(nlohmann::json(failure).get<MoveFailure>(), failure) << rawValue(kind);
    }
}

// The rows follow the order of the checks: one key in an object, then a known name, then the value
// under it. A missing "_0" and one of the wrong type share a message and differ only in kind.
TEST(MoveFailure, JSONDecodingNeedsOneKnownKey) {
    using Kind = DecodingError::Kind;
    const std::string wrongCount = "Invalid number of keys found, expected one.";
    const struct {
        const char* text;
        Kind kind;
        std::string message;
    } cases[] = {
        {R"({})", Kind::typeMismatch, wrongCount},
        {R"({"sourceMissing":{},"interrupted":{}})", Kind::typeMismatch, wrongCount},
        {R"("sourceMissing")", Kind::typeMismatch, wrongCount},
        {R"({"gone":{}})", Kind::invalidValue, R"(Unknown move failure "gone".)"},
        {R"({"sourceMissing":1})", Kind::typeMismatch, R"(Expected an object for "sourceMissing".)"},
        {R"({"other":{}})", Kind::keyNotFound, R"(Expected a text under "_0" for "other".)"},
        {R"({"other":{"_0":3}})", Kind::typeMismatch, R"(Expected a text under "_0" for "other".)"},
    };
    for (const auto& c : cases) {
        try {
            (void)nlohmann::json::parse(c.text).get<MoveFailure>();
            // Reached only when decoding succeeds; without it, a row that wrongly decodes would
            // pass in silence.
            ADD_FAILURE() << "no failure for " << c.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.text;
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

// `notPermitted` and `needsHelper` read the same to the user although they are separate cases. The
// "50%@ done" row shows that a detail is inserted as it stands, never read as a format.
TEST(MoveFailure, EveryCaseHasItsReasonForTheUser) {
    const struct {
        MoveFailure failure;
        const char* text;
    } cases[] = {
        {MoveFailure::sourceMissing(), "File no longer exists"},
        {MoveFailure::destinationExists(), "A file with this name is already there"},
        {MoveFailure::notPermitted(), "Needs permission to change this folder"},
        {MoveFailure::needsHelper(), "Needs permission to change this folder"},
        {MoveFailure::needsFullDiskAccess(), "Needs Full Disk Access to use the Trash"},
        {MoveFailure::differentVolume(), "This file is on another disk"},
        {MoveFailure::outsideAllowedFolders(), "This folder isn\u2019t a plugin folder"},
        {MoveFailure::interrupted(), "Interrupted. Check both locations"},
        {MoveFailure::pluginNotMoved(), "Stayed with its plugin, which wasn\u2019t moved"},
        {MoveFailure::other("disk full"), "Couldn\u2019t move the file: disk full"},
        {MoveFailure::other("50%@ done"), "Couldn\u2019t move the file: 50%@ done"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reasonText(c.failure), c.text) << c.failure.code();
    }
}

} // namespace
} // namespace td

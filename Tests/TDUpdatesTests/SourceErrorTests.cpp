/*
 * Pins down the stored JSON form of SourceError, how strictly it is read back, when two errors are
 * equal, and that an error can be thrown and caught as a standard exception. The first two tests
 * belong together: one fixes the exact text written for each kind of error, the other lists what
 * the reader tolerates or refuses beyond that text.
 */
#include "TDUpdates/Finding/SourceError.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

using nlohmann::json;

TEST(SourceError, EveryCaseSurvivesItsJSONForm) {
    // Members are expected in alphabetical order, host before status, because nlohmann::json sorts
    // object keys. 4294967296 is 2^32, so a status cut to 32 bits would come back as 0. The
    // smallest 64-bit value is written as a subtraction because its positive part doesn't fit a
    // signed 64-bit literal.
    const struct {
        SourceError error;
        const char* json;
    } cases[] = {
        {SourceError::unreachable("Example.COM"), R"({"unreachable":{"host":"Example.COM"}})"},
        {SourceError::http(503, "vendor.example"), R"({"http":{"host":"vendor.example","status":503}})"},
        {SourceError::layoutChanged("a.example"), R"({"layoutChanged":{"host":"a.example"}})"},
        {SourceError::invalidAnswer("?"), R"({"invalidAnswer":{"host":"?"}})"},
        {SourceError::refused(), R"({"refused":{}})"},
        // Statuses as they were stored, however wide.
        {SourceError::http(4'294'967'296, "a"), R"({"http":{"host":"a","status":4294967296}})"},
        {SourceError::http(-9'223'372'036'854'775'807 - 1, "a"),
         R"({"http":{"host":"a","status":-9223372036854775808}})"},
        {SourceError::http(9'223'372'036'854'775'807, "a"),
         R"({"http":{"host":"a","status":9223372036854775807}})"},
    };
    for (const auto& c : cases) {
        const json written = c.error;
        // Text and value are compared separately, so a mistake made the same way in writing and
        // reading can't cancel out.
        EXPECT_EQ(written.dump(), c.json) << c.error.what();
        EXPECT_EQ(json::parse(c.json).get<SourceError>(), c.error) << c.error.what();
    }
}

TEST(SourceError, ReadsOnlyOneCaseMemberHoldingItsPayload) {
    // Exactly one known case must be present. Unknown members don't count: timedOut alone fails,
    // but beside unreachable it is ignored. A payload must be an object with members of the right
    // type, while extra members such as port are skipped. The status must be a whole number that
    // fits 64 signed bits, so 9223372036854775808, one above the largest, is refused rather than
    // wrapped.
    const struct {
        const char* json;
        std::optional<SourceError> expected;
    } cases[] = {
        {R"({})", std::nullopt},
        {R"({"unreachable":{"host":"a"},"refused":{}})", std::nullopt},
        {R"({"timedOut":{"host":"a"}})", std::nullopt},
        {R"({"timedOut":{"host":"a"},"unreachable":{"host":"b"}})", SourceError::unreachable("b")},
        {R"({"http":{"host":"a"}})", std::nullopt},
        {R"({"http":{"status":"404","host":"a"}})", std::nullopt},
        {R"({"http":{"status":404.5,"host":"a"}})", std::nullopt},
        {R"({"http":{"status":9223372036854775808,"host":"a"}})", std::nullopt},
        {R"({"http":{"status":18446744073709551615,"host":"a"}})", std::nullopt},
        {R"({"http":{"status":404}})", std::nullopt},
        {R"({"unreachable":{"host":"a","port":8080}})", SourceError::unreachable("a")},
        {R"({"unreachable":{"host":7}})", std::nullopt},
        {R"({"unreachable":"a"})", std::nullopt},
        {R"({"refused":null})", std::nullopt},
        {R"({"refused":{"why":"policy"}})", SourceError::refused()},
        {R"(["unreachable"])", std::nullopt},
        {R"("refused")", std::nullopt},
    };
    for (const auto& c : cases) {
        const json input = json::parse(c.json);
        if (c.expected) {
            EXPECT_EQ(input.get<SourceError>(), *c.expected) << c.json;
        } else {
            // Bad input must surface as json::exception, the type the JSON library itself throws,
            // so one handler covers syntax and content.
            EXPECT_THROW((void)input.get<SourceError>(), json::exception) << c.json;
        }
    }
}

TEST(SourceError, EqualOnlyInCaseAndEveryPayload) {
    EXPECT_EQ(SourceError::http(503, "a"), SourceError::http(503, "a"));
    EXPECT_NE(SourceError::http(503, "a"), SourceError::http(503, "b"));
    EXPECT_NE(SourceError::http(503, "a"), SourceError::http(500, "a"));
    EXPECT_NE(SourceError::http(503, "a"), SourceError::unreachable("a"));
    // Same host, different case: the payload alone doesn't make two errors equal.
    EXPECT_NE(SourceError::layoutChanged("a"), SourceError::invalidAnswer("a"));
    EXPECT_EQ(SourceError::refused(), SourceError::refused());
}

TEST(SourceError, IsThrownAndCaughtAsItself) {
    try {
        throw SourceError::http(404, "vendor.example");
    } catch (const std::exception& thrown) {
        // Caught through the base class on purpose: the cast succeeds only if the thrown object is
        // still a whole SourceError, with its status and host.
        const auto* error = dynamic_cast<const SourceError*>(&thrown);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(*error, SourceError::http(404, "vendor.example"));
        EXPECT_STREQ(thrown.what(), "http 404 (vendor.example)");
    }
}

} // namespace
} // namespace td

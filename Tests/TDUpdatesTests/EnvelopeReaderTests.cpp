/*
 * Runs one table of envelope texts through readEnvelope and readEnvelopeWithParser and demands the
 * same answer from both. Each row also pins that answer, so the two cannot drift together
 * unnoticed. The rows go from plain envelopes, through unusual but valid JSON, to texts that must
 * be refused.
 */
#include "TDUpdates/VersionList/EnvelopeReader.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

// "foo" and "bar" in base64, and a payload with "/" in its base64 text (bytes FF EF FF).
const std::string_view plain = R"({"format":1,"payload":"Zm9v","signature":"YmFy"})";

TEST(EnvelopeReader, ReadsTheCommonFormInOnePassAndAgreesWithTheParser) {
    // The second member is the decoded payload, and nullopt means refusal, which differs from an
    // accepted empty payload. The number in "format" is not judged: 0, 7 and -1 all pass, but 1.0
    // and 1e0 are refused because they are not written as integers. Of two "payload" members the
    // last counts, hence "bar".
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {plain, "foo"},
        {R"({"format":1,"payload":"\/+\/\/","signature":"YmFy"})", "\xff\xef\xff"},
        {" \r\n\t{ \"signature\" : \"YmFy\" ,\"payload\":\"Zm9v\", \"format\" : 7 } \n", "foo"},
        {R"({"format":0,"payload":"","signature":""})", ""},
        // Forms that the parser decides.
        {R"({"format":1,"payload":"Zm9v","signature":"YmFy","note":{"a":[1,2]}})", "foo"},
        {R"({"format":1,"payload":"\u005am9v","signature":"YmFy"})", "foo"},
        {R"({"format":-1,"payload":"Zm9v","signature":"YmFy"})", "foo"},
        {R"({"form\u0061t":1,"payload":"Zm9v","signature":"YmFy"})", "foo"},
        {"\xEF\xBB\xBF{\"format\":1,\"payload\":\"Zm9v\",\"signature\":\"YmFy\"}", "foo"},
        {R"({"format":1,"payload":"Zm9v","payload":"YmFy","signature":"YmFy"})", "bar"},
        {R"({"format":1.0,"payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"format":1e0,"payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"format":01,"payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"format":"1","payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"format":null,"payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"format":99999999999999999999,"payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"payload":"Zm9v","signature":"YmFy"})", std::nullopt},
        {R"({"format":1,"payload":"Zm9v"})", std::nullopt},
        {R"({"format":1,"payload":"Zm9","signature":"YmFy"})", std::nullopt},
        {R"({"format":1,"payload":"Zm9v\n","signature":"YmFy"})", std::nullopt},
        {R"({"format":1,"payload":"Zm9v","signature":"YmFy"} x)", std::nullopt},
        {R"({"format":1,"payload":"Zm9v","signature":"YmFy",})", std::nullopt},
        {R"({"format":1,"payload":"Zm9v","signature":"YmFy")", std::nullopt},
        {R"({"format":1,"payload":"Zm9v","signature":"YmFy}")", std::nullopt},
        {R"([{"format":1,"payload":"Zm9v","signature":"YmFy"}])", std::nullopt},
        {"", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& [text, payload] : cases) {
        const auto read = readEnvelope(bytesOf(text));
        // Compares the whole results, so refusals must agree too.
        EXPECT_EQ(read, readEnvelopeWithParser(bytesOf(text))) << text;
        // Has to stop the test on a mismatch, because the payload is dereferenced below whenever
        // an envelope was read.
        ASSERT_EQ(read.has_value(), payload.has_value()) << text;
        if (read) {
            EXPECT_EQ(textOf(read->payload), *payload) << text;
        }
    }
}

} // namespace
} // namespace td

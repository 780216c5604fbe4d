/*
 * Pins the exact text the encoder writes, down to member order and escapes, and its refusal of
 * invalid UTF-8.
 */
#include "TDUpdates/VersionList/FeedEncoder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

TEST(FeedEncoder, WritesCompactSortedTextWithEscapedSlashes) {
    nlohmann::json json;
    json["zeta"] = 1;
    json["Zeta"] = nlohmann::json::array({"a/b", "Gr\u00fc\u00dfe \u266b \U0001F3B9"});
    json["\u00e9t\u00e9"] = nlohmann::json::object();
    json["alpha"] = {{"b", nullptr}, {"a", true}, {"c", -2}};
    json["control"] = "tab\there\nquote\" back\\ bell\x07 del\x7f";
    // Names sort by byte value: "Z" (0x5A) precedes "a" (0x61), and the accented name, starting
    // with 0xC3, comes last.
    EXPECT_EQ(FeedEncoder::encoded(json),
              "{\"Zeta\":[\"a\\/b\",\"Gr\u00fc\u00dfe \u266b \U0001F3B9\"],"
              "\"alpha\":{\"a\":true,\"b\":null,\"c\":-2},"
              "\"control\":\"tab\\there\\nquote\\\" back\\\\ bell\\u0007 del\x7f\","
              "\"zeta\":1,\"\u00e9t\u00e9\":{}}");
}

TEST(FeedEncoder, RefusesTextThatIsNotUTF8) {
    // A lone 0xE9 opens a UTF-8 sequence that never continues.
    const nlohmann::json json = {{"name", "caf\xe9"}};
    EXPECT_THROW(FeedEncoder::encoded(json), nlohmann::json::type_error);
}

} // namespace
} // namespace td

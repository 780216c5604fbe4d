#include "TDUpdates/VersionList/Base64.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64::encoded(bytesOf(bytes)), text) << text;
        const auto decoded = base64::decoded(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(textOf(*decoded), bytes) << text;
    }
}

TEST(Base64, DecodingIsStrict) {
    const std::string_view texts[] = {
        "Zg",           // missing padding
        "Zg=",          // short padding
        "Zm8",          // missing padding
        "Zg===",        // too much padding
        "====",         // padding only
        "Z===",         // three padding characters
        "Zm9v=",        // padding after a full group
        "Zg==Zg==",     // characters after the padding
        "Zg==\n",       // a line break after the padding
        "Zm9v\n",       // a trailing line break
        " Zm9v",        // leading space
        "Zm 9v",        // space inside
        "Zm9v\r\nYmFy", // a line break between groups
        "Zm-_",         // the URL alphabet
        "Zm9*",         // a character outside every alphabet
        "Zh==",         // unused bits not zero
        "Zm9=",         // unused bits not zero
        std::string_view("Zm9\0", 4),
    };
    for (const auto text : texts) {
        EXPECT_FALSE(base64::decoded(text)) << '"' << text << '"';
    }
}

TEST(Base64, EveryByteValueSurvives) {
    Bytes bytes;
    for (int i = 0; i < 256 * 3 + 1; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
        const auto decoded = base64::decoded(base64::encoded(bytes));
        ASSERT_TRUE(decoded) << bytes.size();
        ASSERT_EQ(*decoded, bytes) << bytes.size();
    }
}

} // namespace
} // namespace td

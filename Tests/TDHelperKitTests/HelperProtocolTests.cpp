/*
 * Pins down the text contracts that both ends of the helper connection depend on: signing
 * requirements, fixed names and version, and the form a request takes in transit. The layers stack
 * up: a HelperRequest becomes a Message, a list of optional texts, which encode turns into a JSON
 * array and frame prefixes with its length. Reading goes back through payloadLength, decode and
 * HelperRequest::from, and each of those answers bad input with an empty result. Expected values
 * are spelled out literally, so a change of the wire form fails here.
 */
#include "TDHelperKit/HelperConstants.hpp"
#include "TDHelperKit/HelperWire.hpp"
#include "TDHelperKit/HelperXPC.hpp"
#include "TDHelperKit/SigningRequirement.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(SigningRequirement, BuildsTheIdentifierClauseAndTheTeamClause) {
    EXPECT_EQ(SigningRequirement::make("studio.corvane.tandrel", std::nullopt),
              "identifier \"studio.corvane.tandrel\"");
    EXPECT_EQ(SigningRequirement::make("studio.corvane.tandrel.helper", std::string("AB12CD34EF")),
              "identifier \"studio.corvane.tandrel.helper\" and anchor apple generic and "
              "certificate leaf[subject.OU] = \"AB12CD34EF\"");
}

TEST(HelperConstants, NamesVersionAndRequirements) {
    EXPECT_EQ(HelperConstants::machServiceName, "studio.corvane.tandrel.helper");
    EXPECT_EQ(HelperConstants::daemonPlistName, "studio.corvane.tandrel.helper.plist");
    EXPECT_EQ(HelperConstants::protocolVersion, "3");
    // The text opens with the quote that closes the identifier, so the app's requirement cannot
    // pass by merely starting with the same name, as the helper's longer identifier does.
    const std::string anchor = "\" and anchor apple generic and certificate leaf[subject.OU] = \"";
    EXPECT_TRUE(
        HelperConstants::appRequirement().starts_with("identifier \"studio.corvane.tandrel" + anchor));
    EXPECT_TRUE(HelperConstants::helperRequirement().starts_with(
        "identifier \"studio.corvane.tandrel.helper" + anchor));
    // The pattern is four characters long, so the cut starts at the first character of the last
    // quoted value and runs through its closing quote.
    const std::string team =
        HelperConstants::appRequirement().substr(HelperConstants::appRequirement().rfind(" = \"") + 4);
    ASSERT_EQ(team.size(), 11u) << team; // ten characters and the closing quote
    EXPECT_EQ(team.back(), '"');
    EXPECT_TRUE(HelperConstants::helperRequirement().ends_with(team));
    // Equal addresses show that the accessor hands out one stored string instead of building a new
    // one per call.
    EXPECT_EQ(&HelperConstants::appRequirement(), &HelperConstants::appRequirement());
}

TEST(HelperRequest, TravelsAsSelectorAndArguments) {
    using Method = HelperRequest::Method;
    const auto move = HelperRequest::make(Method::move, "/src", "/dst");
    EXPECT_EQ(move.message(), (HelperWire::Message{"moveFrom:to:reply:", "/src", "/dst"}));
    EXPECT_EQ(HelperRequest::make(Method::version).message(), HelperWire::Message{"versionWithReply:"});
    EXPECT_EQ(HelperRequest::make(Method::selfTest).message(), HelperWire::Message{"selfTestWithReply:"});
    // The requests without paths take part too, so their source and destination must also come
    // back unchanged.
    for (const auto& request :
         {move, HelperRequest::make(Method::version), HelperRequest::make(Method::selfTest)}) {
        const auto back = HelperRequest::from(request.message());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->method, request.method);
        EXPECT_EQ(back->source, request.source);
        EXPECT_EQ(back->destination, request.destination);
    }
}

TEST(HelperRequest, UnknownSelectorsAndWrongArgumentsNameNoRequest) {
    // The selector must match to the last colon and the argument count must be exact. A null
    // selector or a null path is refused as well, although the wire format itself can carry nulls.
    const HelperWire::Message cases[] = {
        {},
        {std::nullopt},
        {"versionWithReply"},
        {"versionWithReply:", "extra"},
        {"moveFrom:to:reply:", "/only-one"},
        {"moveFrom:to:reply:", "/a", std::nullopt},
        {"moveFrom:to:reply:", "/a", "/b", "/c"},
    };
    for (const auto& message : cases) {
        EXPECT_FALSE(HelperRequest::from(message)) << HelperWire::encode(message);
    }
}

TEST(HelperWire, EncodesTextsAndNullsAsAJSONArray) {
    EXPECT_EQ(HelperWire::encode({"3"}), R"(["3"])");
    EXPECT_EQ(HelperWire::encode({std::nullopt, std::nullopt}), "[null,null]");
    EXPECT_EQ(HelperWire::encode({"other", "t\u00e9xt \"q\""}), "[\"other\",\"t\u00e9xt \\\"q\\\"\"]");

    // Decoding accepts a space after the comma, which encode does not write.
    EXPECT_EQ(HelperWire::decode(R"(["other", null])"), (HelperWire::Message{"other", std::nullopt}));
    EXPECT_EQ(HelperWire::decode("[]"), HelperWire::Message{});
    // An element must be a text, null, or an object whose one key is "bytes". Its base64 has to be
    // strict: correct padding, no foreign characters, nothing after the padding and no stray bits
    // in the last digit.
    for (const char* bad : {"", "{}", "\"x\"", "[1]", "[[\"x\"]]", "[\"x\"", "[\"\xff\"]", R"([{}])",
                            R"([{"bytes":1}])", R"([{"bytes":"QQ=="," x":""}])", R"([{"text":"QQ=="}])",
                            R"([{"bytes":"QQ="}])", R"([{"bytes":"Q==="}])", R"([{"bytes":"QR=="}])",
                            R"([{"bytes":"QQ==QQ=="}])", R"([{"bytes":"Q@=="}])"}) {
        EXPECT_FALSE(HelperWire::decode(bad)) << bad;
    }
}

// A file name is any bytes but "/" and NUL: a text that is not UTF-8 travels as its bytes.
TEST(HelperWire, CarriesTextsThatAreNotUTF8ByteForByte) {
    // Valid UTF-8 stays a plain JSON text and anything else becomes the object form. For example,
    // the byte 0xff splits into 111111 and 110000, that is 63 and 48, the base64 digits "/" and
    // "w", giving "/w==".
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"/p/Caf\xe9.vst3", R"({"bytes":"L3AvQ2Fm6S52c3Qz"})"},
        {"\xff", R"({"bytes":"/w=="})"},
        {"\xc3", R"({"bytes":"ww=="})"},
        {"\xed\xa0\x80", R"({"bytes":"7aCA"})"}, // an encoded surrogate is no UTF-8
        {"\xc0\xaf", R"({"bytes":"wK8="})"},     // nor is an overlong "/"
        {"Caf\u00e9", "\"Caf\u00e9\""},
    };
    for (const auto& c : cases) {
        const std::string encoded = HelperWire::encode({"moveFrom:to:reply:", c.text, std::nullopt});
        EXPECT_EQ(encoded, R"(["moveFrom:to:reply:",)" + c.json + ",null]") << c.json;
        EXPECT_EQ(HelperWire::decode(encoded),
                  (HelperWire::Message{"moveFrom:to:reply:", c.text, std::nullopt}))
            << c.json;
    }
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    EXPECT_EQ(HelperWire::decode(HelperWire::encode({everyByte})), HelperWire::Message{everyByte});
}

TEST(HelperWire, FramesCarryABigEndianLengthUpTo64KiB) {
    const std::string frame = HelperWire::frame(R"(["accepted"])");
    // The explicit size keeps the NUL bytes, at which the literal would otherwise end. The payload
    // has 12 characters, hence 0x0c in the last byte.
    EXPECT_EQ(frame.substr(0, 4), std::string("\0\0\0\x0c", 4));
    EXPECT_EQ(frame.substr(4), R"(["accepted"])");
    // The bytes 0, 1, 0, 0 read as 0x00010000 = 65536, the largest length accepted; one more is
    // refused. The third header has its top bit set and must not slip under the limit as a
    // negative number.
    EXPECT_EQ(HelperWire::payloadLength(std::string("\0\1\0\0", 4)), 65536u);
    EXPECT_EQ(HelperWire::payloadLength(std::string("\0\1\0\1", 4)), std::nullopt);
    EXPECT_EQ(HelperWire::payloadLength(std::string("\x80\0\0\0", 4)), std::nullopt);
    // The sender keeps the same limit, so frame cannot produce a header that payloadLength would
    // refuse.
    EXPECT_NO_THROW(HelperWire::frame(std::string(65536, 'x')));
    EXPECT_THROW(HelperWire::frame(std::string(65537, 'x')), HelperWireError);
}

} // namespace
} // namespace td

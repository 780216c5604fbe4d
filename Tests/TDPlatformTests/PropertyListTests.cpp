#include "TDPlatform/PropertyList.hpp"

#include <gtest/gtest.h>
#include <string>

namespace td {
namespace {

PlistValue sampleBundleList() {
    return PlistValue(PlistDictionary{
        {"CFBundleIdentifier", "com.example.synth"},
        {"CFBundleShortVersionString", "1.2.3"},
        {"AudioComponents",
         PlistArray{PlistDictionary{{"type", "aumu"}, {"subtype", "Syn1"}, {"version", 65536}}}},
        {"LSMinimumSystemVersion", 10.13},
        {"NSHighResolutionCapable", true},
        {"Icon", PlistData{std::string("\x00\x01\x02", 3)}},
    });
}

TEST(PropertyList, XMLAndBinaryFormsReadBackToTheSameValue) {
    const PlistValue value = sampleBundleList();
    for (const auto& bytes : {propertyList::toXML(value), propertyList::toBinary(value)}) {
        const auto parsed = propertyList::parse(bytes);
        ASSERT_TRUE(parsed) << bytes.substr(0, 8);
        EXPECT_EQ(*parsed->find("CFBundleIdentifier")->string(), "com.example.synth");
        const auto* components = parsed->find("AudioComponents")->array();
        ASSERT_NE(components, nullptr);
        EXPECT_EQ(*components->front().find("version")->integer(), 65536);
        EXPECT_EQ(*parsed->find("NSHighResolutionCapable")->boolean(), true);
        EXPECT_EQ(parsed->find("Missing"), nullptr);
    }
}

TEST(PropertyList, InputThatIsNotAPropertyListYieldsNothing) {
    const std::string xml = propertyList::toXML(sampleBundleList());
    const std::string binary = propertyList::toBinary(sampleBundleList());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello world"},
        {"truncated XML", xml.substr(0, xml.size() / 2)},
        {"truncated binary", binary.substr(0, binary.size() - 12)},
        {"binary magic only", "bplist00"},
        {"unclosed dict", "<?xml version=\"1.0\"?><plist><dict><key>a</key>"},
        {"NUL bytes", std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(propertyList::parse(c.bytes)) << c.name;
    }
}

TEST(PropertyList, DeepNestingIsRefusedWithoutCrashing) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    const int depth = propertyList::maximumDepth + 10;
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    xml += "</plist>";
    EXPECT_FALSE(propertyList::parse(xml));
}

} // namespace
} // namespace td

/*
 * Checks the plain records that pass between the finder and its sources: the JSON form, equality
 * and hash of a product query, the sum of usage counts, and the default answers of the
 * VendorSource base class.
 */
#include "TDUpdates/Finding/ClaudeUsage.hpp"
#include "TDUpdates/Finding/ProductQuery.hpp"
#include "TDUpdates/Finding/VendorSource.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace td {
namespace {

const ProductQuery delay{"acme|delay3", "acme", "Acme",
                         "Delay 3",     "3.1",  {PluginFormat::au, PluginFormat::vst3}};

TEST(ProductQuery, HasItsJSONForm) {
    // The JSON library sorts object keys by name, so the expected text is alphabetical and does
    // not follow the order of the fields.
    EXPECT_EQ(nlohmann::json(delay).dump(),
              R"({"formats":["AU","VST3"],"knownVersion":"3.1","name":"Delay 3","productID":"acme|delay3",)"
              R"("vendorKey":"acme","vendorName":"Acme"})");
    ProductQuery unknown = delay;
    unknown.knownVersion.reset();
    // A missing version leaves its key out instead of writing null. Reading takes both forms, as
    // the first row below shows.
    const nlohmann::json written = unknown;
    EXPECT_FALSE(written.contains("knownVersion"));
    EXPECT_EQ(written.get<ProductQuery>(), unknown);
    EXPECT_NE(unknown, delay);
    // The known version must take part in the hash as well as in equality.
    EXPECT_NE(std::hash<ProductQuery>{}(unknown), std::hash<ProductQuery>{}(delay));
    EXPECT_EQ(std::hash<ProductQuery>{}(nlohmann::json(delay).get<ProductQuery>()),
              std::hash<ProductQuery>{}(delay));

    // Unknown keys such as "x" are ignored. An unknown format, a missing name, a number as version
    // or a list in place of the object must throw.
    const struct {
        const char* json;
        bool reads;
    } cases[] = {
        {R"({"productID":"a|b","vendorKey":"a","vendorName":"A","name":"B","knownVersion":null,"formats":[],"x":1})",
         true},
        {R"({"productID":"a|b","vendorKey":"a","vendorName":"A","name":"B","formats":["AU","CLAP"]})", true},
        {R"({"productID":"a|b","vendorKey":"a","vendorName":"A","name":"B","formats":["AUv3"]})", false},
        {R"({"productID":"a|b","vendorKey":"a","vendorName":"A","formats":[]})", false},
        {R"({"productID":"a|b","vendorKey":"a","vendorName":"A","name":"B","knownVersion":3,"formats":[]})",
         false},
        {R"(["a|b"])", false},
    };
    for (const auto& testCase : cases) {
        bool read = true;
        try {
            (void)nlohmann::json::parse(testCase.json).get<ProductQuery>();
        } catch (const nlohmann::json::exception&) {
            read = false;
        }
        EXPECT_EQ(read, testCase.reads) << testCase.json;
    }
}

TEST(ClaudeUsage, AddsFieldByField) {
    // The three sums differ, 11, 7 and 4, so fields that were mixed up would show.
    EXPECT_EQ((ClaudeUsage{10, 5, 1} + ClaudeUsage{1, 2, 3}), (ClaudeUsage{11, 7, 4}));
    EXPECT_EQ(ClaudeUsage{}, (ClaudeUsage{0, 0, 0}));
}

TEST(VendorSource, ChecksPluginsUnlessItSaysOtherwise) {
    // Implements what the base class demands and leaves both flags at their defaults.
    struct Plain : VendorSource {
        std::string id() const override { return "plain"; }
        std::set<std::string> vendorKeys() const override { return {"plain"}; }
        std::string host() const override { return "plain.example"; }
        SourceAnswer check(const std::vector<ProductQuery>&, const HTTPFetching&) const override {
            return {};
        }
    };
    // Overrides one flag only: checksApps has to turn true by itself, as the opposite of
    // checksPlugins.
    struct Apps : Plain {
        bool checksPlugins() const override { return false; }
    };
    EXPECT_TRUE(Plain().checksPlugins());
    EXPECT_FALSE(Plain().checksApps());
    EXPECT_FALSE(Apps().checksPlugins());
    EXPECT_TRUE(Apps().checksApps());
}

} // namespace
} // namespace td

/*
 * Checks what a product says about itself when it is made of several bundles: its formats, its
 * version and whether its installed formats disagree. Each case builds a product from record
 * fixtures, without touching the disk, and asks it for derived values. The state of each bundle
 * decides most answers, because active files come before unused or disabled ones. The vendor key
 * matters too: for a distributor's products, version numbers of different formats are not
 * comparable.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Product.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;

// The vendor key goes into both the product key and its own field, so a case can switch to the
// distributor rules by passing one argument.
Product product(std::vector<BundleRecord> bundles, std::string vendorKey = "acme") {
    return Product{vendorKey + "|synth", vendorKey, "Synth", std::move(bundles)};
}

// Compares versions by their printed form, which is stricter than equality: "1.5" and "1.5.0" are
// equal as versions but differ here.
std::optional<std::string> text(const std::optional<Version>& version) {
    return version ? std::optional(version->description()) : std::nullopt;
}

TEST(ProductFormats, FormatsAndActiveFormats) {
    // All three bundles count as formats, whatever their state. Only the VST3 file is active: the
    // component is marked unused, and the ".disabled" ending alone takes the VST file out.
    const auto p = product({Bundle("/L/VST3/Synth.vst3"),
                            Bundle("/L/Components (Unused)/Synth.component").state(BundleState::unused),
                            Bundle("/L/VST/Synth.vst.disabled")});
    EXPECT_EQ(p.formats(), (FormatSet{PluginFormat::au, PluginFormat::vst, PluginFormat::vst3}));
    EXPECT_EQ(p.activeFormats(), FormatSet{PluginFormat::vst3});
    const auto off = product({Bundle("/L/VST/Synth.vst.disabled")});
    EXPECT_TRUE(off.activeFormats().empty());
}

TEST(ProductFormats, VersionComesFromTheHighestActiveFileWithAVersion) {
    const struct {
        const char* name;
        Product product;
        std::optional<std::string> productVersion;
        std::optional<std::string> display;
        std::optional<std::string> latest;
    } cases[] = {
        {"only an unused file has a version",
         product({Bundle("/L/VST3/Synth.vst3"),
                  Bundle("/L/VST3 (Unused)/Synth.vst3").state(BundleState::unused).version("2.0")}),
         "2.0", "2.0", "2.0"},
        {"highest active wins over a higher unused one",
         product({Bundle("/L/VST/Synth.vst").version("1.5"),
                  Bundle("/L/Components/Synth.component").version("1.4"),
                  Bundle("/L/VST3 (Unused)/Synth.vst3").state(BundleState::unused).version("3.0")}),
         "1.5", "1.5", "3.0"},
        {"equal versions: the first by path",
         product({Bundle("/L/A/Synth.vst").version("v1.5.0 (77)"), Bundle("/L/B/Synth.vst3").version("1.5")}),
         "1.5.0", "1.5.0", "1.5.0"},
        {"distributor counts the VST3 file",
         product({Bundle("/L/Components/Synth.component").version("5.1"),
                  Bundle("/L/VST3/Synth.vst3").version("2.3")},
                 "plugin-alliance"),
         "2.3", "2.3", "5.1"},
        {"distributor without a versioned VST3 file",
         product({Bundle("/L/Components/Synth.component").version("5.1"), Bundle("/L/VST3/Synth.vst3")},
                 "plugin-alliance"),
         "5.1", "5.1", "5.1"},
        {"no versions", product({Bundle("/L/VST3/Synth.vst3").version("beta"), Bundle("/L/VST/Synth.vst")}),
         std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.product.productVersion()), c.productVersion) << c.name;
        EXPECT_EQ(c.product.productVersionDisplay(), c.display) << c.name;
        EXPECT_EQ(text(c.product.latestInstalledVersion()), c.latest) << c.name;
    }
}

TEST(ProductFormats, VersionsDifferBetweenActiveFormatsOnlyAsReleases) {
    const auto active = [](const char* path, const char* version) { return Bundle(path).version(version); };
    const struct {
        const char* name;
        Product product;
        bool differ;
    } cases[] = {
        {"beyond the third component",
         product({active("/L/VST3/S.vst3", "1.2.3"), active("/L/AU/S.component", "1.2.3.9")}), false},
        {"third component", product({active("/L/VST3/S.vst3", "1.2"), active("/L/AU/S.component", "1.2.1")}),
         true},
        {"short versions", product({active("/L/VST3/S.vst3", "5"), active("/L/AU/S.component", "5.0.0.1")}),
         false},
        {"every pair counts",
         product({active("/L/AU/S.component", "1.0.0.1"), active("/L/VST/S.vst", "1.0.0"),
                  active("/L/VST3/S.vst3", "1.0.0.2")}),
         true},
        {"only active files",
         product({active("/L/AU/S.component", "1.0"),
                  Bundle("/L/VST3 (Unused)/S.vst3").state(BundleState::unused).version("2.0")}),
         false},
        {"no versions", product({Bundle("/L/AU/S.component"), active("/L/VST3/S.vst3", "x")}), false},
        {"highest of each format",
         product({active("/L/VST3/A/S.vst3", "1.0"), active("/L/VST3/B/S.vst3", "3.0"),
                  active("/L/AU/S.component", "3.0")}),
         false},
        {"one format", product({active("/L/VST3/A/S.vst3", "1.0"), active("/L/VST3/B/S.vst3", "3.0")}),
         false},
        {"numbered differently",
         product({active("/L/VST3/S.vst3", "2.3"), active("/L/AU/S.component", "5.1")}, "plugin-alliance"),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.product.versionsDiffer(), c.differ) << c.name;
    }
}

} // namespace
} // namespace td

/*
 * Checks how a flat list of bundle records becomes brands, products and the bundles under them.
 * The vendor key and product key of a record decide where it lands; names are chosen afterwards
 * and steer the sorting. Two routes lead to the result, the tree under brands and the lookup by
 * path, and several tests check that they agree. Most records carry just a path and an id, since
 * the keys come from the file name, the id and the Audio Unit names.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Catalog.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using ::testing::ElementsAre;
using testing::pathsOf;

// Built on the first call and then shared. A fixed locale keeps the expected name order
// independent of the machine's settings.
const text::LocalizedStandardOrder& english() {
    static const text::LocalizedStandardOrder order("en_US");
    return order;
}

Catalog build(const std::vector<BundleRecord>& records) {
    return Catalog::build(records, english());
}

// The pointer leads into the catalog's own vector, so the catalog must outlive it. Null means that
// no brand has the id.
const Brand* brandOf(const Catalog& catalog, std::string_view id) {
    const auto found = std::find_if(catalog.brands.begin(), catalog.brands.end(),
                                    [&](const Brand& brand) { return brand.id == id; });
    return found != catalog.brands.end() ? &*found : nullptr;
}

// A product id starts with its vendor key, as in "acme|synth", so equal product keys of two
// vendors stay apart in this search over all brands. The pointer is valid as long as the catalog
// is, and null means not found.
const Product* productOf(const Catalog& catalog, std::string_view id) {
    for (const auto& brand : catalog.brands) {
        for (const auto& product : brand.products) {
            if (product.id == id) {
                return &product;
            }
        }
    }
    return nullptr;
}

// Keeps the catalog's order, so that the result can be used to check sorting.
std::vector<std::string> brandIDs(const Catalog& catalog) {
    std::vector<std::string> out;
    for (const auto& brand : catalog.brands) {
        out.push_back(brand.id);
    }
    return out;
}

std::vector<std::string> productNames(const Brand& brand) {
    std::vector<std::string> out;
    for (const auto& product : brand.products) {
        out.push_back(product.name);
    }
    return out;
}

// The id and the name have different sources. The product key "acmesynth" comes from the file
// name, while the Audio Unit name "Acme: Synth" is split at the colon into the brand name "Acme"
// and the product name "Synth".
TEST(Catalog, FormatsOfOneProductFormOneProductAndBrand) {
    const auto catalog = build({
        Bundle("/Library/Audio/Plug-Ins/VST3/Acme Synth.vst3").id("com.acme.synth"),
        Bundle("/Library/Audio/Plug-Ins/Components/Acme Synth.component")
            .id("com.acme.synth.au")
            .names({"Acme: Synth"}),
    });
    ASSERT_EQ(catalog.brands.size(), 1U);
    const Brand& brand = catalog.brands.front();
    EXPECT_EQ(brand.id, "acme");
    EXPECT_EQ(brand.name, "Acme");
    EXPECT_EQ(brand.fileCount(), 2U);
    ASSERT_EQ(brand.products.size(), 1U);
    const Product& product = brand.products.front();
    EXPECT_EQ(product.id, "acme|acmesynth");
    EXPECT_EQ(product.vendorKey, "acme");
    EXPECT_EQ(product.name, "Synth");
    // Files are sorted by path, and "Components" comes before "VST3", so the order is the reverse
    // of the input.
    EXPECT_THAT(pathsOf(product.bundles),
                ElementsAre("/Library/Audio/Plug-Ins/Components/Acme Synth.component",
                            "/Library/Audio/Plug-Ins/VST3/Acme Synth.vst3"));
    EXPECT_EQ(catalog.keysByPath.vendor("/Library/Audio/Plug-Ins/VST3/Acme Synth.vst3"), "acme");
    EXPECT_EQ(catalog.keysByPath.productKey("/Library/Audio/Plug-Ins/VST3/Acme Synth.vst3"), "acmesynth");
}

// A file without a vendor is adopted when exactly one vendor has the same product key and lacks
// the file's own format. A vendor that already has the format is no candidate, since the file
// would be a second copy there. With two candidates, or none, the file stays under "unknown".
TEST(Catalog, FileOfNoKnownVendorJoinsTheOneVendorWithTheProductInOtherFormats) {
    // An id beginning with com.juce names no vendor; the last case, with this record alone, gives
    // "unknown".
    const BundleRecord unknownVST3 = Bundle("/L/VST3/Synth.vst3").id("com.juce.synth");
    const BundleRecord unknownAU = Bundle("/L/Components/Synth.component");
    const BundleRecord acmeVST = Bundle("/L/VST/Synth.vst").id("com.acme.synth");
    const BundleRecord acmeAU = Bundle("/L/Components/Acme/Synth.component").id("com.acme.synth");
    const BundleRecord acmeVST3 = Bundle("/L/VST3/Acme/Synth.vst3").id("com.acme.synth");
    // Beta's VST file makes a second candidate next to acme's. Its VST3 file serves the Audio Unit
    // case, where acme drops out because it has an Audio Unit already.
    const BundleRecord betaVST = Bundle("/L/VST/Beta/Synth.vst").id("com.beta.synth");
    const BundleRecord betaVST3 = Bundle("/L/VST3/Beta/Synth.vst3").id("com.beta.synth");
    const struct {
        const char* name;
        std::vector<BundleRecord> records;
        // Refers to the first record of the case, the one whose vendor is in doubt.
        std::string vendorOfFirst;
    } cases[] = {
        {"one vendor in another format", {unknownVST3, acmeVST}, "acme"},
        {"two vendors in other formats", {unknownVST3, acmeVST, betaVST}, "unknown"},
        {"vendor with the AU only is left out", {unknownAU, acmeAU, betaVST3}, "beta"},
        {"vendor already has the format", {unknownVST3, acmeVST3, acmeAU}, "unknown"},
        {"no vendor has the key", {unknownVST3}, "unknown"},
    };
    for (const auto& c : cases) {
        const auto catalog = build(c.records);
        EXPECT_EQ(catalog.vendorKey(c.records.front()), c.vendorOfFirst) << c.name;
        const auto id = c.vendorOfFirst + "|synth";
        const Product* product = productOf(catalog, id);
        ASSERT_NE(product, nullptr) << c.name;
        // The lookup by path alone is not enough: the file must also sit in the bundles of that
        // vendor's product.
        EXPECT_TRUE(std::any_of(product->bundles.begin(), product->bundles.end(), [&](const BundleRecord& r) {
            return r.url == c.records.front().url;
        })) << c.name;
    }
}

TEST(Catalog, AdoptionDoesNotChainThroughOtherAdoptedFiles) {
    // Each unknown file sees only the formats of the known files: adopting the first VST3 file
    // does not give acme a VST3 file that would keep the second one out.
    const auto catalog = build({
        Bundle("/L/VST3/Synth.vst3"),
        Bundle("/L/VST3/Old/Synth.vst3"),
        Bundle("/L/VST/Synth.vst").id("com.acme.synth"),
    });
    EXPECT_EQ(catalog.keysByPath.vendor("/L/VST3/Synth.vst3"), "acme");
    EXPECT_EQ(catalog.keysByPath.vendor("/L/VST3/Old/Synth.vst3"), "acme");
}

// The vendor moves as a whole or not at all. With two of three Audio Units naming the distributor,
// all five files move; with one of three, none does.
TEST(Catalog, VendorMovesToTheDistributorItsAudioUnitNamesMostlyName) {
    const auto records = [](const char* third) {
        return std::vector<BundleRecord>{
            Bundle("/L/Components/X.component").id("com.acme.x").names({"Plugin Alliance: X"}),
            Bundle("/L/Components/Y.component").id("com.acme.y").names({third}),
            Bundle("/L/Components/Z.component").id("com.acme.z").names({"Acme: Z"}),
            Bundle("/L/VST3/X.vst3").id("com.acme.x"),
            Bundle("/L/VST/Z.vst").id("com.acme.z"),
        };
    };
    const auto moved = build(records("Plugin Alliance: Y"));
    EXPECT_THAT(brandIDs(moved), ElementsAre("plugin-alliance"));
    EXPECT_EQ(moved.brands.front().name, "Plugin Alliance");
    EXPECT_EQ(moved.brands.front().fileCount(), 5U);
    // This file has no Audio Unit name, and the Audio Unit of the same product names Acme. It
    // moves because the decision is made for the vendor, not for a product.
    EXPECT_EQ(moved.keysByPath.vendor("/L/VST/Z.vst"), "plugin-alliance");
    EXPECT_NE(productOf(moved, "plugin-alliance|x"), nullptr);

    // Only X still names the distributor here, one of three, so the vendor keeps its own key.
    const auto kept = build(records("Acme: Y"));
    EXPECT_THAT(brandIDs(kept), ElementsAre("acme"));
    EXPECT_EQ(kept.keysByPath.vendor("/L/VST/Z.vst"), "acme");
}

// A name from the table wins even when an Audio Unit spells the maker differently. Next comes the
// most frequent maker: one "ACME" against two "Acme Ltd" gives "Acme Ltd". Two against two is
// settled by plain order, where "ACME" precedes "Acme" because capitals sort first. Without maker
// names the vendor key itself is shown.
TEST(Catalog, BrandNamesFollowTheTableThenTheMakerNamesThenTheKey) {
    const struct {
        const char* name;
        std::vector<BundleRecord> records;
        // In the case with two spellings of é, both count as one maker. Product A sorts before Z,
        // so its precomposed spelling is kept although its record comes second.
        const char* brandName;
    } cases[] = {
        {"display-name table",
         {Bundle("/L/VST3/A.vst3").id("com.waves.a"),
          Bundle("/L/Components/B.component").id("com.waves.b").names({"Waves Inc: B"})},
         "Waves"},
        {"equal counts take the first in plain order",
         {Bundle("/L/Components/A.component").id("com.acme.a").names({"Acme: A", "ACME: B"}),
          Bundle("/L/Components/C.component").id("com.acme.c").names({"Acme: C", "ACME: D"})},
         "ACME"},
        {"most frequent maker",
         {Bundle("/L/Components/A.component").id("com.acme.a").names({"ACME: A", "Acme Ltd: B"}),
          Bundle("/L/Components/C.component").id("com.acme.c").names({"Acme Ltd: C"})},
         "Acme Ltd"},
        {"a maker spelled two ways keeps the spelling of the first product",
         {Bundle("/L/Components/Z.component").id("com.cafe.z").names({"Cafe\xcc\x81: Z"}),
          Bundle("/L/Components/A.component").id("com.cafe.a").names({"Caf\xc3\xa9: A"})},
         "Caf\xc3\xa9"},
        {"unknown vendor", {Bundle("/L/VST3/A.vst3")}, "Unknown"},
        {"vendor key", {Bundle("/L/VST3/A.vst3").id("com.acme.x")}, "acme"},
    };
    for (const auto& c : cases) {
        const auto catalog = build(c.records);
        ASSERT_EQ(catalog.brands.size(), 1U) << c.name;
        EXPECT_EQ(catalog.brands.front().name, c.brandName) << c.name;
    }
}

// The three files differ only in the case of their stems, FOO, Foo and foo, so the result tells
// which file supplied the name.
TEST(Catalog, ProductNameComesFromAnAudioUnitNameThenAVST3FileThenTheFirstFile) {
    const auto name = [](std::vector<std::string> auNames) {
        const auto catalog = build({
            Bundle("/L/VST/FOO.vst").id("com.acme.foo"),
            Bundle("/L/VST3/Foo.vst3").id("com.acme.foo"),
            Bundle("/L/Components/foo.component").id("com.acme.foo").names(std::move(auNames)),
        });
        // The name is returned as a copy, since the catalog ends with this call.
        return catalog.brands.at(0).products.at(0).name;
    };
    // With no Audio Unit names at all, the VST3 file supplies the name, ahead of the VST file.
    EXPECT_EQ(name({}), "Foo");
    EXPECT_EQ(name({"Acme: Foo Pro"}), "Foo Pro");
    // An Audio Unit name without a product part names the product after that file's stem.
    EXPECT_EQ(name({"Acme:  "}), "foo");
    // Without a colon there is no product part either, so this falls back to the component's stem
    // just like the case above.
    EXPECT_EQ(name({"Foo Pro"}), "foo");
    // Neither file is an Audio Unit or a VST3, so the first one decides. Its stem "FOO x64" loses
    // the architecture suffix.
    EXPECT_EQ(Catalog::productName(
                  std::vector<BundleRecord>{Bundle("/L/VST/b/FOO x64.vst"), Bundle("/L/VST/c/Foo.vst")}),
              "FOO");
}

// Numbers compare by value, so "Synth 2" precedes "Synth 10", and case does not matter, so "alpha"
// precedes "Beta". The first two records share an id and are still two products, because the file
// name makes the product key.
TEST(Catalog, ProductsSortByNameInTheFileManagersOrderThenById) {
    const auto catalog = build({
        Bundle("/L/VST3/Synth 10.vst3").id("com.acme.a"),
        Bundle("/L/VST3/Synth 2.vst3").id("com.acme.a"),
        Bundle("/L/Components/SynthFX.component").id("com.acme.b").names({"Acme: Synth"}),
        Bundle("/L/Components/Synth.component").id("com.acme.c").names({"Acme: Synth"}),
        Bundle("/L/VST3/alpha.vst3").id("com.acme.d"),
        Bundle("/L/VST3/Beta.vst3").id("com.acme.e"),
    });
    ASSERT_EQ(catalog.brands.size(), 1U);
    const Brand& brand = catalog.brands.front();
    EXPECT_THAT(productNames(brand), ElementsAre("alpha", "Beta", "Synth", "Synth", "Synth 2", "Synth 10"));
    // Both products are named "Synth", so the id decides: "acme|synth" is the shorter of the two
    // and comes first, although the SynthFX record was given first.
    EXPECT_EQ(brand.products[2].id, "acme|synth");
    EXPECT_EQ(brand.products[3].id, "acme|synthfx");
}

// English treats Ö as a form of O, ahead of Z; in Swedish it is a letter of its own after Z. This
// calls Catalog::build directly, because the helper always passes English.
TEST(Catalog, NameOrderIsTheGivenLocales) {
    const std::vector<BundleRecord> records{Bundle("/L/VST3/Zebra.vst3").id("com.acme.z"),
                                            Bundle("/L/VST3/Ödla.vst3").id("com.acme.o")};
    EXPECT_THAT(productNames(Catalog::build(records, english()).brands.at(0)), ElementsAre("Ödla", "Zebra"));
    const text::LocalizedStandardOrder swedish("sv_SE");
    EXPECT_THAT(productNames(Catalog::build(records, swedish).brands.at(0)), ElementsAre("Zebra", "Ödla"));
}

// The expected counts are 30, 12, 3, 2 and 2. Alpha and beta tie and are ordered by name, though
// beta was added first.
TEST(Catalog, BrandsSortByFileCountThenNameThenId) {
    std::vector<BundleRecord> records;
    // Gives the vendor its own folder with files P0, P1 and so on, so paths never collide between
    // vendors.
    const auto add = [&](const std::string& vendor, int count) {
        for (int i = 0; i < count; ++i) {
            records.push_back(
                Bundle("/L/VST3/" + vendor + "/P" + std::to_string(i) + ".vst3").id("com." + vendor + ".x"));
        }
    };
    add("aaa", 12);
    add("zzz", 30);
    add("beta", 2);
    add("alpha", 2);
    // Three files without an id form the unknown brand. It takes third place by its count alone
    // and is not pushed to the end.
    records.push_back(Bundle("/L/VST3/u/Lost.vst3"));
    records.push_back(Bundle("/L/VST3/u/Lost2.vst3"));
    records.push_back(Bundle("/L/VST3/u/Lost3.vst3"));
    const auto catalog = build(records);
    EXPECT_THAT(brandIDs(catalog), ElementsAre("zzz", "aaa", "unknown", "alpha", "beta"));
    EXPECT_EQ(brandOf(catalog, "unknown")->name, "Unknown");
}

// The ".disabled" ending and the unused folder leave the product key unchanged, so all three files
// meet in one product and count towards the brand.
TEST(Catalog, FilesInEveryStateBelongToProducts) {
    const auto catalog = build({
        Bundle("/L/VST3/Synth.vst3").id("com.acme.x"),
        Bundle("/L/VST/Synth.vst.disabled").id("com.acme.x"),
        Bundle("/L/Components (Unused)/Synth.component").id("com.acme.x").state(BundleState::unused),
    });
    ASSERT_EQ(catalog.brands.size(), 1U);
    EXPECT_EQ(catalog.brands.front().fileCount(), 3U);
    EXPECT_EQ(catalog.brands.front().products.size(), 1U);
}

// The two file names spell é as one code point and as e with a combining accent. Compared byte by
// byte they would make two products; the key holds the precomposed form.
TEST(Catalog, CanonicallyEquivalentNamesAreOneProduct) {
    const auto catalog = build({
        Bundle("/L/VST3/Caf\xC3\xA9.vst3").id("com.acme.x"),
        Bundle("/L/VST/Cafe\xCC\x81.vst").id("com.acme.x"),
    });
    ASSERT_EQ(catalog.brands.size(), 1U);
    ASSERT_EQ(catalog.brands.front().products.size(), 1U);
    EXPECT_EQ(catalog.brands.front().products.front().id, "acme|caf\xC3\xA9");
    // This path was given precomposed and is looked up decomposed, so the lookup too must treat
    // the two spellings as equal.
    EXPECT_EQ(catalog.keysByPath.vendor("/L/VST3/Cafe\xCC\x81.vst3"), "acme");
}

// The records include cases where order could leak in: a file without an id to be adopted, a maker
// name in two spellings with equal counts, and a file of no vendor. All paths differ, since
// records with equal paths do keep their input order.
TEST(Catalog, ResultDoesNotDependOnTheInputOrder) {
    std::vector<BundleRecord> records{
        Bundle("/L/VST3/Synth.vst3").id("com.acme.x"),
        Bundle("/L/VST/Synth.vst").id("com.acme.x"),
        Bundle("/L/Components/Synth.component").names({"Acme: Synth", "ACME: Synth"}),
        Bundle("/L/Components/Pad.component").id("com.beta.pad").names({"Beta: Pad"}),
        Bundle("/L/VST3/Pad.vst3").id("com.beta.pad"),
        Bundle("/L/VST3/Pad 2.vst3").id("com.beta.pad"),
        Bundle("/L/VST3/Lost.vst3"),
    };
    // Flattens ids, names and paths in catalog order into one string, so a change in any of them
    // or in their order makes the comparison fail.
    const auto describe = [](const Catalog& catalog) {
        std::string out;
        for (const auto& brand : catalog.brands) {
            out += brand.id + "=" + brand.name + "{";
            for (const auto& product : brand.products) {
                out += product.id + ":" + product.name + "[";
                for (const auto& path : pathsOf(product.bundles)) {
                    out += path + ",";
                }
                out += "]";
            }
            out += "}";
        }
        return out;
    };
    const auto forward = describe(build(records));
    std::reverse(records.begin(), records.end());
    EXPECT_EQ(describe(build(records)), forward);
}

TEST(Catalog, AProductsFilesSortByPathKeepingTheInputOrderOfEqualPaths) {
    // A few files and many: products of both sizes are sorted apart.
    for (const std::size_t count : {std::size_t{5}, std::size_t{40}}) {
        std::vector<BundleRecord> records;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < count; ++i) {
            // 7 and count share no divisor, so the folders come in an order other than their own.
            const std::string folder = "/L/VST3/" + std::to_string(100 + (i * 7) % count);
            // With count 5 the folders come as 100, 102, 104, 101, 103. All have three digits, so
            // text order matches number order.
            records.push_back(Bundle(folder + "/Foo.vst3").id("com.acme.foo"));
            expected.push_back(folder + "/Foo.vst3");
        }
        // Repeats the path of the first record, whose i is 0. The version is the mark that tells
        // the two apart after sorting.
        records.push_back(Bundle("/L/VST3/100/Foo.vst3").id("com.acme.foo").version("2.0"));
        expected.push_back("/L/VST3/100/Foo.vst3");
        std::sort(expected.begin(), expected.end());

        const auto catalog = build(records);
        const Product& product = catalog.brands.at(0).products.at(0);
        EXPECT_EQ(pathsOf(product.bundles), expected) << count << " files";
        // The record without a version was given first and must stay first; an unstable sort could
        // swap the two.
        EXPECT_FALSE(product.bundles[0].rawVersion.has_value()) << count << " files";
        EXPECT_EQ(product.bundles[1].rawVersion, "2.0") << count << " files";
    }
}

TEST(Catalog, LookupsOfARecordOutsideTheInput) {
    const auto catalog = build({Bundle("/L/VST3/A.vst3").id("com.acme.a")});
    const BundleRecord other = Bundle("/L/VST3/Pro-Q 3 (Stereo).vst3").id("com.acme.a");
    // The vendor comes from the paths the catalog was built with, so a new path is "unknown" even
    // though its id belongs to a vendor in the catalog.
    EXPECT_EQ(catalog.vendorKey(other), "unknown");
    // The product key is worked out from the file name instead: the part in brackets, the hyphen
    // and the space go, and the rest is in lower case.
    EXPECT_EQ(catalog.productKey(other), "proq3");
    EXPECT_TRUE(build({}).brands.empty());
}

} // namespace
} // namespace td

/*
 * Covers three small helpers: whether a program path counts as installed, the order of brands in a
 * list, and the search text that filters rows. They are tested independently of one another. A
 * query offers its trimmed text and its words, and matching asks for each word in at least one of
 * the given texts.
 */
#include "TDApp/Environment/AppLocation.hpp"
#include "TDApp/Environment/BrandOrder.hpp"
#include "TDApp/Environment/SearchQuery.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace td {
namespace {

TEST(AppLocation, InstalledOnlyUnderThePrefixOrUsr) {
    // Prefixes are compared by whole path parts, so "/opt/tandrel2" and "/usr2" do not count. The
    // path with ".." starts with the prefix as text but resolves to a place under /home, and
    // relative or empty paths are not installed either.
    const struct {
        const char* path;
        bool needsMove;
    } cases[] = {
        {"/opt/tandrel/bin/Tandrel", false},
        {"/opt/tandrel/bin", false},
        {"/usr/bin/Tandrel", false},
        {"/usr/local/tandrel/bin/Tandrel", false},
        {"/opt/tandrel", true},
        {"/opt/tandrel2/bin/Tandrel", true},
        {"/usr2/bin/Tandrel", true},
        {"/opt/tandrel/../../home/me/Downloads/Tandrel", true},
        {"/home/me/Downloads/Tandrel/bin/Tandrel", true},
        {"/work/build/bin/Tandrel", true},
        {"/Applications/Tandrel.app", true},
        {"opt/tandrel/bin/Tandrel", true},
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppLocation::needsMoveToApplications(c.path), c.needsMove) << c.path;
    }
}

TEST(BrandOrder, RawValuesAndCases) {
    EXPECT_EQ(rawValue(BrandOrder::name), "name");
    EXPECT_EQ(rawValue(BrandOrder::pluginCount), "pluginCount");
    EXPECT_EQ(fromRawValue<BrandOrder>("pluginCount"), BrandOrder::pluginCount);
    EXPECT_EQ(fromRawValue<BrandOrder>("PluginCount"), std::nullopt);
    EXPECT_EQ(fromRawValue<BrandOrder>(""), std::nullopt);
    EXPECT_EQ(allCases<BrandOrder>(), (std::array{BrandOrder::name, BrandOrder::pluginCount}));
}

TEST(BrandOrder, CountFirstWithTiesByNameOrByNameAlone) {
    using Brand = std::pair<std::string, int>;
    // The input puts Valhalla before Arturia and "U-He 10" before "U-He 9". The expected results
    // therefore need ties broken by name and digits compared as numbers, since plain text order
    // would place "10" before "9".
    const std::vector<Brand> brands{
        {"Valhalla", 12}, {"FabFilter", 5}, {"Arturia", 12}, {"U-He 10", 1}, {"U-He 9", 1}};
    const auto name = [](const Brand& b) { return b.first; };
    const auto count = [](const Brand& b) { return b.second; };
    const auto names = [](const std::vector<Brand>& list) {
        std::vector<std::string> out;
        for (const auto& b : list) {
            out.push_back(b.first);
        }
        return out;
    };
    EXPECT_EQ(names(sorted(BrandOrder::pluginCount, brands, name, count)),
              (std::vector<std::string>{"Arturia", "Valhalla", "FabFilter", "U-He 9", "U-He 10"}));
    EXPECT_EQ(names(sorted(BrandOrder::name, brands, name, count)),
              (std::vector<std::string>{"Arturia", "FabFilter", "U-He 9", "U-He 10", "Valhalla"}));
}

TEST(SearchQuery, TrimsAndSplitsIntoWords) {
    const struct {
        const char* text;
        // Inner white space stays in the trimmed text, although it separates the words.
        const char* trimmed;
        std::vector<std::string> words;
    } cases[] = {
        {"  pro   q  ", "pro   q", {"pro", "q"}},
        {"\tpro\nq\r\n", "pro\nq", {"pro", "q"}},
        {"pro\u00A0q", "pro\u00A0q", {"pro", "q"}},
        {"   ", "", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        const SearchQuery query(c.text);
        EXPECT_EQ(query.text(), c.trimmed) << c.text;
        EXPECT_EQ(query.words(), c.words) << c.text;
        EXPECT_EQ(query.isEmpty(), c.words.empty()) << c.text;
    }
}

TEST(SearchQuery, EveryWordInSomeTextWithoutRegardToCaseOrAccents) {
    const SearchQuery query("  pro   EQ ");
    EXPECT_TRUE(query.matches("FabFilter", "Pro-Q 3 eq"));
    // The words may be found in different texts: "pro" in the first, "eq" inside "Equalizer".
    EXPECT_TRUE(query.matches("PRO-Q 3", "Equalizer"));
    EXPECT_FALSE(query.matches("Pro-Q 3", "FabFilter"));
    EXPECT_FALSE(query.matches(std::vector<std::string>{}));

    // Case, accents and full-width letters make no difference, but spaces in the text do, so "q3"
    // is not found in "Pro-Q 3".
    const struct {
        const char* word;
        const char* text;
        bool matches;
    } cases[] = {
        {"cafe", "Café Reverb", true}, {"CAFÉ", "cafe reverb", true}, {"e\u0301te\u0301", "Été", true},
        {"ｐｒｏ", "Pro-L", true},     {"uber", "Über", true},        {"pro", "Prism", false},
        {"q3", "Pro-Q 3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchQuery(c.word).matches(c.text), c.matches) << c.word << " in " << c.text;
    }
}

TEST(SearchQuery, AnEmptyQueryMatchesEveryRow) {
    EXPECT_TRUE(SearchQuery("   ").matches("anything"));
    // With no words to look for, even an empty list of texts matches; a query with words fails on
    // it.
    EXPECT_TRUE(SearchQuery().matches(std::vector<std::string>{}));
}

} // namespace
} // namespace td

// The td program run as a process on a generated sample tree, with a bundle whose name and
// property list hold every character that the exports must escape.

#include "Support/ScopedVariable.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Reports/InventoryExport.hpp"
#include "TDCoreTests/BundleFixtures.hpp"
#include "TDPlatform/Process.hpp"
#include "TDSampleTree/SampleTree.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace td {
namespace {

const std::string tool = std::string(TD_BINARY_DIR) + "/bin/td";
// The name mixes a comma and quotes, which CSV must quote, line and tab breaks, XML markup
// characters, and the byte 0xFF, which can never occur in valid UTF-8.
const std::string hostileName = "Bad, \"Name\"\n\t<&>\xFF";

// Each test gets its own fixture, so the bundles one test adds never reach another. The tests run
// the tool as a child process on the generated tree and compare its output with the manifest, with
// an inventory built in this process, or with fixed text.
class TdTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The manifest is taken before the extra bundle below is written, so it doesn't count that
        // bundle; expected totals have to add it themselves.
        manifest_ = SampleTree::generate(folder_.url(), SampleTreeOptions{60, 7});
        const std::string bundle = "system/Library/Audio/Plug-Ins/VST3/" + hostileName + ".vst3";
        PlistDictionary info = testing::infoDictionary("Bad", "com.hostile,vendor\"<&>.x", "1.0\t<&>\"");
        folder_.writeFile(bundle + "/Contents/Info.plist", propertyList::toXML(PlistValue(info)));
        folder_.writeFile(bundle + "/Contents/MacOS/Bad", testing::thinMachO(testing::cpuARM64));
    }

    ProcessResult td(std::vector<std::string> arguments) const {
        return process::run(tool, arguments, std::chrono::seconds(60));
    }

    // Reads the same home and system folders inside the test process, so library output can be
    // compared with the tool's. Each call scans the tree as it is at that moment.
    Inventory inventory() const {
        return Inventory::build(PluginRoot::standard(folder_ / "home", folder_ / "system"));
    }

    testing::TemporaryFolder folder_;
    // Must stay declared after folder_, because its initialiser reads that folder's path and
    // members are initialised in declaration order. Destruction runs in reverse, so this goes
    // before the folder does.
    const testing::ScopedVariable sandbox_{"TD_SANDBOX", folder_.url().path()};
    SampleTreeManifest manifest_;
};

/// The fields of each record of a CSV text with CR LF line ends and RFC 4180 quoting.
std::vector<std::vector<std::string>> parseCSV(const std::string& text) {
    // Starting with one empty record keeps back() valid from the first character.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote, so "a""b" is read as
            // a"b. The second quote is skipped, or it would close the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().push_back(std::move(field));
            // A moved-from string has an unspecified value, so it must be cleared before the next
            // field is collected.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(std::move(field));
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field.push_back(c);
        }
    }
    EXPECT_FALSE(quoted) << "an unterminated quoted field";
    // The last CR LF has already opened an empty record, which is dropped here. Text without that
    // line end would lose its last record instead.
    records.pop_back(); // after the final line end
    return records;
}

TEST_F(TdTool, SummaryCountsWhatTheGeneratorPlanted) {
    const auto result = td({"summary"});
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    // The generated plug-ins plus the one bundle that SetUp adds.
    const std::size_t plugins = manifest_.plugins.size() + 1;
    EXPECT_NE(result.output.find("files.total=" + std::to_string(plugins) + "\n"), std::string::npos)
        << result.output;
    EXPECT_NE(
        result.output.find("files.VST3=" + std::to_string(manifest_.pluginCount(PluginFormat::vst3) + 1)),
        std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("files.unused=" + std::to_string(manifest_.unused.size()) + "\n"),
              std::string::npos);
    // Nothing is added here, since the extra bundle's executable is built for arm64 alone.
    EXPECT_NE(result.output.find("issues.intelOnly=" + std::to_string(manifest_.intelOnly.size()) + "\n"),
              std::string::npos);
    EXPECT_TRUE(result.output.ends_with("\n"));
}

TEST_F(TdTool, ExportsStayWellFormedWithHostileNames) {
    const auto csv = td({"export", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.errorOutput;
    EXPECT_EQ(csv.output, InventoryExport::csv(inventory(), {}, true));
    const auto records = parseCSV(csv.output);
    ASSERT_GT(records.size(), 1U);
    bool foundHostile = false;
    for (const auto& record : records) {
        // An unquoted comma in the name would change the field count. This has to be an assertion
        // that stops the test, because the next line indexes field 4.
        ASSERT_EQ(record.size(), 8U) << (record.empty() ? "" : record.front());
        foundHostile = foundHostile || record[4].find(hostileName) != std::string::npos;
    }
    EXPECT_TRUE(foundHostile);

    const std::string xml = InventoryExport::xml(inventory(), {}, true);
    const std::regex value("=\"([^\"]*)\"");
    // The iterators refer into xml, so it has to be a named string that outlives the loop.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), value); it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1];
        EXPECT_EQ(text.find_first_of("<>\n\t"), std::string::npos) << text;
        // The lookahead rejects an ampersand that doesn't begin one of the listed references:
        // "&amp;" passes, while "& b" fails.
        EXPECT_FALSE(std::regex_search(text, std::regex("&(?!(amp|lt|gt|quot|apos|#9|#10|#13);)"))) << text;
    }
    // Line feed and tab must appear as character references, since an XML parser turns raw ones in
    // attributes into spaces. The byte 0xFF becomes U+FFFD, encoded as EF BF BD, whereas the CSV
    // check above expects it unchanged.
    EXPECT_NE(xml.find("Bad, &quot;Name&quot;&#10;&#9;&lt;&amp;&gt;\xEF\xBF\xBD.vst3"), std::string::npos);

    const auto sized = td({"export", "csv", "--sizes"});
    ASSERT_EQ(sized.status, 0);
    for (const auto& record : parseCSV(sized.output)) {
        ASSERT_EQ(record.size(), 8U);
    }
}

TEST_F(TdTool, BrandsUnderTheCLocaleSortLetterCaseAsALesserDifference) {
    // Plain byte order would give Beta Tools, Synth 10, Synth 2, alpha tools. The expected order
    // differs in both letter case and the numeric order of 2 and 10.
    for (const char* brand : {"Beta Tools", "Synth 10", "alpha tools", "Synth 2"}) {
        const std::string name(brand);
        std::string slug;
        for (const char c : name) {
            // Spaces are dropped and letters lowered, so "Synth 10" gives "synth10" and the
            // identifier "com.zzsynth10.p".
            slug += c == ' ' ? std::string() : std::string(1, static_cast<char>(std::tolower(c)));
        }
        PlistDictionary info = testing::infoDictionary("P", "com.zz" + slug + ".p", "1.0");
        info.emplace_back("AudioComponents",
                          PlistArray{testing::audioComponent("aufx", "Pppp", "Zzzz", name + ": P")});
        const std::string bundle = "system/Library/Audio/Plug-Ins/VST3/" + slug + ".vst3";
        folder_.writeFile(bundle + "/Contents/Info.plist", propertyList::toXML(PlistValue(info)));
        folder_.writeFile(bundle + "/Contents/MacOS/P", testing::thinMachO(testing::cpuARM64));
    }
    // The lambda limits LC_ALL to this one run; the variable's scope ends once the result is
    // ready.
    const auto result = [&] {
        const testing::ScopedVariable locale("LC_ALL", "C");
        return td({"brands"});
    }();
    ASSERT_EQ(result.status, 0) << result.errorOutput;
    std::vector<std::size_t> places;
    for (const char* brand : {"alpha tools", "Beta Tools", "Synth 2", "Synth 10"}) {
        places.push_back(result.output.find(std::string("\t") + brand + "\t"));
        // A missing brand must stop the test here: npos is the largest value, so in last place it
        // would still count as sorted.
        ASSERT_NE(places.back(), std::string::npos) << brand << " in\n" << result.output;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << result.output;
}

TEST_F(TdTool, EveryCommandRunsAndUnknownWordsExitWith64) {
    // An empty start matches any output, so such a case checks the exit status alone.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* start;
    } cases[] = {
        {{"brands"}, 0, ""},
        {{"issues", "--all"}, 0, "installedTwice: "},
        {{"export", "checklist"}, 0, "# New Mac checklist\n"},
        {{"help"}, 0, "td — "},
        {{}, 64, "td — "},
        {{"export"}, 64, "td — "},
        {{"moveto"}, 64, "td — "},
    };
    for (const auto& c : cases) {
        const auto result = td(c.arguments);
        // The case without arguments has no front element to name it by.
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(result.status, c.status) << name << ": " << result.errorOutput;
        EXPECT_TRUE(result.output.starts_with(c.start)) << name << ": " << result.output.substr(0, 80);
    }
}

} // namespace
} // namespace td

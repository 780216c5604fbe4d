/*
 * Builds a catalog from made-up bundle records, renders it as a Markdown checklist and compares
 * the text. Bundles become plugins, plugins are grouped by brand, and brands are sorted into
 * sections by how their installers are obtained. The date and time zone are fixed, so the output
 * does not depend on when or where the tests run.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Reports/NewMacChecklist.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;

// 5 March 2026, 12:00 UTC.
const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1772712000));

// The one locale serves both the catalog's sort order and the rendering of the header, so a test
// cannot mix the two by accident.
std::string checklist(std::vector<BundleRecord> records, const std::string& locale = "en_US") {
    return NewMacChecklist::markdown(Catalog::build(std::move(records), text::LocalizedStandardOrder(locale)),
                                     date, locale, "UTC");
}

// A bundle in the unused state and one with the ".disabled" suffix count for nothing: the result
// equals that of an empty catalog, with zero brands and no section headings.
TEST(NewMacChecklist, WithoutActivePluginsOnlyTheHeader) {
    const std::string expected =
        "# New Mac checklist\n\nMade with Tandrel on March 5, 2026 \u00B7 0 brands \u00B7 0 plugins\n";
    EXPECT_EQ(checklist({}), expected);
    EXPECT_EQ(checklist({Bundle("/Library/Audio/Plug-Ins/VST3 (Unused)/Synth.vst3")
                             .id("com.fabfilter.synth")
                             .state(BundleState::unused),
                         Bundle("/Library/Audio/Plug-Ins/VST/Synth.vst.disabled").id("com.fabfilter.synth")}),
              expected);
}

// Nine bundles make seven plugins, because the three Q bundles share an identifier and name and
// become one plugin with three formats. Two brands can share one installation manager, as
// slatedigital and stevenslate do. Aardvark has no identifier, so its brand is "Unknown".
TEST(NewMacChecklist, GroupsBrandsByWhereTheInstallersComeFrom) {
    const std::string text = checklist({
        Bundle("/Library/Audio/Plug-Ins/Components/Q.component").id("com.fabfilter.q"),
        Bundle("/Library/Audio/Plug-Ins/VST3/Q.vst3").id("com.fabfilter.q"),
        Bundle("/Library/Audio/Plug-Ins/CLAP/Q.clap").id("com.fabfilter.q"),
        Bundle("/Library/Audio/Plug-Ins/VST3/Verb.vst3").id("com.waves.verb"),
        Bundle("/Library/Audio/Plug-Ins/VST3/Comp.vst3").id("com.slatedigital.comp"),
        Bundle("/Library/Audio/Plug-Ins/VST/Tape.vst").id("com.stevenslate.tape"),
        Bundle("/Library/Audio/Plug-Ins/VST3/Aardvark.vst3"),
        Bundle("/Library/Audio/Plug-Ins/VST3/Zeta.vst3").id("com.zetasound.zeta"),
        Bundle("/Library/Audio/Plug-Ins/VST3/Alpha.vst3").id("com.alphasound.alpha"),
    });
    // The whole text is compared, so order and blank lines count too. "Unknown" comes after
    // zetasound, at the end of its section and not in alphabetical place.
    EXPECT_EQ(text, "# New Mac checklist\n"
                    "\n"
                    "Made with Tandrel on March 5, 2026 \u00B7 7 brands \u00B7 7 plugins\n"
                    "\n"
                    "## Install with an installation manager\n"
                    "\n"
                    "### Slate Digital Connect\n"
                    "- slatedigital \u2014 1 plugin (VST3)\n"
                    "- stevenslate \u2014 1 plugin (VST)\n"
                    "\n"
                    "### Waves Central\n"
                    "- Waves \u2014 1 plugin (VST3)\n"
                    "\n"
                    "## Download from the vendor\u2019s website\n"
                    "\n"
                    "- FabFilter \u2014 1 plugin (AU, VST3, CLAP) \u2014 https://www.fabfilter.com\n"
                    "\n"
                    "## Find the installer yourself\n"
                    "\n"
                    "- alphasound \u2014 1 plugin (VST3)\n"
                    "- zetasound \u2014 1 plugin (VST3)\n"
                    "- Unknown \u2014 1 plugin (VST3)\n");
}

TEST(NewMacChecklist, HeaderCountsUseTheLocaleAndEntriesThePosixForm) {
    std::vector<BundleRecord> records;
    // The identifier is the same throughout but the names differ, and each bundle stays a plugin
    // of its own. A count above 999 is needed for a thousands separator to show.
    for (int i = 0; i < 1234; ++i) {
        records.push_back(
            Bundle("/Library/Audio/Plug-Ins/VST3/P" + std::to_string(i) + ".vst3").id("com.acme.p"));
    }
    const std::string text = checklist(records, "de_DE");
    // German rules apply to the date and to the number, 1.234, while the words around them stay
    // English.
    EXPECT_NE(text.find("Made with Tandrel on 5. M\u00E4rz 2026 \u00B7 1 brand \u00B7 1.234 plugins\n"),
              std::string::npos)
        << text;
    // The same count appears in the entry without a separator, whatever the header's locale does.
    EXPECT_NE(text.find("- acme \u2014 1234 plugins (VST3)\n"), std::string::npos) << text;
}

} // namespace
} // namespace td

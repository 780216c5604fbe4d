/*
 * Checks the exports of Exporter with a save panel that records its arguments in place of asking a
 * user. The text goes from the model's inventory through the core's report functions to
 * SavePanel::save, so the tests call the same report functions directly and compare the results.
 * Clock and locale are handed to the Exporter, which makes the dated names and the checklist
 * reproducible. A model that has not been started has no inventory, and then nothing may reach the
 * panel.
 */
#include "ShellSandbox.hpp"
#include "TDCore/Reports/InventoryExport.hpp"
#include "TDCore/Reports/NewMacChecklist.hpp"
#include "Tandrel/Shell/Exporter.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using namespace std::chrono;
using testing::ShellSandbox;

/// Records what it was asked to save and cancels, as a user closing the panel would.
class RecordingSavePanel final : public SavePanel {
public:
    // Holds copies, because save() gets references that need not outlive the call.
    struct Call {
        std::string text;
        std::string name;
        SaveFileType type;
    };
    SaveOutcome save(const std::string& text, const std::string& name, const SaveFileType& type) override {
        calls.push_back({text, name, type});
        return {};
    }
    // In the order of the calls; the tests pick out an export by its index.
    std::vector<Call> calls;
};

/// 7 March 2025, 12:00 UTC.
const system_clock::time_point noon = sys_days{2025y / March / 7} + 12h;

// Captures the instant by value, so the clock stays valid after this call returns and gives the
// same time however often it is asked.
Exporter::Clock fixed(system_clock::time_point instant) {
    return [instant] { return instant; };
}

TEST(Exporter, TodayIsTheUTCCalendarDate) {
    const struct {
        const char* name;
        system_clock::time_point instant;
        const char* date;
    } cases[] = {
        {"midnight UTC", sys_days{2025y / March / 7}, "2025-03-07"},
        {"last second of the day", sys_days{2025y / March / 7} + 23h + 59min + 59s, "2025-03-07"},
        // 00:30 on 7 March in a zone two hours ahead of UTC.
        {"00:30 at UTC+2", sys_days{2025y / March / 6} + 22h + 30min, "2025-03-06"},
        {"leap day", sys_days{2024y / February / 29} + 1h, "2024-02-29"},
        {"before 1970", sys_days{1969y / December / 31} + 23h, "1969-12-31"},
    };
    RecordingSavePanel panel;
    for (const auto& c : cases) {
        // The case before 1970 needs rounding down to the day: 23:00 on 31 December 1969 is -3600
        // seconds, which rounding towards zero would put on day 0, 1 January 1970, instead of day
        // -1.
        EXPECT_EQ(Exporter::isoDate(c.instant), c.date) << c.name;
        EXPECT_EQ(Exporter(panel, fixed(c.instant), "en_US").today(), c.date) << c.name;
    }
}

TEST(Exporter, NothingBeforeTheFirstScan) {
    // Not started on purpose, so the model has no inventory.
    ShellSandbox sandbox(40);
    RecordingSavePanel panel;
    const Exporter exporter(panel, fixed(noon), "en_US");
    exporter.exportInventory(*sandbox.model);
    exporter.exportPlainText(*sandbox.model);
    exporter.exportXML(*sandbox.model);
    exporter.exportChecklist(*sandbox.model);
    EXPECT_TRUE(panel.calls.empty());
    // No inventory gives no value, which a caller can tell from an empty text.
    EXPECT_EQ(Exporter::inventoryCSV(*sandbox.model), std::nullopt);
    EXPECT_EQ(Exporter::checklist(*sandbox.model, noon, "en_US"), std::nullopt);
}

// Each export hands the panel the core's text with a dated name and its one type. The CSV and the
// XML carry full paths and the measured sizes; the plain text has neither.
TEST(Exporter, ExportsTheInventoryUnderDatedNames) {
    ShellSandbox sandbox(40);
    sandbox.start();
    ASSERT_TRUE(sandbox.sized());
    const auto& model = *sandbox.model;
    const Inventory& inventory = *model.inventory();
    const SizeTable sizes(model.sizes().begin(), model.sizes().end());
    // Needs at least one plug-in in the scan, as front() of an empty list is undefined. Its path
    // serves as the probe for full paths below.
    const BundleRecord& bundle = inventory.scan().plugins.front();

    RecordingSavePanel panel;
    const Exporter exporter(panel, fixed(noon), "en_US");
    exporter.exportInventory(model);
    exporter.exportPlainText(model);
    exporter.exportXML(model);
    exporter.exportChecklist(model);
    // Stops the test here if an export is missing, since the indices 0 to 3 are used below.
    ASSERT_EQ(panel.calls.size(), 4U);

    const auto& csv = panel.calls[0];
    EXPECT_EQ(csv.name, "Plugins 2025-03-07.csv");
    EXPECT_EQ(csv.type, Exporter::csvType());
    EXPECT_EQ(csv.text, InventoryExport::csv(inventory, sizes, true));
    EXPECT_NE(csv.text.find(bundle.url.path()), std::string::npos);
    // Guards the comparison with `sizes` above: if the sizes made no difference to the text, that
    // one would pass even for an export that left them out.
    EXPECT_NE(csv.text, InventoryExport::csv(inventory, {}, true)) << "the sizes are missing";
    EXPECT_EQ(Exporter::inventoryCSV(model), csv.text);

    const auto& plain = panel.calls[1];
    EXPECT_EQ(plain.name, "Plugins 2025-03-07.txt");
    EXPECT_EQ(plain.type, Exporter::plainTextType());
    EXPECT_EQ(plain.text, InventoryExport::plainText(inventory));
    EXPECT_EQ(plain.text.find(bundle.url.path()), std::string::npos);

    const auto& xml = panel.calls[2];
    EXPECT_EQ(xml.name, "Plugins 2025-03-07.xml");
    EXPECT_EQ(xml.type, Exporter::xmlType());
    EXPECT_EQ(xml.text, InventoryExport::xml(inventory, sizes, true));
    // The path is looked for in the form attribute() gives it, which can differ from the plain
    // path the CSV is searched for.
    EXPECT_NE(xml.text.find(InventoryExport::attribute(bundle.url.path())), std::string::npos);
    EXPECT_NE(xml.text, InventoryExport::xml(inventory, {}, true)) << "the sizes are missing";

    const auto& checklist = panel.calls[3];
    EXPECT_EQ(checklist.name, "New Mac checklist 2025-03-07.md");
    EXPECT_EQ(checklist.type, Exporter::markdownType());
    EXPECT_EQ(checklist.text, NewMacChecklist::markdown(inventory, noon, "en_US"));
    EXPECT_EQ(Exporter::checklist(model, noon, "en_US"), checklist.text);

    const std::vector<std::string> extensions{csv.type.extension, plain.type.extension, xml.type.extension,
                                              checklist.type.extension};
    EXPECT_EQ(extensions, (std::vector<std::string>{"csv", "txt", "xml", "md"}));
}

// The checklist's date follows the given locale.
TEST(Exporter, ChecklistInTheGivenLocale) {
    ShellSandbox sandbox(40);
    sandbox.start();
    RecordingSavePanel panel;
    Exporter(panel, fixed(noon), "de_DE").exportChecklist(*sandbox.model);
    ASSERT_EQ(panel.calls.size(), 1U);
    EXPECT_EQ(panel.calls[0].text, NewMacChecklist::markdown(*sandbox.model->inventory(), noon, "de_DE"));
    // The two locales have to give different texts, otherwise the line above could not show that
    // the given one is used.
    EXPECT_NE(panel.calls[0].text, NewMacChecklist::markdown(*sandbox.model->inventory(), noon, "en_US"));
}

} // namespace
} // namespace td

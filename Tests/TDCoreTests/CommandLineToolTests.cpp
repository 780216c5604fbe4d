/*
 * Runs the command line tool inside the test process and checks its text, its exit code and how
 * often it asks for an inventory. Clock, locale, time zone and file sizes are all supplied by the
 * test, so the output is the same on any machine. The dispatch test compares with what the report
 * functions return for an equal inventory; the Report tests then pin down the text itself.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Reports/CommandLineTool.hpp"
#include "TDCore/Reports/InventoryExport.hpp"
#include "TDCore/Reports/NewMacChecklist.hpp"
#include "TDCore/Reports/Report.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;

// Shared by the sample and the empty inventory. The locale is fixed so that the machine's settings
// cannot change the order.
const text::LocalizedStandardOrder order("en_US");

/// Two Acme files (one Intel only) and six orphan data files: seven issues in two kinds.
Inventory sampleInventory() {
    ScanResult scan;
    scan.plugins = {
        Bundle("/Library/Audio/Plug-Ins/VST3/Synth.vst3").id("com.acme.synth"),
        Bundle("/Library/Audio/Plug-Ins/VST/Synth.vst").id("com.acme.synth").archs({Arch::x86_64})};
    scan.unused = {Bundle("/Library/Audio/Plug-Ins/VST3 (Unused)/Old.vst3")
                       .id("com.acme.old")
                       .state(BundleState::unused)};
    // Six is one more than the five examples shown by default, so the shortened list has something
    // to leave out. No plug-in name begins with "Gone", which is what makes these files orphans.
    for (int i = 1; i <= 6; ++i) {
        scan.dataItems.push_back(
            DataItem{FileURL("/Library/Audio/Plug-Ins/VST3/Gone" + std::to_string(i) + ".xml"),
                     PluginFormat::vst3, RootScope::system, false});
    }
    return Inventory::build({}, std::move(scan), order);
}

struct ToolRun {
    CommandLineTool::Output result;
    // Stays 0 when the tool answers with the usage text, which shows that no inventory is built
    // just to print help.
    int inventoryCalls = 0;
};

ToolRun run(std::vector<std::string> arguments) {
    ToolRun out;
    CommandLineTool::Context context;
    // The checklist case below passes the same instant, locale and time zone, so the two texts can
    // be equal.
    context.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1772712000)); };
    context.locale = "en_US";
    context.timeZone = "UTC";
    // The path length stands in for a size. It is predictable and differs between the three
    // plug-ins: 39, 37 and 46 in the table below.
    context.allocatedSize = [](const FileURL& url) { return static_cast<std::int64_t>(url.path().size()); };
    out.result = CommandLineTool::run(
        arguments,
        [&out] {
            ++out.inventoryCalls;
            return sampleInventory();
        },
        context);
    return out;
}

// The text is compared as a whole, so a change to a command's help line has to be made here too.
TEST(CommandLineTool, UsageTextIsExact) {
    EXPECT_EQ(CommandLineTool::usage,
              "td — инвентарь аудиоплагинов (только чтение)\n"
              "  td summary          итоги key=value для контрольной сверки\n"
              "  td brands           бренды: файлов, продуктов, имя, [ключ]\n"
              "  td issues [--all]   проблемы по группам с примерами\n"
              "  td export csv [--sizes]   инвентарь в CSV (с --sizes — с размерами, это дольше)\n"
              "  td export checklist       чек-лист для нового Mac в Markdown\n"
              "  td help             эта справка\n"
              "Сервер версий: td feed-keygen | td export catalog | td build-feed | td check-sources "
              "(см. server/README.md)");
}

// Usage comes with exit code 0 when help was asked for and 64 when the command is missing or not
// recognised. Commands are case sensitive, extra arguments are ignored, and --all counts anywhere
// after the command but not before it. Without --all the issue report gets a limit of 5, with it
// 1000.
TEST(CommandLineTool, DispatchTable) {
    // Built separately from the inventory the tool receives. The two are equal because
    // sampleInventory uses nothing but fixed data.
    const Inventory inventory = sampleInventory();
    const std::string usage(CommandLineTool::usage);
    const struct {
        std::vector<std::string> arguments;
        std::string output;
        int exitCode;
        int inventoryCalls;
    } cases[] = {
        {{}, usage, 64, 0},
        {{"help"}, usage, 0, 0},
        {{"help", "summary"}, usage, 0, 0},
        {{"export"}, usage, 64, 0},
        {{"export", "pdf"}, usage, 64, 0},
        {{"Summary"}, usage, 64, 0},
        {{"--all", "issues"}, usage, 64, 0},
        {{"feed-keygen"}, usage, 64, 0},
        {{"summary"}, Report::summary(inventory.scan(), inventory.catalog(), inventory.issues()), 0, 1},
        {{"brands", "extra"}, Report::brands(inventory.catalog()), 0, 1},
        {{"issues"}, Report::issues(inventory.issues(), 5), 0, 1},
        {{"issues", "x", "--all"}, Report::issues(inventory.issues(), 1000), 0, 1},
        {{"export", "csv"}, InventoryExport::csv(inventory, {}, true), 0, 1},
        {{"export", "csv", "--sizes"},
         InventoryExport::csv(inventory,
                              {{"/Library/Audio/Plug-Ins/VST3/Synth.vst3", 39},
                               {"/Library/Audio/Plug-Ins/VST/Synth.vst", 37},
                               {"/Library/Audio/Plug-Ins/VST3 (Unused)/Old.vst3", 46}},
                              true),
         0,
         1},
        {{"export", "checklist"},
         NewMacChecklist::markdown(inventory,
                                   std::chrono::system_clock::time_point(std::chrono::seconds(1772712000)),
                                   "en_US", "UTC"),
         0,
         1},
    };
    for (const auto& c : cases) {
        const std::string name =
            c.arguments.empty() ? "(none)" : fmt::format("{}", fmt::join(c.arguments, " "));
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.result.output, c.output) << name;
        EXPECT_EQ(result.result.exitCode, c.exitCode) << name;
        EXPECT_EQ(result.inventoryCalls, c.inventoryCalls) << name;
    }
}

// A count of zero is still printed, so a reader of the key=value lines finds the same keys in
// every run. The last line has no line break.
TEST(Report, SummaryOfAnEmptyScanHasFourteenZeroLines) {
    const Inventory empty = Inventory::build({}, ScanResult{}, order);
    EXPECT_EQ(
        Report::summary(empty.scan(), empty.catalog(), empty.issues()),
        "files.total=0\nfiles.AU=0\nfiles.VST=0\nfiles.VST3=0\nfiles.AAX=0\nfiles.CLAP=0\nfiles.unused=0\n"
        "issues.installedTwice=0\nissues.samePluginID=0\nissues.intelOnly=0\nissues.legacyDisabled=0\n"
        "issues.notAPlugin=0\nissues.orphanData=0\nbrands.total=0");
}

TEST(Report, SummaryBrandsAndIssuesOfASample) {
    const Inventory inventory = sampleInventory();
    // The total covers the two installed files; the unused one has a line of its own and is not
    // part of it.
    EXPECT_EQ(
        Report::summary(inventory.scan(), inventory.catalog(), inventory.issues()),
        "files.total=2\nfiles.AU=0\nfiles.VST=1\nfiles.VST3=1\nfiles.AAX=0\nfiles.CLAP=0\nfiles.unused=1\n"
        "issues.installedTwice=0\nissues.samePluginID=0\nissues.intelOnly=1\nissues.legacyDisabled=0\n"
        "issues.notAPlugin=0\nissues.orphanData=6\nbrands.total=1");
    // The columns are files, products, name and key. The unused file does count here, which gives
    // three files in two products, Synth and Old.
    EXPECT_EQ(Report::brands(inventory.catalog()), "3\t2\tacme\t[acme]");

    const std::string five = Report::issues(inventory.issues(), 5);
    EXPECT_NE(five.find("intelOnly: 1\n  /Library/Audio/Plug-Ins/VST/Synth.vst\n"), std::string::npos)
        << five;
    EXPECT_NE(five.find("orphanData: 6\n"), std::string::npos) << five;
    // Five of the six orphans are listed and the closing line gives the number left out, 6 - 5 =
    // 1.
    EXPECT_TRUE(five.ends_with("Gone5.xml\n  … ещё 1")) << five;
    EXPECT_TRUE(five.starts_with("installedTwice: 0\nsamePluginID: 0\nintelOnly: 1")) << five;

    const std::string all = Report::issues(inventory.issues(), 1000);
    EXPECT_TRUE(all.ends_with("/Library/Audio/Plug-Ins/VST3/Gone6.xml")) << all;
    EXPECT_EQ(all.find("ещё"), std::string::npos);

    // Issues about two files print both paths on one line, joined by an arrow, where the other
    // kinds above print one path per line.
    const PluginIssue pair{IssueKind::installedTwice, {FileURL("/a/X.vst3"), FileURL("/b/X.vst3")}};
    EXPECT_TRUE(Report::issues({pair}, 5).starts_with("installedTwice: 1\n  /a/X.vst3  \u21C4  /b/X.vst3\n"));
}

} // namespace
} // namespace td

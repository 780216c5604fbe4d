/*
 * Checks how the arguments of the process become the options the application starts with. A flag's
 * value is simply the argument after it, and each reader turns that value into a page, a format, a
 * list of brands or plain text. Names are matched exactly, and one that does not match falls back
 * to a default instead of being an error. LaunchOptions::read combines the readers; its second
 * argument says whether the flags meant only for the sandbox count. The tests work on argument
 * lists alone and need no model or window.
 */
#include "Tandrel/Shell/LaunchOptions.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using LaunchOptions::Arguments;

/// The arguments as the process gets them: the executable's path first.
Arguments launched(std::vector<std::string> flags) {
    // `flags` is taken by value, so the insertion changes only this function's own list.
    flags.insert(flags.begin(), "/opt/tandrel/bin/Tandrel");
    return flags;
}

TEST(LaunchOptions, ValueAfterTheFirstExactFlag) {
    // The next argument is taken whatever it looks like: after "--page", even "--search" is a
    // value. Only the first "--page" counts, so "issues" wins over a later "storage". In the case
    // where "--page" is itself the value of "--search", nothing follows it and there is no value.
    const struct {
        const char* name;
        Arguments arguments;
        std::optional<std::string> value;
    } cases[] = {
        {"absent", launched({"--search", "x"}), std::nullopt},
        {"last", launched({"--search", "x", "--page"}), std::nullopt},
        {"followed", launched({"--page", "storage"}), "storage"},
        {"first occurrence wins", launched({"--page", "issues", "--page", "storage"}), "issues"},
        {"first occurrence last", launched({"--page", "x", "--page"}), "x"},
        {"value looks like a flag", launched({"--page", "--search"}), "--search"},
        {"empty value", launched({"--page", ""}), ""},
        {"other letter case", launched({"--Page", "storage"}), std::nullopt},
        {"flag with its value joined", launched({"--page=storage"}), std::nullopt},
        {"only a value equal to the flag", launched({"--search", "--page"}), std::nullopt},
        {"no arguments at all", Arguments{}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The comparison is between optionals, so an empty value ("") and an absent one
        // (std::nullopt) are different results.
        EXPECT_EQ(LaunchOptions::valueAfter(c.arguments, "--page"), c.value) << c.name;
    }
}

TEST(LaunchOptions, PageFromItsExactName) {
    // Whatever follows the first "brand:" is the key, unchecked: "brand:" gives an empty key and
    // "brand:brand:x" gives "brand:x". Without the colon, or with a capital, it is no brand, and
    // like any other unknown name it leads to all plug-ins.
    const struct {
        Arguments arguments;
        SidebarSelection page;
    } cases[] = {
        {launched({}), {SidebarItem::allPlugins()}},
        {launched({"--page"}), {SidebarItem::allPlugins()}},
        {launched({"--page", "updates"}), {SidebarItem::updates()}},
        {launched({"--page", "issues"}), {SidebarItem::issues()}},
        {launched({"--page", "history"}), {SidebarItem::history()}},
        {launched({"--page", "storage"}), {SidebarItem::storage()}},
        {launched({"--page", "Storage"}), {SidebarItem::allPlugins()}},
        {launched({"--page", "UPDATES"}), {SidebarItem::allPlugins()}},
        {launched({"--page", " issues"}), {SidebarItem::allPlugins()}},
        {launched({"--page", "brand:fabfilter"}), {SidebarItem::brand("fabfilter")}},
        {launched({"--page", "brand:"}), {SidebarItem::brand("")}},
        {launched({"--page", "brand:brand:x"}), {SidebarItem::brand("brand:x")}},
        {launched({"--page", "brand"}), {SidebarItem::allPlugins()}},
        {launched({"--page", "Brand:fabfilter"}), {SidebarItem::allPlugins()}},
        {launched({"--page", "plugins"}), {SidebarItem::allPlugins()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchOptions::page(c.arguments), c.page) << ::testing::PrintToString(c.arguments);
    }
}

TEST(LaunchOptions, CollapsedBrandsDropEmptyPiecesAndKeepSpaces) {
    // The value is split at commas only. ",a,,,b," falls into "", "a", "", "", "b" and "", of
    // which "a" and "b" remain. Order and duplicates are kept, as "b,a,b" shows, and spaces stay
    // part of a key.
    const struct {
        Arguments arguments;
        std::vector<std::string> brands;
    } cases[] = {
        {launched({}), {}},
        {launched({"--collapse"}), {}},
        {launched({"--collapse", ""}), {}},
        {launched({"--collapse", "fabfilter"}), {"fabfilter"}},
        {launched({"--collapse", "fabfilter,,cockos"}), {"fabfilter", "cockos"}},
        {launched({"--collapse", "fabfilter, cockos "}), {"fabfilter", " cockos "}},
        {launched({"--collapse", ",a,,,b,"}), {"a", "b"}},
        {launched({"--collapse", ",,,"}), {}},
        {launched({"--collapse", "b,a,b"}), {"b", "a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchOptions::collapsedBrands(c.arguments), c.brands)
            << ::testing::PrintToString(c.arguments);
    }
}

TEST(LaunchOptions, FormatOnlyByItsExactName) {
    // An unknown name gives no format rather than a default one. Nothing is trimmed or changed in
    // case, so "VST3 " and "vst3" are both unknown.
    const struct {
        Arguments arguments;
        std::optional<PluginFormat> format;
    } cases[] = {
        {launched({}), std::nullopt},
        {launched({"--format"}), std::nullopt},
        {launched({"--format", "AU"}), PluginFormat::au},
        {launched({"--format", "VST"}), PluginFormat::vst},
        {launched({"--format", "VST3"}), PluginFormat::vst3},
        {launched({"--format", "AAX"}), PluginFormat::aax},
        {launched({"--format", "CLAP"}), PluginFormat::clap},
        {launched({"--format", "vst3"}), std::nullopt},
        {launched({"--format", "Vst3"}), std::nullopt},
        {launched({"--format", "VST3 "}), std::nullopt},
        {launched({"--format", "component"}), std::nullopt},
        {launched({"--format", ""}), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchOptions::format(c.arguments), c.format) << ::testing::PrintToString(c.arguments);
    }
}

TEST(LaunchOptions, SearchTextAsGiven) {
    EXPECT_EQ(LaunchOptions::search(launched({})), "");
    // A missing value and a missing flag look the same here: the result is a plain string, empty
    // in both cases.
    EXPECT_EQ(LaunchOptions::search(launched({"--search"})), "");
    // Spaces at both ends and typographic quotes have to survive, as the text is not cleaned up.
    EXPECT_EQ(LaunchOptions::search(launched({"--search", "  Pro-Q ’3’ "})), "  Pro-Q ’3’ ");
}

TEST(LaunchOptions, ArgumentsOfTheProcessKeepTheirOrderAndText) {
    EXPECT_EQ(LaunchOptions::argumentsOf({"/bin/Tandrel", "--search", "Crème brûlée"}),
              (Arguments{"/bin/Tandrel", "--search", "Crème brûlée"}));
}

// Every flag at once: the ones that act always are read in both environments, the sandbox-only
// ones only in the sandbox.
TEST(LaunchOptions, SandboxOnlyFlagsAreEmptyOutsideTheSandbox) {
    // "--open-settings" is the one flag here without a value; the "--collapse" behind it is a flag
    // of its own and must still be read.
    const Arguments arguments = launched(
        {"--page", "brand:cockos", "--format", "CLAP", "--search", "verb", "--settings-tab", "helper",
         "--open-settings", "--collapse", "a,b", "--release-notes", "https://example.com/notes",
         "--release-notes-name", "Pro-Q 4", "--release-notes-version", "4.01", "--demo", "export"});

    const StartOptions outside = LaunchOptions::read(arguments, false);
    EXPECT_EQ(outside.page, SidebarSelection{SidebarItem::brand("cockos")});
    EXPECT_EQ(outside.format, PluginFormat::clap);
    EXPECT_EQ(outside.search, "verb");
    // Compares the whole struct with its defaults, so each sandbox flag given above has to be
    // ignored.
    EXPECT_EQ(outside.sandbox, SandboxFlags{});
    // The fallback tab, although "helper" was given.
    EXPECT_EQ(outside.settingsTab(), "updates");

    const StartOptions inside = LaunchOptions::read(arguments, true);
    EXPECT_EQ(inside.page, outside.page);
    EXPECT_EQ(inside.format, outside.format);
    EXPECT_EQ(inside.search, outside.search);
    // Designated initialisers have to follow the order in which the fields are declared; a field
    // left out would keep its default.
    const SandboxFlags expected{
        .settingsTab = "helper",
        .openSettings = true,
        .collapsedBrands = {"a", "b"},
        .releaseNotes = "https://example.com/notes",
        .releaseNotesName = "Pro-Q 4",
        .releaseNotesVersion = "4.01",
        .demo = "export",
    };
    EXPECT_EQ(inside.sandbox, expected);
    EXPECT_EQ(inside.settingsTab(), "helper");
}

TEST(LaunchOptions, SandboxDefaultsWithoutTheFlags) {
    const StartOptions options = LaunchOptions::read(launched({"--settings-tab", "--open-settings"}), true);
    EXPECT_EQ(options.page, SidebarSelection{SidebarItem::allPlugins()});
    EXPECT_EQ(options.format, std::nullopt);
    EXPECT_EQ(options.search, "");
    // The tab's value is the next argument, even a flag; "--open-settings" still counts by presence.
    EXPECT_EQ(options.sandbox.settingsTab, "--open-settings");
    // One argument does two jobs: it is the value of "--settings-tab" and, being present in the
    // list, also opens the settings.
    EXPECT_TRUE(options.sandbox.openSettings);

    // As the last argument the flag has no value, so the flags equal their defaults. The member
    // function settingsTab() then supplies "updates", which the field itself does not hold.
    const StartOptions bare = LaunchOptions::read(launched({"--settings-tab"}), true);
    EXPECT_EQ(bare.sandbox, SandboxFlags{});
    EXPECT_EQ(bare.settingsTab(), "updates");
}

} // namespace
} // namespace td

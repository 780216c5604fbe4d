#pragma once
// The command-line flags that set up the application's first view: the page, the format filter,
// the search text and, in a sandbox only, the flags that script a demonstration. Pure functions of
// the argument list (the executable's path first); a flag's value is the one argument after it.

#include "TDCore/Records/PluginFormat.hpp"
#include "Tandrel/Shell/SidebarItem.hpp"

#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

/// The flags that act only in a sandbox; every member is empty elsewhere.
struct SandboxFlags {
    /// "--settings-tab": the settings window's first tab.
    std::optional<std::string> settingsTab;
    /// "--open-settings" anywhere: the settings window opens at start.
    bool openSettings = false;
    /// "--collapse": brands folded on the Updates page.
    std::vector<std::string> collapsedBrands;
    /// "--release-notes", "--release-notes-name", "--release-notes-version": notes shown at start.
    std::optional<std::string> releaseNotes;
    std::optional<std::string> releaseNotesName;
    std::optional<std::string> releaseNotesVersion;
    /// "--demo": the scenario run once the first scan has finished.
    std::optional<std::string> demo;

    friend bool operator==(const SandboxFlags&, const SandboxFlags&) = default;
};

/// Everything the application reads from its command line at start.
struct StartOptions {
    SidebarSelection page;
    std::optional<PluginFormat> format;
    std::string search;
    SandboxFlags sandbox;

    /// The settings window's first tab: the sandbox's "--settings-tab", else "updates".
    std::string settingsTab() const { return sandbox.settingsTab.value_or("updates"); }

    friend bool operator==(const StartOptions&, const StartOptions&) = default;
};

namespace LaunchOptions {

using Arguments = std::vector<std::string>;

/// The process's arguments as UTF-8 texts, in order.
Arguments argumentsOf(const QStringList& arguments);

/// The argument after the first one equal to `flag` (exactly); none when the flag is missing or
/// last. The value is returned as it is, even when it looks like a flag.
std::optional<std::string> valueAfter(const Arguments& arguments, std::string_view flag);
/// Whether any argument equals `flag`.
bool contains(const Arguments& arguments, std::string_view flag);

/// "--page": "updates", "issues", "history", "storage" or "brand:" and a brand's ID; anything
/// else, or no value, the all-plugins page.
SidebarSelection page(const Arguments& arguments);
/// "--collapse": the comma-separated pieces in order, empty ones dropped, none trimmed.
std::vector<std::string> collapsedBrands(const Arguments& arguments);
/// "--format": a format's exact name ("AU", "VST3", ...); any other text gives no filter.
std::optional<PluginFormat> format(const Arguments& arguments);
/// "--search": the first search text; empty without one.
std::string search(const Arguments& arguments);

/// The options at start; the sandbox-only flags are read only when `inSandbox` holds.
StartOptions read(const Arguments& arguments, bool inSandbox);

} // namespace LaunchOptions
} // namespace td

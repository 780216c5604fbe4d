#pragma once
// Settings: text values under text keys, from the user's settings file on the real machine or
// from memory in a sandbox. The keys the application uses are listed here.

#include <optional>
#include <string>
#include <string_view>

namespace td {

class KeyValueSettings {
public:
    virtual ~KeyValueSettings() = default;

    /// The value stored under `key`; none when the key is absent. Never fails.
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    /// Stores `value` under `key`; none removes the key. Never fails.
    virtual void set(const std::optional<std::string>& value, const std::string& key) = 0;

protected:
    KeyValueSettings() = default;
    KeyValueSettings(const KeyValueSettings&) = default;
    KeyValueSettings& operator=(const KeyValueSettings&) = default;
};

namespace SettingsKey {

/// "name" or "pluginCount"; anything else means "name".
inline constexpr std::string_view brandOrder = "brandOrder";
/// "daily", "weekly" or "manually"; anything else means "daily".
inline constexpr std::string_view updateFrequency = "updateFrequency";
/// "true" or "false"; absent while the user has not answered; any text but "true" means false.
inline constexpr std::string_view shareUnknownPlugins = "shareUnknownPlugins";
/// The collapsed brand names of the Updates page, sorted, joined with a line feed; absent for none.
inline constexpr std::string_view collapsedUpdateBrands = "collapsedUpdateBrands";
/// "true" or "false": new versions of the application download by themselves; any text but "true"
/// means false.
inline constexpr std::string_view automaticallyDownloadsUpdates = "automaticallyDownloadsUpdates";

} // namespace SettingsKey

} // namespace td

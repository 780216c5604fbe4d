#pragma once
// The user's own settings over Qt's settings store: the file "Tandrel/Tandrel.conf" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), written atomically after each change.
// Holds no state of its own; every call reads or writes the store, from any thread.

#include "TDApp/Environment/KeyValueSettings.hpp"

namespace td {

class UserDefaultsSettings final : public KeyValueSettings {
public:
    UserDefaultsSettings() = default;

    std::optional<std::string> string(const std::string& key) const override;
    void set(const std::optional<std::string>& value, const std::string& key) override;
};

} // namespace td

/*
 * Keeps the settings in a map whose every access holds one mutex; reads hand out copies, so
 * nothing refers into the map after unlocking.
 */
#include "TDApp/Environment/MemorySettings.hpp"

namespace td {

std::optional<std::string> MemorySettings::string(const std::string& key) const {
    const std::lock_guard guard(lock_);
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void MemorySettings::set(const std::optional<std::string>& value, const std::string& key) {
    const std::lock_guard guard(lock_);
    if (value) {
        values_.insert_or_assign(key, *value);
    } else {
        // Erasing an absent key changes nothing.
        values_.erase(key);
    }
}

} // namespace td

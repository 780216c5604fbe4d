#pragma once
// Settings kept in memory only, for a sandbox: a new one starts empty and nothing is persisted.
// Safe to use from several threads.

#include "TDApp/Environment/KeyValueSettings.hpp"

#include <map>
#include <mutex>

namespace td {

class MemorySettings final : public KeyValueSettings {
public:
    MemorySettings() = default;

    std::optional<std::string> string(const std::string& key) const override;
    void set(const std::optional<std::string>& value, const std::string& key) override;

private:
    mutable std::mutex lock_;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace td

#pragma once
// The sandbox's installer check: passes every file except one whose first byte is "F", which the
// demo downloader writes for installers meant to fail. Takes a moment, as a real check does.

#include "TDApp/Installers/InstallerVerifying.hpp"

#include <chrono>

namespace td::UpdatesDemo {

class Verifier final : public InstallerVerifying {
public:
    Verifier() = default;
    /// With a shorter pause, for tests.
    explicit Verifier(std::chrono::milliseconds pause) : pause_(pause) {}

    /// Team IDs are not looked at. A file that cannot be read, or is empty, passes.
    VerificationResult verify(const FileURL& file, const std::vector<std::string>& teamIDs) const override;

    /// The team that a failing demo installer is "signed" by.
    static constexpr std::string_view foreignTeam = "ZZZZZZZZZZ";

private:
    std::chrono::milliseconds pause_ = std::chrono::milliseconds(300);
};

} // namespace td::UpdatesDemo

/*
 * Waits, then judges a file by its first byte alone; the result is empty for a pass.
 */
#include "TDApp/Demo/DemoVerifier.hpp"

#include "TDPlatform/FileSystem.hpp"

#include <thread>

namespace td::UpdatesDemo {

VerificationResult Verifier::verify(const FileURL& file, const std::vector<std::string>& /*teamIDs*/) const {
    std::this_thread::sleep_for(pause_);
    // One byte is enough, so large demo files cost nothing extra.
    const auto first = fileSystem::readPrefix(file.path(), 1);
    if (first && *first == "F") {
        return VerificationFailure::wrongTeam(std::string(foreignTeam));
    }
    return std::nullopt;
}

} // namespace td::UpdatesDemo

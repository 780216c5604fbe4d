#include "TDPlatform/UserAccount.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace td::userAccount {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

FileURL homeFolder() {
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return FileURL(*home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return FileURL(found->pw_dir);
    }
    return FileURL("/");
}

} // namespace td::userAccount

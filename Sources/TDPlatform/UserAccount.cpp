/*
 * Finds the home folder and shortens paths below it to the tilde form; the one-argument overload
 * looks the folder up again on every call.
 */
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
    // getpwuid_r puts the entry's strings into this buffer, so pw_dir is valid only while the
    // buffer lives.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return FileURL(found->pw_dir);
    }
    return FileURL("/");
}

std::string abbreviatingWithTilde(const std::string& path, const FileURL& home) {
    const std::string& prefix = home.path();
    if (prefix == "/" || prefix.empty() || path.compare(0, prefix.size(), prefix) != 0) {
        return path;
    }
    if (path.size() == prefix.size()) {
        return "~";
    }
    // The match must end at a folder boundary: with the home /home/me, /home/me/a becomes ~/a but
    // /home/media stays whole.
    if (path[prefix.size()] != '/') {
        return path;
    }
    std::string abbreviated(1, '~');
    abbreviated.append(path, prefix.size());
    return abbreviated;
}

std::string abbreviatingWithTilde(const std::string& path) {
    return abbreviatingWithTilde(path, homeFolder());
}

} // namespace td::userAccount

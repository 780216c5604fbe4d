/*
 * Looks up users and groups through the reentrant database calls, which place a record's strings
 * in a buffer the caller provides. Both lookups start with the size the system suggests and grow
 * it on demand. The administrator test compares group ids the peer already carries with the ids of
 * named groups.
 */
#include "TDPlatform/PeerAccount.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace td {
namespace {

// sysconf gives -1 when it has no fixed limit, hence the fallback size.
std::size_t bufferSize(int name) {
    const long size = ::sysconf(name);
    return size > 0 ? static_cast<std::size_t>(size) : 16384;
}

std::optional<gid_t> groupID(const char* name) {
    std::vector<char> buffer(bufferSize(_SC_GETGR_R_SIZE_MAX));
    for (;;) {
        group record{};
        group* found = nullptr;
        const int error = ::getgrnam_r(name, &record, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small. Doubling from 16384 reaches 1 << 20 after six
        // rounds; a further ERANGE then counts as a failed lookup.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr) {
            return std::nullopt;
        }
        return record.gr_gid;
    }
}

} // namespace

std::optional<PeerAccount> PeerAccount::lookup(std::uint32_t uid) {
    std::vector<char> buffer(bufferSize(_SC_GETPW_R_SIZE_MAX));
    for (;;) {
        passwd record{};
        passwd* found = nullptr;
        const int error =
            ::getpwuid_r(static_cast<uid_t>(uid), &record, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr) {
            return std::nullopt;
        }
        // The name and home pointers lead into `buffer`, so they are copied into strings before it
        // goes away.
        return PeerAccount{record.pw_uid, record.pw_gid, record.pw_name != nullptr ? record.pw_name : "",
                           record.pw_dir != nullptr ? record.pw_dir : ""};
    }
}

bool PeerAccount::isAdministrator(const PeerCredentials& credentials) {
    if (credentials.uid == 0) {
        return true;
    }
    constexpr std::array<const char*, 3> administrators{"sudo", "admin", "wheel"};
    return std::any_of(administrators.begin(), administrators.end(), [&](const char* groupName) {
        const auto id = groupID(groupName);
        // A group this machine does not have is passed over, and the next name is tried.
        if (!id) {
            return false;
        }
        return credentials.gid == *id || std::find(credentials.groups.begin(), credentials.groups.end(),
                                                   *id) != credentials.groups.end();
    });
}

} // namespace td

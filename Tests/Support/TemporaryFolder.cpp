/*
 * The constructor makes a uniquely named folder, the helpers lay out entries below it and create
 * parent folders as they go, and the destructor removes the tree. Failures throw while a test is
 * setting up but are ignored during removal.
 */
#include "Support/TemporaryFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace td::testing {

TemporaryFolder::TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which keeps the folder from landing directly under "/".
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tandrel-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    url_ = FileURL(std::string(buffer.data()));
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    // Folders a test made unreadable are opened up again so that they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             url_.path(), std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Links are left out because `permissions` follows them and would change a target that may
        // lie outside. The rights are added before the increment, which is what descends into the
        // folder.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The overload with an error code is used because a destructor must not throw.
    std::filesystem::remove_all(url_.path(), error);
}

FileURL TemporaryFolder::makeFolder(std::string_view relative) const {
    const FileURL folder = url_.appending(relative);
    std::filesystem::create_directories(folder.path());
    return folder;
}

FileURL TemporaryFolder::writeFile(std::string_view relative, std::string_view contents) const {
    const FileURL file = url_.appending(relative);
    std::filesystem::create_directories(file.parent().path());
    std::ofstream stream(file.path(), std::ios::binary | std::ios::trunc);
    stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Catches a failed open too, as the stream is then already in a failed state.
    if (!stream) {
        throw std::runtime_error("cannot write " + file.path());
    }
    return file;
}

FileURL TemporaryFolder::makeLink(std::string_view relative, std::string_view target) const {
    const FileURL link = url_.appending(relative);
    std::filesystem::create_directories(link.parent().path());
    // The target need not exist, so dangling links can be made.
    std::filesystem::create_symlink(std::string(target), link.path());
    return link;
}

} // namespace td::testing

/*
 * Writes a file under a temporary dotted name in the given folder and renames it to its
 * destination on commit. Until a commit succeeds, the destructor closes and unlinks the temporary
 * file.
 */
#include "TDPlatform/PendingFile.hpp"

#include "TDPlatform/RandomUUID.hpp"
#include "TDPlatform/Rename.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace td {

namespace {

// The start of the name, short enough that the temporary name stays far below the longest name a
// folder allows, cut before a UTF-8 continuation byte.
std::string_view shortened(std::string_view name) {
    constexpr std::size_t longest = 64;
    if (name.size() <= longest) {
        return name;
    }
    std::size_t end = longest;
    // With a two-byte character at offsets 63 and 64, the cut moves back from 64 to 63 and drops
    // it whole.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

} // namespace

PendingFile::PendingFile(const std::string& folder, std::string_view name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        path_ = folder + "/." + std::string(shortened(name)) + "-" + randomUUIDText().substr(0, 8);
        file_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (file_.valid()) {
            return;
        }
        // O_EXCL makes a taken name fail with EEXIST, which is worth another random suffix; other
        // errors would only repeat.
        if (errno != EEXIST) {
            break;
        }
    }
    throw std::system_error(errno, std::generic_category(), "cannot create a file in " + folder);
}

PendingFile::~PendingFile() {
    if (!committed_) {
        file_.reset();
        ::unlink(path_.c_str());
    }
}

std::error_code PendingFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(file_.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {errno, std::generic_category()};
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code PendingFile::commit(const std::string& destination) {
    // close can still report a write error, so it comes before the rename. release() gives up
    // ownership, which prevents a second close.
    if (file_.valid() && ::close(file_.release()) != 0) {
        return {errno, std::generic_category()};
    }
    const auto error = renameExclusive(path_, destination);
    committed_ = !error;
    return error;
}

} // namespace td

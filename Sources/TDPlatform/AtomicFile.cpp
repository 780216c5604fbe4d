/*
 * Writes a complete new file under a random name beside the target, then renames it into place.
 * The order carries the guarantee: write, flush, close, rename, flush the folder. The temporary
 * file is unlinked when filling or renaming it fails.
 */
#include "TDPlatform/AtomicFile.hpp"

#include "TDPlatform/UniqueFd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace td {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::string folderOf(const std::string& path) {
    // "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// ".<name>.<random>.tmp" beside the target.
std::string temporaryPath(const std::string& path, std::mt19937_64& random) {
    const auto slash = path.rfind('/');
    // The folder keeps its slash, and the temporary file stays in it because a rename cannot cross
    // file systems.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 10; ++i) {
        suffix += digits[random() % 36];
    }
    return folder + "." + name + "." + suffix + ".tmp";
}

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code syncFolder(const std::string& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0) {
        return lastError();
    }
    return {};
}

/// Fills, flushes and closes the new file; the caller removes it on failure.
std::error_code fillTemporary(UniqueFd fd, std::string_view bytes) {
    if (auto error = writeAll(fd.get(), bytes)) {
        return error;
    }
    // Flushed before the rename; otherwise a crash could leave the target's name on a file whose
    // contents never reached the disk.
    if (::fsync(fd.get()) != 0) {
        return lastError();
    }
    // `release` gives up ownership first, so the descriptor is not closed a second time, and a
    // failure reported by the close is not lost.
    if (::close(fd.release()) != 0) {
        return lastError();
    }
    return {};
}

} // namespace

std::error_code writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == '/') {
        return std::make_error_code(std::errc::is_a_directory);
    }
    std::mt19937_64 random(std::random_device{}());
    std::string temporary;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temporary = temporaryPath(path, random);
        // O_EXCL makes the open fail when the name exists, even as a link, so no other file is
        // overwritten. Only that failure is worth another random name; any other error ends the
        // attempt at once.
        fd.reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!fd && errno != EEXIST) {
            return lastError();
        }
    }
    if (!fd) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (auto error = fillTemporary(std::move(fd), bytes)) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved before the unlink, which may change `errno`.
        const auto error = lastError();
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folderOf(path));
}

} // namespace td

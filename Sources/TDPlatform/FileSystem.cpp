/*
 * Reads folders, file status and file contents, and makes folders, files and links, all through
 * POSIX calls. Failures come back as empty results or false, without the reason. Descriptors and
 * folder handles belong to small owners that close them on each return path. The status functions
 * share one conversion from the system's record, and readFile checks the opened file before it
 * passes it to the bounded read loop.
 */
#include "TDPlatform/FileSystem.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace td::fileSystem {
namespace {

// st_blocks counts units of 512 bytes on Linux, whatever block size the file system uses: 8 units
// are 4096 bytes.
constexpr std::int64_t blockUnit = 512;

/// A file descriptor that is closed when it goes away; close errors are ignored.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and by then the number could belong to another
    // open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }

private:
    int fd_;
};

// The deleter that lets a unique_ptr own the folder handle; unique_ptr does not call it for a null
// handle, so a failed opendir needs no closedir.
struct DirectoryClose {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

Descriptor openForReading(const std::string& path) {
    // Non-blocking, so that a pipe without a writer reads as empty instead of waiting.
    return Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

EntryType typeOfMode(mode_t mode) noexcept {
    if (S_ISREG(mode)) {
        return EntryType::regularFile;
    }
    if (S_ISDIR(mode)) {
        return EntryType::directory;
    }
    if (S_ISLNK(mode)) {
        return EntryType::symbolicLink;
    }
    return EntryType::other;
}

EntryType typeOfListing(unsigned char type) noexcept {
    switch (type) {
    case DT_REG:
        return EntryType::regularFile;
    case DT_DIR:
        return EntryType::directory;
    case DT_LNK:
        return EntryType::symbolicLink;
    // Kept apart from `other`, so that a caller can tell "the file system did not say" from a
    // pipe, socket or device and ask for the status instead.
    case DT_UNKNOWN:
        return EntryType::unknown;
    default:
        return EntryType::other;
    }
}

// The allocated size comes from the blocks, not the length, so a sparse file can take less than
// its length. The time joins seconds and nanoseconds: 5 s and 500000000 ns give 5.5.
FileStatus statusOf(const struct stat& info) noexcept {
    return FileStatus{typeOfMode(info.st_mode), static_cast<std::int64_t>(info.st_blocks) * blockUnit,
                      static_cast<double>(info.st_mtim.tv_sec) +
                          static_cast<double>(info.st_mtim.tv_nsec) / 1e9};
}

/// Reads until end of file; none on an error or when the contents pass `maximumBytes`. `expected`
/// is the size of a regular file: asking for one byte more lets a short read end the loop.
std::optional<std::string> readToEnd(int fd, bool regular, std::size_t expected, std::size_t maximumBytes) {
    std::string out;
    // The one extra byte shows whether a file goes past its expected size or the limit. With 10
    // bytes expected, 11 are asked for, and an answer of 10 proves the end without a second read.
    std::size_t chunk = std::min(expected, maximumBytes) + 1;
    while (true) {
        const std::size_t start = out.size();
        out.resize(start + chunk);
        const ssize_t got = ::read(fd, out.data() + start, chunk);
        if (got < 0) {
            // The buffer was enlarged before the read, so the unused part has to go before a
            // retry; otherwise zero bytes would stay in the result.
            out.resize(start);
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        out.resize(start + static_cast<std::size_t>(got));
        if (out.size() > maximumBytes) {
            return std::nullopt;
        }
        // A short read means the end only for a regular file with a known size. Pipes deliver in
        // pieces, and some regular files, such as those in /proc, report size 0; these go on until
        // a read gives 0.
        if (got == 0 || (regular && expected > 0 && static_cast<std::size_t>(got) < chunk)) {
            return out;
        }
        // Grows by doubling, but never asks for more than one byte past the limit. With a limit of
        // 5000 and 4097 bytes held, the next chunk is 904, and filling it gives 5001 bytes, which
        // is refused. The chunk is at least 1, because the size was checked above.
        chunk = std::min(std::max<std::size_t>(4096, out.size()), maximumBytes + 1 - out.size());
    }
}

} // namespace

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) {
    const std::unique_ptr<DIR, DirectoryClose> directory(::opendir(path.c_str()));
    if (!directory) {
        return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    while (true) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // must be cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0) {
                // A listing that breaks off is dropped whole, so a caller does not take a partial
                // list for a complete one.
                return std::nullopt;
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // The name is copied because the next readdir may overwrite the entry it points into.
        entries.push_back(DirectoryEntry{std::string(name), typeOfListing(entry->d_type)});
    }
    return entries;
}

std::optional<FileStatus> linkStatus(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return statusOf(info);
}

std::optional<FileStatus> status(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return statusOf(info);
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<bool> isSymbolicLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return S_ISLNK(info.st_mode);
}

std::optional<std::string> readFile(const std::string& path, std::size_t maximumBytes) {
    const Descriptor file = openForReading(path);
    if (!file.valid()) {
        return std::nullopt;
    }
    struct stat info {};
    // Asking the descriptor rather than the path ensures that the type and size belong to the very
    // file that is read, even if the path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    const bool regular = S_ISREG(info.st_mode);
    const auto size = regular && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // A file known to be too large is refused before any read; the read loop checks again, since
    // the file may grow or have no known size.
    if (size > maximumBytes) {
        return std::nullopt;
    }
    return readToEnd(file.get(), regular, size, maximumBytes);
}

std::optional<std::string> readPrefix(const std::string& path, std::size_t count) {
    const Descriptor file = openForReading(path);
    if (!file.valid()) {
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    // One read may give less than asked for, so the loop goes on until `count` bytes are there or
    // the file ends; a shorter file gives a shorter result, not a failure.
    while (filled < count) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, count - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

bool createDirectories(const std::string& path) {
    if (isDirectory(path)) {
        return true;
    }
    // Parents come first, since mkdir makes one level only: for "/a/b/c" the recursion stops at
    // the first folder that exists. An empty path fails in mkdir and gives false.
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !createDirectories(path.substr(0, slash))) {
        return false;
    }
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isDirectory(path));
}

bool writeNewFile(const std::string& path, std::string_view contents) {
    // O_EXCL makes the test for an existing entry and the creation one step, and a link at the
    // path, even a dangling one, makes it fail. The mode 0644 is still narrowed by the process's
    // umask.
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file.valid()) {
        return false;
    }
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(file.get(), contents.data() + written, contents.size() - written);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

bool createSymbolicLink(const std::string& target, const std::string& path) {
    return ::symlink(target.c_str(), path.c_str()) == 0;
}

} // namespace td::fileSystem

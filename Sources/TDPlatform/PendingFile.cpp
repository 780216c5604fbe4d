/*
 * Creates a uniquely named pending file, appends to it and either renames it into place or unlinks
 * it on destruction. The process id built into the name by the constructor is what the clean-up
 * pass parses back out, so both sides must agree on the layout. Callers write first, then commit
 * once the content is complete.
 */
#include "TDPlatform/PendingFile.hpp"

#include "TDPlatform/RandomUUID.hpp"
#include "TDPlatform/Rename.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <unistd.h>

namespace td {

namespace {

constexpr std::string_view suffix = ".pending";
constexpr std::size_t randomDigits = 8;
constexpr std::size_t longestProcessID = 10; // digits of the largest 32-bit id

bool isUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

/// The process id that `digits` spell, without leading zeros; none for anything else.
std::optional<pid_t> processID(std::string_view digits) {
    const bool decimal =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!decimal || digits.empty() || digits.size() > longestProcessID || digits.front() == '0') {
        return std::nullopt;
    }
    const long long id = std::stoll(std::string(digits));
    // Ten digits bound the value for stoll but not for pid_t: 4294967295 gets this far and is
    // turned down here.
    if (id > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(id);
}

/// The process id in a name of the pending form ".<name>-<pid>-<XXXXXXXX>.pending"; none for any
/// other name.
std::optional<pid_t> writerOf(std::string_view entry) {
    // Peels the name from its end, because the middle part may itself contain dashes:
    // ".a-b-412-0A1B2C3D.pending" loses the suffix, then "-0A1B2C3D", and the last dash left in
    // ".a-b-412" precedes the id 412.
    if (!entry.starts_with('.') || !entry.ends_with(suffix)) {
        return std::nullopt;
    }
    entry.remove_suffix(suffix.size());
    if (entry.size() < randomDigits + 1 || entry[entry.size() - randomDigits - 1] != '-') {
        return std::nullopt;
    }
    const std::string_view random = entry.substr(entry.size() - randomDigits);
    if (!std::all_of(random.begin(), random.end(), isUpperHexDigit)) {
        return std::nullopt;
    }
    entry.remove_suffix(randomDigits + 1);
    const std::size_t dash = entry.rfind('-');
    if (dash == std::string_view::npos || dash < 2) { // "." and at least one byte of the name
        return std::nullopt;
    }
    return processID(entry.substr(dash + 1));
}

// Signal 0 only probes. Solely ESRCH counts as ended; EPERM means the process exists under another
// user, so its file stays.
bool hasEnded(pid_t process) {
    return process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH;
}

// The start of the name, short enough that the temporary name stays far below the longest name a
// folder allows, cut before a UTF-8 continuation byte.
std::string_view shortened(std::string_view name) {
    constexpr std::size_t longest = 64;
    if (name.size() <= longest) {
        return name;
    }
    // The byte at `end` is the first one dropped. If a two-byte character occupies bytes 63 and
    // 64, byte 64 is a continuation, so the cut moves back to 63 and drops the character whole.
    std::size_t end = longest;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

} // namespace

PendingFile::PendingFile(const std::string& folder, std::string_view name) {
    // O_EXCL makes a name collision fail with EEXIST, the one error worth another random name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        path_ = folder + "/." + std::string(shortened(name)) + "-" + std::to_string(::getpid()) + "-" +
                randomUUIDText().substr(0, randomDigits) + std::string(suffix);
        file_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (file_.valid()) {
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw std::system_error(errno, std::generic_category(), "cannot create a file in " + folder);
}

void PendingFile::removeAbandoned(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto writer = writerOf(entry->path().filename().native());
        std::error_code ignored;
        // The link itself is examined, not its target, so a symbolic link is never taken for a
        // regular file.
        const bool regular = entry->symlink_status(ignored).type() == std::filesystem::file_type::regular;
        if (writer && regular && hasEnded(*writer)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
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
    // Closing comes before the rename so that an error reported by close keeps the file from
    // getting its final name. Releasing the descriptor first prevents a second close by its owner.
    if (file_.valid() && ::close(file_.release()) != 0) {
        return {errno, std::generic_category()};
    }
    const auto error = renameExclusive(path_, destination);
    committed_ = !error;
    return error;
}

} // namespace td

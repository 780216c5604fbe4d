/*
 * Walks, creates, removes and re-owns file trees through folder descriptors instead of whole
 * paths. SecureDirectory checks the names it is given and passes them to helpers that look up one
 * component relative to an open folder. Tree operations list a folder in full, then examine and
 * open entries one at a time, going down through the opened handles. System call errors end in
 * fail(), which throws, so a walk stops at its first error and keeps what it has already done.
 */
#include "TDPlatform/SecureFs.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace td {
namespace {

[[noreturn]] void fail(int errorNumber) {
    throw std::system_error(errorNumber, std::generic_category());
}

// Keeps a name to a single component: a slash or ".." would lead out of the folder, and a NUL
// would cut the name short once it is passed as a C string.
void checkName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        fail(EINVAL);
    }
}

SecureFsEntry entryOf(const struct stat& status) {
    return SecureFsEntry{S_ISDIR(status.st_mode),
                         S_ISLNK(status.st_mode),
                         S_ISREG(status.st_mode),
                         static_cast<std::uint64_t>(status.st_nlink),
                         static_cast<std::uint64_t>(status.st_dev),
                         static_cast<std::uint64_t>(status.st_ino),
                         status.st_uid,
                         status.st_gid};
}

SecureFsEntry statusAt(int folder, const std::string& name) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        fail(errno);
    }
    return entryOf(status);
}

SecureFsEntry statusOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        fail(errno);
    }
    return entryOf(status);
}

// O_PATH handles serve as the folder argument of every *at call without needing read access.
UniqueFd openEntry(int folder, const std::string& name, bool mustBeFolder) {
    // With O_PATH and O_NOFOLLOW, a link opens as a handle on the link itself, which lets
    // changeOwnerOfEntry reach links. O_DIRECTORY makes the open fail for a link or another
    // non-folder.
    const int flags = O_PATH | O_NOFOLLOW | O_CLOEXEC | (mustBeFolder ? O_DIRECTORY : 0);
    UniqueFd fd(::openat(folder, name.c_str(), flags));
    if (fd) {
        if (mustBeFolder) {
            const SecureFsEntry opened = statusOf(fd.get());
            if (!opened.isDirectory) {
                fail(opened.isSymlink ? ELOOP : ENOTDIR);
            }
        }
        return fd;
    }
    // Saved first, because the fstatat below may overwrite errno.
    const int error = errno;
    if (error == ENOTDIR || error == ELOOP) {
        // Tell a link (refused) from a non-folder, whatever the open reported.
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
            fail(ELOOP);
        }
    }
    fail(error);
}

UniqueFd openRoot() {
    UniqueFd fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        fail(errno);
    }
    return fd;
}

std::vector<std::string> namesIn(int folder) {
    // The folder handle may be O_PATH, which cannot be listed, so "." is opened again for reading.
    // This step needs read permission on the folder.
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) {
        fail(errno);
    }
    DIR* stream = ::fdopendir(readable);
    // fdopendir takes over the descriptor only on success; after that closedir closes it, while on
    // failure it must be closed by hand.
    if (stream == nullptr) {
        const int error = errno;
        ::close(readable);
        fail(error);
    }
    // Names are gathered before the caller acts on them, so removing entries does not disturb a
    // running listing, and the stream is closed before any recursion.
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent* item = ::readdir(stream)) {
        const std::string_view name(item->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    const int error = errno;
    ::closedir(stream);
    if (error != 0) {
        fail(error);
    }
    return names;
}

void changeOwnerOf(int fd, std::uint32_t uid, std::uint32_t gid) {
    // The empty name with AT_EMPTY_PATH applies the change to the descriptor's own item. It works
    // on O_PATH handles, which plain fchown rejects, and involves no second name lookup.
    if (::fchownat(fd, "", uid, gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0) {
        fail(errno);
    }
}

// Whether an item may be handed to another user: a folder, a link, or a regular file that has
// no other name. Anything else would give away more than the item itself.
bool mayHandOver(const SecureFsEntry& item) {
    return item.isDirectory || item.isSymlink || (item.isRegularFile && item.linkCount == 1);
}

// Declared ahead because it and changeOwnerOfEntry call each other.
void changeOwnerBelow(int folder, std::uint32_t uid, std::uint32_t gid);

// Opens the listed entry without following it, checks it is still the listed file, and hands it
// (for a folder: its contents first) over.
void changeOwnerOfEntry(int folder, const std::string& name, const SecureFsEntry& listed, std::uint32_t uid,
                        std::uint32_t gid) {
    const UniqueFd item = openEntry(folder, name, listed.isDirectory);
    const SecureFsEntry opened = statusOf(item.get());
    // The name may have come to mean another item between listing and opening. Device and inode
    // are compared on the open handle, and the later steps use that same handle, so the item
    // checked is the item changed.
    if (!opened.isSameFile(listed) || opened.isDirectory != listed.isDirectory) {
        fail(ESTALE);
    }
    if (opened.isDirectory) {
        changeOwnerBelow(item.get(), uid, gid);
    }
    // An item that may not be handed over is passed over without an error, and the walk goes on.
    if (mayHandOver(opened)) {
        changeOwnerOf(item.get(), uid, gid);
    }
}

// Post-order: the folder's contents first, the folder itself last.
void changeOwnerBelow(int folder, std::uint32_t uid, std::uint32_t gid) {
    for (const auto& name : namesIn(folder)) {
        changeOwnerOfEntry(folder, name, statusAt(folder, name), uid, gid);
    }
}

// Empties the folder depth first, because AT_REMOVEDIR removes only empty folders. The folder
// itself is left for the caller to unlink.
void removeBelow(int folder) {
    for (const auto& name : namesIn(folder)) {
        if (statusAt(folder, name).isDirectory) {
            // Opened without following links, so if the name has become a link since the status
            // call, this throws ELOOP instead of descending into the target.
            const UniqueFd child = openEntry(folder, name, true);
            removeBelow(child.get());
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) {
                fail(errno);
            }
        } else if (::unlinkat(folder, name.c_str(), 0) != 0) {
            fail(errno);
        }
    }
}

} // namespace

std::vector<std::string> SecureDirectory::components(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
        fail(EINVAL);
    }
    std::vector<std::string> parts;
    std::size_t start = 1;
    // Empty pieces are dropped, so "/a//b/" gives "a" and "b", and "/" gives no components, which
    // makes open() return the root itself.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto part = path.substr(start, end - start);
        if (part == "." || part == "..") {
            fail(EINVAL);
        }
        if (!part.empty()) {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

SecureDirectory SecureDirectory::open(std::string_view path) {
    UniqueFd current = openRoot();
    for (const auto& part : components(path)) {
        // The parent's handle is still held while the next component is looked up in it, and is
        // replaced only once that open has succeeded.
        current = openEntry(current.get(), part, true);
    }
    return SecureDirectory(std::move(current));
}

SecureDirectory SecureDirectory::openCreating(std::string_view path, const FolderCreationRule& rule) {
    UniqueFd current = openRoot();
    // Path from the root to the current component, built for rule.decide: for "/a/b" it sees "/a"
    // and then "/a/b", each only if that folder is missing.
    std::string walked;
    for (const auto& part : components(path)) {
        walked += "/" + part;
        try {
            current = openEntry(current.get(), part, true);
            continue;
        } catch (const std::system_error& error) {
            // Only a missing component leads to creation; a link, a non-folder or a denied lookup
            // ends the walk.
            if (error.code().value() != ENOENT) {
                throw;
            }
        }
        // A rule with no `decide` function creates every missing folder with the default access.
        const auto action = rule.decide ? rule.decide(walked) : FolderCreationRule::Action::create;
        if (action == FolderCreationRule::Action::refuse) {
            fail(EACCES);
        }
        const bool handOver = action == FolderCreationRule::Action::createAndHandOver;
        // The process's umask still applies to either mode.
        if (::mkdirat(current.get(), part.c_str(), handOver ? 0700 : 0777) != 0 && errno != EEXIST) {
            fail(errno);
        }
        UniqueFd created = openEntry(current.get(), part, true);
        if (handOver) {
            changeOwnerOf(created.get(), rule.uid, rule.gid);
        }
        current = std::move(created);
    }
    return SecureDirectory(std::move(current));
}

SecureFsEntry SecureDirectory::entry(std::string_view name) const {
    checkName(name);
    return statusAt(fd_.get(), std::string(name));
}

SecureDirectory SecureDirectory::child(std::string_view name) const {
    checkName(name);
    return SecureDirectory(openEntry(fd_.get(), std::string(name), true));
}

SecureFsEntry SecureDirectory::status() const {
    return statusOf(fd_.get());
}

void SecureDirectory::writeNewFile(std::string_view name, std::string_view bytes) const {
    checkName(name);
    const UniqueFd file(::openat(fd_.get(), std::string(name).c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file) {
        fail(errno);
    }
    // write may take fewer bytes than offered, so the rest is offered again: if 6 of 10 bytes are
    // written, the next call gets the last 4. An interrupted call is repeated with the same bytes.
    while (!bytes.empty()) {
        const auto written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SecureDirectory::removeTree(std::string_view name) const {
    checkName(name);
    const std::string entryName(name);
    // The entry itself is handled like those in removeBelow: a folder is emptied through its
    // handle and then unlinked by name, anything else is unlinked directly.
    if (statusAt(fd_.get(), entryName).isDirectory) {
        const UniqueFd folder = openEntry(fd_.get(), entryName, true);
        removeBelow(folder.get());
        if (::unlinkat(fd_.get(), entryName.c_str(), AT_REMOVEDIR) != 0) {
            fail(errno);
        }
    } else if (::unlinkat(fd_.get(), entryName.c_str(), 0) != 0) {
        fail(errno);
    }
}

void SecureDirectory::changeOwnerTree(std::string_view name, std::uint32_t uid, std::uint32_t gid,
                                      const std::optional<SecureFsEntry>& expected) const {
    checkName(name);
    const std::string entryName(name);
    const SecureFsEntry listed = statusAt(fd_.get(), entryName);
    // Ties the call to an item the caller examined earlier. changeOwnerOfEntry then compares the
    // opened item with `listed`, so the identity holds from the caller's check through to the
    // change.
    if (expected && !listed.isSameFile(*expected)) {
        fail(ESTALE);
    }
    changeOwnerOfEntry(fd_.get(), entryName, listed, uid, gid);
}

void SecureDirectory::renameExclusive(const SecureDirectory& from, std::string_view fromName,
                                      const SecureDirectory& to, std::string_view toName) {
    checkName(fromName);
    checkName(toName);
    // Both names are resolved relative to the open folders, so renaming or replacing a parent
    // folder meanwhile does not redirect the move.
    if (::renameat2(from.fd(), std::string(fromName).c_str(), to.fd(), std::string(toName).c_str(),
                    RENAME_NOREPLACE) != 0) {
        fail(errno);
    }
}

} // namespace td

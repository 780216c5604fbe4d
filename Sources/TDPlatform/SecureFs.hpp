#pragma once
// File-system steps that a privileged process takes on paths that other users control. Every
// step works relative to folder descriptors opened one component at a time from "/" with
// O_NOFOLLOW, so no symbolic link anywhere on a path is followed, and a folder swapped for a link
// after a check cannot redirect the step. Failures throw `std::system_error` with the errno value.

#include "TDPlatform/UniqueFd.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

/// What `lstat` tells of one entry.
struct SecureFsEntry {
    bool isDirectory = false;
    bool isSymlink = false;
    bool isRegularFile = false;
    /// How many names the file has (hard links).
    std::uint64_t linkCount = 1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;

    bool isSameFile(const SecureFsEntry& other) const noexcept {
        return device == other.device && inode == other.inode;
    }
};

/// What to do with a folder that an `openCreating` walk finds missing.
struct FolderCreationRule {
    enum class Action {
        create,            // create it with the default access, owned by this process's user
        createAndHandOver, // create it with access 0700 and give it to `uid` and `gid`
        refuse,            // stop with EACCES, creating nothing
    };
    std::function<Action(const std::string& folderPath)> decide;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
};

class SecureDirectory {
public:
    /// Opens the folder at an absolute path. ELOOP: a component is a symbolic link; ENOTDIR: a
    /// component is no folder; EINVAL: the path is not absolute or has a "." or ".." component or
    /// a NUL byte.
    static SecureDirectory open(std::string_view path);
    /// The same, creating missing folders as `rule` decides; a folder that the walk creates is
    /// opened (never followed) before it is handed over.
    static SecureDirectory openCreating(std::string_view path, const FolderCreationRule& rule);

    /// The status of the entry `name` (a link is reported as the link).
    SecureFsEntry entry(std::string_view name) const;
    /// The subfolder `name`, never following a link.
    SecureDirectory child(std::string_view name) const;
    /// The status of this folder itself.
    SecureFsEntry status() const;

    /// Writes a new file; fails with EEXIST when anything has the name.
    void writeNewFile(std::string_view name, std::string_view bytes) const;
    /// Removes the entry and, for a folder, everything in it; links are removed, never followed.
    void removeTree(std::string_view name) const;
    /// Hands the entry and everything below it to the user and group. Each item is opened
    /// without following links and checked to be the file that was listed before its owner
    /// changes (ESTALE otherwise); links themselves change, never their targets. A regular file
    /// with more than one link shares its data with a place outside the tree, and a device,
    /// pipe or socket would hand over what it stands for: these keep their owner, the rest of
    /// the tree is still handed over. Children change before their folder, so the new owner
    /// never holds a folder whose entries the walk has yet to examine (they could be swapped in
    /// between). With `expected`, the entry must still be that file (ESTALE otherwise). Stops at
    /// the first failure.
    void changeOwnerTree(std::string_view name, std::uint32_t uid, std::uint32_t gid,
                         const std::optional<SecureFsEntry>& expected = std::nullopt) const;

    /// Renames without ever replacing an existing entry (EEXIST), never copying (EXDEV).
    static void renameExclusive(const SecureDirectory& from, std::string_view fromName,
                                const SecureDirectory& to, std::string_view toName);

    /// Splits an absolute path into its components; EINVAL as for `open`.
    static std::vector<std::string> components(std::string_view path);

    int fd() const noexcept { return fd_.get(); }

private:
    explicit SecureDirectory(UniqueFd fd) : fd_(std::move(fd)) {}

    UniqueFd fd_;
};

} // namespace td

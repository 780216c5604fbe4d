#include "TDHelperKit/HelperFileMover.hpp"

#include "TDPlatform/ErrorText.hpp"
#include "TDPlatform/SecureFs.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace td {
namespace {

using Components = std::vector<std::string>;

// Byte for byte, as the file system compares names.
bool sameComponents(const Components& a, const Components& b) {
    return a == b;
}

bool isWithin(const Components& path, const Components& folder) {
    return path.size() >= folder.size() && std::equal(folder.begin(), folder.end(), path.begin());
}

int errorNumberOf(const std::system_error& error) {
    return error.code().value();
}

} // namespace

bool HelperFileMover::isDirectlyInTrash(const FileURL& url) const {
    Components components = PluginRoot::lexicalComponents(url);
    components.pop_back();
    return sameComponents(components, PluginRoot::lexicalComponents(policy_.trash));
}

std::optional<MoveFailure> HelperFileMover::move(const FileURL& source, const FileURL& destination) const {
    if (auto refused = policy_.validate(source, destination)) {
        return refused;
    }
    // A system plug-in folder holds code that every user's DAW loads: only an administrator
    // changes it, in either direction, so a batch and its undo are both possible or both refused.
    // Renames inside the caller's own Trash are open to every caller.
    const bool fromTrash = isDirectlyInTrash(source);
    const bool toTrash = isDirectlyInTrash(destination);
    if (!(fromTrash && toTrash) && !caller_.isAdministrator) {
        return MoveFailure::notPermitted();
    }

    std::optional<SecureDirectory> sourceFolder;
    SecureFsEntry item;
    try {
        sourceFolder.emplace(SecureDirectory::open(source.parent().path()));
        item = sourceFolder->entry(source.lastPathComponent());
    } catch (const std::system_error& error) {
        const int number = errorNumberOf(error);
        return number == ELOOP || number == EINVAL ? MoveFailure::outsideAllowedFolders()
                                                   : MoveFailure::sourceMissing();
    }

    // Folders missing on the way are created; in the caller's home only the Trash itself, and
    // that one is handed to the caller.
    const Components home = PluginRoot::lexicalComponents(caller_.home);
    const Components trash = PluginRoot::lexicalComponents(policy_.trash);
    FolderCreationRule rule;
    rule.uid = caller_.uid;
    rule.gid = caller_.gid;
    rule.decide = [&](const std::string& folder) {
        const Components created = PluginRoot::lexicalComponents(FileURL(folder));
        if (!isWithin(created, home)) {
            return FolderCreationRule::Action::create;
        }
        return sameComponents(created, trash) ? FolderCreationRule::Action::createAndHandOver
                                              : FolderCreationRule::Action::refuse;
    };
    std::optional<SecureDirectory> destinationFolder;
    try {
        destinationFolder.emplace(SecureDirectory::openCreating(destination.parent().path(), rule));
    } catch (const std::system_error& error) {
        const int number = errorNumberOf(error);
        return number == ELOOP || number == EINVAL ? MoveFailure::outsideAllowedFolders()
                                                   : MoveFailure::notPermitted();
    }

    try {
        SecureDirectory::renameExclusive(*sourceFolder, source.lastPathComponent(), *destinationFolder,
                                         destination.lastPathComponent());
    } catch (const std::system_error& error) {
        return MoveFailure::fromErrorNumber(errorNumberOf(error));
    }

    // Only what this request took out of a system folder is handed over; an item that was in
    // the Trash already keeps its owner, whatever the caller linked there.
    if (toTrash && !fromTrash) {
        try {
            destinationFolder->changeOwnerTree(destination.lastPathComponent(), caller_.uid, caller_.gid,
                                               item);
        } catch (const std::system_error& error) {
            return MoveFailure::other(std::string(handOverFailure) + errorText(errorNumberOf(error)));
        }
    }
    return std::nullopt;
}

} // namespace td

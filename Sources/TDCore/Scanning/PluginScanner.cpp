#include "TDCore/Scanning/PluginScanner.hpp"

#include "TDCore/Scanning/BundleReading.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

namespace td {
namespace {

using fileSystem::DirectoryEntry;
using fileSystem::EntryType;

template <class T>
void appendMoving(std::vector<T>& to, std::vector<T>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

/// The entries of a listing in the plain text order of their names (code points after canonical
/// composition); names that compose alike keep a fixed order by their bytes.
void sortByName(std::vector<DirectoryEntry>& entries) {
    const bool ascii = std::all_of(entries.begin(), entries.end(),
                                   [](const DirectoryEntry& entry) { return text::isASCII(entry.name); });
    if (ascii) {
        std::sort(entries.begin(), entries.end(),
                  [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
        return;
    }
    struct Keyed {
        std::string key;
        DirectoryEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (auto& entry : entries) {
        keyed.push_back(Keyed{text::composed(entry.name), std::move(entry)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = std::move(keyed[i].entry);
    }
}

/// What the disk says about an entry that no name rule decides. The listing's entry type answers
/// both questions for plain files and folders; links and unknown types ask the file system.
struct EntryKind {
    bool isFolder = false;
    bool isLink = false;
};

EntryKind kindOf(const DirectoryEntry& entry, const std::string& path) {
    switch (entry.type) {
    case EntryType::directory:
        return {true, false};
    case EntryType::regularFile:
    case EntryType::other:
        return {false, false};
    case EntryType::symbolicLink:
        return {fileSystem::isDirectory(path), true};
    case EntryType::unknown:
        break;
    }
    if (!fileSystem::isDirectory(path)) {
        return {false, false};
    }
    // A failed link test counts as not a link.
    return {true, fileSystem::isSymbolicLink(path).value_or(false)};
}

/// Scans one folder, recursively, on behalf of one root, appending to `result`.
class FolderScan {
public:
    FolderScan(const PluginRoot& root, ScanResult& result) : root_(root), result_(result) {}

    void scan(const FileURL& folder) {
        auto entries = fileSystem::listDirectory(folder.path());
        if (!entries) {
            if (fileSystem::isDirectory(folder.path())) {
                result_.unreadableFolders.push_back(folder);
            }
            return;
        }
        sortByName(*entries);
        for (const auto& entry : *entries) {
            scanEntry(folder, entry);
        }
    }

private:
    /// A bundle's record before its bundle is read: what the walk knows of it.
    BundleRecord unread(const FileURL& item, std::string stem, BundleState state) const {
        BundleRecord record;
        record.url = item;
        record.format = root_.format;
        record.scope = root_.scope;
        record.fileStem = std::move(stem);
        record.state = state;
        return record;
    }

    void scanEntry(const FileURL& folder, const DirectoryEntry& entry) {
        const FileURL item = folder.appending(entry.name);
        if (auto stem = stemOfPluginFileName(root_.format, entry.name)) {
            result_.plugins.push_back(unread(item, std::move(*stem), BundleState::active));
            return;
        }
        if (entry.name.starts_with('.')) {
            return;
        }
        if (auto stem = stemOfDisabledFileName(root_.format, entry.name)) {
            result_.legacyDisabled.push_back(unread(item, std::move(*stem), BundleState::legacyDisabled));
            return;
        }
        const EntryKind kind = kindOf(entry, item.path());
        if (scansSubfolders(root_.format) && kind.isFolder && !kind.isLink) {
            scanSubfolder(item);
            return;
        }
        result_.dataItems.push_back(
            DataItem{item, root_.format, root_.scope, kind.isFolder, BundleState::active});
    }

    /// A subfolder that holds plug-ins is reported entry by entry; one without them, as a whole,
    /// unless something inside could not be listed.
    void scanSubfolder(const FileURL& item) {
        const std::size_t plugins = result_.plugins.size();
        const std::size_t disabled = result_.legacyDisabled.size();
        const std::size_t dataItems = result_.dataItems.size();
        const std::size_t unreadable = result_.unreadableFolders.size();
        scan(item);
        if (result_.plugins.size() > plugins || result_.legacyDisabled.size() > disabled) {
            return;
        }
        result_.dataItems.resize(dataItems);
        if (result_.unreadableFolders.size() > unreadable) {
            return;
        }
        result_.dataItems.push_back(DataItem{item, root_.format, root_.scope, true, BundleState::active});
    }

    const PluginRoot& root_;
    ScanResult& result_;
};

ScanResult scanFolder(const FileURL& folder, const PluginRoot& root) {
    ScanResult result;
    FolderScan(root, result).scan(folder);
    return result;
}

void appendUnused(ScanResult& into, ScanResult& unused) {
    for (auto* list : {&unused.plugins, &unused.legacyDisabled}) {
        for (auto& record : *list) {
            record.state = BundleState::unused;
        }
        appendMoving(into.unused, *list);
    }
    for (auto& item : unused.dataItems) {
        item.state = BundleState::unused;
    }
    appendMoving(into.unusedDataItems, unused.dataItems);
    appendMoving(into.unreadableFolders, unused.unreadableFolders);
}

} // namespace

ScanResult PluginScanner::scan() const {
    return scan(BundleReading::defaultThreads());
}

ScanResult PluginScanner::scan(std::size_t threads) const {
    ScanResult result;
    for (const auto& root : roots_) {
        if (fileSystem::isDirectory(root.url.path())) {
            FolderScan(root, result).scan(root.url);
        }
        const FileURL unusedFolder = root.unusedURL();
        if (fileSystem::isDirectory(unusedFolder.path())) {
            ScanResult unused = scanFolder(unusedFolder, root);
            appendUnused(result, unused);
        }
    }
    // The walk decides by names alone; the bundles it found are read afterwards, in parallel.
    std::vector<BundleRecord*> records;
    records.reserve(result.plugins.size() + result.legacyDisabled.size() + result.unused.size());
    for (auto* list : {&result.plugins, &result.legacyDisabled, &result.unused}) {
        for (auto& record : *list) {
            records.push_back(&record);
        }
    }
    BundleReading::readAll(records, threads);
    return result;
}

} // namespace td

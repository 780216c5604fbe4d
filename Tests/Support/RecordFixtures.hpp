/*
 * `Bundle` derives one `BundleRecord` from a path in its constructor; chained setters then
 * overwrite single fields, and the result is taken by conversion or through `record()`. A setter
 * assigns just its own field and derives nothing again, so a new stem leaves the URL and the
 * format as they were. `dataItem` applies the same path rule for the scope in one call. The
 * `pathsOf` overloads flatten URLs or records to strings in their given order, so that a test can
 * compare a whole result at once.
 */
#pragma once
// Builders of bundle records and data items for the tests of every module that works on records
// (catalog, issues, inventory, file operations, update reports). A record's format and stem come
// from its file name, its scope from its path (under /Users it is the user's); it is a usable arm64
// plug-in unless a setter says otherwise.

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/DataItem.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "TDCore/Records/RecordList.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td::testing {

class Bundle {
public:
    explicit Bundle(std::string_view path) {
        record_.url = FileURL(path);
        record_.scope = path.starts_with("/Users/") ? RootScope::user : RootScope::system;
        std::string name = record_.url.lastPathComponent();
        // The suffix comes off before the formats are matched: "X.vst3.disabled" is looked up as
        // "X.vst3" and marked legacyDisabled. The URL keeps its full name.
        if (name.ends_with(".disabled")) {
            name.resize(name.size() - std::string_view(".disabled").size());
            record_.state = BundleState::legacyDisabled;
        }
        // The loop does not stop at a match, so a later matching format would win; without a match
        // the format and stem keep the record's defaults.
        for (const PluginFormat format : allCases<PluginFormat>()) {
            if (const auto stem = stemOfPluginFileName(format, name)) {
                record_.format = format;
                record_.fileStem = *stem;
            }
        }
        record_.hasInfoPlist = true;
        record_.hasExecutable = true;
        record_.architectures = {Arch::arm64};
    }

    Bundle& id(std::string bundleID) { return set(record_.bundleID, std::move(bundleID)); }
    Bundle& names(std::vector<std::string> auNames) { return set(record_.auNames, std::move(auNames)); }
    Bundle& version(std::string raw) { return set(record_.rawVersion, std::move(raw)); }
    Bundle& state(BundleState state) { return set(record_.state, state); }
    Bundle& scope(RootScope scope) { return set(record_.scope, scope); }
    Bundle& archs(ArchSet archs) { return set(record_.architectures, archs); }
    Bundle& components(std::vector<AUComponentID> ids) { return set(record_.auComponents, std::move(ids)); }
    Bundle& classIDs(std::vector<std::string> ids) { return set(record_.vst3ClassIDs, std::move(ids)); }
    Bundle& stem(std::string stem) { return set(record_.fileStem, std::move(stem)); }
    Bundle& noInfoPlist() { return set(record_.hasInfoPlist, false); }
    Bundle& noExecutable() { return set(record_.hasExecutable, false); }

    // Implicit, so that a setter chain can stand where a record is expected. This gives a copy,
    // while `record()` refers into the builder and must not outlive it.
    operator BundleRecord() const { return record_; }
    const BundleRecord& record() const { return record_; }

private:
    // Returns the builder by reference, so a chain on a temporary is valid until the end of the
    // full expression.
    template <class Field, class Value>
    Bundle& set(Field& field, Value&& value) {
        field = std::forward<Value>(value);
        return *this;
    }
    BundleRecord record_;
};

inline DataItem dataItem(std::string_view path, bool isDirectory, PluginFormat format = PluginFormat::vst3,
                         BundleState state = BundleState::active) {
    return DataItem{FileURL(path), format, path.starts_with("/Users/") ? RootScope::user : RootScope::system,
                    isDirectory, state};
}

inline std::vector<std::string> pathsOf(const std::vector<FileURL>& urls) {
    std::vector<std::string> out;
    for (const auto& url : urls) {
        out.push_back(url.path());
    }
    return out;
}

inline std::vector<std::string> pathsOf(const RecordList& records) {
    std::vector<std::string> out;
    for (const auto& record : records) {
        out.push_back(record.url.path());
    }
    return out;
}

// The pointers are dereferenced unchecked, so none may be null.
inline std::vector<std::string> pathsOf(const std::vector<const BundleRecord*>& records) {
    std::vector<std::string> out;
    for (const BundleRecord* record : records) {
        out.push_back(record->url.path());
    }
    return out;
}

} // namespace td::testing

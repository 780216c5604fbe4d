#pragma once
// One product of one vendor: all of its files, in every format and state, with the summaries
// that pages and reports read (formats present and in use, installed version, disagreement).

#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Records/EnumSet.hpp"
#include "TDCore/Records/PluginFormat.hpp"
#include "TDCore/Records/RecordList.hpp"
#include "TDCore/Records/Version.hpp"

#include <optional>
#include <string>
#include <vector>

namespace td {

using FormatSet = EnumSet<PluginFormat>;

struct Product {
    /// The product ID: the vendor key, "|" and the product key.
    std::string id;
    std::string vendorKey;
    /// The display name.
    std::string name;
    /// The product's files sorted by path in plain order; never empty. They refer to the records
    /// of the scan the catalog was built from.
    RecordList bundles;

    /// The formats of all files, whatever their state.
    FormatSet formats() const;
    /// The formats of the active files (not unused, not turned off).
    FormatSet activeFormats() const;
    /// The highest version among all files that have one, whatever their state.
    std::optional<Version> latestInstalledVersion() const;
    /// The version of the file whose version counts for the product.
    std::optional<Version> productVersion() const;
    /// The shown part of that file's version text.
    std::optional<std::string> productVersionDisplay() const;
    /// Whether the highest versions of the active files of two formats are different releases.
    bool versionsDiffer() const;

private:
    /// The active files with a version; when there are none, all files with a version.
    std::vector<const BundleRecord*> versionedBundles() const;
    const BundleRecord* versionSource() const;
};

} // namespace td

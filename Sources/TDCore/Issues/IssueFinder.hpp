#pragma once
// The issues of one scan: plug-ins installed twice, files that claim one plug-in ID, Intel-only
// files, files turned off the old way, files that are no plug-ins and data left without its
// plug-in. The files of each issue and their order are part of its stored identifier, so every
// rule here is deterministic.

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Catalog/ScanOwners.hpp"
#include "TDCore/Issues/PluginIssue.hpp"
#include "TDCore/Issues/PluginKeys.hpp"
#include "TDCore/Records/BundleRecord.hpp"
#include "TDCore/Scanning/ScanResult.hpp"

#include <vector>

namespace td::IssueFinder {

/// All issues of a scan: installed twice, same plug-in ID, Intel only, legacy disabled, not a
/// plug-in, orphan data, in that order.
std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog);
/// The same with the owners of the data items of `scan` already found among its bundles.
std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog,
                              const DataOwnership::ScanOwners& owners);
/// The same with the keys of the scan's plug-ins already gathered.
std::vector<PluginIssue> find(const ScanResult& scan, const Catalog& catalog,
                              const DataOwnership::ScanOwners& owners, const PluginKeys& keys);
/// Plug-ins of one format, vendor and name key; sorted by the path of each issue's first file.
std::vector<PluginIssue> installedTwice(const std::vector<BundleRecord>& records, const Catalog& catalog);
/// Plug-ins that share an Audio Unit component ID or VST3 class ID and are not already one of the
/// given installed-twice issues; sorted by their lists of paths.
std::vector<PluginIssue> samePluginID(const std::vector<BundleRecord>& records,
                                      const std::vector<PluginIssue>& excluding);
/// Data folders and Acustica data files of the plug-in folders that no bundle owns.
std::vector<PluginIssue> orphanData(const ScanResult& scan);
std::vector<PluginIssue> orphanData(const ScanResult& scan, const DataOwnership::ScanOwners& owners);
/// The records' URLs, newest version first; among equal versions system before user, then by path.
std::vector<FileURL> newestFirst(const std::vector<BundleRecord>& records);

} // namespace td::IssueFinder

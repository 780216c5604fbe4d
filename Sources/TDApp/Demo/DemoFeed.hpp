#pragma once
// The sandbox's version list: a signed list built from the plug-ins of the sandbox's inventory and
// seven canned outside applications, written straight into the version-list cache, with fake
// application bundles for those applications in the sandbox home's Applications folder.

#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDUpdates/VersionList/Date.hpp"

#include <string>
#include <string_view>

namespace td::UpdatesDemo {

/// Writes the fake bundles into "home/Applications" beside `feedCache`, then the list, signed with
/// the demo key, atomically into `feedCache`. Throws the first failure (std::filesystem's errors
/// for folders and files, the list's errors for sealing); what was written before it stays.
void seed(const FileURL& feedCache, const Inventory& inventory, Date now);
/// The same for the environment's version-list cache (a sandbox's "feed.json").
void seed(const AppEnvironment& environment, const Inventory& inventory, Date now);

/// The next version of a version text: its trailing run of digits counted up by one and padded
/// to the run's length ("1.2.9" → "1.2.10", "007" → "008"); ".1" appended when the text ends in no
/// digits or in a run too large to count up ("1.0b" → "1.0b.1").
std::string bump(std::string_view version);

} // namespace td::UpdatesDemo

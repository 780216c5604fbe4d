#pragma once
// The installed copies of the applications of a catalog, found through a locator.

#include "TDApp/Updates/AppLocator.hpp"
#include "TDApp/Updates/InstalledApp.hpp"
#include "TDUpdates/VersionList/FeedApp.hpp"

#include <map>
#include <string>
#include <vector>

namespace td::InstalledApps {

/// For each entry by key, each of its bundle identifiers and each bundle located for it: the
/// bundle, when its property list has a version text and, for an entry with a major version, that
/// text's first number is the major. A bundle is listed once per entry. Sorted by the
/// application's name, then by path. Never fails; an empty catalog asks the locator nothing.
std::vector<InstalledApp> find(const std::map<std::string, FeedApp>& catalog, const AppLocator& locator);

} // namespace td::InstalledApps

#pragma once
// The library database's schema, one script per schema version. The texts are stored by SQLite as
// written and compared by text, so they never change; a new version adds a script.

#include <string_view>

namespace td::StoreSchema {

/// The schema version the store brings every database to.
inline constexpr int currentVersion = 2;

/// Version 1: the journal (batches, operations and their indexes), scans, sizes, ignored issues.
extern const std::string_view version1;
/// Version 2: hand-set versions, skipped versions and submitted products.
extern const std::string_view version2;

} // namespace td::StoreSchema

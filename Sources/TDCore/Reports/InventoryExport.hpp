#pragma once
// The plug-in list as a text document: CSV (a row per file), plain text (a line per product)
// and XML (a file element per file inside product and brand elements). Pure functions.

#include "TDCore/Catalog/Catalog.hpp"
#include "TDCore/Records/CanonicalText.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace td {

class Inventory;

/// Sizes in bytes by a file's path text, as the library model measures them.
using SizeTable = TextMap<std::int64_t>;

namespace InventoryExport {

std::string csv(const Catalog& catalog, const SizeTable& sizes, bool includePaths);
std::string plainText(const Catalog& catalog);
std::string xml(const Catalog& catalog, const SizeTable& sizes, bool includePaths);

std::string csv(const Inventory& inventory, const SizeTable& sizes, bool includePaths);
std::string plainText(const Inventory& inventory);
std::string xml(const Inventory& inventory, const SizeTable& sizes, bool includePaths);

/// One CSV field, quoted when it holds a comma, a double quote or a line break.
std::string field(std::string_view text);
/// One XML attribute value, escaped; control characters and U+FFFE/U+FFFF dropped.
std::string attribute(std::string_view text);

} // namespace InventoryExport
} // namespace td

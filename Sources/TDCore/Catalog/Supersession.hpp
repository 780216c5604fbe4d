#pragma once
// Which installed product of a vendor is superseded by a newer product installed beside it,
// from a built-in table of successors and the successor table of the version list.

#include "TDCore/Catalog/Catalog.hpp"

#include <map>
#include <string>

namespace td::Supersession {

/// Vendor key → product key → the product key of its successor within the same vendor.
using SuccessorPairs = std::map<std::string, std::map<std::string, std::string>>;

/// The built-in successor pairs.
const SuccessorPairs& table();

/// Product ID of each superseded product of the catalog → product ID of the last installed and
/// active product along its chain of successors. `extra` adds to and overrides the built-in pairs.
std::map<std::string, std::string> successors(const Catalog& catalog, const SuccessorPairs& extra = {});

} // namespace td::Supersession

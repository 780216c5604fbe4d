#pragma once
// Which of the products asked about a product name found on a page or in an answer belongs to,
// by a comparison key: the name without variant, build and format suffixes, without a leading
// vendor name, in lower case without white space, "_" and "-". An ambiguous name matches nothing.

#include "TDUpdates/Finding/ProductQuery.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::ProductMatcher {

/// Key (a matcher key, or the name key of a raw name) to product ID.
using Aliases = std::map<std::string, std::string, std::less<>>;

std::string key(std::string_view name, std::string_view vendorName);

/// The query `name` belongs to: through `aliases` when there are any (names are then not
/// compared), else the one query whose name has the same key; none when none or several do.
std::optional<ProductQuery> match(std::string_view name, std::string_view vendorName,
                                  const std::vector<ProductQuery>& among, const Aliases& aliases);

} // namespace td::ProductMatcher

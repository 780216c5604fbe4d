#pragma once
// Tells the maker's backend which installed plug-in products the version list does not know:
// the choice of the products and their upload in batches. Keeps no state and records nothing.

#include "TDApp/Updates/SubmissionItem.hpp"
#include "TDApp/Updates/UpdateReport.hpp"
#include "TDCore/Catalog/Catalog.hpp"
#include "TDUpdates/HTTP/HTTPFetching.hpp"
#include "TDUpdates/HTTP/URL.hpp"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace td::SubmissionSender {

/// Items per request.
inline constexpr std::size_t batchSize = 200;

/// One item for each row of the report that is not in the version list's catalog and was not
/// submitted before, in report order; rows whose product is not in `catalog` or whose brand is the
/// unknown vendor give none.
std::vector<SubmissionItem> candidates(const UpdateReport& report, const Catalog& catalog,
                                       const std::set<std::string>& alreadySent);

/// POSTs the items in batches of `batchSize`, one after the other, each with the anonymous key in
/// "apikey" and "Authorization" (and nowhere else). Stops at the first answer outside 2xx and
/// throws it as `SourceError::http` with the endpoint's host; a transport failure is thrown as the
/// fetcher reports it. An empty list sends nothing.
void send(const std::vector<SubmissionItem>& items, const URL& endpoint, const std::string& anonKey,
          const HTTPFetching& fetcher);

} // namespace td::SubmissionSender

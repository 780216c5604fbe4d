#pragma once
// The maker's fixed addresses for the version list and the submission of unknown plug-ins, and the
// backend's access token. The hosts and the token come from the build's configuration.

#include "TDUpdates/HTTP/URL.hpp"

#include <string_view>

namespace td::FeedEndpoint {

/// "https://<web host>/software/tandrel/feed.json", built once, at first use.
const URL& feedURL();
/// "https://<backend host>/rest/v1/rpc/tandrel_submit_plugins", built once, at first use.
const URL& submitURL();
/// The backend's anonymous access token, sent with every submission.
std::string_view anonKey() noexcept;

} // namespace td::FeedEndpoint

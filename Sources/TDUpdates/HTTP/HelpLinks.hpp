#pragma once
// The help pages on the maker's web server that the Help menu opens.

#include "TDUpdates/HTTP/URL.hpp"

namespace td::HelpLinks {

/// "https://<web host>/software/tandrel/manual", built once, at first use.
const URL& manualURL();
/// "https://<web host>/software/support", built once, at first use.
const URL& supportURL();

} // namespace td::HelpLinks

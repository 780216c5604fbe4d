#pragma once
// Which addresses the release-notes sheet opens at all, and what it does with each navigation of
// its web view: show it, hand it to the default browser, or cancel it. Only web addresses
// ("https", and "http" for the browser) and clicked mail links ever leave the sheet; every other
// scheme is cancelled.

#include "TDApp/ReleaseNotes/ReleaseNotesNavigation.hpp"
#include "TDUpdates/HTTP/URL.hpp"

#include <optional>
#include <string_view>

namespace td::ReleaseNotesPolicy {

/// Whether a notes link may be opened in the sheet: an "https" address with a host.
bool canShow(const URL& url);

/// Whether two addresses are on one site: their hosts, lower-cased and without one leading "www.",
/// are equal or one is a subdomain of the other. An address without a host is on no site.
bool sameSite(const URL& a, const URL& b);

/// The decision for one navigation to the address `target` as the web view writes it (none when
/// it gives no address; also "about:", "data:" or "blob:" addresses), started by a click on a link
/// or not, in the main frame or a sub-frame, within the sheet opened for `page`. A clicked
/// "mailto:" link in the main frame is handed on (`openInBrowser`).
ReleaseNotesNavigation decide(std::optional<std::string_view> target, bool linkClicked, bool mainFrame,
                              const URL& page);

} // namespace td::ReleaseNotesPolicy

#pragma once
// The desktop as the windows reach it: web addresses opened in the browser, files revealed in the
// file manager, applications looked up and opened. Every page goes through this interface, so that
// only web addresses ever reach the system and tests can record what would have been opened.

#include "TDPlatform/FileURL.hpp"

#include <QUrl>
#include <optional>
#include <string>
#include <vector>

namespace td {

/// Which schemes a link may have: web pages only, or also a mail address where the page's own
/// link asks for one.
enum class LinkScope { web, webOrMail };

class Workspace {
public:
    virtual ~Workspace() = default;

    /// Hands `url` to the system when its scheme is http or https (or mailto within
    /// `LinkScope::webOrMail`) and it names a place; refuses every other address. Returns whether
    /// the address was handed on.
    virtual bool open(const QUrl& url, LinkScope scope = LinkScope::web) = 0;
    /// Shows the files in the file manager, selected; an empty list shows nothing.
    virtual void reveal(const std::vector<FileURL>& files) = 0;
    /// The installed application bundle with `bundleID`, or none. Searches the disk: called when
    /// the facts a page shows are gathered, never while a page is built.
    virtual std::optional<FileURL> applicationURL(const std::string& bundleID) const = 0;
    /// Opens the application bundle at `url`.
    virtual void openApplication(const FileURL& url) = 0;
};

/// Whether `open` may hand `url` to the system under `scope`.
bool isOpenable(const QUrl& url, LinkScope scope);

} // namespace td

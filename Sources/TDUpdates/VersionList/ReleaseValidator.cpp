/*
 * Checks found releases and installers, and returns a copy of what passes or nothing at all. The
 * two gates work independently: clean judges the version and the page links, cleanInstaller judges
 * the address, file name and size. Both rest on the same host test, which wants HTTPS and compares
 * lower-cased hosts, and on the same reading of extensions, by which an installer's extension
 * rules an address out as a page. No state is kept, so the order of calls does not matter.
 */
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

#include "TDPlatform/PercentEscapes.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <array>

namespace td::ReleaseValidator {
namespace {

// Entries are lower case and without the dot, because extensionOf returns that form and the
// comparison is exact.
constexpr std::array<std::string_view, 8> installerExtensions = {"dmg", "pkg", "mpkg", "zip",
                                                                 "exe", "msi", "7z",   "rar"};
constexpr std::size_t maximumFileNameLength = 200;

bool isInstallerExtension(std::string_view extension) {
    return std::find(installerExtensions.begin(), installerExtensions.end(), extension) !=
           installerExtensions.end();
}

// Narrower than the list above: "zip" or "exe" is recognised as an installer but is not accepted
// for offering.
bool isAcceptedInstallerExtension(std::string_view extension) {
    return extension == "dmg" || extension == "pkg";
}

/// The extension of a file name: what follows its last ".", lower-cased; empty when there is none
/// or when the only "." begins the name.
std::string extensionOf(std::string_view name) {
    // "App.tar.GZ" gives "gz", while "name." gives an empty text because nothing follows the dot.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return text::lowercased(name.substr(dot + 1));
}

/// The last component of a path, without trailing "/".
std::string_view lastComponent(std::string_view path) {
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// The extension of the address's last path component, read with its escapes decoded.
std::string pathExtension(const URL& url) {
    // Decoding comes before splitting, so an escaped character counts like a plain one:
    // "app%2Edmg" has the extension "dmg".
    return extensionOf(lastComponent(text::percentDecoded(url.path())));
}

bool isHTTPSWithHost(const URL& url) {
    return text::lowercased(url.scheme()) == "https" && !url.host().empty();
}

} // namespace

bool isVersion(std::string_view input) {
    constexpr std::size_t maximumParts = 6;
    constexpr std::size_t maximumDigits = 6;
    const std::string_view version = text::trimmingWhitespace(input);
    std::size_t parts = 0;
    std::size_t start = 0;
    // Each pass takes the digits up to the next dot. "1.2.3" ends as true after three parts;
    // "1..2", "1." and an empty text fail on an empty part.
    while (true) {
        const auto dot = version.find('.', start);
        const std::string_view part =
            version.substr(start, dot == std::string_view::npos ? dot : dot - start);
        ++parts;
        if (parts > maximumParts || part.empty() || part.size() > maximumDigits ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

bool isOnDomain(const URL& url, const std::vector<std::string>& domains) {
    if (!isHTTPSWithHost(url)) {
        return false;
    }
    const std::string host = text::lowercased(url.host());
    return std::any_of(domains.begin(), domains.end(), [&](const std::string& entry) {
        // An empty entry would make every host that ends in "." one of the vendor's.
        if (entry.empty()) {
            return false;
        }
        const std::string domain = text::lowercased(entry);
        return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                                  host[host.size() - domain.size() - 1] == '.');
    });
}

bool isInstallerFile(const URL& url) {
    return isInstallerExtension(pathExtension(url));
}

bool isInstallerHost(const URL& url, const std::vector<std::string>& domains,
                     const std::vector<std::string>& installerDomains) {
    if (!isHTTPSWithHost(url)) {
        return false;
    }
    if (isOnDomain(url, domains)) {
        return true;
    }
    const std::string host = text::lowercased(url.host());
    // Unlike the vendor's domains, these entries match the whole host only, so a subdomain of a
    // listed host needs an entry of its own.
    return std::any_of(installerDomains.begin(), installerDomains.end(),
                       [&](const std::string& entry) { return text::lowercased(entry) == host; });
}

std::optional<FoundRelease> clean(const FoundRelease& release, const std::vector<std::string>& domains) {
    const std::string_view version = text::trimmingWhitespace(release.rawVersion);
    if (!isVersion(version)) {
        return std::nullopt;
    }
    const auto isPage = [&](const URL& url) { return isOnDomain(url, domains) && !isInstallerFile(url); };
    // A missing download link is accepted, but a bad one rejects the whole release; a bad notes
    // link below costs only that link.
    if (release.downloadURL && !isPage(*release.downloadURL)) {
        return std::nullopt;
    }
    auto notes = release.releaseNotesURL;
    if (notes && !isPage(*notes)) {
        notes.reset();
    }
    return FoundRelease{std::string(version), release.downloadURL, std::move(notes), release.installer};
}

std::optional<FoundInstaller> cleanInstaller(const FoundInstaller& installer,
                                             const std::vector<std::string>& domains,
                                             const std::vector<std::string>& installerDomains) {
    if (!isInstallerHost(installer.url, domains, installerDomains)) {
        return std::nullopt;
    }
    const std::string urlExtension = pathExtension(installer.url);
    // Only a known extension outside the accepted two is refused here. An address without an
    // extension, such as a download script, passes, and the file name then has to show the type.
    if (isInstallerExtension(urlExtension) && !isAcceptedInstallerExtension(urlExtension)) {
        return std::nullopt;
    }
    const std::string_view name = installer.fileName;
    // The name must be one plain component: no leading dot, no "/" or ":". Its length is counted
    // in characters, not bytes.
    if (!isAcceptedInstallerExtension(extensionOf(lastComponent(name))) || name.starts_with('.') ||
        name.find('/') != std::string_view::npos || name.find(':') != std::string_view::npos ||
        text::characters(name).size() > maximumFileNameLength || text::containsControlCharacter(name)) {
        return std::nullopt;
    }
    // An unknown size is acceptable, a size of zero or less is not.
    if (installer.size && *installer.size <= 0) {
        return std::nullopt;
    }
    return installer;
}

} // namespace td::ReleaseValidator

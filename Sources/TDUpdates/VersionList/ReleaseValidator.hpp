#pragma once
// The rules that decide whether a found version may be shown and an installer offered: a version is
// a short dotted number, every link is HTTPS on one of the vendor's own domains, and an installer
// comes from those domains or from a host the vendor lists exactly, under a plain disk-image or
// package name.

#include "TDUpdates/HTTP/URL.hpp"
#include "TDUpdates/VersionList/FoundRelease.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::ReleaseValidator {

/// One to six parts of one to six ASCII digits, joined by "."; white space around it is allowed.
bool isVersion(std::string_view text);
/// HTTPS, and the host (letter case ignored) is one of `domains` or lies beneath one of them.
bool isOnDomain(const URL& url, const std::vector<std::string>& domains);
/// The address's path ends in an installer's extension (dmg, pkg, mpkg, zip, exe, msi, 7z, rar).
bool isInstallerFile(const URL& url);
/// HTTPS, and the host is on one of `domains` or is exactly one of `installerDomains`.
bool isInstallerHost(const URL& url, const std::vector<std::string>& domains,
                     const std::vector<std::string>& installerDomains);

/// The release with its version trimmed and a notes link that is not on the vendor's domains (or
/// that names an installer file) dropped; none when the version is no version or the download
/// link is not a page on the vendor's domains. The installer is passed on unexamined.
std::optional<FoundRelease> clean(const FoundRelease& release, const std::vector<std::string>& domains);
/// `installer` itself when its address, its file name and its size may be offered; else none.
std::optional<FoundInstaller> cleanInstaller(const FoundInstaller& installer,
                                             const std::vector<std::string>& domains,
                                             const std::vector<std::string>& installerDomains);

} // namespace td::ReleaseValidator

#pragma once
// The real installer check: runs the system's signature tools on a package, or on a disk image
// and, when the image itself is unsigned, on the packages and applications at its top level,
// with the image attached read-only under a private mount folder for the time of the check.

#include "TDApp/Installers/CommandRunning.hpp"
#include "TDApp/Installers/InstallerVerifying.hpp"
#include "TDPlatform/FileURL.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class InstallerVerifier final : public InstallerVerifying {
public:
    InstallerVerifier(std::shared_ptr<const CommandRunning> runner, FileURL mountRoot);

    const FileURL& mountRoot() const noexcept { return mountRoot_; }

    VerificationResult verify(const FileURL& file, const std::vector<std::string>& teamIDs) const override;

    // Reading the tools' output.

    /// The first non-empty line, spaces and tabs trimmed at both ends; empty when there is none.
    static std::string firstLine(std::string_view output);
    /// The rest of the first line that begins with "source=", untrimmed; none without such a line.
    static std::optional<std::string> source(std::string_view output);
    /// The reason of an assessment: the source line, else the first line.
    static std::string reason(std::string_view output);
    /// The team ID of the first "Developer ID Installer: <name> (<ID>)" signer line of pkgutil.
    static std::optional<std::string> installerSigner(std::string_view output);
    /// Whether hdiutil's image information (a property list) asks for a licence agreement.
    static bool asksForLicense(std::string_view output);

private:
    VerificationResult checkPackage(const std::string& path, const std::vector<std::string>& teamIDs) const;
    VerificationResult checkImage(const std::string& path, const std::vector<std::string>& teamIDs) const;
    VerificationResult checkUnsignedImage(const std::string& path,
                                          const std::vector<std::string>& teamIDs) const;
    VerificationResult checkContents(const std::string& mountFolder,
                                     const std::vector<std::string>& teamIDs) const;
    VerificationResult checkApp(const std::string& path, const std::vector<std::string>& teamIDs) const;
    VerificationResult gatekeeper(const std::vector<std::string>& arguments) const;
    std::optional<std::string> team(const std::string& path) const;

    std::shared_ptr<const CommandRunning> runner_;
    FileURL mountRoot_;
};

} // namespace td

#pragma once
// The check of a downloaded installer against the vendor's signing teams, before it is offered.

#include "TDApp/Installers/VerificationFailure.hpp"
#include "TDPlatform/FileURL.hpp"

#include <string>
#include <vector>

namespace td {

class InstallerVerifying {
public:
    virtual ~InstallerVerifying() = default;

    /// Verifies `file` against the allowed team IDs (exact, case-sensitive text). Blocks while
    /// tools run; never throws: every outcome, a tool that cannot run included, is a result.
    virtual VerificationResult verify(const FileURL& file, const std::vector<std::string>& teamIDs) const = 0;

protected:
    InstallerVerifying() = default;
    InstallerVerifying(const InstallerVerifying&) = default;
    InstallerVerifying& operator=(const InstallerVerifying&) = default;
};

} // namespace td

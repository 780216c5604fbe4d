#pragma once
// The installer as the app model reaches it: the helper's status, its installation, and the
// page where the user approves it.

#include "TDHelperKit/HelperStatus.hpp"

namespace td {

class HelperInstalling {
public:
    virtual ~HelperInstalling() = default;
    /// Never fails.
    virtual HelperStatus status() = 0;
    /// Throws the service manager's registration error (`ServiceManagerError`).
    virtual void install() = 0;
    virtual void openApprovalSettings() = 0;
};

} // namespace td

#pragma once
// The running applications as the confirmation needs them: their bundle identifiers.

#include <string>
#include <vector>

namespace td {

class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    /// The bundle identifiers of the applications running now, in no particular order.
    virtual std::vector<std::string> bundleIdentifiers() const = 0;

protected:
    RunningApplications() = default;
    RunningApplications(const RunningApplications&) = default;
    RunningApplications& operator=(const RunningApplications&) = default;
};

} // namespace td

#pragma once
// How the last sending of unknown plug-ins to the maker's backend ended, kept in memory so that the
// updates page can tell a send that went through from one that failed.

namespace td {

enum class SubmissionOutcome {
    /// Every unknown plug-in that can be sent has been sent (now or before).
    sent,
    /// The backend could not be reached or refused the names; nothing was recorded as sent.
    failed,
};

} // namespace td

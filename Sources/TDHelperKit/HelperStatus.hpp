#pragma once
// In which state the helper daemon is, as the application tells the user.

#include <string>
#include <variant>

namespace td {

class HelperStatus {
public:
    enum class Case { unavailable, notInstalled, needsApproval, enabled, outdated };

    /// `notInstalled`: what is assumed before the installer has been asked.
    HelperStatus() : HelperStatus(Case::notInstalled) {}

    /// Registered and enabled, but it gave no answer; the text says why.
    static HelperStatus unavailable(std::string text) {
        return HelperStatus(Case::unavailable, std::move(text));
    }
    static HelperStatus notInstalled() { return HelperStatus(Case::notInstalled); }
    static HelperStatus needsApproval() { return HelperStatus(Case::needsApproval); }
    /// It answered with this build's protocol version.
    static HelperStatus enabled() { return HelperStatus(Case::enabled); }
    /// It answered with another protocol version.
    static HelperStatus outdated() { return HelperStatus(Case::outdated); }

    Case kind() const noexcept { return case_; }
    /// The text of `unavailable`; empty otherwise.
    const std::string& text() const noexcept { return text_; }

    friend bool operator==(const HelperStatus&, const HelperStatus&) = default;

private:
    explicit HelperStatus(Case kind, std::string text = {}) : case_(kind), text_(std::move(text)) {}

    Case case_;
    std::string text_;
};

enum class HelperInstallMode { serviceManagement, launchd };

} // namespace td

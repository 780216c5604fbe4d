#pragma once
// Why an installer did not pass verification: a case with the text that some cases carry (the
// team found, the refusal's reason, the failing tool's first line).

#include <optional>
#include <string>

namespace td {

class VerificationFailure {
public:
    enum class Case {
        wrongTeam,
        rejectedByGatekeeper,
        toolFailed,
        unsupportedType,
        notSigned,
        nothingToCheck,
        licenseRequired,
    };

    /// Signed, but by a team that is not allowed; `found` is the team ID read from the signature.
    static VerificationFailure wrongTeam(std::string found) { return {Case::wrongTeam, std::move(found)}; }
    /// The strict signature check or the system's assessment refused the file.
    static VerificationFailure rejectedByGatekeeper(std::string reason) {
        return {Case::rejectedByGatekeeper, std::move(reason)};
    }
    /// A disk-image step could not be carried out.
    static VerificationFailure toolFailed(std::string text) { return {Case::toolFailed, std::move(text)}; }
    static VerificationFailure unsupportedType() { return {Case::unsupportedType, {}}; }
    static VerificationFailure notSigned() { return {Case::notSigned, {}}; }
    static VerificationFailure nothingToCheck() { return {Case::nothingToCheck, {}}; }
    static VerificationFailure licenseRequired() { return {Case::licenseRequired, {}}; }

    Case kind() const noexcept { return case_; }
    /// The payload of `wrongTeam`, `rejectedByGatekeeper` and `toolFailed`; empty for the others.
    const std::string& text() const noexcept { return text_; }

    friend bool operator==(const VerificationFailure&, const VerificationFailure&) = default;

private:
    VerificationFailure(Case kind, std::string text) : case_(kind), text_(std::move(text)) {}

    Case case_;
    std::string text_;
};

/// The outcome of a verification: nothing when the installer passed, else why it did not.
using VerificationResult = std::optional<VerificationFailure>;

} // namespace td

#pragma once
// Why an installer download ended without a usable file. A rejected file (wrong size, failed
// verification) also says what became of it, so that no text claims a move that did not happen.

#include "TDApp/Installers/VerificationFailure.hpp"

#include <cstdint>

namespace td {

/// What became of a downloaded file that was rejected.
enum class RejectedFileFate {
    /// Moved to the Trash.
    movedToTrash,
    /// The move to the Trash failed; the file was deleted instead.
    removed,
    /// Neither worked: the file is still in the downloads folder.
    leftInFolder,
};

class DownloadFailure {
public:
    enum class Case { notEnoughSpace, verification, network, sizeMismatch };

    /// Before the transfer: the volume has fewer free bytes than the download needs.
    static DownloadFailure notEnoughSpace(std::int64_t needed, std::int64_t available) {
        DownloadFailure failure(Case::notEnoughSpace);
        failure.needed_ = needed;
        failure.available_ = available;
        return failure;
    }
    /// The verifier rejected the finished file.
    static DownloadFailure verification(VerificationFailure reason,
                                        RejectedFileFate fate = RejectedFileFate::movedToTrash) {
        DownloadFailure failure(Case::verification);
        failure.verification_ = std::move(reason);
        failure.fate_ = fate;
        return failure;
    }
    /// Every other failure: an unsafe name or address, the folder, the transfer, the answer.
    static DownloadFailure network() { return DownloadFailure(Case::network); }
    /// The received size differs from the list's size or from the announced length.
    static DownloadFailure sizeMismatch(RejectedFileFate fate = RejectedFileFate::movedToTrash) {
        DownloadFailure failure(Case::sizeMismatch);
        failure.fate_ = fate;
        return failure;
    }

    Case kind() const noexcept { return case_; }
    /// The bytes needed and free of `notEnoughSpace`; 0 for the other cases.
    std::int64_t needed() const noexcept { return needed_; }
    std::int64_t available() const noexcept { return available_; }
    /// The verifier's reason of `verification`; none for the other cases.
    const std::optional<VerificationFailure>& verificationFailure() const noexcept { return verification_; }
    /// What became of the file of `verification` and `sizeMismatch`; `movedToTrash` for the others.
    RejectedFileFate fate() const noexcept { return fate_; }

    friend bool operator==(const DownloadFailure&, const DownloadFailure&) = default;

private:
    explicit DownloadFailure(Case kind) : case_(kind) {}

    Case case_;
    std::int64_t needed_ = 0;
    std::int64_t available_ = 0;
    std::optional<VerificationFailure> verification_;
    RejectedFileFate fate_ = RejectedFileFate::movedToTrash;
};

} // namespace td

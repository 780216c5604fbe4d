#pragma once
// Why a signed version list failed to open (or a list failed to seal): a payload format other than
// the one this program reads, an envelope or payload that is not what it must be (or an unusable
// private key), or a signature that does not verify with the given public key.

#include <cstdint>
#include <exception>

namespace td {

class FeedError : public std::exception {
public:
    enum class Case { unsupportedFormat, malformed, badSignature };

    static FeedError unsupportedFormat(std::int64_t format) {
        return FeedError(Case::unsupportedFormat, format);
    }
    static FeedError malformed() { return FeedError(Case::malformed, 0); }
    static FeedError badSignature() { return FeedError(Case::badSignature, 0); }

    Case kind() const noexcept { return case_; }
    /// The format that the payload announced, for `unsupportedFormat`; 0 otherwise.
    std::int64_t format() const noexcept { return format_; }

    const char* what() const noexcept override;

    friend bool operator==(const FeedError& a, const FeedError& b) noexcept {
        return a.case_ == b.case_ && a.format_ == b.format_;
    }

private:
    FeedError(Case kind, std::int64_t format) : case_(kind), format_(format) {}

    Case case_;
    std::int64_t format_;
};

} // namespace td

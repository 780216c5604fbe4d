#pragma once
// Marks a downloaded file with where it came from, so that the desktop can tell it arrived from
// the web. Failures are not reported: a file without the mark is still a usable download.

#include "TDPlatform/FileURL.hpp"

#include <string>

namespace td {

class QuarantineMarking {
public:
    virtual ~QuarantineMarking() = default;

    /// Marks `file` as downloaded from the address `origin` (its text form).
    virtual void markDownloaded(const FileURL& file, const std::string& origin) const = 0;

protected:
    QuarantineMarking() = default;
    QuarantineMarking(const QuarantineMarking&) = default;
    QuarantineMarking& operator=(const QuarantineMarking&) = default;
};

/// The freedesktop convention: the extended attribute "user.xdg.origin.url" holds the address.
class OriginAttributeQuarantine final : public QuarantineMarking {
public:
    static constexpr const char* attributeName = "user.xdg.origin.url";

    void markDownloaded(const FileURL& file, const std::string& origin) const override;
};

} // namespace td

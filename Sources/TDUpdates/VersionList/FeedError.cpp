/*
 * Gives each failure kind a fixed text; a refused format's number is not in it and comes from
 * format().
 */
#include "TDUpdates/VersionList/FeedError.hpp"

namespace td {

const char* FeedError::what() const noexcept {
    switch (case_) {
    case Case::unsupportedFormat:
        return "version list: unsupported format";
    case Case::malformed:
        return "version list: malformed";
    case Case::badSignature:
        return "version list: bad signature";
    }
    return "version list";
}

} // namespace td

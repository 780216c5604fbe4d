#include "TDApp/Installers/QuarantineMarking.hpp"

#include "TDPlatform/ExtendedAttributes.hpp"

namespace td {

void OriginAttributeQuarantine::markDownloaded(const FileURL& file, const std::string& origin) const {
    extendedAttributes::set(file.path(), attributeName, origin); // a file system without them: no mark
}

} // namespace td

/*
 * Sets and reads one extended attribute with the Linux calls that act on a link itself; set hands
 * back the system's error, while get turns failures into an empty result.
 */
#include "TDPlatform/ExtendedAttributes.hpp"

#include <cerrno>
#include <sys/types.h>
#include <sys/xattr.h>

namespace td::extendedAttributes {

std::error_code set(const std::string& path, const std::string& name, std::string_view value) {
    if (::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0) {
        return {};
    }
    return {errno, std::generic_category()};
}

std::optional<std::string> get(const std::string& path, const std::string& name) {
    // The size is asked first and the value read second, so a value that grows in between needs a
    // new round; after four rounds the result is none.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const auto got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            // The value may have shrunk since the size was asked: 10 bytes announced and 6 read
            // leave 6.
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) { // ERANGE: the value grew in between
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace td::extendedAttributes

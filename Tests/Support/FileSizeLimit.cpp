/*
 * Changes the process's soft file-size limit, reading the pair first so that setrlimit keeps the
 * hard one.
 */
#include "Support/FileSizeLimit.hpp"

#include <sys/resource.h>

namespace td::testing {

bool limitFileSize(std::uint64_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace td::testing

/*
 * Closing happens only in reset(); the destructor and move assignment both go through it, and -1
 * stands for holding nothing.
 */
#include "TDPlatform/UniqueFd.hpp"

#include <unistd.h>

namespace td {

UniqueFd::~UniqueFd() {
    reset();
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

int UniqueFd::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset(int fd) noexcept {
    // Resetting to the descriptor already held leaves it open.
    if (fd_ >= 0 && fd_ != fd) {
        ::close(fd_);
    }
    fd_ = fd;
}

} // namespace td

/*
 * Sets the SIGXFSZ action to ignore through sigaction, with an empty mask and no flags.
 */
#include "TDPlatform/ProcessSignals.hpp"

#include <csignal>

namespace td::processSignals {

void ignoreFileSizeLimit() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace td::processSignals

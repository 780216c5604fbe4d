/*
 * OPENSSL_thread_stop acts on its caller, so each thread must call this itself.
 */
#include "TDUpdates/HTTP/OpenSSLThreadState.hpp"

#include <openssl/crypto.h>

namespace td::openssl {

void releaseThreadState() noexcept {
    OPENSSL_thread_stop();
}

} // namespace td::openssl

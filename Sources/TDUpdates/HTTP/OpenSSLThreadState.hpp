#pragma once
// What OpenSSL keeps for each thread that used it (the feed's signatures, libcurl's TLS). A thread
// that Qt's thread pool runs must free it before the pool lets go of the thread: Qt reports a pool
// thread as ended before the thread's own exit clean-up has run, so at the process's end OpenSSL's
// clean-up, which frees every thread's part, could run while a pool thread frees its part again.

namespace td::openssl {

/// Frees the calling thread's OpenSSL state now, instead of at the thread's exit; a later use of
/// OpenSSL on the same thread sets it up again. Cheap when the thread holds none.
void releaseThreadState() noexcept;

} // namespace td::openssl

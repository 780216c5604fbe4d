#pragma once
// A hint that memory is about to be read, so that a walk over records whose parts lie apart on
// the heap waits less for each part: the processor starts loading it while the walk goes on.

namespace td {

/// Starts loading the cache line at `address`; does nothing where the compiler gives no hint.
inline void prefetch(const void* address) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace td

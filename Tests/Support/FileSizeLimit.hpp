#pragma once
// The largest file this process may write (RLIMIT_FSIZE), lowered for a test that runs in a child
// process of its own, such as a death test.

#include <cstdint>

namespace td::testing {

/// Lowers the soft limit to `bytes` for the rest of the process's life; false when it cannot.
bool limitFileSize(std::uint64_t bytes);

} // namespace td::testing

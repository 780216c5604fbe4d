#pragma once
// Reads the bundles a folder walk found, on a bounded set of threads. Each record is filled in
// place, so the result is the one a single thread would give, in the same order.

#include "TDCore/Records/BundleRecord.hpp"

#include <cstddef>
#include <vector>

namespace td::BundleReading {

/// Threads used when the caller names none: one per processor, at most 16.
std::size_t defaultThreads() noexcept;

/// Replaces every record by the bundle reader's record of its URL, format, scope and file stem,
/// keeping its state; with `threads` at most 1, on the calling thread alone.
void readAll(const std::vector<BundleRecord*>& records, std::size_t threads);

} // namespace td::BundleReading

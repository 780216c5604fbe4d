#pragma once
// The architectures of an executable, read from the first bytes of its Mach-O header
// (a thin little-endian header or a universal one).

#include "TDCore/Records/Arch.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace td::MachOHeader {

/// Only this many bytes at the start of an executable are ever read.
inline constexpr std::size_t maximumHeaderBytes = 4096;

/// The architecture of a CPU type: i386, x86_64, arm64 (arm64e too), anything else `other`.
Arch architecture(std::uint32_t cpuType) noexcept;

/// The architectures a header names; empty when the bytes are not a recognised header.
ArchSet architectures(std::string_view bytes) noexcept;

/// `architectures` of the first bytes of the file; empty when it cannot be opened or read.
ArchSet architecturesAtPath(const std::string& path);

} // namespace td::MachOHeader

#pragma once
// Executable architectures and a small set of them.

#include "TDCore/Records/EnumSet.hpp"
#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class Arch { arm64, x86_64, i386, other };

template <>
struct RawValues<Arch> {
    static constexpr RawValueTable<Arch, 4> cases{
        {{Arch::arm64, "arm64"}, {Arch::x86_64, "x86_64"}, {Arch::i386, "i386"}, {Arch::other, "other"}}};
};

/// A set of architectures; iterates in declaration order.
using ArchSet = EnumSet<Arch>;

} // namespace td

/*
 * Recognises a Mach-O file by its first word and collects the CPU types its header names. That
 * word is read as big-endian in every case: universal headers are stored that way, while a
 * little-endian thin header shows up with its magic number reversed, and so the match also settles
 * the byte order of the next fields.
 */
#include "TDCore/Scanning/MachOHeader.hpp"

#include "TDPlatform/FileSystem.hpp"

#include <optional>

namespace td::MachOHeader {
namespace {

constexpr std::uint32_t universalMagic = 0xCAFEBABE;
constexpr std::uint32_t universal64Magic = 0xCAFEBABF;
constexpr std::uint32_t thinMagicSwapped = 0xCEFAEDFE;
constexpr std::uint32_t thin64MagicSwapped = 0xCFFAEDFE;
// A Java class file also starts with 0xCAFEBABE, but its next word holds a version of 45 or more,
// so this limit rejects it.
constexpr std::uint32_t maximumUniversalEntries = 32;

std::optional<std::uint32_t> word(std::string_view bytes, std::size_t offset, bool bigEndian) noexcept {
    // The size is tested first because `bytes.size() - 4` would wrap around to a huge number for
    // shorter input.
    if (bytes.size() < 4 || offset > bytes.size() - 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The step through `unsigned char` prevents sign extension of bytes from 0x80 up. The
        // bytes 01 00 00 07 give 0x01000007 as big-endian and 0x07000001 as little-endian.
        const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]));
        value |= bigEndian ? byte << (8U * (3 - i)) : byte << (8U * i);
    }
    return value;
}

ArchSet universalArchitectures(std::string_view bytes, std::size_t entrySize) noexcept {
    const auto count = word(bytes, 4, true);
    if (!count || *count == 0 || *count > maximumUniversalEntries) {
        return {};
    }
    ArchSet found;
    for (std::size_t i = 0; i < *count; ++i) {
        // The table starts after the magic number and the count, 8 bytes in, and each entry begins
        // with its CPU type. With 20-byte entries the second is at 28. Entries cut off by the end
        // of the bytes are skipped and the others kept.
        if (const auto cpuType = word(bytes, 8 + i * entrySize, true)) {
            found.insert(architecture(*cpuType));
        }
    }
    return found;
}

} // namespace

Arch architecture(std::uint32_t cpuType) noexcept {
    switch (cpuType) {
    case 7:
        return Arch::i386;
    case 0x01000007:
        return Arch::x86_64;
    case 0x0100000C:
        return Arch::arm64;
    default:
        return Arch::other;
    }
}

ArchSet architectures(std::string_view bytes) noexcept {
    bytes = bytes.substr(0, maximumHeaderBytes);
    const auto magic = word(bytes, 0, true);
    if (!magic) {
        return {};
    }
    switch (*magic) {
    case universalMagic:
        return universalArchitectures(bytes, 20);
    case universal64Magic:
        return universalArchitectures(bytes, 32);
    case thinMagicSwapped:
    case thin64MagicSwapped: {
        const auto cpuType = word(bytes, 4, false);
        return cpuType ? ArchSet{architecture(*cpuType)} : ArchSet{};
    }
    default:
        return {};
    }
}

ArchSet architecturesAtPath(const std::string& path) {
    const auto bytes = fileSystem::readPrefix(path, maximumHeaderBytes);
    return bytes ? architectures(*bytes) : ArchSet{};
}

} // namespace td::MachOHeader

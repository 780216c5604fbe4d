/*
 * Feeds hand-built Mach-O headers to the parser, first as strings in memory and then as files on
 * disk, and compares the set of architectures it returns. Input that is cut short, of another kind
 * or impossible to read gives an empty set rather than an error. Limits are tested from both
 * sides, for the number of universal entries and for the byte at which a CPU type is complete.
 */
#include "BundleFixtures.hpp"
#include "TDCore/Scanning/MachOHeader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace td {
namespace {

using namespace td::testing;

// Appending value by value keeps zero bytes, at which a string made from a plain C literal would
// end.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (const unsigned value : values) {
        out.push_back(static_cast<char>(value));
    }
    return out;
}

// Thin headers are read as little-endian: CF FA ED FE is 0xFEEDFACF, and the 07 00 00 01 after it
// is CPU type 0x01000007, x86_64. A CPU type without its own name gives Arch::other, which is not
// the same as the empty set.
TEST(MachOHeader, HeadersYieldTheirArchitectures) {
    const struct {
        const char* name;
        std::string header;
        ArchSet expected;
    } cases[] = {
        {"thin x86_64", bytes({0xCF, 0xFA, 0xED, 0xFE, 0x07, 0x00, 0x00, 0x01}), {Arch::x86_64}},
        {"thin arm64", bytes({0xCF, 0xFA, 0xED, 0xFE, 0x0C, 0x00, 0x00, 0x01}), {Arch::arm64}},
        {"thin i386", bytes({0xCE, 0xFA, 0xED, 0xFE, 0x07, 0x00, 0x00, 0x00}), {Arch::i386}},
        {"thin PowerPC", thinMachO(cpuPowerPC, true), {Arch::other}},
        {"big-endian thin", bytes({0xFE, 0xED, 0xFA, 0xCF, 0x01, 0x00, 0x00, 0x0C}), {}},
        {"universal arm64 and x86_64", universalMachO({cpuARM64, cpuX86_64}), {Arch::arm64, Arch::x86_64}},
        {"universal 64-bit entries",
         universalMachO({cpuX86_64, cpuARM64}, true),
         {Arch::arm64, Arch::x86_64}},
        {"universal x86_64 and i386", universalMachO({cpuX86_64, cpuI386}), {Arch::x86_64, Arch::i386}},
        {"universal with CPU type 18", universalMachO({cpuPowerPC}), {Arch::other}},
        {"universal with 0 entries", universalMachO({}), {}},
        {"empty", "", {}},
        {"three bytes", bytes({0xCA, 0xFE, 0xBA}), {}},
        {"thin magic alone", bytes({0xCF, 0xFA, 0xED, 0xFE}), {}},
        {"thin magic and three bytes", bytes({0xCF, 0xFA, 0xED, 0xFE, 0x0C, 0x00, 0x00}), {}},
        {"universal magic alone", bytes({0xCA, 0xFE, 0xBA, 0xBE}), {}},
        {"text", "#!/bin/sh\necho\n", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MachOHeader::architectures(c.header), c.expected) << c.name;
    }
}

// A count of 33 voids the whole header instead of being cut down to 32.
TEST(MachOHeader, UniversalEntryCountIsBounded) {
    std::string header;
    appendBigEndian(header, 0xCAFEBABE);
    appendBigEndian(header, 33);
    for (int i = 0; i < 33; ++i) {
        std::string entry;
        appendBigEndian(entry, cpuARM64);
        entry.resize(20, '\0');
        header += entry;
    }
    EXPECT_TRUE(MachOHeader::architectures(header).empty()) << "33 entries";

    // Only the big-endian count at offset 4 changes, so the 33rd entry's bytes are still there but
    // no longer counted.
    header.replace(4, 4, bytes({0, 0, 0, 32}));
    EXPECT_EQ(MachOHeader::architectures(header), ArchSet{Arch::arm64}) << "32 entries";
}

TEST(MachOHeader, EntriesBeyondTheBytesAreSkipped) {
    const std::string both = universalMachO({cpuARM64, cpuX86_64});
    // The second entry's CPU type starts at 28; cut inside it.
    EXPECT_EQ(MachOHeader::architectures(both.substr(0, 30)), ArchSet{Arch::arm64});
    // 8 header bytes and one 20-byte entry put the second CPU type at 28 to 31, so 32 bytes are
    // enough without the rest of that entry.
    EXPECT_EQ(MachOHeader::architectures(both.substr(0, 32)), (ArchSet{Arch::arm64, Arch::x86_64}));
    EXPECT_TRUE(MachOHeader::architectures(both.substr(0, 11)).empty());
}

TEST(MachOHeader, FilesThatCannotBeReadYieldNothing) {
    const TemporaryFolder folder;
    const FileURL big = folder.writeFile("Synth", thinMachO(cpuARM64, false, 1 << 20));
    EXPECT_EQ(MachOHeader::architecturesAtPath(big.path()), ArchSet{Arch::arm64});

    // Opening a pipe for reading normally blocks until a writer appears, so a reader that simply
    // waited would hang this test.
    const FileURL pipe = folder / "Pipe";
    ASSERT_EQ(::mkfifo(pipe.path().c_str(), 0644), 0);
    const struct {
        const char* name;
        FileURL url;
    } cases[] = {
        {"missing", folder / "Missing"},
        {"folder", folder.makeFolder("Folder")},
        {"empty", folder.writeFile("Empty")},
        {"pipe without a writer", pipe},
        {"dangling link", folder.makeLink("Dangling", "Nowhere")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(MachOHeader::architecturesAtPath(c.url.path()).empty()) << c.name;
    }
}

} // namespace
} // namespace td

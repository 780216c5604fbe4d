#include "TDHelperKit/HelperSelfTest.hpp"

#include "TDPlatform/ErrorText.hpp"
#include "TDPlatform/SecureFs.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

namespace td::HelperSelfTest {
namespace {

// A fresh random identifier in upper-case 8-4-4-4-12 form.
std::string freshIdentifier() {
    std::random_device source;
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes) {
        byte = static_cast<unsigned char>(source() & 0xff);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        std::array<char, 3> hex{};
        std::snprintf(hex.data(), hex.size(), "%02X", bytes[i]);
        text += hex.data();
    }
    return text;
}

class Report {
public:
    void add(const char* step, const std::optional<std::string>& failure) {
        if (!text_.empty()) {
            text_ += '\n';
        }
        text_ += step;
        text_ += failure ? "=fail " + *failure : "=ok";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Runs a step and returns the reason it failed, none when it succeeded.
template <class Step>
std::optional<std::string> attempt(Step&& step) {
    try {
        step();
        return std::nullopt;
    } catch (const std::system_error& error) {
        return errorText(error.code().value());
    }
}

// Creates the probe bundle and returns its identity, so that later steps act on it alone.
SecureFsEntry create(const FileURL& probeBundle) {
    const SecureDirectory contents =
        SecureDirectory::openCreating(probeBundle.appending("Contents").path(), FolderCreationRule{});
    contents.writeNewFile("x", "probe");
    return SecureDirectory::open(probeBundle.parent().path()).entry(probeBundle.lastPathComponent());
}

// The item at `place` must be the probe: the caller owns the Trash and may put anything there.
void requireProbe(const FileURL& place, const SecureFsEntry& probe) {
    if (!SecureDirectory::open(place.parent().path()).entry(place.lastPathComponent()).isSameFile(probe)) {
        throw std::system_error(ESTALE, std::generic_category());
    }
}

void cleanUp(const FileURL& probeFolder) {
    std::optional<SecureDirectory> parent;
    try {
        parent.emplace(SecureDirectory::open(probeFolder.parent().path()));
        parent->entry(probeFolder.lastPathComponent());
    } catch (const std::system_error& error) {
        if (error.code().value() == ENOENT || error.code().value() == ENOTDIR) {
            return; // nothing there: nothing to clean up
        }
        throw;
    }
    parent->removeTree(probeFolder.lastPathComponent());
}

} // namespace

void changeOwner(const FileURL& item, std::uint32_t uid, std::uint32_t gid,
                 const std::optional<SecureFsEntry>& expected) {
    SecureDirectory::open(item.parent().path()).changeOwnerTree(item.lastPathComponent(), uid, gid, expected);
}

void rename(const FileURL& from, const FileURL& to) {
    const SecureDirectory fromFolder = SecureDirectory::open(from.parent().path());
    const SecureDirectory toFolder = SecureDirectory::open(to.parent().path());
    SecureDirectory::renameExclusive(fromFolder, from.lastPathComponent(), toFolder, to.lastPathComponent());
}

std::string run(std::uint32_t uid, std::uint32_t gid, const FileURL& home, const FileURL& system) {
    const std::string name = "tandrel-selftest-" + freshIdentifier();
    const FileURL probeFolder = system.appending("Library/Audio/Plug-Ins/." + name);
    const FileURL probeBundle = probeFolder.appending("probe.vst3");
    const FileURL trashPlace = home.appending(".Trash/" + name + ".vst3");

    Report report;
    SecureFsEntry probe;
    const auto created = attempt([&] { probe = create(probeBundle); });
    report.add("create", created);
    if (!created) {
        const auto trashedIn = attempt([&] { rename(probeBundle, trashPlace); });
        report.add("trash.in", trashedIn);
        if (!trashedIn) {
            // Between the steps the caller may swap the probe for anything, a hard link to a
            // file of root's included: only the probe itself changes owner, and what comes back
            // must be the probe (whatever came back is removed with the probe folder).
            report.add("chown", attempt([&] { changeOwner(trashPlace, uid, gid, probe); }));
            report.add("trash.out", attempt([&] {
                           rename(trashPlace, probeBundle);
                           requireProbe(probeBundle, probe);
                       }));
        }
    }
    report.add("cleanup", attempt([&] { cleanUp(probeFolder); }));
    return report.text();
}

} // namespace td::HelperSelfTest

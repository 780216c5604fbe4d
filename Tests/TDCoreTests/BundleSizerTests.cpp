/*
 * Checks sizes and modification times against real files on disk. A test builds its tree in the
 * fixture's temporary folder, then compares the answers with lstat on the same files, so the
 * expected sizes hold for a volume with another allocation unit too. The last test asks from a
 * child process with fewer rights, as permissions would not stop a run as root.
 */
#include "Support/TemporaryFolder.hpp"
#include "TDCore/Scanning/BundleSizer.hpp"
#include "Unprivileged.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace td {
namespace {

using namespace td::testing;
namespace fs = std::filesystem;

// st_blocks is in units of 512 bytes, whatever the volume's allocation unit. A failed lstat is
// reported without ending the test; the zeroed struct then gives 0.
std::int64_t blocksOf(const FileURL& url) {
    struct stat info {};
    EXPECT_EQ(::lstat(url.path().c_str(), &info), 0) << url.path();
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

class BundleSizerTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    const std::string large = std::string(1 << 20, 'x');
};

TEST_F(BundleSizerTest, CountsAllocatedBlocksOfRegularFilesOnly) {
    const FileURL oneByte = folder.writeFile("Synth.vst3/Contents/Resources/a", "1");
    const FileURL big = folder.writeFile("Synth.vst3/Contents/MacOS/Synth", large);
    const FileURL hidden = folder.writeFile("Synth.vst3/Contents/.hidden", "hidden");
    const FileURL target = folder.writeFile("Large.bin", large);
    // The link sits inside the bundle and its target outside, so following it would add about 1
    // MiB to the bundle's sum below.
    folder.makeLink("Synth.vst3/Contents/Linked", target.path());
    folder.makeLink("Link.vst3", target.path());
    folder.makeLink("Dangling", "nowhere");
    folder.makeFolder("Empty.vst3");

    EXPECT_GT(BundleSizer::allocatedSize(oneByte), 1) << "one byte takes a whole allocation unit";
    EXPECT_EQ(BundleSizer::allocatedSize(oneByte), blocksOf(oneByte));
    EXPECT_EQ(BundleSizer::allocatedSize(folder / "Synth.vst3"),
              blocksOf(oneByte) + blocksOf(big) + blocksOf(hidden));
    const struct {
        const char* name;
        FileURL url;
    } zeros[] = {
        {"link to a large file", folder / "Link.vst3"},
        {"dangling link", folder / "Dangling"},
        {"empty folder", folder / "Empty.vst3"},
        {"missing path", folder / "Missing.vst3"},
    };
    for (const auto& c : zeros) {
        EXPECT_EQ(BundleSizer::allocatedSize(c.url), 0) << c.name;
    }
}

TEST_F(BundleSizerTest, ModificationTimeIsTheItemsOwn) {
    const FileURL bundle = folder.makeFolder("Synth.vst3");
    const auto setTime = [](const FileURL& url, double seconds) {
        // The first entry is the access time, the second the modification time. They differ by
        // half a second, so an answer ending in .0 would reveal that the wrong one was read.
        const timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                   {static_cast<time_t>(seconds), 500000000}};
        // Without the no-follow flag, stamping the link would overwrite the time of the bundle it
        // points to.
        ASSERT_EQ(::utimensat(AT_FDCWD, url.path().c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // The file is written before the bundle is stamped, because creating an entry in a folder
    // changes that folder's own modification time.
    setTime(folder.writeFile("Synth.vst3/Contents/Info.plist", "x"), 1'800'000'000);
    setTime(bundle, 1'700'000'000);
    const FileURL link = folder.makeLink("Link", bundle.path());
    setTime(link, 1'600'000'000);

    EXPECT_DOUBLE_EQ(BundleSizer::modificationTime(bundle).value_or(0), 1'700'000'000.5);
    EXPECT_DOUBLE_EQ(BundleSizer::modificationTime(link).value_or(0), 1'600'000'000.5);
    EXPECT_FALSE(BundleSizer::modificationTime(folder / "Missing").has_value());
}

TEST_F(BundleSizerTest, EntriesThatCannotBeReadAreLeftOut) {
    const FileURL visible = folder.writeFile("Synth.vst3/Contents/Info.plist", "x");
    folder.writeFile("Synth.vst3/Contents/Locked/Payload", large);
    fs::permissions((folder / "Synth.vst3/Contents/Locked").path(), fs::perms::none);
    // The child runs as another user and needs search permission here to reach the bundle at all.
    fs::permissions(folder.url().path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);

    const auto seen = runAsNobody([&] {
        return std::to_string(BundleSizer::allocatedSize(folder / "Synth.vst3")) + " " +
               std::to_string(BundleSizer::allocatedSize(folder / "Synth.vst3/Contents/Locked/Payload"));
    });

    ASSERT_TRUE(seen.has_value()) << "the unprivileged child failed";
    // Locked contributes nothing to the bundle's sum, and its payload, asked for directly, gives
    // 0.
    EXPECT_EQ(*seen, std::to_string(blocksOf(visible)) + " 0");
}

} // namespace
} // namespace td

/*
 * Runs LocalFileMover against real files in a temporary folder that holds one VST3 root, its
 * Unused folder and a Trash path. move returns no value on success and a MoveFailure otherwise, so
 * each test checks both the result and what is left on disk at either end. Two tests need a
 * special setting and skip themselves without it: root rights for a refused rename, and a second
 * file system for a move between volumes.
 */
#include "Support/ChildProcess.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDCore/Moving/LocalFileMover.hpp"
#include "TDPlatform/RealPath.hpp"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace td {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so tests compare with text that is not
// empty.
std::string contents(const FileURL& file) {
    std::ifstream stream(file.path(), std::ios::binary);
    std::ostringstream out;
    out << stream.rdbuf();
    return out.str();
}

bool existsAsLink(const FileURL& url) {
    // symlink_status does not follow links, so a dangling link counts as present. The form with an
    // error code reports a missing path as not_found instead of throwing.
    std::error_code error;
    return fs::symlink_status(url.path(), error).type() != fs::file_type::not_found;
}

// One user VST3 root with its Unused folder and a Trash inside a temporary folder, under the
// application's policy.
class LocalFileMoverTest : public ::testing::Test {
protected:
    LocalFileMoverTest()
        : base(realPath(temporary.url().path()).value()), root(base.appending("Plug-Ins/VST3")),
          unused(base.appending("Plug-Ins/VST3 (Unused)")),
          mover(PathPolicy{
              {PluginRoot{PluginFormat::vst3, root, RootScope::user}}, base.appending(".Trash"), false}) {
        fs::create_directories(root.path());
    }

    // Creates the folders above the file and returns the file, so that a call can go on to its
    // parents. The stream is a temporary and closes at the end of its statement, so the text is
    // written before the return.
    FileURL write(const FileURL& file, const std::string& text) const {
        fs::create_directories(file.parent().path());
        std::ofstream(file.path(), std::ios::binary) << text;
        return file;
    }

    // Declared first, so that it exists before base asks for its path and is destroyed after the
    // other members.
    testing::TemporaryFolder temporary;
    const FileURL base;
    const FileURL root;
    const FileURL unused;
    const LocalFileMover mover;
};

TEST_F(LocalFileMoverTest, MovesIntoAMissingUnusedFolderCreatingItsFolders) {
    // The two parent() calls climb from Info.plist over Contents to Synth.vst3, the bundle that is
    // moved as a whole.
    const FileURL source =
        write(root.appending("Brand/Synth.vst3/Contents/Info.plist"), "plist").parent().parent();
    const FileURL destination = unused.appending("Brand/Synth.vst3");
    // Neither the Unused folder nor Brand exists yet, so the move has to create both before it
    // renames.
    EXPECT_EQ(mover.move(source, destination), std::nullopt);
    EXPECT_FALSE(existsAsLink(source));
    EXPECT_EQ(contents(destination.appending("Contents/Info.plist")), "plist");
    // And back again into the existing root folder.
    EXPECT_EQ(mover.move(destination, source), std::nullopt);
    EXPECT_EQ(contents(source.appending("Contents/Info.plist")), "plist");
}

TEST_F(LocalFileMoverTest, NeverReplacesATakenName) {
    const FileURL source = write(root.appending("Synth.vst3"), "mine");
    const FileURL takenFile = write(unused.appending("Synth.vst3"), "theirs");
    EXPECT_EQ(mover.move(source, takenFile), MoveFailure::destinationExists());
    EXPECT_EQ(contents(source), "mine");
    EXPECT_EQ(contents(takenFile), "theirs");

    // An empty folder needs its own check: a plain POSIX rename of a folder onto an empty one
    // replaces it without an error.
    const FileURL folderSource = root.appending("Bundle.vst3");
    const FileURL emptyFolder = unused.appending("Bundle.vst3");
    fs::create_directories(folderSource.path());
    fs::create_directories(emptyFolder.path());
    EXPECT_EQ(mover.move(folderSource, emptyFolder), MoveFailure::destinationExists());
    EXPECT_TRUE(fs::is_directory(folderSource.path()));
}

TEST_F(LocalFileMoverTest, TwoMovesOntoOneNameLetExactlyOneWin) {
    // Which thread wins depends on timing, so the race is repeated, with new names each round to
    // keep leftovers out of it.
    for (int round = 0; round < 20; ++round) {
        const FileURL first = write(root.appending(fmt::format("A{}", round)), "a");
        const FileURL second = write(root.appending(fmt::format("B{}", round)), "b");
        const FileURL destination = unused.appending(fmt::format("Same{}", round));
        std::optional<MoveFailure> firstResult;
        std::optional<MoveFailure> secondResult;
        {
            // Each thread writes only its own result, and both are joined at the end of this
            // block. The results may therefore be read without a lock afterwards, but not before.
            std::jthread one([&] { firstResult = mover.move(first, destination); });
            std::jthread two([&] { secondResult = mover.move(second, destination); });
        }
        // Exactly one result may hold a failure: two would mean that nobody won, none that one
        // file replaced the other.
        ASSERT_NE(firstResult.has_value(), secondResult.has_value()) << "round " << round;
        const auto& loser = firstResult ? firstResult : secondResult;
        EXPECT_EQ(loser, MoveFailure::destinationExists()) << "round " << round;
        // A failure in firstResult means that the second file won, so the destination must hold
        // "b" and the first source must still be there.
        EXPECT_EQ(contents(destination), firstResult ? "b" : "a") << "round " << round;
        EXPECT_TRUE(existsAsLink(firstResult ? first : second)) << "round " << round;
    }
}

TEST_F(LocalFileMoverTest, MissingSourceFailsBeforeAnyFolderIsMade) {
    // The source is checked before folders are created; otherwise a failed move would leave an
    // empty Unused/Brand behind.
    EXPECT_EQ(mover.move(root.appending("Gone.vst3"), unused.appending("Brand/Gone.vst3")),
              MoveFailure::sourceMissing());
    EXPECT_FALSE(existsAsLink(unused));
    // This source is both missing and outside the root. The policy answers first, so the caller
    // does not learn whether the file exists.
    EXPECT_EQ(mover.move(base.appending("Outside/Gone.vst3"), unused.appending("Gone.vst3")),
              MoveFailure::outsideAllowedFolders());
}

TEST_F(LocalFileMoverTest, RefusedMovesTouchNothing) {
    const FileURL source = write(root.appending("Synth.vst3"), "x");
    EXPECT_EQ(mover.move(source, base.appending("Elsewhere/Synth.vst3")),
              MoveFailure::outsideAllowedFolders());
    // Resolved, this path would lie inside the Unused folder, but a destination with a dot-dot
    // component is refused as it stands.
    EXPECT_EQ(mover.move(source, unused.appending("Brand/../Synth.vst3")),
              MoveFailure::outsideAllowedFolders());
    EXPECT_TRUE(existsAsLink(source));
    EXPECT_FALSE(existsAsLink(base.appending("Elsewhere")));
    EXPECT_FALSE(existsAsLink(unused));
}

TEST_F(LocalFileMoverTest, MovesALinkAsTheLinkItself) {
    const FileURL target = write(base.appending("Target.vst3"), "target");
    const FileURL link = root.appending("Link.vst3");
    const FileURL dangling = root.appending("Dangling.vst3");
    fs::create_symlink(target.path(), link.path());
    // A check that followed the link would find nothing here and report a missing source, so the
    // mover has to look at the link itself.
    fs::create_symlink(base.appending("Nowhere").path(), dangling.path());

    EXPECT_EQ(mover.move(link, unused.appending("Link.vst3")), std::nullopt);
    EXPECT_EQ(mover.move(dangling, unused.appending("Dangling.vst3")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(unused.appending("Link.vst3").path()));
    EXPECT_EQ(fs::read_symlink(unused.appending("Link.vst3").path()), target.path());
    EXPECT_TRUE(fs::is_symlink(unused.appending("Dangling.vst3").path()));
    EXPECT_EQ(contents(target), "target");
}

TEST_F(LocalFileMoverTest, FolderThatCannotBeMadeIsNotPermitted) {
    const FileURL source = write(root.appending("Synth.vst3"), "x");
    // With a plain file in its place, the Unused folder cannot be created, and that failure is
    // reported as notPermitted.
    write(unused, "a file where the Unused folder belongs");
    EXPECT_EQ(mover.move(source, unused.appending("Brand/Synth.vst3")), MoveFailure::notPermitted());
    EXPECT_TRUE(existsAsLink(source));
}

TEST_F(LocalFileMoverTest, RenameTheSystemRefusesIsNotPermitted) {
    // Permission bits do not stop root, so the refusal can only be seen from a process that has
    // given up its rights, and only root can switch to another user.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to hand the move to an unprivileged child";
    }
    const FileURL source = write(root.appending("Synth.vst3"), "x");
    fs::create_directories(unused.path());
    // Everyone may pass through and write into the Unused folder; only root may change the root.
    for (const auto& folder : {base, base.appending("Plug-Ins"), root}) {
        fs::permissions(folder.path(), fs::perms(0755));
    }
    // A rename takes an entry out of its old folder and so needs write permission there too. An
    // open destination does not help while the root folder is closed to others.
    fs::permissions(unused.path(), fs::perms(0777));

    const pid_t child = testing::forkSingleThreaded();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user has changed, the process no longer has the right to
        // change its group. _exit ends the child without running destructors, which would remove
        // the temporary folder while the parent still uses it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        const auto result = mover.move(source, unused.appending("Synth.vst3"));
        ::_exit(result == MoveFailure::notPermitted() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally, so a crash has to be ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another result, 2: privileges not dropped";
    EXPECT_TRUE(existsAsLink(source));
    EXPECT_FALSE(existsAsLink(unused.appending("Synth.vst3")));
}

// A folder on the memory file system, removed with its contents at the end.
class SharedMemoryFolder {
public:
    SharedMemoryFolder() {
        // mkdtemp writes the chosen name over the six X in place, so it needs a writable array and
        // not a literal. If it fails, path_ stays empty, which the test takes as having no second
        // volume.
        std::array<char, 32> pattern{"/dev/shm/tandrel-test-XXXXXX"};
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern.data();
        }
    }
    ~SharedMemoryFolder() {
        // The form with an error code keeps the destructor from throwing if the removal fails.
        std::error_code error;
        if (!path_.empty()) {
            fs::remove_all(path_, error);
        }
    }
    // The folder has one owner; a copy would remove it while the other object still used it.
    SharedMemoryFolder(const SharedMemoryFolder&) = delete;
    SharedMemoryFolder& operator=(const SharedMemoryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// True only if both paths can be examined and lie on the same device; a failed stat gives false.
bool sameDevice(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev;
}

TEST_F(LocalFileMoverTest, AnotherVolumeIsNeverCopiedTo) {
    const SharedMemoryFolder external;
    if (external.path().empty() || sameDevice(external.path(), base.path())) {
        GTEST_SKIP() << "no second volume: /dev/shm is missing or on the temporary folder's device";
    }
    // The Unused folder is a link to the other volume, which the application's policy follows.
    fs::create_symlink(external.path(), unused.path());
    const FileURL source = write(root.appending("Synth.vst3"), "x");
    // A rename cannot cross file systems. The mover reports that instead of falling back to copy
    // and delete, so the source keeps its text and the other volume stays empty.
    EXPECT_EQ(mover.move(source, unused.appending("Synth.vst3")), MoveFailure::differentVolume());
    EXPECT_EQ(contents(source), "x");
    EXPECT_TRUE(fs::is_empty(external.path()));

    // The helper's policy does not take a linked zone at all.
    const LocalFileMover strict(PathPolicy{mover.policy().roots, mover.policy().trash, true});
    EXPECT_EQ(strict.move(source, unused.appending("Synth.vst3")), MoveFailure::outsideAllowedFolders());
}

} // namespace
} // namespace td

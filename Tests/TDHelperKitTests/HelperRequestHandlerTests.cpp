/*
 * Drives HelperRequestHandler::move against a temporary tree that stands in for the system folders
 * and two users' homes, and checks both the answer and what changed on disk. The fixture builds
 * the tree as root, and its handlers act for the user nobody, so a change of owner shows whether
 * an item was handed over. A move has to pass the path policy and the administrator rule before
 * the mover acts, and only items leaving a system folder for the Trash change hands. Snapshots
 * taken before and after show that refused moves touch nothing, and the recording logger shows
 * which refusals are logged.
 */
#include "HelperTestSupport.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDHelperKit/HelperFileMover.hpp"
#include "TDHelperKit/HelperRequestHandler.hpp"

#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace td {
namespace {

using testing::nobody;
using testing::ownerOf;
using testing::Ownership;

// Keeps log lines in the order they arrive. The lock covers only the writing side: tests read and
// clear the list directly, so they must do that when no move is running.
class RecordingLogger final : public Logger {
public:
    void log(LogLevel level, std::string_view message) override {
        const std::lock_guard guard(lock_);
        lines.emplace_back(level, std::string(message));
    }
    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    std::mutex lock_;
};

/// Everything in a tree: each path with its kind, link target and owner.
std::map<std::string, std::string> snapshot(const FileURL& root) {
    // The iterator does not descend through links to folders, so a link appears as one entry and
    // what it points to is not listed under it. The map sorts by path, which makes two snapshots
    // comparable whatever order the file system lists entries in. File contents and access modes
    // are not part of the comparison.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        const auto owner = ownerOf(entry.path().string());
        // The link test has to come first: is_directory follows links, so a link to a folder would
        // otherwise be recorded as a folder.
        std::string description = entry.is_symlink() ? "link:" + std::filesystem::read_symlink(entry).string()
                                  : entry.is_directory() ? "folder"
                                                         : "file";
        description += fmt::format(" {}:{}", owner->uid, owner->gid);
        entries[entry.path().string()] = description;
    }
    return entries;
}

// A system tree with two system plug-in folders and the caller's home, as root.
class HandlerTree : public ::testing::Test {
protected:
    // Everything here is created by root and starts out owned by 0:0, including the items in the
    // Trash. The Synth bundle holds a link that leads out of it, so that a hand-over which
    // followed links would show on outside/secret. The folder home/b belongs to no handler's
    // caller and plays another user.
    HandlerTree() {
        folder.writeFile("system/Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/x", "code");
        folder.makeLink("system/Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/outside",
                        (folder / "outside/secret").path());
        folder.writeFile("outside/secret", "secret");
        folder.writeFile("system/Library/Audio/Plug-Ins/Components/Old.component/x");
        folder.makeFolder("home/a/.Trash");
        folder.writeFile("home/a/.Trash/Back.vst3/x");
        folder.writeFile("home/a/Library/Audio/Plug-Ins/VST3/Mine.vst3/x");
        folder.makeFolder("home/b/.Trash");
    }

    // Each call builds a fresh handler over the same tree and the same log, so a test can switch
    // between an administrator and an ordinary user while the files and the log lines carry over.
    HelperRequestHandler handler(bool administrator = true) const {
        return HelperRequestHandler(nobody, nobody, folder / "home/a", folder / "system", administrator, log);
    }
    std::string path(std::string_view relative) const { return (folder / relative).path(); }

    testing::TemporaryFolder folder;
    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
};

TEST_F(HandlerTree, PolicySpansTheSystemRootsAndTheCallersTrash) {
    const auto policy = handler().policy();
    ASSERT_EQ(policy.roots.size(), 5u);
    for (const auto& root : policy.roots) {
        EXPECT_EQ(root.scope, RootScope::system) << root.url.path();
        EXPECT_TRUE(root.url.path().starts_with(path("system/Library/"))) << root.url.path();
    }
    EXPECT_EQ(policy.trash, folder / "home/a/.Trash");
    // The handler turns this on itself. TheMoveRefusesLinksThatTheCheckDidNotSee turns it off to
    // get past the check and reach the mover's own protection.
    EXPECT_TRUE(policy.refusesSymlinkedZones);
}

TEST_F(HandlerTree, MovesToUnusedWithoutChangingTheOwner) {
    const auto result = handler().move(path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3"),
                                       path("system/Library/Audio/Plug-Ins/VST3 (Unused)/Synth.vst3"));
    EXPECT_EQ(result, std::nullopt);
    // The "(Unused)" folder did not exist before, so the move created it. It stays root's, like
    // the item in it, because the move does not leave the system folders.
    EXPECT_EQ(ownerOf(path("system/Library/Audio/Plug-Ins/VST3 (Unused)")), (Ownership{0, 0}));
    EXPECT_EQ(ownerOf(path("system/Library/Audio/Plug-Ins/VST3 (Unused)/Synth.vst3/Contents/x")),
              (Ownership{0, 0}));
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(HandlerTree, HandsItemsMovedIntoTheTrashToTheCaller) {
    const auto result = handler().move(path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3"),
                                       path("home/a/.Trash/Synth.vst3"));
    ASSERT_EQ(result, std::nullopt);
    // The empty item is the bundle itself. The last one is the link, whose own owner is read
    // because ownerOf does not follow it.
    for (const char* item : {"", "/Contents", "/Contents/x", "/Contents/outside"}) {
        EXPECT_EQ(ownerOf(path("home/a/.Trash/Synth.vst3") + item), (Ownership{nobody, nobody})) << item;
    }
    EXPECT_EQ(ownerOf(path("outside/secret")), (Ownership{0, 0})) << "a link's target is never handed over";
}

TEST_F(HandlerTree, CreatesAMissingTrashOnlyForTheCaller) {
    std::filesystem::remove_all(path("home/a/.Trash"));
    EXPECT_EQ(handler().move(path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3"),
                             path("home/a/.Trash/Synth.vst3")),
              std::nullopt);
    EXPECT_EQ(ownerOf(path("home/a/.Trash")), (Ownership{nobody, nobody}));
    // A Trash made on the caller's behalf is closed to every other ordinary user.
    EXPECT_EQ(testing::accessOf(path("home/a/.Trash")), 0700u);

    // A home that does not exist is never created by root.
    const HelperRequestHandler homeless(nobody, nobody, folder / "home/none", folder / "system", true, log);
    // The missing home is refused before anything moves, so the source must still be in place
    // below.
    EXPECT_EQ(homeless.move(path("system/Library/Audio/Plug-Ins/Components/Old.component"),
                            path("home/none/.Trash/Old.component")),
              MoveFailure::notPermitted());
    EXPECT_FALSE(std::filesystem::exists(path("home/none")));
    EXPECT_TRUE(std::filesystem::exists(path("system/Library/Audio/Plug-Ins/Components/Old.component")));
}

// Either direction or neither: a batch and its undo are both possible or both refused.
TEST_F(HandlerTree, OnlyAdministratorsMoveIntoOrOutOfSystemFolders) {
    const std::string vst3 = "system/Library/Audio/Plug-Ins/VST3/";
    const std::string unused = "system/Library/Audio/Plug-Ins/VST3 (Unused)/";
    const std::string trash = "home/a/.Trash/";
    folder.writeFile(unused + "Old.vst3/x");
    // Only the rename inside the Trash is open to everyone. All other cases have a system folder
    // at one end or both, and need an administrator.
    const struct {
        std::string source;
        std::string destination;
        bool forEveryone;
    } cases[] = {
        {vst3 + "Synth.vst3", unused + "Synth.vst3", false},
        {unused + "Old.vst3", vst3 + "Old.vst3", false},
        {vst3 + "Synth.vst3", vst3 + "Synth.vst3.disabled", false},
        {vst3 + "Synth.vst3", trash + "Synth.vst3", false},
        {trash + "Back.vst3", vst3 + "Back.vst3", false},
        {trash + "Back.vst3", unused + "Back.vst3", false},
        {trash + "Back.vst3", trash + "Back.vst3.disabled", true},
    };
    for (const bool administrator : {false, true}) {
        for (const auto& c : cases) {
            // Taken anew for each case, because earlier moves into the Trash and back may have
            // changed owners.
            const auto before = snapshot(folder.url());
            const auto result = handler(administrator).move(path(c.source), path(c.destination));
            if (administrator || c.forEveryone) {
                EXPECT_EQ(result, std::nullopt) << c.source << " -> " << c.destination;
            } else {
                EXPECT_EQ(result, MoveFailure::notPermitted()) << c.source << " -> " << c.destination;
                EXPECT_EQ(snapshot(folder.url()), before) << c.source << " -> " << c.destination;
                // Only the expected refusal skips the put-back. If a forbidden move went through
                // by mistake, the code goes on and restores the tree, so that one failure does not
                // spoil the cases after it.
                if (result == MoveFailure::notPermitted()) {
                    continue;
                }
            }
            // Put back, so that the next case finds the tree as it was.
            if (!result) {
                // The way back always uses an administrator, since it may cross the same system
                // folders as the move itself.
                ASSERT_EQ(handler(true).move(path(c.destination), path(c.source)), std::nullopt) << c.source;
            }
        }
    }
    // A refusal for lack of rights is not logged, unlike a path outside the allowed folders.
    EXPECT_TRUE(log->lines.empty());
}

// Only what a request takes out of a system folder is handed over, and never a file that has a
// second name elsewhere: a hard link shares the file with whatever place holds the other name.
TEST_F(HandlerTree, HandsOverNeitherHardLinkedFilesNorWhatWasInTheTrashAlready) {
    folder.writeFile("outside/shadow", "root's");
    ::chmod(path("outside/shadow").c_str(), 0600);
    // One file now has three names: outside/shadow, one in the Trash and, after the next call, one
    // inside the system bundle. Owner and mode belong to the file and not to a name, so a change
    // made through any of them would show on outside/shadow.
    ASSERT_EQ(::link(path("outside/shadow").c_str(), path("home/a/.Trash/Linked.vst3").c_str()), 0);
    ASSERT_EQ(::link(path("outside/shadow").c_str(),
                     path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/shared").c_str()),
              0);

    // Nothing leaves a system folder here, so neither the renamed file nor the untouched Back.vst3
    // may change owner, even though both lie in the caller's Trash.
    EXPECT_EQ(
        handler(false).move(path("home/a/.Trash/Linked.vst3"), path("home/a/.Trash/Linked.vst3.disabled")),
        std::nullopt);
    EXPECT_EQ(ownerOf(path("outside/shadow")), (Ownership{0, 0})) << "a rename inside the Trash";
    EXPECT_EQ(ownerOf(path("home/a/.Trash/Back.vst3")), (Ownership{0, 0}));

    EXPECT_EQ(handler().move(path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3"),
                             path("home/a/.Trash/Synth.vst3")),
              std::nullopt);
    EXPECT_EQ(ownerOf(path("outside/shadow")), (Ownership{0, 0})) << "a hard link inside a trashed bundle";
    EXPECT_EQ(testing::accessOf(path("outside/shadow")), 0600u);
    // The rest of the bundle is still handed over. Contents/shared is left out of this list
    // because it is the hard link that must stay root's.
    for (const char* item : {"", "/Contents", "/Contents/x", "/Contents/outside"}) {
        EXPECT_EQ(ownerOf(path("home/a/.Trash/Synth.vst3") + item), (Ownership{nobody, nobody})) << item;
    }
}

TEST_F(HandlerTree, ReportsTheMoversFailuresWithoutALogLine) {
    const auto h = handler();
    EXPECT_EQ(h.move(path("system/Library/Audio/Plug-Ins/VST3/Missing.vst3"),
                     path("system/Library/Audio/Plug-Ins/VST3 (Unused)/Missing.vst3")),
              MoveFailure::sourceMissing());
    EXPECT_FALSE(std::filesystem::exists(path("system/Library/Audio/Plug-Ins/VST3 (Unused)")))
        << "a missing source creates no folder";
    // A plain file is enough to occupy the name: the move never replaces what it finds at the
    // destination.
    folder.writeFile("system/Library/Audio/Plug-Ins/VST3 (Unused)/Synth.vst3");
    EXPECT_EQ(h.move(path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3"),
                     path("system/Library/Audio/Plug-Ins/VST3 (Unused)/Synth.vst3")),
              MoveFailure::destinationExists());
    // Both failures are ordinary outcomes of permitted paths, so they reach the caller without
    // being logged as refused moves.
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(HandlerTree, RefusesHostileMovesTouchingNothingAndLogsEach) {
    // Two kinds of link are set up: CLAP, where a whole plug-in folder is a link, and Sub, a link
    // inside a genuine plug-in folder. Both lead to places outside every allowed zone.
    folder.makeFolder("elsewhere/VST3");
    folder.makeLink("system/Library/Audio/Plug-Ins/CLAP", path("elsewhere/VST3"));
    folder.writeFile("elsewhere/VST3/Linked.clap/x");
    folder.makeLink("system/Library/Audio/Plug-Ins/VST3/Sub", path("elsewhere"));
    folder.writeFile("home/b/.Trash/Theirs.vst3/x");
    const std::string vst3 = path("system/Library/Audio/Plug-Ins/VST3");
    // The dot-dot source would resolve to a permitted bundle and is refused all the same, so paths
    // are judged as written. In the NUL case the size 20 counts 11 characters of "/Synth.vst3",
    // the NUL and 8 characters after it; a C string call would stop at the NUL and see only the
    // harmless part.
    const struct {
        const char* name;
        std::string source;
        std::string destination;
    } cases[] = {
        {"between the user's own plug-in folders", path("home/a/Library/Audio/Plug-Ins/VST3/Mine.vst3"),
         path("home/a/Library/Audio/Plug-Ins/VST3 (Unused)/Mine.vst3")},
        {"dot-dot in the source", vst3 + "/../VST3/Synth.vst3", vst3 + " (Unused)/Synth.vst3"},
        {"dot-dot in the destination", vst3 + "/Synth.vst3", path("home/a/.Trash/../../b/.Trash/Synth.vst3")},
        {"a plug-in folder that is a link", path("system/Library/Audio/Plug-Ins/CLAP/Linked.clap"),
         path("home/a/.Trash/Linked.clap")},
        {"a source folder that is a link", vst3 + "/Sub/VST3/x", vst3 + " (Unused)/x"},
        {"another user's Trash as destination", vst3 + "/Synth.vst3", path("home/b/.Trash/Synth.vst3")},
        {"another user's Trash as source", path("home/b/.Trash/Theirs.vst3"), vst3 + "/Theirs.vst3"},
        {"a folder inside the Trash", vst3 + "/Synth.vst3", path("home/a/.Trash/Sub/Synth.vst3")},
        {"outside every zone", path("outside/secret"), vst3 + "/secret"},
        {"into a folder outside every zone", vst3 + "/Synth.vst3", path("outside/Synth.vst3")},
        {"a relative path", "Synth.vst3", vst3 + " (Unused)/Synth.vst3"},
        {"a NUL byte", vst3 + std::string("/Synth.vst3\0/../../x", 20), vst3 + " (Unused)/Synth.vst3"},
    };
    const auto before = snapshot(folder.url());
    // An administrator is used so that the refusals come from the paths and not from missing
    // rights.
    const auto h = handler(true);
    for (const auto& c : cases) {
        // Cleared per case, so that the count below proves one line for this move.
        log->lines.clear();
        EXPECT_EQ(h.move(c.source, c.destination), MoveFailure::outsideAllowedFolders()) << c.name;
        ASSERT_EQ(log->lines.size(), 1u) << c.name;
        EXPECT_EQ(log->lines[0].first, LogLevel::error);
        // The line quotes both paths exactly as requested, with dot-dot or NUL bytes included.
        EXPECT_EQ(log->lines[0].second, "Refused move " + c.source + " \u2192 " + c.destination) << c.name;
    }
    // One snapshot covers the whole loop, because no case may leave a trace for the next.
    EXPECT_EQ(snapshot(folder.url()), before);
}

// Even when a check has passed (here: a policy that follows links of its zones), the move
// itself must not go through a link that stands on the path by the time it acts.
TEST_F(HandlerTree, TheMoveRefusesLinksThatTheCheckDidNotSee) {
    // The caller's Trash is swapped for a link to a folder that the caller was never meant to
    // reach through the helper.
    const FileURL victim = folder.makeFolder("victim");
    std::filesystem::rename(path("home/a/.Trash"), path("home/a/RealTrash"));
    folder.makeLink("home/a/.Trash", victim.path());
    PathPolicy lenient = handler().policy();
    lenient.refusesSymlinkedZones = false;
    const FileURL source = folder / "system/Library/Audio/Plug-Ins/VST3/Synth.vst3";
    const FileURL destination = folder / "home/a/.Trash/Synth.vst3";
    // Without this the test could pass for the wrong reason: the refusal below has to come from
    // the move and not from the policy.
    ASSERT_EQ(lenient.validate(source, destination), std::nullopt) << "the check lets this move pass";

    // The mover is built directly, because a handler would bring its own strict policy along.
    const HelperFileMover mover(lenient, HelperFileMover::Caller{nobody, nobody, folder / "home/a", true});
    const auto before = snapshot(folder.url());
    EXPECT_EQ(mover.move(source, destination), MoveFailure::outsideAllowedFolders());
    EXPECT_EQ(snapshot(folder.url()), before);
}

// Root may not change the owner of an immutable file: the item reaches the Trash all the same.
TEST_F(HandlerTree, AFailedHandOverIsReportedAndTheItemStaysInTheTrash) {
    const std::string locked = path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/x");
    // Reads the current flags first, so that only the immutable bit changes and the others are
    // written back as they were. If opening or reading fails, nothing is written and the result is
    // false.
    const auto setImmutable = [&](bool on) {
        const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return done;
    };
    // Setting the flag needs both a file system that supports it and the right to use it; without
    // them there is nothing to test.
    if (!setImmutable(true)) {
        GTEST_SKIP() << "the file system has no immutable files";
    }
    const auto result = handler().move(path("system/Library/Audio/Plug-Ins/VST3/Synth.vst3"),
                                       path("home/a/.Trash/Synth.vst3"));
    setImmutable(false);
    // Renaming the bundle does not touch the locked file inside it, so the move succeeds and only
    // the change of owner fails. The answer therefore says both things, and the move is not rolled
    // back.
    EXPECT_EQ(result,
              MoveFailure::other("Moved to Trash, but couldn't hand it to you: Operation not permitted"));
    EXPECT_TRUE(std::filesystem::exists(path("home/a/.Trash/Synth.vst3/Contents/x")));
}

TEST_F(HandlerTree, SelfTestRunsForTheCaller) {
    // The handler passes its own caller and roots on, so the report covers the same folders its
    // moves would use.
    EXPECT_EQ(handler().selfTest(), "create=ok\ntrash.in=ok\nchown=ok\ntrash.out=ok\ncleanup=ok");
}

} // namespace
} // namespace td

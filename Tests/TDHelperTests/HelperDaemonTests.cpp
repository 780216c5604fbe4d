/*
 * Starts the daemon as a real process and talks to it over its socket as root, as nobody, and as
 * nobody in the sudo group. A test lays out a system tree, packs its moves into a closure and runs
 * that closure in a process with the caller's ids, which returns one outcome per line. The test
 * compares this text and then looks at the disk for owners, modes and what exists. Setting owners
 * and switching users needs root, and the tests that need an administrator skip themselves where
 * the sudo group is missing.
 */
#include "DaemonProcess.hpp"
#include "TDHelperKit/HelperClient.hpp"
#include "TDHelperKitTests/HelperTestSupport.hpp"
#include "TDPlatform/Process.hpp"
#include "TDPlatform/SocketError.hpp"
#include "TDPlatform/UniqueFd.hpp"

#include <atomic>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <stdio.h>

namespace td {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::DaemonProcess;
using testing::nobody;
using testing::ownerOf;
using testing::Ownership;

// The test program names itself as the daemon's client, so it and the processes forked from it
// count as the application.
std::string thisExecutable() {
    return *process::currentExecutable();
}

/// What the daemon does with a new connection: "accepted", "refused" (closed before the
/// accepted message) or "silent".
std::string greeting(const std::string& socketPath) {
    try {
        auto connection = SocketConnection::connect(socketPath, SocketClock::now() + 2s);
        const auto message = HelperWire::receive(connection, SocketClock::now() + 2s);
        // Any other first message gives "other", so it can't pass for a refusal.
        return message == HelperWire::Message{"accepted"} ? "accepted" : "other";
    } catch (const SocketError& error) {
        // A peer that closes is a refusal; each other socket failure, a timeout or a failed
        // connect among them, counts as "silent".
        return error.failure() == SocketFailure::closed ? "refused" : "silent";
    }
}

HelperClient clientOf(const DaemonProcess& daemon) {
    return HelperClient({daemon.socketPath(), std::make_shared<UserPeerRequirement>(0u), true});
}

// No failure means the move was done. A failure gives its code, followed by a colon and the detail
// when there is one, so a plain failure reads just "sourceMissing".
std::string outcome(const std::optional<MoveFailure>& failure) {
    return failure ? std::string(failure->code()) + (failure->detail() ? ":" + *failure->detail() : "")
                   : "moved";
}

/// A caller's moves through the daemon: the outcome of each move, one per line.
std::function<std::string()> movesThrough(const DaemonProcess& daemon,
                                          std::vector<std::pair<std::string, std::string>> moves) {
    // The closure holds copies of the socket path and the moves and no reference to the daemon
    // object, so it can run later and in another process.
    return [socket = daemon.socketPath(), moves = std::move(moves)] {
        // The client is made inside the closure, so its connections are opened by the process that
        // runs it and carry that caller's ids.
        const HelperClient client({socket, std::make_shared<UserPeerRequirement>(0u), true});
        std::string lines;
        for (const auto& [source, destination] : moves) {
            lines += outcome(client.move(FileURL(source), FileURL(destination))) + "\n";
        }
        return lines;
    };
}

/// Moves as the user nobody through the daemon; the outcome of each move, one per line.
std::string movesAsNobody(const DaemonProcess& daemon,
                          const std::vector<std::pair<std::string, std::string>>& moves) {
    return testing::runAs(nobody, nobody, movesThrough(daemon, moves));
}

/// The group that makes a user an administrator here (sudo); none when the system lacks it.
std::optional<unsigned> administratorsGroup() {
    const group* found = ::getgrnam("sudo");
    // The record belongs to the C library and may be overwritten by a later lookup, so only the
    // group id is kept.
    return found != nullptr ? std::optional<unsigned>(found->gr_gid) : std::nullopt;
}

/// The same as nobody in the administrators' group.
std::string movesAsAdministrator(const DaemonProcess& daemon,
                                 const std::vector<std::pair<std::string, std::string>>& moves) {
    // The tests that call this check for the group first, so the fallback 0 just keeps the
    // expression valid.
    return testing::runAs(nobody, nobody, movesThrough(daemon, moves), {administratorsGroup().value_or(0)});
}

// Describes a tree as path, kind and owner, such as "folder 0:0", so that two snapshots can be
// compared for equality. File contents and modes are not part of it. Owners are read without a
// check for a vanished entry, so nothing may change the tree meanwhile.
std::map<std::string, std::string> snapshot(const FileURL& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        const auto owner = ownerOf(entry.path().string());
        entries[entry.path().string()] =
            (entry.is_symlink()     ? "link:" + std::filesystem::read_symlink(entry).string()
             : entry.is_directory() ? "folder"
                                    : "file") +
            " " + std::to_string(owner->uid) + ":" + std::to_string(owner->gid);
    }
    return entries;
}

// The system tree: two system plug-in folders, nobody's home (/nonexistent) and root's.
void layTree(const DaemonProcess& daemon) {
    const auto& folder = daemon.folder();
    folder.writeFile("system/Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/x", "code");
    folder.writeFile("system/Library/Audio/Plug-Ins/VST3/Taken.vst3/x");
    folder.writeFile("system/Library/Audio/Plug-Ins/VST3 (Unused)/Taken.vst3/x");
    folder.writeFile("system/Library/Audio/Plug-Ins/Components/Bass.component/x");
    folder.writeFile("system/nonexistent/.Trash/Back.vst3/x");
    folder.makeFolder("system/root/.Trash");
    // The files were written as root, and lchown changes one item at a time, so each level of
    // nobody's home is listed.
    for (const char* mine :
         {"system/nonexistent", "system/nonexistent/.Trash", "system/nonexistent/.Trash/Back.vst3",
          "system/nonexistent/.Trash/Back.vst3/x"}) {
        ::lchown(daemon.folder().url().appending(mine).path().c_str(), nobody, nobody);
    }
}

TEST(HelperDaemon, AnswersItsVersionAndRunsTheSelfTest) {
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    // No wait is needed here: the socket was listening before the daemon was forked, so an early
    // connection is queued until the daemon takes it.
    const HelperClient client = clientOf(daemon);
    EXPECT_EQ(client.version(), "3");
    EXPECT_EQ(client.selfTest(), "create=ok\ntrash.in=ok\nchown=ok\ntrash.out=ok\ncleanup=ok");
    EXPECT_TRUE(daemon.isRunning());
}

TEST(HelperDaemon, BindsItsOwnSocketWhenStartedByHand) {
    DaemonProcess daemon(thisExecutable(), DaemonProcess::Start::byHand);
    const auto deadline = Clock::now() + 5s;
    // Started this way, the daemon binds the socket itself, some time after the fork, so
    // connecting at once could fail. The wait also ends when the daemon exits or five seconds have
    // passed, and the version check below then reports the trouble.
    while (!std::filesystem::exists(daemon.socketPath()) && Clock::now() < deadline && daemon.isRunning()) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(clientOf(daemon).version(), "3");
    EXPECT_EQ(testing::accessOf(daemon.socketPath()), 0666u);
}

TEST(HelperDaemon, MovesForTheCallerAndReportsFailureCodes) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    const std::string vst3 = daemon.path("Library/Audio/Plug-Ins/VST3");
    const std::string unused = vst3 + " (Unused)";
    const std::string trash = daemon.path("nonexistent/.Trash");
    // The moves build on each other. Synth first goes to the Unused folder; the fourth move, to
    // "etc", is refused and leaves it there, so the sixth can still take it to the Trash. Taken
    // exists in both folders and therefore may not be moved.
    const std::string report =
        movesAsAdministrator(daemon, {
                                         {vst3 + "/Synth.vst3", unused + "/Synth.vst3"},
                                         {vst3 + "/Missing.vst3", unused + "/Missing.vst3"},
                                         {vst3 + "/Taken.vst3", unused + "/Taken.vst3"},
                                         {unused + "/Synth.vst3", daemon.path("etc/Synth.vst3")},
                                         {trash + "/Back.vst3", vst3 + "/Back.vst3"},
                                         {unused + "/Synth.vst3", trash + "/Synth.vst3"},
                                     });
    EXPECT_EQ(report, "moved\nsourceMissing\ndestinationExists\noutsideAllowedFolders\nmoved\nmoved\n");
    // An item that arrives in the caller's Trash becomes the caller's down to its inner files,
    // while the Unused folder stays root's although the caller moved items through it.
    EXPECT_EQ(ownerOf(trash + "/Synth.vst3/Contents/x"), (Ownership{nobody, nobody}));
    EXPECT_EQ(ownerOf(unused), (Ownership{0, 0}));
    EXPECT_TRUE(std::filesystem::exists(vst3 + "/Back.vst3"));

    // Root administers the machine: it may put an item from its Trash into a plug-in folder.
    daemon.folder().writeFile("system/root/.Trash/Kept.vst3/x");
    EXPECT_EQ(clientOf(daemon).move(daemon.system().appending("root/.Trash/Kept.vst3"),
                                    daemon.system().appending("Library/Audio/Plug-Ins/VST3/Kept.vst3")),
              std::nullopt);
}

TEST(HelperDaemon, RefusesPeersThatAreNotTheApplicationAndUnknownUsers) {
    {
        // The daemon serves "/bin/sh" alone here, so this program is turned away for its
        // executable, although it runs as root.
        DaemonProcess daemon("/bin/sh");
        EXPECT_EQ(greeting(daemon.socketPath()), "refused");
        // To the client a refused connection looks like a missing helper; the two paths are not
        // judged at all.
        EXPECT_EQ(clientOf(daemon).move(FileURL("/a"), FileURL("/b")), MoveFailure::needsHelper());
        EXPECT_TRUE(daemon.isRunning());
    }
    DaemonProcess daemon(thisExecutable());
    // The executable is the right one this time, so the missing user record is what causes the
    // refusal. The next line shows that nobody, who has a record, is accepted by the same daemon.
    EXPECT_EQ(testing::runAs(4242424, 4242424, [&] { return greeting(daemon.socketPath()); }), "refused")
        << "a user without a record";
    EXPECT_EQ(testing::runAs(nobody, nobody, [&] { return greeting(daemon.socketPath()); }), "accepted");
}

TEST(HelperDaemon, AStaleBuildIsRefusedAndTheIdleDaemonLeavesAFifthOfASecondLater) {
    DaemonProcess daemon(thisExecutable());
    EXPECT_EQ(clientOf(daemon).version(), "3");
    // The bundle on disk changes from "1" to "2" while the process started from "1" goes on
    // running, as after an update.
    daemon.setBundleVersion("2");
    EXPECT_EQ(greeting(daemon.socketPath()), "refused");
    const auto refused = Clock::now();
    // The refusal and the exit are separate steps: the daemon is still there right after it has
    // closed the connection.
    EXPECT_TRUE(daemon.isRunning());
    EXPECT_EQ(daemon.waitForExit(2s), 0);
    // The clock starts after the refusal has reached the client, slightly later than the daemon's
    // own, so the lower bound stays below 0.2 seconds. The end is the moment polling saw the
    // process gone, with 5 ms between looks.
    const auto delay = std::chrono::duration<double>(daemon.exitTime() - refused).count();
    EXPECT_GE(delay, 0.15);
    EXPECT_LT(delay, 0.6);
}

TEST(HelperDaemon, RefusesHostileMovesWithNothingMovedOrHandedOver) {
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    const auto& folder = daemon.folder();
    // The victim folder lies beside the system tree, so reaching it takes a link or a "..". The
    // links below put such a way out at different depths: inside a plug-in folder, as the folder
    // itself, above it, and in the Trash.
    folder.writeFile("victim/secret", "root's");
    folder.makeFolder("system/Library/Audio/Plug-Ins/VST3/Sub");
    folder.makeLink("system/Library/Audio/Plug-Ins/VST3/Linked", daemon.path("../victim"));
    folder.makeLink("system/Library/Audio/Plug-Ins/CLAP", daemon.path("../victim"));
    folder.makeLink("system/Library/Audio/Plug-Ins/Components (Unused)", daemon.path("../victim"));
    folder.makeLink("system/Library/Application Support", daemon.path("../victim"));
    folder.makeLink("system/nonexistent/.Trash/Link", daemon.path("../victim"));
    folder.writeFile("system/root/.Trash/Theirs.vst3/x");
    const std::string vst3 = daemon.path("Library/Audio/Plug-Ins/VST3");
    const std::string trash = daemon.path("nonexistent/.Trash");
    const std::string refused = "outsideAllowedFolders";
    // The caller is not an administrator, yet the bad locations are reported as
    // outsideAllowedFolders. The last case names two allowed places, so the caller's missing
    // rights are what remains to refuse it.
    const struct {
        const char* name;
        std::string source;
        std::string destination;
        std::string expected;
    } cases[] = {
        {"dot-dot in the source", vst3 + "/../VST3/Synth.vst3", vst3 + " (Unused)/Synth.vst3", refused},
        {"dot-dot in the destination", vst3 + "/Synth.vst3", trash + "/../.Trash/Synth.vst3", refused},
        {"dot-dot through a subfolder", vst3 + "/Sub/../Synth.vst3", trash + "/Synth.vst3", refused},
        {"a link inside a plug-in folder", vst3 + "/Linked/secret", trash + "/secret", refused},
        {"a plug-in folder that is a link", daemon.path("Library/Audio/Plug-Ins/CLAP/secret"),
         trash + "/secret", refused},
        {"an Unused folder that is a link", daemon.path("Library/Audio/Plug-Ins/Components/Bass.component"),
         daemon.path("Library/Audio/Plug-Ins/Components (Unused)/Bass.component"), refused},
        {"a link above a plug-in folder",
         daemon.path("Library/Application Support/Avid/Audio/Plug-Ins/secret"), trash + "/secret", refused},
        {"a link inside the Trash", vst3 + "/Synth.vst3", trash + "/Link/Synth.vst3", refused},
        {"another user's Trash as destination", vst3 + "/Synth.vst3", daemon.path("root/.Trash/Synth.vst3"),
         refused},
        {"another user's Trash as source", daemon.path("root/.Trash/Theirs.vst3"),
         vst3 + " (Unused)/Theirs.vst3", refused},
        {"a source outside every zone", daemon.path("../victim/secret"), trash + "/secret", refused},
        {"a destination outside every zone", vst3 + "/Synth.vst3", daemon.path("../victim/Synth.vst3"),
         refused},
        {"a relative path", "relative/Synth.vst3", trash + "/Synth.vst3", refused},
        {"from the Trash into a plug-in folder, not an administrator", trash + "/Link", vst3 + "/Link",
         "notPermitted"},
    };
    std::vector<std::pair<std::string, std::string>> moves;
    std::string expected;
    for (const auto& c : cases) {
        moves.emplace_back(c.source, c.destination);
        expected += c.expected + "  " + c.name + "\n";
    }
    // Taken after the whole tree is laid out and before the first request, and over the temporary
    // folder as a whole, so the victim is covered too.
    const auto before = snapshot(folder.url());
    const std::string report = movesAsNobody(daemon, moves);
    std::string named;
    std::size_t line = 0;
    // Puts the case name behind each outcome, so a mismatch shows which case failed. Each outcome
    // ends in a newline: for "notPermitted\n" the end is found at 12 and the next start is 13. A
    // surplus line gets "?" instead of reading past the table.
    for (std::size_t start = 0; start < report.size(); ++line) {
        const auto end = report.find('\n', start);
        named += report.substr(start, end - start) + "  " +
                 (line < std::size(cases) ? cases[line].name : "?") + "\n";
        start = end + 1;
    }
    EXPECT_EQ(named, expected);
    // Equal snapshots show that the refused moves created, moved and handed over nothing, not even
    // a folder on the way to the destination.
    EXPECT_EQ(snapshot(folder.url()), before);
}

// The caller owns their Trash and may swap it for a link at any moment; the daemon must never
// follow it, however the swap falls between its check and its act.
TEST(HelperDaemon, ATrashSwappedForALinkDuringRequestsNeverRedirectsAMove) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    const auto& folder = daemon.folder();
    folder.writeFile("victim/secret", "root's");
    const std::string vst3 = daemon.path("Library/Audio/Plug-Ins/VST3");
    std::vector<std::pair<std::string, std::string>> moves;
    // A single move would rarely meet a swap at the wrong moment; 150 of them give the race many
    // chances.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "/P" + std::to_string(i) + ".vst3";
        folder.writeFile("system/Library/Audio/Plug-Ins/VST3" + name + "/x");
        moves.emplace_back(vst3 + name, daemon.path("nonexistent/.Trash") + name);
    }
    const auto victimBefore = snapshot(folder / "victim");
    // The Trash and a link to the victim trade places atomically, so the Trash is never missing.
    const std::string trash = daemon.path("nonexistent/.Trash");
    const std::string link = daemon.path("nonexistent/Link");
    std::filesystem::create_symlink(folder.url().appending("victim").path(), link);
    // The caller's process is forked before the swapping thread exists.
    testing::ProcessAs caller(nobody, nobody, movesThrough(daemon, moves), {*administratorsGroup()});
    std::atomic<bool> done = false;
    std::atomic<int> swaps = 0;
    std::jthread swapper([&] {
        while (!done) {
            // A swap is counted only when the exchange succeeded, because the count later tells
            // which way round the two names stand.
            if (::renameat2(AT_FDCWD, trash.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0) {
                ++swaps;
            }
            std::this_thread::sleep_for(200us);
        }
    });
    const std::string report = caller.result();
    // The loop watches this flag and not a stop token, so the flag must be set before the join,
    // which would otherwise wait forever.
    done = true;
    swapper.join();
    // After an odd number of swaps the Trash path names the link. After 11, for example, one more
    // exchange is needed, or the checks below would look for the moved items in the victim folder.
    if (swaps % 2 != 0) {
        ::renameat2(AT_FDCWD, trash.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
    }
    // Too few swaps would mean that the race was hardly run and the test proved little.
    EXPECT_GT(swaps.load(), 10);

    EXPECT_EQ(snapshot(folder / "victim"), victimBefore);
    int moved = 0;
    for (const auto& [source, destination] : moves) {
        // Moves may fail while the link stands in the Trash's place, so the missing source tells
        // which ones were done. Those must have arrived in the real Trash and belong to the
        // caller.
        if (!std::filesystem::exists(source)) {
            ++moved;
            EXPECT_EQ(ownerOf(destination), (Ownership{nobody, nobody})) << destination;
        }
    }
    // One line for each move: a swap may make a move fail, but it may not cut the batch short.
    EXPECT_EQ(static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n')), moves.size());
    // Refusing everything would also leave the victim untouched, so at least one move has to
    // succeed.
    EXPECT_GT(moved, 0) << report;
}

// Whether a caller administers the machine is the kernel's word (its uid and groups), and it
// holds in both directions, so that a batch and its undo are both possible or both refused.
TEST(HelperDaemon, OnlyAdministratorsMoveIntoOrOutOfSystemFolders) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    const std::string vst3 = daemon.path("Library/Audio/Plug-Ins/VST3");
    const std::string trash = daemon.path("nonexistent/.Trash");
    // The first four form two round trips, one starting in the plug-in folder and one in the
    // Trash. The fifth renames an item within the caller's own Trash, which needs no
    // administrator.
    const std::vector<std::pair<std::string, std::string>> moves{
        {vst3 + "/Synth.vst3", trash + "/Synth.vst3"},         {trash + "/Synth.vst3", vst3 + "/Synth.vst3"},
        {trash + "/Back.vst3", vst3 + "/Back.vst3"},           {vst3 + "/Back.vst3", trash + "/Back.vst3"},
        {trash + "/Back.vst3", trash + "/Back.vst3.disabled"},
    };
    EXPECT_EQ(movesAsNobody(daemon, moves),
              "notPermitted\nnotPermitted\nnotPermitted\nnotPermitted\nmoved\n");
    EXPECT_TRUE(std::filesystem::exists(vst3 + "/Synth.vst3"));
    // Takes back the one move that was done, so the same list can run again from the same starting
    // point.
    std::filesystem::rename(trash + "/Back.vst3.disabled", trash + "/Back.vst3");
    EXPECT_EQ(movesAsAdministrator(daemon, moves), "moved\nmoved\nmoved\nmoved\nmoved\n");
    // Back has been in the plug-in folder and returned, so it must have been handed to the caller
    // again on the way into the Trash.
    EXPECT_EQ(ownerOf(trash + "/Back.vst3.disabled/x"), (Ownership{nobody, nobody}));
}

// A hard link shares a file with a place outside the move: a caller may link root's files into
// their Trash, or find one linked inside a system bundle. Neither is ever handed over.
TEST(HelperDaemon, HardLinkedFilesKeepTheirOwnerAndAccess) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    const auto& folder = daemon.folder();
    const std::string shadow = folder.writeFile("victim/shadow", "root's").path();
    const std::string keys = folder.writeFile("victim/keys", "root's").path();
    ::chmod(shadow.c_str(), 0640);
    ::chmod(keys.c_str(), 0600);
    const std::string vst3 = daemon.path("Library/Audio/Plug-Ins/VST3");
    const std::string trash = daemon.path("nonexistent/.Trash");
    // One link is itself the item in the Trash, the other lies deep inside a bundle, so both the
    // top item and the walk through a tree are covered.
    ASSERT_EQ(::link(shadow.c_str(), (trash + "/Linked.vst3").c_str()), 0);
    ASSERT_EQ(::link(keys.c_str(), (vst3 + "/Synth.vst3/Contents/keys").c_str()), 0);

    // The move succeeds, because renaming a name within the Trash is allowed. What it must not do
    // is change the owner or mode of the file behind that name.
    EXPECT_EQ(movesAsNobody(daemon, {{trash + "/Linked.vst3", trash + "/Linked.vst3.disabled"}}), "moved\n");
    EXPECT_EQ(movesAsAdministrator(daemon, {{vst3 + "/Synth.vst3", trash + "/Synth.vst3"}}), "moved\n");
    // Both names share one owner and mode, so checking the victim's paths also tells what happened
    // to the moved names.
    EXPECT_EQ(ownerOf(shadow), (Ownership{0, 0}));
    EXPECT_EQ(testing::accessOf(shadow), 0640u);
    EXPECT_EQ(ownerOf(keys), (Ownership{0, 0}));
    EXPECT_EQ(testing::accessOf(keys), 0600u);
    EXPECT_EQ(ownerOf(trash + "/Synth.vst3/Contents/x"), (Ownership{nobody, nobody}))
        << "the rest of the bundle is handed over";
}

// One user's idle connections take at most that user's few places: everyone else is served, and
// a connection that sends no request is closed once its short deadline has passed.
TEST(HelperDaemon, IdleConnectionsOfOneUserNeitherLockOthersOutNorStayOpen) {
    DaemonProcess daemon(thisExecutable());
    const auto opened = Clock::now();
    std::vector<SocketConnection> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(SocketConnection::connect(daemon.socketPath(), SocketClock::now() + 2s));
    }
    // Holds pointers into idle, which stay valid because that vector no longer grows once the
    // first loop is done.
    std::vector<SocketConnection*> accepted;
    for (auto& connection : idle) {
        try {
            if (HelperWire::receive(connection, SocketClock::now() + 2s) == HelperWire::Message{"accepted"}) {
                accepted.push_back(&connection);
            }
        } catch (const SocketError& error) {
            EXPECT_EQ(error.failure(), SocketFailure::closed)
                << "a connection beyond the cap is closed at once";
        }
    }
    // The 64 connections come from one user, root: four get a place and the other 60 are closed.
    EXPECT_EQ(accepted.size(), 4u);

    const auto asked = Clock::now();
    // Asked while root's four connections are still open, so the answer shows that places are
    // counted for each user.
    EXPECT_EQ(testing::runAs(nobody, nobody, [&] { return clientOf(daemon).version(); }), "3");
    EXPECT_LT(Clock::now() - asked, 1s) << "another user is served at once";

    for (SocketConnection* connection : accepted) {
        // The connections send nothing, so the daemon has to end them. A receive that merely timed
        // out would throw as well, but after five seconds, which the upper bound of four below
        // rules out.
        EXPECT_THROW(connection->receive(1, SocketClock::now() + 5s), SocketError);
    }
    const auto closedAfter = std::chrono::duration<double>(Clock::now() - opened).count();
    EXPECT_GT(closedAfter, 1.5);
    EXPECT_LT(closedAfter, 4.0);
    EXPECT_EQ(clientOf(daemon).version(), "3") << "the places are free again";
}

// The daemon dies after its rename, while it hands a large bundle over and before it answers: the
// client, whose connection breaks after sending, reads the outcome from the disk.
TEST(HelperDaemon, AMoveWhoseAnswerIsLostIsSettledAsDoneWhenTheDiskSaysSo) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    DaemonProcess daemon(thisExecutable());
    layTree(daemon);
    const std::string bundle = daemon.path("Library/Audio/Plug-Ins/VST3/Large.vst3");
    // 20 folders with 150 files each make 3000 files to hand over, which keeps the daemon busy
    // long enough to be stopped in the middle.
    for (int folder = 0; folder < 20; ++folder) {
        const std::string contents = bundle + "/Contents/" + std::to_string(folder);
        std::filesystem::create_directories(contents);
        for (int file = 0; file < 150; ++file) {
            // Opening with O_CREAT makes an empty file, and the descriptor closes at the end of
            // each pass, so 3000 of them don't pile up.
            const UniqueFd made(::open((contents + "/" + std::to_string(file)).c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        }
    }
    const std::string destination = daemon.path("nonexistent/.Trash/Large.vst3");
    testing::ProcessAs caller(nobody, nobody, movesThrough(daemon, {{bundle, destination}}),
                              {*administratorsGroup()});
    // Started separately from reading the result, so this process can watch the disk while the
    // caller waits for its answer.
    caller.start();
    const auto deadline = Clock::now() + 10s;
    // The loop spins without a pause, to notice the destination as soon as the rename makes it
    // appear. Sleeping here could let the hand-over finish before the daemon is stopped.
    while (!ownerOf(destination) && Clock::now() < deadline) {
    }
    daemon.kill();
    EXPECT_EQ(caller.result(), "moved\n");
    EXPECT_FALSE(std::filesystem::exists(bundle));
    // The bundle itself is handed over last: still root's, so the daemon never answered.
    EXPECT_EQ(ownerOf(destination), (Ownership{0, 0}));
}

// A file name is bytes: one that is not UTF-8 arrives exactly, and moves.
TEST(HelperDaemon, MovesANameThatIsNotUTF8) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    DaemonProcess daemon(thisExecutable());
    // In UTF-8 the byte e9 would need continuation bytes after it, and ff occurs nowhere, so the
    // name can't be decoded as text. The space and the dot also end the two hex escapes.
    const std::string name = "Caf\xe9 \xff.vst3";
    daemon.folder().writeFile("system/Library/Audio/Plug-Ins/VST3/" + name + "/x");
    const std::string vst3 = daemon.path("Library/Audio/Plug-Ins/VST3");
    // No Unused folder was laid out here, so the move also has to create it.
    EXPECT_EQ(movesAsAdministrator(daemon, {{vst3 + "/" + name, vst3 + " (Unused)/" + name}}), "moved\n");
    EXPECT_TRUE(std::filesystem::exists(vst3 + " (Unused)/" + name + "/x"));
}

// Beside a system tree named "Caf\u00e9" stands "Cafe\u0301": another folder on this file system,
// whatever canonical equivalence says, so nothing in it is a system plug-in folder.
TEST(HelperDaemon, RefusesASiblingSpelledInAnotherNormalisation) {
    if (!administratorsGroup()) {
        GTEST_SKIP() << "no administrators' group";
    }
    // The system tree's name ends in one code point, the sibling's in "e" and a combining accent:
    // 5 bytes against 6. They look alike, but they differ as file names.
    DaemonProcess daemon(thisExecutable(), DaemonProcess::Start::activated, "Caf\u00e9");
    const auto& folder = daemon.folder();
    folder.writeFile("Caf\u00e9/Library/Audio/Plug-Ins/VST3/Ours.vst3/x");
    folder.writeFile("Cafe\u0301/Library/Audio/Plug-Ins/VST3/Sibling.vst3/x");
    const std::string ours = (folder / "Caf\u00e9/Library/Audio/Plug-Ins/VST3").path();
    const std::string sibling = (folder / "Cafe\u0301/Library/Audio/Plug-Ins/VST3").path();
    // The sibling is tried as source and as destination. The third move stays within the system
    // tree, which shows that the accented name itself is no obstacle.
    EXPECT_EQ(movesAsAdministrator(daemon,
                                   {
                                       {sibling + "/Sibling.vst3", ours + " (Unused)/Sibling.vst3"},
                                       {ours + "/Ours.vst3", sibling + " (Unused)/Ours.vst3"},
                                       {ours + "/Ours.vst3", ours + " (Unused)/Ours.vst3"},
                                   }),
              "outsideAllowedFolders\noutsideAllowedFolders\nmoved\n");
    EXPECT_TRUE(std::filesystem::exists(sibling + "/Sibling.vst3/x"));
}

} // namespace
} // namespace td

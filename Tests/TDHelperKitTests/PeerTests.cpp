/*
 * Checks how the helper learns who is at the other end of a socket and whether to admit them.
 * PeerProcess pairs the credentials the kernel recorded with a handle to the process; the
 * requirements judge the executable, the user or both, and PeerAccount turns ids into accounts and
 * administrator rights. A peer that cannot be inspected counts as unknown, which does not satisfy
 * a requirement on the executable.
 */
#include "HelperTestSupport.hpp"
#include "TDPlatform/PeerAccount.hpp"
#include "TDPlatform/PeerProcess.hpp"
#include "TDPlatform/PeerRequirement.hpp"
#include "TDPlatform/Process.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace td {
namespace {

// Both ends are made by the same process, so the peer seen through either one is that process
// itself. If the call fails, both descriptors stay unset.
struct SocketPair {
    UniqueFd a;
    UniqueFd b;
    SocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            a.reset(fds[0]);
            b.reset(fds[1]);
        }
    }
};

TEST(PeerProcess, TakesCredentialsFromTheKernelAndChecksTheExecutableItRuns) {
    const SocketPair pair;
    const auto peer = PeerProcess::of(pair.a.get());
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->credentials().pid, ::getpid());
    EXPECT_EQ(peer->credentials().uid, ::geteuid());
    EXPECT_EQ(peer->runsExecutable(*process::currentExecutable()), ExecutableMatch::same);
    EXPECT_EQ(peer->runsExecutable("/bin/sh"), ExecutableMatch::different);
    // The peer can be inspected here, so a path that names nothing is a plain mismatch and not
    // unknown.
    EXPECT_EQ(peer->runsExecutable("/nonexistent"), ExecutableMatch::different);

    EXPECT_TRUE(ExecutablePeerRequirement(*process::currentExecutable()).admits(*peer));
    EXPECT_TRUE(ExecutablePeerRequirement(*process::currentExecutable(), ::geteuid()).admits(*peer));
    // When a user is given as well, both must match: the right executable under another user is
    // refused.
    EXPECT_FALSE(ExecutablePeerRequirement(*process::currentExecutable(), 4242u).admits(*peer));
    EXPECT_FALSE(ExecutablePeerRequirement("/bin/sh").admits(*peer));
    EXPECT_TRUE(UserPeerRequirement(::geteuid()).admits(*peer));
    EXPECT_FALSE(UserPeerRequirement(4242u).admits(*peer));
}

TEST(PeerProcess, APeerThatCannotBeInspectedIsNotTakenForAnExecutable) {
    const PeerProcess unknown(PeerCredentials{0, 0, 0, {}}, UniqueFd());
    EXPECT_EQ(unknown.runsExecutable("/bin/sh"), ExecutableMatch::unknown);
    EXPECT_FALSE(ExecutablePeerRequirement("/bin/sh", 0u).admits(unknown));
    // This requirement looks only at the credentials, so the missing process handle makes no
    // difference.
    EXPECT_TRUE(UserPeerRequirement(0u).admits(unknown));

    // A process that has ended: its id may already name another process.
    const pid_t child = testing::forkSingleThreaded();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0) << testing::threadCount() << " threads run";
    // The handle must be opened before waitpid. Until it is reaped, the ended child keeps its id,
    // so the handle is sure to refer to it; afterwards the number could belong to another process.
    UniqueFd handle(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
    ::waitpid(child, nullptr, 0);
    const PeerProcess ended(PeerCredentials{child, 0, 0, {}}, std::move(handle));
    EXPECT_EQ(ended.runsExecutable(*process::currentExecutable()), ExecutableMatch::unknown);
}

TEST(PeerAccount, LooksUsersUpAndTellsAdministrators) {
    const auto root = PeerAccount::lookup(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "root");
    EXPECT_FALSE(root->home.empty());
    const auto nobody = PeerAccount::lookup(testing::nobody);
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody->gid, testing::nobody);
    EXPECT_FALSE(PeerAccount::lookup(4242424));

    EXPECT_TRUE(PeerAccount::isAdministrator(PeerCredentials{1, 0, 0, {}}));
    // Neither this user nor its group carries administrator rights, which makes it the baseline
    // for the group checks below.
    EXPECT_FALSE(PeerAccount::isAdministrator(PeerCredentials{1, testing::nobody, testing::nobody, {}}));
    // Systems without this group skip the check. Membership counts both as a supplementary group
    // and as the primary one.
    if (const auto sudo = ::getgrnam("sudo")) {
        EXPECT_TRUE(PeerAccount::isAdministrator(
            PeerCredentials{1, testing::nobody, testing::nobody, {sudo->gr_gid}}));
        EXPECT_TRUE(PeerAccount::isAdministrator(PeerCredentials{1, testing::nobody, sudo->gr_gid, {}}));
    }
}

TEST(PeerProcess, ReportsTheGroupsTheKernelRecorded) {
    // The socket pair is made inside the function that runs as the other user, so the kernel
    // records that user's credentials. The result is the user id and the number of supplementary
    // groups, here none.
    const std::string groups = testing::runAs(testing::nobody, testing::nobody, [] {
        const SocketPair pair;
        const auto peer = PeerProcess::of(pair.a.get());
        return std::to_string(peer->credentials().uid) + " " +
               std::to_string(peer->credentials().groups.size());
    });
    EXPECT_EQ(groups, "65534 0");
}

} // namespace
} // namespace td

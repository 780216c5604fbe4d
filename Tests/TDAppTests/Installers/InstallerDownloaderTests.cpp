/*
 * Drives InstallerDownloader through whole downloads with a scripted transfer and a scripted
 * verifier. A Rig supplies the folders, the free space, the Trash and the quarantine recorder, and
 * make() joins them into a downloader. Requests go in through enqueue(), the work runs on another
 * thread, and idle() waits for its end before states, files and recorded calls are compared. Where
 * a test has to act in the middle, a Gate holds the transfer or the verification until it is
 * opened. The path under test runs from the name and address checks over free space, transfer to a
 * partial file, size check and renaming to the verification.
 */
#include "InstallerTestPrinters.hpp"
#include "ScriptedTransfers.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Installers/InstallerDownloader.hpp"
#include "TDPlatform/ExtendedAttributes.hpp"
#include "TDPlatform/FileSystem.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace td {
namespace {

using testing::DownloadScript;
using testing::Gate;
using testing::ScriptedDownloader;
using testing::ScriptedVerifier;

// Keeps the marks instead of writing attributes. markDownloaded is const in the interface, hence
// the mutable members, and the lock is there because the call comes from the downloader's thread.
class RecordingQuarantine final : public QuarantineMarking {
public:
    void markDownloaded(const FileURL& file, const std::string& origin) const override {
        const std::lock_guard lock(mutex_);
        marks.emplace_back(file, origin);
    }
    mutable std::mutex mutex_;
    mutable std::vector<std::pair<FileURL, std::string>> marks;
};

DownloadRequest request(std::string id, std::string fileName, std::optional<std::int64_t> size = std::nullopt,
                        const std::string& url = "https://dl.maker.com/get/Setup.dmg") {
    // The two host lists work differently: "maker.com" also admits its subdomains, such as
    // dl.maker.com, while "cdn.example.net" admits exactly that host and not
    // mirror.cdn.example.net.
    return DownloadRequest{
        id,      "Product " + id, FeedInstaller{*URL::parse(url), std::move(fileName), size, "ab12"},
        "maker", {"maker.com"},   {"cdn.example.net"}};
}

std::vector<std::string> names(const FileURL& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. Tests rely on this where the downloads folder may not have been made.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(), error)) {
        found.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order.
    std::sort(found.begin(), found.end());
    return found;
}

// A downloads folder that does not exist yet, a Trash beside it, and the parts of a downloader.
struct Rig {
    // First, because the two folders below are initialised from it. The functions passed on in
    // make() keep a pointer to the Rig, so a Rig must not move and has to outlive its downloader;
    // the tests declare it before.
    testing::TemporaryFolder temp;
    FileURL folder = temp / "Downloads/Tandrel";
    FileURL trashFolder = temp.makeFolder("Trash");
    bool trashFails = false;
    // Empty means the free space is unknown, which does not stop a download.
    std::optional<std::int64_t> freeSpace;
    std::shared_ptr<RecordingQuarantine> quarantine = std::make_shared<RecordingQuarantine>();
    std::shared_ptr<ScriptedDownloader> downloader;
    std::shared_ptr<ScriptedVerifier> verifier;
    std::vector<std::string> teamLookups;

    // Replaces the downloader and verifier kept in the Rig, so the recorded calls belong to the
    // last downloader made. freeSpace and trashFails are read when they are needed, not here.
    std::unique_ptr<InstallerDownloader> make(DownloadScript script,
                                              VerificationResult verdict = std::nullopt,
                                              Gate* verifyGate = nullptr,
                                              std::function<void(const FileURL&)> duringVerification = {}) {
        downloader = std::make_shared<ScriptedDownloader>(std::move(script));
        verifier =
            std::make_shared<ScriptedVerifier>(std::move(verdict), verifyGate, std::move(duringVerification));
        return std::make_unique<InstallerDownloader>(
            folder, downloader, verifier, [this](const FileURL&) { return freeSpace; },
            [this](const FileURL& file) {
                if (trashFails) {
                    throw std::runtime_error("no Trash here");
                }
                std::filesystem::rename(file.path(), trashFolder.appending(file.lastPathComponent()).path());
            },
            quarantine);
    }
    // Records each lookup, so tests can count how many requests got as far as asking for the
    // vendor's teams.
    InstallerDownloader::TeamIDs teams() {
        return [this](const std::string& vendor) {
            teamLookups.push_back(vendor);
            return std::vector<std::string>{"ABCDE12345"};
        };
    }
    // idle() has to come between the two calls: without it the states could still show a queued or
    // running request.
    DownloadStates run(InstallerDownloader& downloads, const std::vector<DownloadRequest>& requests) {
        downloads.enqueue(requests, teams());
        downloads.idle();
        return downloads.states();
    }
};

// Lets a table row or an argument list build a script in place, starting from the defaults and
// changing just what the row is about.
DownloadScript script(const std::function<void(DownloadScript&)>& change) {
    DownloadScript result;
    change(result);
    return result;
}

DownloadState failed(DownloadFailure failure) {
    return DownloadState::failed(std::move(failure));
}

TEST(InstallerDownloader, BringsARequestToAVerifiedFileAndPublishesEveryChange) {
    Rig rig;
    DownloadScript script;
    // The body is as long as the size given in the request, 15 bytes, so the size check passes.
    script.body = std::string(15, 'x');
    script.progress = {5, 10};
    script.redirectTo = "https://cdn.example.net/mirror/Setup.dmg";
    auto downloads = rig.make(script);

    const auto states = rig.run(*downloads, {request("maker|synth", "Setup.dmg", 15)});
    const auto final = rig.folder.appending("Setup.dmg");
    EXPECT_EQ(states, (DownloadStates{{"maker|synth", DownloadState::ready(final)}}));
    // queued, downloading(0), two progress reports, verifying, ready
    EXPECT_EQ(downloads->updates().publishedCount(), 6u);
    // Six changes were published, but the one read afterwards is the last, so a slow reader gets
    // the newest state and not a backlog.
    EXPECT_EQ(downloads->updates().tryNext(), states);
    // The transfer writes to a partial name. The final name appears only once the size has been
    // accepted.
    EXPECT_EQ(rig.downloader->destinations(), std::vector<FileURL>{rig.folder.appending("Setup.dmg.part")});
    EXPECT_EQ(names(rig.folder), std::vector<std::string>{"Setup.dmg"});
    EXPECT_EQ(rig.teamLookups, std::vector<std::string>{"maker"});
    ASSERT_EQ(rig.verifier->calls().size(), 1u);
    // The verifier sees the final name, so the renaming comes before the verification.
    EXPECT_EQ(rig.verifier->calls()[0].first, final);
    EXPECT_EQ(rig.verifier->calls()[0].second, std::vector<std::string>{"ABCDE12345"});
    // The mark names the list's address, not where the redirect led.
    EXPECT_EQ(rig.quarantine->marks,
              (std::vector<std::pair<FileURL, std::string>>{{final, "https://dl.maker.com/get/Setup.dmg"}}));
}

// The name must be a plain file name, without separator, leading dot, zero byte or empty text, and
// the address must be https on an admitted host. "maker.com.evil.net" merely begins with the right
// domain and is refused. Each refusal shows as a network failure, and the missing folder proves
// that the check comes before anything touches the disk.
TEST(InstallerDownloader, RefusesUnsafeNamesAndAddressesBeforeMakingTheFolder) {
    const struct {
        // A std::string, because the name with a zero byte inside needs its length of 10 given; a
        // C string would end after "Setup".
        std::string fileName;
        std::string url;
    } cases[] = {
        {"../Setup.dmg", "https://maker.com/Setup.dmg"},
        {"Setup/x.dmg", "https://maker.com/Setup.dmg"},
        {".Setup.dmg", "https://maker.com/Setup.dmg"},
        {"Setup.dmg/", "https://maker.com/Setup.dmg"},
        {"", "https://maker.com/Setup.dmg"},
        {std::string("Setup\0.dmg", 10), "https://maker.com/Setup.dmg"},
        {std::string(247, 'S') + ".dmg", "https://maker.com/Setup.dmg"}, // 256 bytes with ".part"
        {"Setup.dmg", "http://maker.com/Setup.dmg"},
        {"Setup.dmg", "https://maker.com.evil.net/Setup.dmg"},
        {"Setup.dmg", "https://mirror.cdn.example.net/Setup.dmg"},
    };
    for (const auto& c : cases) {
        Rig rig;
        auto downloads = rig.make({});
        const auto states = rig.run(*downloads, {request("a", c.fileName, std::nullopt, c.url)});
        EXPECT_EQ(states.at("a"), failed(DownloadFailure::network())) << c.fileName << " " << c.url;
        EXPECT_FALSE(std::filesystem::exists(rig.folder.path())) << c.fileName << " " << c.url;
        EXPECT_TRUE(rig.downloader->destinations().empty()) << c.fileName << " " << c.url;
    }

    // The longest name whose partial name still fits a folder.
    Rig rig;
    auto downloads = rig.make({});
    // 246 letters and ".dmg" make 250 bytes, and ".part" brings them to 255, the usual limit for
    // one file name. One letter more, as in the table above, makes 256.
    const std::string longest = std::string(246, 'S') + ".dmg";
    EXPECT_EQ(rig.run(*downloads, {request("a", longest)}).at("a"),
              DownloadState::ready(rig.folder.appending(longest)));
}

// The need is the size plus a tenth rounded up: 101 needs 101 + 11 = 112. 8384883669867978006 adds
// 838488366986797801 and lands exactly on the largest 64-bit number; four bytes more would pass
// it, so the result stays at that maximum instead of overflowing. Zero and negative sizes come
// back unchanged.
TEST(InstallerDownloader, NeedsTheSizePlusATenthRoundedUpAndSaturates) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0},
        {1, 2},
        {9, 10},
        {10, 11},
        {100, 110},
        {101, 112},
        {max - 9, max},
        {max, max},
        {8384883669867978006, max},
        {8384883669867978000, 9223372036854775800},
        {8384883669867978010, max},
        {-5, -5},
        {min, min},
    };
    for (const auto& [bytes, need] : cases) {
        EXPECT_EQ(InstallerDownloader::needed(bytes), need) << bytes;
    }

    const struct {
        std::optional<std::int64_t> size;
        std::optional<std::int64_t> free;
        DownloadState expected;
    } spaceCases[] = {
        {100, 110, DownloadState::ready({})},
        {100, 109, failed(DownloadFailure::notEnoughSpace(110, 109))},
        {101, 111, failed(DownloadFailure::notEnoughSpace(112, 111))},
        {std::nullopt, 0, DownloadState::ready({})},
        {100, std::nullopt, DownloadState::ready({})},
    };
    for (const auto& c : spaceCases) {
        Rig rig;
        rig.freeSpace = c.free;
        DownloadScript script;
        // The body matches the listed size, so that the later size check cannot fail; without a
        // size any length will do, here 7.
        script.body = std::string(static_cast<std::size_t>(c.size.value_or(7)), 'x');
        auto downloads = rig.make(script);
        const auto state = rig.run(*downloads, {request("a", "Setup.pkg", c.size)}).at("a");
        // The path in the table's ready state is empty, as the Rig's folder is not known there. It
        // only selects the branch, and the real path is filled in here.
        if (c.expected.ready()) {
            EXPECT_EQ(state, DownloadState::ready(rig.folder.appending("Setup.pkg"))) << c.size.value_or(-1);
        } else {
            EXPECT_EQ(state, c.expected) << c.size.value_or(-1);
            // Too little space is found before the transfer starts, so no destination was ever
            // handed out.
            EXPECT_TRUE(rig.downloader->destinations().empty());
        }
    }
}

// A refused answer or a broken transfer leaves nothing at all, while a complete file of the wrong
// size goes to the Trash under its partial name. The final address after a redirect has to pass
// the same host and https checks as the first one. The length declared by the server and the size
// in the list are checked separately, and each can reject the file.
TEST(InstallerDownloader, JudgesTheAnswerAndTheSize) {
    // Gives the same state as failed(); the name marks the rows whose file is expected in the
    // Trash.
    const auto trashed = [](DownloadFailure failure) { return failed(std::move(failure)); };
    const struct {
        const char* name;
        DownloadScript script;
        std::optional<std::int64_t> listSize;
        std::optional<DownloadState> expected; // none: ready
        std::vector<std::string> inTrash;
    } cases[] = {
        {"status 404",
         script([](DownloadScript& s) { s.status = 404; }),
         std::nullopt,
         failed(DownloadFailure::network()),
         {}},
        {"refused redirect",
         script([](DownloadScript& s) { s.redirectTo = "https://maker.com.evil.net/Setup.dmg"; }),
         std::nullopt,
         failed(DownloadFailure::network()),
         {}},
        {"redirect to a plain http address",
         script([](DownloadScript& s) { s.redirectTo = "http://cdn.example.net/Setup.dmg"; }),
         std::nullopt,
         failed(DownloadFailure::network()),
         {}},
        {"transfer error",
         script([](DownloadScript& s) { s.fails = true; }),
         std::nullopt,
         failed(DownloadFailure::network()),
         {}},
        {"declared length differs",
         script([](DownloadScript& s) {
             s.body = "12345";
             // One more than the five bytes that arrive, although the list itself gives no size.
             s.declaredLength = 6;
         }),
         std::nullopt,
         trashed(DownloadFailure::sizeMismatch()),
         {"Setup.dmg.part"}},
        {"list size differs",
         script([](DownloadScript& s) { s.body = "12345"; }),
         6,
         trashed(DownloadFailure::sizeMismatch()),
         {"Setup.dmg.part"}},
        {"no length anywhere",
         script([](DownloadScript& s) {
             s.body = "12345";
             // A length of -1 stands for a server that declared none. With no size in the list
             // either, the file is accepted at any length.
             s.declaredLength = -1;
         }),
         std::nullopt,
         std::nullopt,
         {}},
        {"both sizes agree", script([](DownloadScript& s) { s.body = "12345"; }), 5, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        Rig rig;
        auto downloads = rig.make(c.script);
        const auto state = rig.run(*downloads, {request("a", "Setup.dmg", c.listSize)}).at("a");
        if (c.expected) {
            EXPECT_EQ(state, *c.expected) << c.name;
            EXPECT_TRUE(names(rig.folder).empty()) << c.name << ": the partial file stays";
            // A rejected transfer does not reach the verifier.
            EXPECT_TRUE(rig.verifier->calls().empty()) << c.name;
        } else {
            EXPECT_EQ(state, DownloadState::ready(rig.folder.appending("Setup.dmg"))) << c.name;
        }
        EXPECT_EQ(names(rig.trashFolder), c.inTrash) << c.name;
    }
}

// The partial and the final name are numbered apart, each before its own last extension:
// "Setup.dmg.part" is taken and gives "Setup.dmg (2).part", "Setup.dmg" is taken and gives "Setup
// (2).dmg". Both older files stay as they were.
TEST(InstallerDownloader, NumbersTakenNamesOfPartialAndFinalFiles) {
    Rig rig;
    rig.temp.writeFile("Downloads/Tandrel/Setup.dmg", "earlier download");
    rig.temp.writeFile("Downloads/Tandrel/Setup.dmg.part", "another transfer");
    auto downloads = rig.make({});
    const auto states = rig.run(*downloads, {request("a", "Setup.dmg")});
    EXPECT_EQ(states.at("a"), DownloadState::ready(rig.folder.appending("Setup (2).dmg")));
    EXPECT_EQ(rig.downloader->destinations(),
              std::vector<FileURL>{rig.folder.appending("Setup.dmg (2).part")});
    EXPECT_EQ(names(rig.folder), (std::vector<std::string>{"Setup (2).dmg", "Setup.dmg", "Setup.dmg.part"}));
}

// Another file takes the partial name while the transfer runs; the transfer then refuses to
// replace it, fails or is stopped. That file is not the download's and stays.
TEST(InstallerDownloader, LeavesAFileThatTookThePartialNameDuringTheTransfer) {
    const struct {
        const char* name;
        bool fails;
        bool cancelled;
        std::optional<DownloadState> expected; // none: the request is gone
    } cases[] = {
        {"transfer complete", false, false, failed(DownloadFailure::network())},
        {"transfer fails", true, false, failed(DownloadFailure::network())},
        {"transfer stopped", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        Rig rig;
        Gate transfer;
        auto downloads = rig.make(script([&](DownloadScript& s) {
            s.gate = &transfer;
            // The script puts this text at the partial path while the transfer runs, after the
            // downloader has chosen the name.
            s.takenBy = "another transfer";
            s.fails = c.fails;
        }));
        downloads->enqueue({request("a", "Setup.dmg")}, rig.teams());
        // Waits until the transfer is really under way. Cancelling earlier could hit a request
        // that is still queued and test another path.
        ASSERT_TRUE(transfer.awaitArrivals()) << c.name;
        if (c.cancelled) {
            // The gate stays closed here: the cancelling itself has to end the waiting transfer,
            // or idle() would not return.
            downloads->cancel("a");
        } else {
            transfer.open();
        }
        downloads->idle();
        const auto states = downloads->states();
        if (c.expected) {
            EXPECT_EQ(states, (DownloadStates{{"a", *c.expected}})) << c.name;
        } else {
            EXPECT_TRUE(states.empty()) << c.name;
        }
        EXPECT_EQ(names(rig.folder), std::vector<std::string>{"Setup.dmg.part"}) << c.name;
        // The name alone would not show whether the file was overwritten, so the contents are
        // compared too.
        EXPECT_EQ(fileSystem::readFile(rig.folder.appending("Setup.dmg.part").path(), 100),
                  "another transfer")
            << c.name;
    }
}

// A rejected file is moved to the Trash; if that fails it is removed, and if that fails too it
// stays. The failure state carries which of the three happened, so the message can tell the user
// whether a rejected installer is still in the folder.
TEST(InstallerDownloader, SaysWhatBecameOfARejectedFile) {
    const auto wrongTeam = VerificationFailure::wrongTeam("ZZZZZ99999");
    // Puts a folder with something in it in place of the file, so that it cannot be removed.
    const auto pinFile = [](const FileURL& file) {
        // std::filesystem::remove deletes a folder only when it is empty, so the inner folder
        // makes the later removal fail.
        std::filesystem::remove(file.path());
        std::filesystem::create_directories(file.path() + "/inside");
    };
    const struct {
        const char* name;
        bool trashFails;
        std::function<void(const FileURL&)> duringVerification;
        RejectedFileFate fate;
        std::vector<std::string> inFolder;
        std::vector<std::string> inTrash;
    } cases[] = {
        {"moved to the Trash", false, {}, RejectedFileFate::movedToTrash, {}, {"Setup.dmg"}},
        {"Trash fails, removed", true, {}, RejectedFileFate::removed, {}, {}},
        {"Trash and removal fail", true, pinFile, RejectedFileFate::leftInFolder, {"Setup.dmg"}, {}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.trashFails = c.trashFails;
        // pinFile runs during the verification, when the file already has its final name and its
        // fate is not yet decided.
        auto downloads = rig.make({}, wrongTeam, nullptr, c.duringVerification);
        const auto states = rig.run(*downloads, {request("a", "Setup.dmg")});
        EXPECT_EQ(states.at("a"), failed(DownloadFailure::verification(wrongTeam, c.fate))) << c.name;
        EXPECT_EQ(names(rig.folder), c.inFolder) << c.name;
        EXPECT_EQ(names(rig.trashFolder), c.inTrash) << c.name;
    }

    Rig rig;
    rig.trashFails = true;
    auto downloads = rig.make(script([](DownloadScript& s) {
        s.body = "123";
        s.declaredLength = 4;
    }));
    // The same fallback holds for a file of the wrong size: 3 bytes against 4 declared, no Trash,
    // so it is removed.
    EXPECT_EQ(rig.run(*downloads, {request("a", "Setup.dmg")}).at("a"),
              failed(DownloadFailure::sizeMismatch(RejectedFileFate::removed)));
    EXPECT_TRUE(names(rig.folder).empty());
}

// An id is busy from queueing to its end, and a busy id is skipped without a new state. Work goes
// one request at a time in the order of queueing, which is why b and c stay queued while a is held
// at the gate.
TEST(InstallerDownloader, SkipsBusyIdsAndQueuesFinishedOnesAgain) {
    Rig rig;
    Gate transfer;
    auto downloads = rig.make(script([&](DownloadScript& s) { s.gate = &transfer; }));
    downloads->enqueue({request("a", "A.dmg")}, rig.teams());
    ASSERT_TRUE(transfer.awaitArrivals());
    const auto before = downloads->updates().publishedCount();
    downloads->enqueue(
        {request("a", "A.dmg"), request("b", "B.dmg"), request("c", "C.pkg"), request("b", "B.dmg")},
        rig.teams());
    // Four requests, two changes: a is being downloaded and the second b repeats one queued just
    // before, so only b and the c are published.
    EXPECT_EQ(downloads->updates().publishedCount(), before + 2);
    EXPECT_EQ(downloads->states(), (DownloadStates{{"a", DownloadState::downloading(0, std::nullopt)},
                                                   {"b", DownloadState::queued()},
                                                   {"c", DownloadState::queued()}}));
    transfer.open();
    downloads->idle();
    // One lookup for each request that ran; the skipped ones caused none.
    EXPECT_EQ(rig.teamLookups.size(), 3u);
    EXPECT_EQ(rig.downloader->destinations(),
              (std::vector<FileURL>{rig.folder.appending("A.dmg.part"), rig.folder.appending("B.dmg.part"),
                                    rig.folder.appending("C.pkg.part")}));

    // A ready request is queued again like a new one.
    rig.run(*downloads, {request("a", "A.dmg")});
    // The first A.dmg is still in the folder, so the repeated download gets the next free name.
    EXPECT_EQ(downloads->states().at("a"), DownloadState::ready(rig.folder.appending("A (2).dmg")));
}

// What cancel() does depends on the phase. A queued request goes at once, a running transfer is
// stopped and goes when it has ended, and a verification or a finished request is left alone.
TEST(InstallerDownloader, CancelsQueuedAndDownloadingRequestsButNotAVerification) {
    {
        Rig rig;
        Gate transfer;
        auto downloads = rig.make(script([&](DownloadScript& s) { s.gate = &transfer; }));
        downloads->enqueue({request("a", "A.dmg"), request("b", "B.dmg")}, rig.teams());
        ASSERT_TRUE(transfer.awaitArrivals());
        const auto before = downloads->updates().publishedCount();
        downloads->cancel("b");
        EXPECT_EQ(downloads->updates().publishedCount(), before + 1);
        // Gone from the states, not marked as failed.
        EXPECT_EQ(downloads->states().count("b"), 0u);
        downloads->cancel("a"); // stops the transfer; its state goes when the transfer has ended
        downloads->idle();
        EXPECT_TRUE(downloads->states().empty());
        // The last update is an empty map, which tells a reader that everything has gone; it is
        // not the same as having no update.
        EXPECT_EQ(downloads->updates().tryNext(), DownloadStates{});
        EXPECT_TRUE(names(rig.folder).empty()) << "the partial file stays";
        // One destination for two requests: b was cancelled before its transfer could start.
        EXPECT_EQ(rig.downloader->destinations().size(), 1u);
    }
    {
        // The transfer comes back although it was stopped: the request still goes, with its file.
        Rig rig;
        Gate transfer;
        auto downloads = rig.make(script([&](DownloadScript& s) {
            s.gate = &transfer;
            // Covers the race in which a transfer completes just as it is being stopped: a result
            // that comes back anyway must not count as a download.
            s.ignoresStop = true;
        }));
        downloads->enqueue({request("a", "A.dmg")}, rig.teams());
        ASSERT_TRUE(transfer.awaitArrivals());
        downloads->cancel("a");
        // The transfer ignores the stop, so the gate has to be opened for it to end.
        transfer.open();
        downloads->idle();
        EXPECT_TRUE(downloads->states().empty());
        EXPECT_TRUE(names(rig.folder).empty()) << "the partial file stays";
        // The request ends before the verification, although the transfer itself succeeded.
        EXPECT_TRUE(rig.verifier->calls().empty());
    }
    {
        Rig rig;
        Gate verification;
        auto downloads = rig.make({}, std::nullopt, &verification);
        downloads->enqueue({request("a", "A.dmg")}, rig.teams());
        ASSERT_TRUE(verification.awaitArrivals());
        const auto before = downloads->updates().publishedCount();
        downloads->cancel("a");
        downloads->cancel("absent");
        // Neither the request under verification nor the unknown id changed anything, so nothing
        // was published.
        EXPECT_EQ(downloads->updates().publishedCount(), before);
        verification.open();
        downloads->idle();
        EXPECT_EQ(downloads->states().at("a"), DownloadState::ready(rig.folder.appending("A.dmg")));
        downloads->cancel("a");
        EXPECT_EQ(downloads->states().at("a"), DownloadState::ready(rig.folder.appending("A.dmg")));
        // The one new update is the change to ready; cancelling the finished request added none.
        EXPECT_EQ(downloads->updates().publishedCount(), before + 1);
    }
}

TEST(InstallerDownloader, EndsAWaitingTransferWhenDestroyed) {
    Rig rig;
    // Declared outside the inner scope so that it outlives the downloader, whose transfer still
    // waits at it during destruction.
    Gate transfer; // never opened
    {
        auto downloads = rig.make(script([&](DownloadScript& s) { s.gate = &transfer; }));
        downloads->enqueue({request("a", "A.dmg"), request("b", "B.dmg")}, rig.teams());
        // Makes sure that a transfer is waiting when the scope ends, so the destructor has
        // something to stop. If it did not end the wait, the test would hang at the closing brace.
        ASSERT_TRUE(transfer.awaitArrivals());
    }
    // The queued b is dropped and not started on the way out, and the partial file of a is gone.
    EXPECT_EQ(rig.downloader->destinations().size(), 1u);
    EXPECT_TRUE(names(rig.folder).empty());
}

TEST(OriginAttributeQuarantine, WritesTheOriginAttribute) {
    testing::TemporaryFolder temp;
    const auto file = temp.writeFile("Setup.dmg", "x");
    OriginAttributeQuarantine().markDownloaded(file, "https://maker.com/Setup.dmg");
    const auto value = extendedAttributes::get(file.path(), "user.xdg.origin.url");
    // errno is read straight after the failed call, before another call can change it. Some file
    // systems, certain temporary ones among them, lack user attributes, and there the test is
    // skipped instead of failing.
    if (!value && errno == ENOTSUP) {
        GTEST_SKIP() << "no extended attributes on this file system";
    }
    EXPECT_EQ(value, "https://maker.com/Setup.dmg");
    OriginAttributeQuarantine().markDownloaded(temp / "missing", "https://maker.com/x"); // ignored
}

} // namespace
} // namespace td

/*
 * Checks that the recording fakes used by other tests refuse, cancel and fail by the same rules as
 * the real workspace and save panel. Each test drives one fake through several outcomes and then
 * reads back its record.
 */
#include "Support/TemporaryFolder.hpp"
#include "TandrelTests/Support/RecordingSavePanel.hpp"
#include "TandrelTests/Support/RecordingWorkspace.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace td {
namespace {

TEST(RecordingWorkspace, RecordsRefusalsTheWayTheRealOneRefuses) {
    testing::RecordingWorkspace workspace;
    EXPECT_TRUE(workspace.open(QUrl("https://example.com/manual")));
    // Without a scope argument mail is refused; the same address passes on the next line once
    // webOrMail is given.
    EXPECT_FALSE(workspace.open(QUrl("mailto:support@example.com")));
    EXPECT_TRUE(workspace.open(QUrl("mailto:support@example.com"), LinkScope::webOrMail));
    EXPECT_FALSE(workspace.open(QUrl("file:///etc/passwd"), LinkScope::webOrMail));
    // All four attempts are recorded, refused ones included, while handedOnURLs keeps the two that
    // were accepted.
    ASSERT_EQ(workspace.opened.size(), 4u);
    EXPECT_EQ(workspace.handedOnURLs(),
              (std::vector<QUrl>{QUrl("https://example.com/manual"), QUrl("mailto:support@example.com")}));
}

TEST(RecordingSavePanel, WritesIntoItsFolderUnderTheProposedName) {
    const testing::TemporaryFolder folder;
    testing::RecordingSavePanel panel;
    const SaveFileType csv{"Comma-separated text", "csv"};
    // With no folder set, the panel acts as if the user had cancelled.
    EXPECT_EQ(panel.save("a,b\n", "Plugins.csv", csv).kind, SaveOutcome::Kind::cancelled);

    panel.folder = folder.url();
    const SaveOutcome outcome = panel.save("a,b\n", "Plugins.csv", csv);
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::saved);
    // Stops the test on a mismatch, because outcome.file is dereferenced next.
    ASSERT_EQ(outcome.file, folder / "Plugins.csv");
    std::ifstream written(outcome.file->path());
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), "a,b\n");
    // The cancelled request counts as well.
    ASSERT_EQ(panel.requests.size(), 2u);
    EXPECT_EQ(panel.requests.back().type, csv);

    // A folder that does not exist turns the same request into a failed write.
    panel.folder = folder / "Missing";
    EXPECT_EQ(panel.save("a,b\n", "Plugins.csv", csv).kind, SaveOutcome::Kind::failed);
}

} // namespace
} // namespace td

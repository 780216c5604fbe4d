/*
 * Tests saving text at three levels: writeTextFile on real files, the settings that prepare gives
 * a file dialog, and the whole of DialogSavePanel::save. The last blocks in the event loop of a
 * modal window, so a test must queue its answer with whenShown before calling save. The queued
 * action then runs inside that loop, and the test checks the returned outcome together with what
 * is on disk.
 */
#include "Support/TemporaryFolder.hpp"
#include "Tandrel/Desktop/DialogSavePanel.hpp"
#include "Tandrel/Desktop/TextFileWriting.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace td {
namespace {

QString qPath(const FileURL& url) {
    return QString::fromStdString(url.path());
}

std::string contents(const FileURL& url) {
    QFile file(qPath(url));
    // The marker makes a missing or unreadable file differ from an empty one in a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<unreadable>");
}

QStringList entries(const FileURL& folder) {
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // would be noticed. Sorting by name gives the comparisons a fixed order.
    return QDir(qPath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Has characters outside ASCII, so a change of encoding on the way to disk would show in the byte
// comparison.
const std::string text = "Name,Brand\nÉcho ’Delay’,Maker\n";

TEST(TextFileWriting, WritesAndReplacesInOneStep) {
    const testing::TemporaryFolder folder;
    const FileURL file = folder / "Plugins.csv";
    EXPECT_EQ(writeTextFile(qPath(file), text), std::nullopt);
    EXPECT_EQ(contents(file), text);

    // The old content is longer than the new: overwriting in place without truncating would leave
    // 195 of the 200 x's after "short".
    folder.writeFile("Older.csv", std::string(200, 'x'));
    EXPECT_EQ(writeTextFile(qPath(folder / "Older.csv"), "short"), std::nullopt);
    EXPECT_EQ(contents(folder / "Older.csv"), "short");
    EXPECT_EQ(entries(folder.url()), (QStringList{"Older.csv", "Plugins.csv"}))
        << "no temporary file is left";
}

TEST(TextFileWriting, AFailedWriteLeavesNothingAndSaysWhy) {
    const testing::TemporaryFolder folder;
    folder.writeFile("Taken/Inside.txt", "kept");
    const struct {
        const char* name;
        FileURL target;
    } cases[] = {
        {"into a folder that does not exist", folder / "Missing/Plugins.csv"},
        {"over a folder of that name", folder / "Taken"},
    };
    for (const auto& c : cases) {
        const auto error = writeTextFile(qPath(c.target), text);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_FALSE(error->empty()) << c.name;
    }
    // Also shows that the missing folder was not created on the way to the failure.
    EXPECT_EQ(entries(folder.url()), QStringList{"Taken"});
    EXPECT_EQ(entries(folder / "Taken"), QStringList{"Inside.txt"});
    EXPECT_EQ(contents(folder / "Taken/Inside.txt"), "kept");
}

const SaveFileType csv{"Comma-separated text", "csv"};

TEST(DialogSavePanel, OffersTheOneTypeAndProposesTheName) {
    QFileDialog dialog;
    // Qt's own dialog is built from widgets, which the search for the name field below depends on.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    DialogSavePanel::prepare(dialog, "Plugins 2025-03-07.csv", csv);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly)) << "folders can be made";
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Comma-separated text (*.csv)"});
    EXPECT_EQ(dialog.defaultSuffix(), "csv");
    // The object name belongs to Qt's dialog, not to this project, so the pointer is checked
    // before use.
    const auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameField, nullptr);
    EXPECT_EQ(nameField->text(), "Plugins 2025-03-07.csv");
}

/// Acts on the next modal window of type `Modal` once it is shown, from the event loop that runs it.
template <class Modal>
void whenShown(std::function<void(Modal&)> act) {
    // The zero interval looks again on each pass of the event loop until a modal window of the
    // wanted type is active. Windows of other types are ignored, so actions for a file dialog and
    // a message box can be pending together. The application owns the timer in case no such window
    // appears.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget())) {
            // Stopped before acting, so the action runs once even if it processes events itself.
            // Deletion is deferred because this code is running inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            act(*modal);
        }
    });
    timer->start();
}

class DialogSavePanelFlow : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    DialogSavePanel panel;

    /// Chooses `name` in `chosenFolder` in the next save dialog.
    static void choose(const FileURL& chosenFolder, const QString& name) {
        // Captures copies, since the action runs after choose has returned.
        whenShown<QFileDialog>([chosenFolder, name](QFileDialog& dialog) {
            dialog.setDirectory(qPath(chosenFolder));
            dialog.selectFile(name);
            // QFileDialog declares accept as protected. Calling it through QDialog, where it is
            // public and virtual, still reaches the override.
            static_cast<QDialog&>(dialog).accept(); // the file dialog's own accept, as its Save button
        });
    }
};

TEST_F(DialogSavePanelFlow, WritesTheChosenFileWithTheTypesExtension) {
    // Chosen without an extension: "Plugins" must become "Plugins.csv", and the proposed name must
    // not be used.
    choose(folder.url(), "Plugins");
    const SaveOutcome outcome = panel.save(text, "Plugins 2025-03-07.csv", csv);
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::saved);
    EXPECT_EQ(outcome.file, folder / "Plugins.csv");
    EXPECT_EQ(contents(folder / "Plugins.csv"), text);
}

TEST_F(DialogSavePanelFlow, ACancelledPanelWritesNothing) {
    whenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    const SaveOutcome outcome = panel.save(text, "Plugins 2025-03-07.csv", csv);
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::cancelled);
    EXPECT_TRUE(entries(folder.url()).isEmpty());
}

TEST_F(DialogSavePanelFlow, AFailedWriteIsShownAndReturned) {
    const FileURL gone = folder.makeFolder("Gone");
    whenShown<QFileDialog>([gone](QFileDialog& dialog) {
        dialog.setDirectory(qPath(gone));
        dialog.selectFile(QStringLiteral("Plugins.csv"));
        // Removed after the selection but before accepting, so the choice is made in an existing
        // folder and only the write meets the missing one. This remove works on a folder only
        // while it is empty.
        std::filesystem::remove(gone.path());
        static_cast<QDialog&>(dialog).accept(); // the file dialog's own accept, as its Save button
    });
    QString alert;
    QString alertDetail;
    // Capturing the locals by reference is sound here because the box is shown and answered before
    // save returns.
    whenShown<QMessageBox>([&](QMessageBox& box) {
        alert = box.text();
        alertDetail = box.informativeText();
        box.accept();
    });
    const SaveOutcome outcome = panel.save(text, "Plugins 2025-03-07.csv", csv);
    EXPECT_EQ(outcome.kind, SaveOutcome::Kind::failed);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(alert.toStdString(), outcome.error);
    // The alert names the full path that was tried, while its main text is the error returned to
    // the caller.
    EXPECT_EQ(alertDetail, qPath(gone.appending("Plugins.csv")));
    EXPECT_TRUE(entries(folder.url()).isEmpty());
}

} // namespace
} // namespace td

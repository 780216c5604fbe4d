/*
 * Tests the sheet in which a user sets a product's latest version by hand: its initial text, its
 * reaction to accepted and refused saves, and the ways it closes. The editor gets a save action
 * that returns a coroutine task of bool; true closes the sheet, false keeps it open and marks it
 * invalid. Most tests answer through ScriptedSave, which finishes at once, so results can be
 * checked right after a click. The test for overlapping saves uses a promise instead, to hold the
 * answer back.
 */
#include "TDApp/Updates/UpdateRows.hpp"
#include "Tandrel/LibraryPages/VersionEditor.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QFuture>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <string>
#include <vector>

namespace td {
namespace {

// A release without a source stands for a version set by hand. With hasRelease false there is no
// release at all and the source is ignored.
ProductUpdate updateWith(std::optional<FeedSource> source, bool hasRelease = true) {
    ProductUpdate update;
    update.productID = "acme|echo";
    update.name = "Echo";
    if (hasRelease) {
        update.latest = LatestRelease{};
        update.latest->rawVersion = "3.03";
        update.latest->source = source;
    }
    return update;
}

// Has nothing to wait for, so the task is complete when the call returns and the editor can act on
// the answer within the click.
QCoro::Task<bool> answer(bool accepted) {
    co_return accepted;
}

// The future is taken by value, so the suspended coroutine holds its own copy until the result
// arrives.
QCoro::Task<bool> answerLater(QFuture<bool> future) {
    co_return co_await future;
}

/// A save action that records the texts it is given and answers from a list, in order.
struct ScriptedSave {
    std::vector<std::string> texts;
    std::vector<bool> answers;

    VersionEditor::SaveAction action() {
        // The lambda keeps a pointer to this object, so a ScriptedSave must be declared before the
        // editor that uses it and must not be moved.
        return [this](std::string text) {
            texts.push_back(std::move(text));
            // The text was just added, so the first save reads answer 0 and the second answer 1; a
            // save beyond the list throws from at().
            const bool accepted = answers.at(texts.size() - 1);
            return answer(accepted);
        };
    }
};

QColor hintColour(const VersionEditor& editor) {
    return editor.findChild<QLabel*>("version-editor-hint")->palette().color(QPalette::WindowText);
}

TEST(VersionEditor, InitialTextIsTheHandSetVersionOnly) {
    EXPECT_EQ(VersionEditor::initialText(updateWith(std::nullopt)), "3.03");
    // Versions that came from a feed are not offered for editing, so the field starts empty, just
    // as it does without a release.
    EXPECT_EQ(VersionEditor::initialText(updateWith(FeedSource::adapter)), "");
    EXPECT_EQ(VersionEditor::initialText(updateWith(FeedSource::claude)), "");
    EXPECT_EQ(VersionEditor::initialText(updateWith(std::nullopt, false)), "");

    ScriptedSave save;
    VersionEditor editor(updateWith(std::nullopt), save.action());
    EXPECT_EQ(editor.findChild<QLineEdit*>("version-editor-field")->text(), "3.03");
    EXPECT_EQ(editor.findChild<QLineEdit*>("version-editor-field")->placeholderText(), "Version");
    EXPECT_EQ(editor.findChild<QLabel*>("version-editor-heading")->text(), "Set the latest version of Echo");
}

TEST(VersionEditor, ARefusedTextKeepsTheSheetAndTheErrorUntilItCloses) {
    // The first save is refused, the second accepted.
    ScriptedSave save{{}, {false, true}};
    VersionEditor editor(updateWith(FeedSource::adapter), save.action());
    editor.show();
    EXPECT_EQ(hintColour(editor), themeColor(ThemeColor::tdMute, editor));
    auto* field = editor.findChild<QLineEdit*>("version-editor-field");
    field->setText("three");
    editor.findChild<QPushButton*>("version-editor-save")->click();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isInvalid());
    EXPECT_EQ(field->text(), "three");
    EXPECT_EQ(hintColour(editor), themeColor(ThemeColor::tdBad, editor));

    field->setText("3.1");
    // Typing alone does not clear the error; the colour stays until the sheet closes.
    EXPECT_EQ(hintColour(editor), themeColor(ThemeColor::tdBad, editor));
    // Return in the field saves, once.
    QTest::keyClick(field, Qt::Key_Return);
    // In a dialog Return can reach both the field and a default button, so exactly two texts prove
    // that one key press did not save twice.
    EXPECT_EQ(save.texts, (std::vector<std::string>{"three", "3.1"}));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST(VersionEditor, AnEmptyTextIsSavedToo) {
    ScriptedSave save{{}, {true}};
    VersionEditor editor(updateWith(std::nullopt), save.action());
    editor.show();
    editor.findChild<QLineEdit*>("version-editor-field")->clear();
    editor.findChild<QPushButton*>("version-editor-save")->click();
    // The empty string reaches the save action like any other text; the editor does not treat it
    // as a cancel.
    EXPECT_EQ(save.texts, std::vector<std::string>{""});
    EXPECT_FALSE(editor.isVisible());
}

TEST(VersionEditor, EscapeClosesWithoutSaving) {
    // No answers are listed, so a save here would throw as well as record a text.
    ScriptedSave save;
    VersionEditor editor(updateWith(std::nullopt), save.action());
    editor.show();
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_TRUE(save.texts.empty());
}

// Presses of Save while a save is under way do nothing: one save, one answer, one close.
TEST(VersionEditor, OneSaveAtATime) {
    // The promise is not finished yet, so the save stays open while the test presses again.
    QPromise<bool> promise;
    int saves = 0;
    VersionEditor editor(updateWith(std::nullopt), [&](std::string) {
        ++saves;
        return answerLater(promise.future());
    });
    editor.show();
    auto* saveButton = editor.findChild<QPushButton*>("version-editor-save");
    saveButton->click();
    saveButton->click();
    // Return in the field takes a different way to the save than the button, and must be held back
    // as well.
    QTest::keyClick(editor.findChild<QLineEdit*>("version-editor-field"), Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(editor.isCommitting());

    promise.start();
    promise.addResult(false);
    promise.finish();
    // The waiting coroutine goes on once the future has finished; qWaitFor runs the event loop so
    // that this can happen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isCommitting(); }));
    EXPECT_TRUE(editor.isInvalid());
    EXPECT_TRUE(editor.isVisible());
    // Once the answer is in, the next press saves again.
    saveButton->click();
    // The count rises when the action is called, so it can be checked without waiting for the
    // second answer.
    EXPECT_EQ(saves, 2);
}

TEST(VersionEditor, FixedWidthWhateverTheName) {
    ScriptedSave save;
    ProductUpdate update = updateWith(std::nullopt);
    update.name = "A Product Name Long Enough To Need Several Lines In Any Sheet Of Ordinary Width";
    VersionEditor editor(update, save.action());
    editor.show();
    // The long name has to wrap instead of widening the sheet; the next check pins the constant
    // itself.
    EXPECT_EQ(editor.width(), VersionEditor::sheetWidth);
    EXPECT_EQ(VersionEditor::sheetWidth, 340);
}

} // namespace
} // namespace td

/*
 * Runs the save dialog, writes the text to the chosen path and reports the result as a
 * SaveOutcome. Everything happens within one call to save, which returns only after the dialog,
 * and the alert if there is one, has been closed.
 */
#include "Tandrel/Desktop/DialogSavePanel.hpp"

#include "Tandrel/Desktop/TextFileWriting.hpp"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace td {

QString DialogSavePanel::nameFilter(const SaveFileType& type) {
    return QStringLiteral("%1 (*.%2)")
        .arg(QString::fromStdString(type.description), QString::fromStdString(type.extension));
}

void DialogSavePanel::prepare(QFileDialog& dialog, const std::string& name, const SaveFileType& type) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilter(nameFilter(type));
    // Qt adds this suffix only to a name typed without one: with "csv", "list" becomes "list.csv".
    dialog.setDefaultSuffix(QString::fromStdString(type.extension));
    dialog.selectFile(QString::fromStdString(name));
}

void DialogSavePanel::showFailure(const QString& path, const std::string& reason) const {
    QMessageBox alert(QMessageBox::Critical, QString(), QString::fromStdString(reason), QMessageBox::Ok,
                      window_);
    alert.setInformativeText(QDir::toNativeSeparators(path));
    alert.exec();
}

SaveOutcome DialogSavePanel::save(const std::string& text, const std::string& name,
                                  const SaveFileType& type) {
    QFileDialog dialog(window_);
    prepare(dialog, name, type);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // A default outcome has the kind cancelled, so leaving without a path needs no further
        // fields.
        return {};
    }
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) {
        return {};
    }
    if (auto error = writeTextFile(path, text)) {
        // The alert reads the reason before the next line moves it into the outcome.
        showFailure(path, *error);
        return {SaveOutcome::Kind::failed, std::nullopt, std::move(*error)};
    }
    return {SaveOutcome::Kind::saved, FileURL(path.toStdString()), {}};
}

} // namespace td

/*
 * Writes through QSaveFile, whose target changes only when commit succeeds; each earlier return
 * leaves the temporary file to be discarded.
 */
#include "Tandrel/Desktop/TextFileWriting.hpp"

#include <QSaveFile>
#include <QString>

namespace td {
namespace {

std::string failure(const QSaveFile& file) {
    return file.errorString().toStdString();
}

} // namespace

std::optional<std::string> writeTextFile(const QString& path, const std::string& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(file);
    }
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        // The reason is taken before cancelWriting, which may change the file's error state.
        std::string reason = failure(file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return failure(file);
    }
    return std::nullopt;
}

} // namespace td

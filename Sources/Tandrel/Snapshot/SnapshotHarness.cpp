#include "Tandrel/Snapshot/SnapshotHarness.hpp"

#include "Tandrel/Snapshot/WidgetDescription.hpp"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iostream>
#include <tuple>
#include <utility>
#include <vector>

namespace td {
namespace {

/// The event that carries one round of the wait to the harness.
constexpr QEvent::Type roundEvent = QEvent::User;
/// Rounds of the event loop in a row, with every window exposed, before the pictures are taken.
constexpr int quietRoundsNeeded = 3;
/// Milliseconds between looks while a window is not yet exposed, and the bound on that wait,
/// after which the program fails rather than hang.
constexpr int exposureInterval = 5;
constexpr int exposureLimit = 60'000;

struct Shot {
    QWidget* window;
    QString name;
};

/// The object name, else the class name without its namespace, kept to letters, digits, "-" and
/// "_" so that it is a plain file name in any folder.
QString safeStem(const QWidget& window) {
    QString base = window.objectName();
    if (base.isEmpty()) {
        base = QString::fromLatin1(window.metaObject()->className()).section(QStringLiteral("::"), -1);
    }
    QString stem;
    for (const QChar c : base) {
        const bool plain = c.isLetterOrNumber() && c.unicode() < 0x80;
        stem += plain || c == u'-' || c == u'_' ? c : u'-';
    }
    return stem.isEmpty() ? QStringLiteral("window") : stem;
}

std::vector<QWidget*> visibleWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            windows.push_back(widget);
        }
    }
    return windows;
}

bool allExposed(const std::vector<QWidget*>& windows) {
    return std::all_of(windows.begin(), windows.end(), [](const QWidget* window) {
        const QWindow* handle = window->windowHandle();
        return handle != nullptr && handle->isExposed();
    });
}

/// The visible windows, each under a file name of its own ("name", "name-2", ...) given in the order
/// of their names, titles, places and sizes, so that a window keeps its name from run to run.
std::vector<Shot> namedShots() {
    std::vector<Shot> shots;
    for (QWidget* window : visibleWindows()) {
        shots.push_back({window, safeStem(*window)});
    }
    std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) {
        const auto key = [](const Shot& shot) {
            const QRect place = shot.window->geometry();
            return std::make_tuple(shot.name, shot.window->windowTitle(), place.y(), place.x(),
                                   place.height(), place.width());
        };
        return key(a) < key(b);
    });
    QSet<QString> taken;
    for (Shot& shot : shots) {
        QString name = shot.name;
        for (int number = 2; taken.contains(name.toLower()); ++number) {
            name = shot.name + QLatin1Char('-') + QString::number(number);
        }
        taken.insert(name.toLower());
        shot.name = name;
    }
    return shots;
}

std::optional<QString> writeFile(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    return std::nullopt;
}

std::optional<QString> writePicture(QWidget& window, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !window.grab().save(&buffer, "PNG")) {
        return QStringLiteral("cannot make the picture of %1").arg(path);
    }
    return writeFile(path, png);
}

/// Lays out what a rebuild in the last turns left waiting, so that the pictures and geometries are
/// those the windows paint: a page's new rows wait for one request, and the scroll view that sizes
/// the page to them for the next.
void handleWaitingLayouts() {
    for (int level = 0; level < 2; ++level) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

std::optional<QString> writeSnapshot(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("cannot make the folder %1").arg(folder);
    }
    const QDir directory(folder);
    handleWaitingLayouts();
    nlohmann::json windows = nlohmann::json::array();
    for (const Shot& shot : namedShots()) {
        const QString picture = shot.name + QStringLiteral(".png");
        if (auto failure = writePicture(*shot.window, directory.filePath(picture))) {
            return failure;
        }
        nlohmann::json entry = widgetDescription::describeWindow(*shot.window, shot.name);
        entry["picture"] = picture.toStdString();
        windows.push_back(std::move(entry));
    }
    const nlohmann::json description = {{"windows", std::move(windows)}};
    return writeFile(directory.filePath(QStringLiteral("widgets.json")),
                     QByteArray::fromStdString(description.dump(2) + "\n"));
}

} // namespace

SnapshotHarness::SnapshotHarness(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

QString SnapshotHarness::environmentFolder() {
    return qEnvironmentVariable("TANDREL_SNAPSHOT");
}

void SnapshotHarness::startupFinished(int exitStatus) {
    if (!isArmed() || std::exchange(started_, true)) {
        return;
    }
    exitStatus_ = exitStatus;
    deadline_.setRemainingTime(exposureLimit);
    postRound();
}

// The round goes behind every event already posted, the windows' low-priority update requests
// (their painting) included, so it runs once those have been handled.
void SnapshotHarness::postRound() {
    // The event loop takes the event and deletes it once delivered.
    QCoreApplication::postEvent(this, new QEvent(roundEvent), Qt::LowEventPriority);
}

void SnapshotHarness::customEvent(QEvent* event) {
    if (event->type() == roundEvent) {
        round();
    }
}

/// Counts the rounds in a row that found every visible window exposed; the work that one round
/// posts is done before the next, so a few of them find the event loop idle.
void SnapshotHarness::round() {
    if (allExposed(visibleWindows())) {
        ++quietRounds_;
        if (quietRounds_ < quietRoundsNeeded) {
            postRound();
        } else {
            finish(writeSnapshot(folder_));
        }
    } else if (deadline_.hasExpired()) {
        finish(QStringLiteral("a window was not exposed within %1 seconds").arg(exposureLimit / 1000));
    } else {
        quietRounds_ = 0;
        QTimer::singleShot(exposureInterval, this, &SnapshotHarness::postRound);
    }
}

void SnapshotHarness::finish(const std::optional<QString>& failure) {
    if (failure) {
        std::cerr << "Snapshot into " << folder_.toStdString() << " failed: " << failure->toStdString()
                  << '\n';
    }
    QCoreApplication::exit(failure ? 1 : exitStatus_);
}

} // namespace td

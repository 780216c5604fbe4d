#pragma once
// The snapshot switch: with TANDREL_SNAPSHOT=<folder> set, once the program says its start-up is
// done, every visible window is exposed and the event loop has handled what was posted to it (the
// windows' painting included), it writes a PNG of each visible window and dialog and
// `widgets.json` (their descriptions, see WidgetDescription.hpp) into the folder, then quits with
// status 0; a failed write quits with status 1 and a message on standard error. Unarmed, it does
// nothing. Timers with a delay that are still running are not waited for.
//
//     td::SnapshotHarness snapshot(td::SnapshotHarness::environmentFolder());
//     ... build and show the windows, finish the start-up work ...
//     snapshot.startupFinished();
//     return application.exec();

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <optional>

namespace td {

class SnapshotHarness final : public QObject {
    Q_OBJECT

public:
    /// Armed to write into `folder` (made when missing); unarmed when it is empty.
    explicit SnapshotHarness(QString folder, QObject* parent = nullptr);

    /// The folder that TANDREL_SNAPSHOT names; empty when it is not set.
    static QString environmentFolder();

    bool isArmed() const noexcept { return !folder_.isEmpty(); }

    /// The program's start-up work (and its demo scenario) has finished: from here the harness
    /// waits for the windows and the event loop, writes the snapshot and quits. Only the first call
    /// counts; unarmed, nothing happens. The program then ends with `exitStatus` (1 for a start
    /// that failed and shows only its alert), or with 1 when the snapshot could not be written.
    void startupFinished(int exitStatus = 0);

protected:
    void customEvent(QEvent* event) override;

private:
    void postRound();
    void round();
    void finish(const std::optional<QString>& failure);

    QString folder_;
    bool started_ = false;
    int exitStatus_ = 0;
    int quietRounds_ = 0;
    QDeadlineTimer deadline_;
};

} // namespace td

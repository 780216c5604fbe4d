/*
 * Brings the application up and keeps its parts alive until the event loop ends. The sandbox base
 * is settled first, then the environment; if that throws, an alert takes the place of the
 * application. Otherwise Parts builds everything and the constructor ties it together: menus,
 * updater, activation and the first show. Work that waits on the model runs in coroutines on the
 * event loop, and the snapshot harness is told once the model's start and the demo are over.
 */
#include "Tandrel/Shell/TandrelApp.hpp"

#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Environment/LaunchFailure.hpp"
#include "TDApp/Library/DiskFacts.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDPlatform/Formatting.hpp"
#include "Tandrel/Desktop/DesktopWorkspace.hpp"
#include "Tandrel/Desktop/DialogSavePanel.hpp"
#include "Tandrel/Settings/AppUpdater.hpp"
#include "Tandrel/Settings/SettingsWindow.hpp"
#include "Tandrel/Shell/AppMenus.hpp"
#include "Tandrel/Shell/DemoScenarios.hpp"
#include "Tandrel/Shell/Exporter.hpp"
#include "Tandrel/Shell/LaunchFailureAlert.hpp"
#include "Tandrel/Shell/LaunchOptions.hpp"
#include "Tandrel/Shell/LibraryWindow.hpp"
#include "Tandrel/Shell/StartDetached.hpp"
#include "Tandrel/Snapshot/BenchmarkProbe.hpp"
#include "Tandrel/Snapshot/SnapshotHarness.hpp"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <optional>

namespace td {
namespace {

/// The sandbox base: the argument after the first "--sandbox", as an absolute path.
std::optional<FileURL> sandboxBase(const LaunchOptions::Arguments& arguments) {
    const auto value = LaunchOptions::valueAfter(arguments, "--sandbox");
    if (!value) {
        return std::nullopt;
    }
    // Run from /tmp/work, "--sandbox demo" gives /tmp/work/demo.
    return FileURL(QFileInfo(QString::fromStdString(*value)).absoluteFilePath().toStdString());
}

AppEnvironment environmentFor(const std::optional<FileURL>& base) {
    return base ? AppEnvironment::sandbox(*base) : AppEnvironment::standard();
}

} // namespace

/// Everything the application holds for its run, in the order it is made.
struct TandrelApp::Parts {
    // Members are made in the order they are declared below, whatever the order of this list, and
    // destroyed in reverse. The options ask the model whether it is a sandbox, and facts and
    // started use the model too, so it must stay above them; window takes references to members
    // that must already exist.
    Parts(AppEnvironment environment, const LaunchOptions::Arguments& arguments)
        : model(std::move(environment)), options(LaunchOptions::read(arguments, model.isSandbox())),
          workspace(model.environment().appLocator), facts(model), started(model.start()),
          exporter(savePanel, Exporter::systemClock(), formatting::currentLocale()),
          window(LibraryWindow::Services{model, facts, workspace, savePanel}, options) {}

    SnapshotHarness snapshot{SnapshotHarness::environmentFolder()};
    LibraryModel model;
    StartOptions options;
    DesktopWorkspace workspace;
    DiskFacts facts;
    /// The model's start, begun before the window is made so that the first scan runs meanwhile.
    QCoro::Task<> started;
    DialogSavePanel savePanel;
    Exporter exporter;
    LibraryWindow window;
    std::unique_ptr<AppUpdater> madeUpdater;
    std::unique_ptr<SettingsWindow> settings;

    /// The self-update controller, made at the first use; started outside a sandbox only.
    AppUpdater& updater() {
        if (!madeUpdater) {
            madeUpdater = AppUpdater::forEnvironment(model.environment());
        }
        return *madeUpdater;
    }
    // Declared last because it searches the finished window for its sidebar. It is armed before
    // the window is shown, so the first paint is not missed.
    BenchmarkProbe probe{BenchmarkProbe::environmentMode(), model, window};
};

int TandrelApp::run(QApplication& application) {
    const auto arguments = LaunchOptions::argumentsOf(QApplication::arguments());
    const auto base = sandboxBase(arguments);
    std::optional<AppEnvironment> environment;
    try {
        environment.emplace(environmentFor(base));
    } catch (...) {
        // No Parts exist on this path, so the alert gets a workspace and a snapshot harness of its
        // own. Without a sandbox base, the failure is given the standard data folder.
        const LaunchFailure failure(std::current_exception(),
                                    base.value_or(AppEnvironment::standardDataFolder()));
        DesktopWorkspace workspace(nullptr);
        SnapshotHarness snapshot(SnapshotHarness::environmentFolder());
        return LaunchFailureAlert::showAndQuit(failure, workspace, snapshot);
    }
    TandrelApp app(std::make_unique<Parts>(std::move(*environment), arguments));
    return application.exec();
}

TandrelApp::TandrelApp(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {
    Parts& p = *parts_;
    // The panel takes the window, yet the window is built from the panel. Assigning to the same
    // object breaks that circle and keeps references to it valid.
    p.savePanel = DialogSavePanel(&p.window);
    const AppMenuItems items = installMenus(
        p.window, p.model, p.exporter, p.workspace,
        AppMenuActions{[this] { openSettings(); }, [this] { parts_->updater().checkForUpdates(); }});
    QAction* const check = items.checkForUpdates;
    // Set by hand for the present state, since the connection below reacts to later signals only.
    // The action is the connection's context object, so the lambda is no longer called once the
    // action is gone.
    check->setEnabled(p.updater().canCheckForUpdates());
    connect(&p.updater(), &AppUpdater::canCheckForUpdatesChanged, check,
            [check, &updater = p.updater()] { check->setEnabled(updater.canCheckForUpdates()); });
    followActivation();
    p.window.resize(1440, 900);
    p.window.show();
    if (p.options.sandbox.openSettings) {
        openSettings();
    }
    startDetached(startUp());
}

TandrelApp::~TandrelApp() = default;

void TandrelApp::openSettings() {
    Parts& p = *parts_;
    if (!p.settings) {
        // The window is made once and then kept, so the tab from the options counts at the first
        // opening only; later calls bring the same window back.
        p.settings = std::make_unique<SettingsWindow>(p.model, p.updater(), p.options.settingsTab());
    }
    p.settings->show();
    p.settings->raise();
    p.settings->activateWindow();
}

QCoro::Task<> TandrelApp::startUp() {
    // Waits for the start already begun in Parts rather than starting the model again, so that the
    // demo acts on a model whose start has finished.
    co_await std::move(parts_->started);
    co_await LaunchOptions::perform(parts_->model, parts_->options.sandbox.demo);
    parts_->snapshot.startupFinished();
}

// Each activation starts its own wait on the model; they are not serialised with the start-up
// work or with each other.
void TandrelApp::followActivation() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            startDetached(parts_->model.becameActive());
        }
    });
}

} // namespace td

#include "TandrelTests/Support/AppSnapshot.hpp"

#include "TDPlatform/Process.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <chrono>
#include <gtest/gtest.h>
#include <unistd.h>

namespace td::testing {
namespace {

using nlohmann::json;

QString screenshots(const std::string& name) {
    return QStringLiteral(TD_SCREENSHOTS "/") + QString::fromStdString(name);
}

void forEachWidget(const json& description, const std::function<void(const json&)>& visit) {
    if (!description.contains("windows")) {
        return;
    }
    for (const json& window : description["windows"]) {
        visit(window);
        for (const json& widget : window["widgets"]) {
            visit(widget);
        }
    }
}

std::string textOf(const json& widget) {
    for (const char* key : {"text", "title", "placeholderText", "currentText"}) {
        if (widget.contains(key) && widget[key].is_string()) {
            return widget[key];
        }
    }
    return {};
}

} // namespace

int displayNumber() {
    // Test programs run side by side; each starts its search for a free display elsewhere, so
    // that two virtual displays are not started on one number at the same moment.
    return 100 + static_cast<int>(QCoreApplication::applicationPid() % 5000);
}

const json* AppSnapshot::window(const std::string& name) const {
    if (!description.contains("windows")) {
        return nullptr;
    }
    for (const json& entry : description["windows"]) {
        if (entry["name"].get<std::string>().starts_with(name)) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<json> AppSnapshot::widgets(const std::string& objectName) const {
    std::vector<json> found;
    forEachWidget(description, [&](const json& widget) {
        if (widget.value("objectName", "") == objectName) {
            found.push_back(widget);
        }
    });
    return found;
}

std::string AppSnapshot::text(const std::string& objectName) const {
    for (const json& widget : widgets(objectName)) {
        if (auto found = textOf(widget); !found.empty()) {
            return found;
        }
    }
    return {};
}

bool AppSnapshot::showsText(const std::string& fragment) const {
    bool shown = false;
    forEachWidget(description, [&](const json& widget) {
        shown = shown || textOf(widget).find(fragment) != std::string::npos;
    });
    return shown;
}

std::vector<std::string> onDisplay(const std::vector<std::string>& environment, const std::string& program,
                                   const std::vector<std::string>& arguments) {
    // This test program runs on the offscreen platform; the program is to use the display.
    std::vector<std::string> command{"-a", "-n", std::to_string(displayNumber()), "/usr/bin/env",
                                     "QT_QPA_PLATFORM=xcb"};
    // No session bus: without an address the first widgets' accessibility bridge would fork a bus
    // launcher beside the scan's threads, whose child can wait for ever on a lock one of them held
    // (under the sanitizers it does). An address that leads nowhere keeps the programs off any bus.
    command.emplace_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tandrel-tests-bus");
    // The release-notes sheet's web engine refuses to run its sandbox as root, as tests here do.
    if (geteuid() == 0) {
        command.emplace_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    }
    // Under the sanitizers, a program on the display loads the display's graphics drivers, which
    // are unloaded before the leak check runs, so that what they keep cannot even be named: the
    // leak check is left to the tests that run in this process.
    if (!qEnvironmentVariableIsEmpty("ASAN_OPTIONS")) {
        command.push_back("ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS").toStdString() +
                          ":detect_leaks=0");
    }
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

bool canRunApplication() {
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty();
}

std::string sampleSandbox(const std::string& name, int bundles, const std::vector<std::string>& options) {
    const QString folder = screenshots("trees/" + name);
    QDir(folder).removeRecursively();
    std::vector<std::string> arguments{folder.toStdString(), "--bundles", std::to_string(bundles), "--seed",
                                       "1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto made =
        process::runCombined(TD_SAMPLE_TREE, arguments, std::chrono::minutes(2), std::chrono::seconds(5));
    return made.exitStatus == 0 ? folder.toStdString() : std::string();
}

AppSnapshot runApplication(const std::string& name, const std::vector<std::string>& arguments) {
    const QString folder = screenshots(name);
    QDir(folder).removeRecursively();
    const auto command = onDisplay({"TANDREL_SNAPSHOT=" + folder.toStdString()}, TD_TANDREL, arguments);
    const auto result =
        process::runCombined(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).toStdString(),
                             command, std::chrono::minutes(3), std::chrono::seconds(5));
    AppSnapshot snapshot;
    snapshot.exitStatus = result.timedOut || !result.exitStatus ? -1 : *result.exitStatus;
    snapshot.output = result.output;
    QFile file(folder + QStringLiteral("/widgets.json"));
    if (file.open(QIODevice::ReadOnly)) {
        snapshot.description = json::parse(file.readAll().toStdString(), nullptr, false);
    }
    // A widget of negative size was pictured before its layout was done.
    forEachWidget(snapshot.description, [&](const json& widget) {
        const json& geometry = widget["geometry"];
        if (geometry["width"].get<int>() < 0 || geometry["height"].get<int>() < 0) {
            ADD_FAILURE() << name << ": a widget pictured before it was laid out: " << widget.dump();
        }
    });
    return snapshot;
}

} // namespace td::testing

#pragma once
// Runs the application as a process under a virtual X display with the snapshot switch set and
// reads what it wrote: its exit status, its output and the description of its windows. The
// pictures stay in build/screenshots/<name> for a look by eye.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace td::testing {

struct AppSnapshot {
    int exitStatus = -1;
    std::string output;
    /// The description of the windows ("windows": [...]), empty when none was written.
    nlohmann::json description;

    /// The window whose name begins with `name`, or none.
    const nlohmann::json* window(const std::string& name) const;
    /// The widgets (in every window) whose object name is `objectName`.
    std::vector<nlohmann::json> widgets(const std::string& objectName) const;
    /// The text of the first widget named `objectName` that has one; empty when none has.
    std::string text(const std::string& objectName) const;
    /// Whether some widget's text contains `fragment`.
    bool showsText(const std::string& fragment) const;
};

/// The display number from which xvfb-run looks for a free one, different for each test process.
int displayNumber();

/// The arguments of xvfb-run that run `program` with `arguments` on the virtual display, with
/// `environment` ("NAME=value") set for it.
std::vector<std::string> onDisplay(const std::vector<std::string>& environment, const std::string& program,
                                   const std::vector<std::string>& arguments);

/// Whether xvfb-run is there to run the application.
bool canRunApplication();

/// A fresh sample tree of `bundles` bundles (seed 1, with the generator's `options`) in
/// build/screenshots/trees/`name`; empty when it could not be made.
std::string sampleSandbox(const std::string& name, int bundles = 300,
                          const std::vector<std::string>& options = {});

/// Runs the application with `arguments`, writing its snapshot into build/screenshots/`name`.
AppSnapshot runApplication(const std::string& name, const std::vector<std::string>& arguments);

} // namespace td::testing

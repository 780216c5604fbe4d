#pragma once
// The alert shown when the library cannot be opened at start: critical, the failure's title and
// text, "Show in Finder" (which reveals the failure's folder) and "Quit"; the program then ends
// with status 1. No window is shown and no model exists.

class QString;

namespace td {

class SnapshotHarness;
class Workspace;
struct LaunchFailure;

namespace LaunchFailureAlert {

/// Runs the alert and returns the exit status, 1. Under an armed snapshot harness the alert is
/// shown without waiting for an answer, pictured, and the program ends with status 1.
int showAndQuit(const LaunchFailure& failure, Workspace& workspace, SnapshotHarness& snapshot);

} // namespace LaunchFailureAlert
} // namespace td

#pragma once
// The sandbox's scripted demonstrations: once the first scan has finished, one named scenario
// drives the library and updates models as the pages would (a pending confirmation, a finished
// batch, a name conflict, seeded updates, running downloads, exported files). Outside a sandbox
// nothing runs, whatever the name.

#include "Tandrel/Shell/Exporter.hpp"

#include <optional>
#include <qcoro/qcorotask.h>
#include <string>

namespace td {

class LibraryModel;

namespace LaunchOptions {

/// Runs the scenario named `scenario` (the value of "--demo", compared exactly) on `model`; an
/// unknown name, no name or an environment with a helper installer does nothing. Failures of its
/// steps are dropped. `now` dates the seeded version list and the exported checklist.
QCoro::Task<> perform(LibraryModel& model, std::optional<std::string> scenario,
                      Exporter::Clock now = Exporter::systemClock());

} // namespace LaunchOptions
} // namespace td

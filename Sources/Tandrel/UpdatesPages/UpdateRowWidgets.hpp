#pragma once
// The widgets of the updates page's rows, built from their descriptions: a brand's group of
// plug-in updates with its header bar, a plug-in row, an application group with its rows and
// folded lines, a skipped version, and the installer line under a row.

#include "Tandrel/UpdatesPages/AppUpdateGroups.hpp"
#include "Tandrel/UpdatesPages/InstallerControls.hpp"
#include "Tandrel/UpdatesPages/NotCheckedSection.hpp"
#include "Tandrel/UpdatesPages/PluginUpdateGroups.hpp"

#include <string>

class QWidget;

namespace td {

class UpdateRowActions;

namespace updateswidgets {

QWidget* pluginGroupWidget(const PluginGroupView& group, UpdateRowActions& actions, QWidget* parent);
QWidget* pluginRowWidget(const PluginRowView& row, UpdateRowActions& actions, QWidget* parent);
QWidget* appGroupWidget(const AppGroupView& group, UpdateRowActions& actions, QWidget* parent);
QWidget* appRowWidget(const AppRowView& row, UpdateRowActions& actions, QWidget* parent);
/// "Name 1.2" and "Stop skipping", without spacing or separator.
QWidget* skippedRowWidget(const SkippedRowView& row, UpdateRowActions& actions, QWidget* parent);
QWidget* installerLineWidget(const std::string& id, const InstallerLine& line, UpdateRowActions& actions,
                             QWidget* parent);

} // namespace updateswidgets
} // namespace td

#pragma once
// The JSON description of a window and of the widgets it shows, written next to the window's
// picture by the snapshot harness so that a test can read what a window says without looking at
// pixels.
//
// A widget's entry holds its class name, object name, enabled state and geometry (in the
// coordinates of its window), and, where the widget declares them as properties, its `text`, its
// `placeholderText` and its `currentText` (labels, buttons, line edits, combo boxes, and custom
// widgets with a `text` property). An item view (other than a header) adds its rows: the display
// text of each column of each row under the view's root; a tree view lists the children of
// expanded rows only, so the rows are those the view shows, each with its depth (0 at the root).
// Hidden widgets are left out with everything inside them; a window inside the window (a dialog)
// is described on its own.

#include <QString>
#include <nlohmann/json.hpp>

class QWidget;

namespace td::widgetDescription {

/// One widget's entry; `window` is the top-level window that holds it.
nlohmann::json describeWidget(const QWidget& widget, const QWidget& window);

/// The window's own entry under "name" (with its "title", and its geometry on the screen), with
/// "widgets": every widget it shows, parents before their children.
nlohmann::json describeWindow(const QWidget& window, const QString& name);

} // namespace td::widgetDescription

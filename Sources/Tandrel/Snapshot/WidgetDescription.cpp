/*
 * Turns a window into JSON by walking its tree of child widgets. Each widget gets a flat entry
 * from describeWidget, to which the text properties and item rows are added where they exist.
 * describeWindow starts with the same entry for the window itself, then adds what belongs to a
 * window alone and the list of its shown descendants. The widgets are only read, never changed.
 */
#include "Tandrel/Snapshot/WidgetDescription.hpp"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMetaProperty>
#include <QTreeView>
#include <QWidget>

namespace td::widgetDescription {
namespace {

using nlohmann::json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

json rectangle(const QRect& rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

/// The texts a widget shows, from the properties that declare them, under the keys of the entry.
void addTexts(const QWidget& widget, json& entry) {
    static constexpr const char* names[] = {"text", "placeholderText", "currentText"};
    const QMetaObject& meta = *widget.metaObject();
    for (const char* name : names) {
        const int index = meta.indexOfProperty(name);
        // The lookup goes by property name, so a widget class needs no special case. A property
        // that is missing or not a QString leaves its key out, while an empty text is still
        // written as "".
        if (index < 0 || meta.property(index).metaType().id() != QMetaType::QString) {
            continue;
        }
        entry[name] = utf8(meta.property(index).read(&widget).toString());
    }
}

/// The rows under `parent` and, in a tree view, under each expanded row, in the order shown.
void addRows(const QAbstractItemView& view, const QModelIndex& parent, int depth, json& rows) {
    const QAbstractItemModel& model = *view.model();
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    const int columns = model.columnCount(parent);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        json texts = json::array();
        for (int column = 0; column < columns; ++column) {
            texts.push_back(utf8(model.index(row, column, parent).data(Qt::DisplayRole).toString()));
        }
        rows.push_back({{"depth", depth}, {"texts", std::move(texts)}});
        // QTreeView keeps the expanded state and the children on column 0, so that index stands
        // for the whole row. An expanded row "A" holding "B" gives A at depth 0, followed at once
        // by B at depth 1.
        const QModelIndex index = model.index(row, 0, parent);
        if (tree != nullptr && tree->isExpanded(index)) {
            addRows(view, index, depth + 1, rows);
        }
    }
}

void addItemRows(const QWidget& widget, json& entry) {
    const auto* view = qobject_cast<const QAbstractItemView*>(&widget);
    // A header shows the columns of its view, whose rows its own entry lists.
    if (view == nullptr || qobject_cast<const QHeaderView*>(view) != nullptr || view->model() == nullptr) {
        return;
    }
    json rows = json::array();
    addRows(*view, view->rootIndex(), 0, rows);
    // A view whose model has no rows still gets an empty array, which sets it apart from a widget
    // that is no item view and has no "rows" key.
    entry["rows"] = std::move(rows);
}

void addShownChildren(const QWidget& parent, const QWidget& window, json& widgets) {
    for (const QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // Skipping here leaves out the whole subtree, since the recursion below is not reached.
        // isHidden is used rather than visibility on the screen, which also depends on the
        // ancestors.
        if (widget == nullptr || widget->isWindow() || widget->isHidden()) {
            continue;
        }
        widgets.push_back(describeWidget(*widget, window));
        // The list stays flat: a child's descendants follow it directly, before its next sibling.
        addShownChildren(*widget, window, widgets);
    }
}

} // namespace

json describeWidget(const QWidget& widget, const QWidget& window) {
    // mapTo adds up the offsets of the parents in between: a label at (10, 20) in a panel at (100,
    // 50) of the window is given as (110, 70). The window itself comes out at (0, 0).
    json entry = {
        {"className", widget.metaObject()->className()},
        {"objectName", utf8(widget.objectName())},
        {"enabled", widget.isEnabled()},
        {"geometry", rectangle(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()))},
    };
    addTexts(widget, entry);
    addItemRows(widget, entry);
    return entry;
}

json describeWindow(const QWidget& window, const QString& name) {
    json entry = describeWidget(window, window);
    entry["name"] = utf8(name);
    entry["title"] = utf8(window.windowTitle());
    // Replaces the (0, 0) position from describeWidget with the window's place on the screen.
    entry["geometry"] = rectangle(window.geometry());
    json widgets = json::array();
    addShownChildren(window, window, widgets);
    entry["widgets"] = std::move(widgets);
    return entry;
}

} // namespace td::widgetDescription

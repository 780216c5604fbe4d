// The description of a window's widgets, on a small tree made here: the texts of each kind of
// widget, what is left out, the coordinates, and the rows of item views.

#include "Tandrel/Snapshot/WidgetDescription.hpp"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace td {
namespace {

using nlohmann::json;

/// A widget of our own that shows a text through a declared property.
class Badge final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    using QWidget::QWidget;
    QString text() const { return QStringLiteral("3 updates"); }
};

// Passes the parent as the last constructor argument, as Qt's widgets expect, after the widget's
// own arguments. The parent owns the result, so the plain new needs no matching delete.
template <typename Widget, typename... Arguments>
Widget* named(QWidget* parent, const char* name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The items belong to nobody until the row is appended to a model or to another item, which then
// owns them.
QList<QStandardItem*> row(const char* first, const char* second) {
    return {new QStandardItem(QString::fromUtf8(first)), new QStandardItem(QString::fromUtf8(second))};
}

// Builds one window with a widget of each kind for all tests. The window is never shown, so the
// description cannot depend on widgets being visible on screen; only what is hidden or a window of
// its own drops out.
class WidgetDescription : public ::testing::Test {
protected:
    WidgetDescription() {
        window_.setObjectName(QStringLiteral("library"));
        window_.setWindowTitle(QStringLiteral("Library"));
        named<QLabel>(&window_, "label", QStringLiteral("Brands"));
        named<QPushButton>(&window_, "button", QStringLiteral("Move to Unused"))->setEnabled(false);
        auto* search = named<QLineEdit>(&window_, "search", QStringLiteral("comp"));
        search->setPlaceholderText(QStringLiteral("Search…"));
        auto* format = named<QComboBox>(&window_, "format");
        format->addItems({QStringLiteral("All formats"), QStringLiteral("VST3")});
        // Picks the second entry, so a description that merely took the first one would be
        // noticed.
        format->setCurrentIndex(1);
        named<Badge>(&window_, "badge");

        auto* panel = named<QWidget>(&window_, "panel");
        panel->setGeometry(30, 40, 200, 100);
        // The label lies at 5, 6 inside a panel at 30, 40, which lets a test tell panel
        // coordinates from window coordinates.
        named<QLabel>(panel, "inner", QStringLiteral("Inside"))->setGeometry(5, 6, 50, 20);
        auto* hidden = named<QWidget>(&window_, "hidden");
        named<QLabel>(hidden, "hidden-label", QStringLiteral("Not shown"));
        // Only the parent is hidden; its label must disappear from the description along with it.
        hidden->hide();
        // A dialog is a window of its own even with a parent, so neither it nor its label belongs
        // to this window's description.
        named<QLabel>(named<QDialog>(&window_, "sheet"), "sheet-label", QStringLiteral("In the sheet"));

        tree_ = named<QTreeView>(&window_, "tree");
        model_.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version")});
        QList<QStandardItem*> brand = row("Corvane", "");
        QList<QStandardItem*> product = row("Grain Delay", "2.1");
        product.front()->appendRow(row("Grain Delay.vst3", "2.1"));
        brand.front()->appendRow(product);
        model_.appendRow(brand);
        QList<QStandardItem*> collapsed = row("Other", "");
        collapsed.front()->appendRow(row("Hidden child", "1.0"));
        model_.appendRow(collapsed);
        tree_->setModel(&model_);
        // Expands only the first brand. Its product stays collapsed, and so does the second brand,
        // which leaves three rows showing.
        tree_->expand(model_.index(0, 0));
    }

    // Describes the window anew on each call, so changes a test makes to the tree show up in the
    // next call.
    json widgets() const {
        return widgetDescription::describeWindow(window_, QStringLiteral("main"))["widgets"];
    }

    /// The entries of the named widgets by object name (each name given here is unique).
    std::map<std::string, json> entries() const {
        std::map<std::string, json> byName;
        for (const json& entry : widgets()) {
            // Later entries replace earlier ones of the same name, so widgets that Qt creates
            // itself without a name share one slot.
            byName[entry["objectName"].get<std::string>()] = entry;
        }
        return byName;
    }

    // Declared before the window so that it is destroyed after it: the tree goes away with the
    // window while its model still exists.
    QStandardItemModel model_;
    QWidget window_;
    QTreeView* tree_ = nullptr;
};

TEST_F(WidgetDescription, TextsOfEachKindOfWidget) {
    const struct {
        const char* objectName;
        const char* key;
        json value;
    } cases[] = {
        {"label", "text", "Brands"},       {"button", "text", "Move to Unused"},
        {"button", "enabled", false},      {"label", "enabled", true},
        {"search", "text", "comp"},        {"search", "placeholderText", "Search…"},
        {"format", "currentText", "VST3"}, {"badge", "text", "3 updates"},
    };
    const auto byName = entries();
    for (const auto& c : cases) {
        ASSERT_TRUE(byName.count(c.objectName)) << c.objectName;
        const json& entry = byName.at(c.objectName);
        // A missing key gives a null value, which fails the comparison with a message instead of
        // throwing.
        EXPECT_EQ(entry.value(c.key, json()), c.value) << c.objectName << " " << c.key;
    }
    EXPECT_FALSE(byName.at("panel").contains("text")) << "a plain widget has no text";
}

TEST_F(WidgetDescription, TheWindowItselfAndWhatItLeavesOut) {
    const json window = widgetDescription::describeWindow(window_, QStringLiteral("main"));
    EXPECT_EQ(window["name"], "main");
    EXPECT_EQ(window["objectName"], "library");
    EXPECT_EQ(window["title"], "Library");
    EXPECT_EQ(window["className"], "QWidget");

    const auto byName = entries();
    for (const char* absent : {"hidden", "hidden-label", "sheet", "sheet-label"}) {
        EXPECT_FALSE(byName.count(absent)) << absent;
    }
    // The panel's position plus the label's: 30 + 5 = 35 and 40 + 6 = 46.
    const json expected = {{"x", 35}, {"y", 46}, {"width", 50}, {"height", 20}};
    EXPECT_EQ(byName.at("inner")["geometry"], expected) << "in the window's coordinates, not the panel's";
}

TEST_F(WidgetDescription, RowsOfATreeAsShown) {
    const json expected = json::array({
        {{"depth", 0}, {"texts", {"Corvane", ""}}},
        {{"depth", 1}, {"texts", {"Grain Delay", "2.1"}}},
        {{"depth", 0}, {"texts", {"Other", ""}}},
    });
    EXPECT_EQ(entries().at("tree")["rows"], expected) << "children of collapsed rows are left out";

    tree_->expandAll();
    // The three rows from before plus "Grain Delay.vst3" and "Hidden child".
    EXPECT_EQ(entries().at("tree")["rows"].size(), 5u);

    // With "Corvane" as the root only its descendants count, and their depth of expansion remains
    // from expandAll(): the product and its file make two rows, and "Corvane" itself is not
    // listed.
    tree_->setRootIndex(model_.index(0, 0));
    const json underRoot = entries().at("tree")["rows"];
    ASSERT_EQ(underRoot.size(), 2u);
    EXPECT_EQ(underRoot[0]["texts"][0], "Grain Delay") << "rows under the view's root";

    for (const json& entry : widgets()) {
        // QHeaderView is an item view too in Qt, so a description that lists rows for every item
        // view would give the header some as well.
        if (entry["className"] == "QHeaderView") {
            EXPECT_FALSE(entry.contains("rows")) << "a header lists no rows";
        }
    }
}

} // namespace
} // namespace td

#include "WidgetDescriptionTests.moc"

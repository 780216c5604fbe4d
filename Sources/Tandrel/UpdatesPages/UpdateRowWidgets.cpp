/*
 * Builds the widget trees of the updates page from prepared view values: group builders stack
 * rows, and rows lay out columns, action buttons and an optional installer line. Nothing here
 * reads a model or updates a widget later, so a changed value shows only after the tree is built
 * again. Clicks and menu choices go through lambdas to `UpdateRowActions`, held by reference,
 * which must therefore outlive the widgets. The lambdas copy the data they pass on, so the view
 * values may go once a builder returns.
 */
#include "Tandrel/UpdatesPages/UpdateRowWidgets.hpp"

#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/ElidedLabel.hpp"
#include "Tandrel/Theme/FormatChip.hpp"
#include "Tandrel/Theme/GroupTitle.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"
#include "Tandrel/UpdatesPages/UpdateRowActions.hpp"
#include "Tandrel/UpdatesPages/UpdatesWidgetKit.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace td::updateswidgets {
namespace {

// Every row has a layout of its own, so columns line up from row to row only because these widths
// are fixed; a column sized by its content would shift its neighbours.
constexpr int rowPadding = 9;
constexpr int nameMinimumWidth = 180;
constexpr int versionWidth = 150;
constexpr int formatsWidth = 170;
constexpr int sourceWidth = 210;
// Equals the two plug-in columns it stands in for, with the row's 12 px spacing between them: 170
// + 12 + 210 = 392. Change it together with those widths or that spacing.
constexpr int appStateWidth = 392;
constexpr int actionsMinimumWidth = 350;
constexpr int progressWidth = 120;
// Progress bars count in whole numbers, so a fraction is scaled to thousandths; that is finer than
// the bar's 120 px can show.
constexpr int progressSteps = 1000;
constexpr double smallLinePixels = 11.5;
constexpr double installerPixels = 12;

QString objectNameOf(const char* prefix, const std::string& id) {
    return QString::fromLatin1(prefix) + qText(id);
}

/// The select column: nothing, an invisible 16-px placeholder, or the checkbox.
void addSelectBox(QHBoxLayout& line, const SelectBoxLook& look, const std::string& id,
                  UpdateRowActions& actions, QWidget* parent) {
    // With `none` the name starts at the row's left edge, while the other two kinds take the same
    // width and so keep names aligned between rows with and without a checkbox.
    switch (look.kind) {
    case SelectBox::none:
        return;
    case SelectBox::placeholder: {
        auto* const placeholder = new QWidget(parent);
        placeholder->setObjectName(QStringLiteral("select-placeholder"));
        // One pixel high, so that the placeholder takes up width but never decides the row's
        // height.
        placeholder->setFixedSize(selectColumnWidth, 1);
        line.addWidget(placeholder, 0, Qt::AlignVCenter);
        return;
    }
    case SelectBox::checkbox: {
        auto* const box = new QCheckBox(parent);
        box->setObjectName(objectNameOf("select-", id));
        box->setFixedWidth(selectColumnWidth);
        box->setChecked(look.checked);
        box->setToolTip(qText(texts::text("Select to download installers together")));
        // `clicked` comes from the user and not from `setChecked`, so building a row with a
        // checked box does not toggle the selection. The handler gets the id without the new state
        // and has to flip its own record.
        QObject::connect(box, &QCheckBox::clicked, parent, [&actions, id] { actions.toggleSelection(id); });
        line.addWidget(box, 0, Qt::AlignVCenter);
        return;
    }
    }
}

QWidget* versionWidget(const VersionText& version, QWidget* parent) {
    // The label shows rich text, so both versions are escaped; a `<` or `&` in a version would
    // otherwise be read as markup.
    QString text = qText(version.installed).toHtmlEscaped();
    if (version.latest) {
        // The two-argument `arg` fills both places in one pass, so a version that itself contains
        // `%1` stays as it is. The colour is written into the markup now and does not follow a
        // later change of theme.
        text +=
            QStringLiteral(" \u2192 <span style=\"color:%1\">%2</span>")
                .arg(themeColor(ThemeColor::tdWarn, *parent).name(), qText(*version.latest).toHtmlEscaped());
    }
    QLabel* const out = wrappingLabel("", ThemeColor::tdInk, parent);
    out->setObjectName(QStringLiteral("version"));
    // Set explicitly because a version without an update has no tags, yet its escaped characters
    // still have to be decoded.
    out->setTextFormat(Qt::RichText);
    out->setText(text);
    // The accessible name is the plain text with its arrow, free of the markup and escapes used
    // for drawing.
    out->setAccessibleName(qText(version.plain()));
    out->setFixedWidth(versionWidth);
    return out;
}

// Serves both the source column of plug-in rows and the state column of application rows, so both
// carry the object name `source`. Without lines the holder still takes its width and keeps the
// columns after it in place.
QWidget* linesWidget(const std::vector<RowLine>& lines, int width, QWidget* parent) {
    auto* const holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("source"));
    holder->setFixedWidth(width);
    QVBoxLayout* const layout = column(holder, 2);
    for (const RowLine& line : lines) {
        QLabel* const text = wrappingLabel(line.text, line.color, holder, line.small ? smallLinePixels : 13);
        layout->addWidget(text);
    }
    return holder;
}

// The one column that grows: callers add it with stretch 1, so it takes the width the fixed
// columns leave, down to its minimum of 180 px.
QWidget* nameWidget(const std::string& name, const std::optional<std::string>& path, QWidget* parent) {
    auto* const holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("name"));
    holder->setMinimumWidth(nameMinimumWidth);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout* const layout = column(holder, 2);
    layout->addWidget(label(name, ThemeColor::tdInk, holder));
    if (path) {
        // A path can be far longer than the column, so it is elided, where a plain label would ask
        // for its full width and push the other columns out.
        auto* const pathLabel = new ElidedLabel(qText(*path), holder);
        pathLabel->setObjectName(QStringLiteral("path"));
        pathLabel->setFont(monospacedFont(*holder, 11));
        tint(*pathLabel, ThemeColor::tdMute, *parent);
        layout->addWidget(pathLabel);
    }
    return holder;
}

/// A row's action buttons: small, never compressed, right-aligned in at least 350 px.
QHBoxLayout* actionsBox(QHBoxLayout& line, QWidget* parent) {
    auto* const holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("actions"));
    holder->setMinimumWidth(actionsMinimumWidth);
    // `Minimum` makes the size hint the lower bound: the box may grow but is not squeezed below
    // what its buttons need.
    holder->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QHBoxLayout* const layout = row(holder, 6);
    // The stretch has to come first: buttons are appended after it and so are pushed to the right
    // edge.
    layout->addStretch(1);
    line.addWidget(holder, 0, Qt::AlignVCenter);
    return layout;
}

// Appends to the box, so the order of calls is the order of the buttons from left to right.
QPushButton* addAction(QHBoxLayout& actions, const std::string& text, QWidget* parent,
                       bool prominent = false) {
    QPushButton* const out = button(text, parent, true, prominent);
    actions.addWidget(out);
    return out;
}

/// The outer frame of a row: 9 px above, the content, 9 px and a plain hairline below.
QVBoxLayout* rowFrame(QWidget* rowWidget) {
    QVBoxLayout* const layout = column(rowWidget, 6);
    // The bottom margin stays 0 because `closeRowFrame` adds the lower gap above the hairline,
    // which then lies on the row's very edge.
    layout->setContentsMargins(0, rowPadding, 0, 0);
    return layout;
}

// Has to be called last, after the optional installer line, or that line would land below the
// hairline.
void closeRowFrame(QVBoxLayout& layout, QWidget* rowWidget) {
    // The layout already puts its own 6 px between the content and the hairline, so the spacer
    // adds just the rest: 9 - 6 = 3. The frame's spacing must not exceed `rowPadding`, or this
    // turns negative.
    layout.addSpacing(rowPadding - layout.spacing());
    layout.addWidget(new Hairline(false, rowWidget));
}

void addOpenButton(QHBoxLayout& actions, const std::optional<OpenButton>& open, UpdateRowActions& handler,
                   QWidget* parent) {
    if (!open) {
        return;
    }
    QPushButton* const out = addAction(actions, open->label, parent, open->prominent);
    out->setObjectName(QStringLiteral("open-button"));
    // The capture copies the button's value out of the optional, so the click does not depend on
    // the view. Passing `parent` as context drops the connection when that widget is destroyed.
    QObject::connect(out, &QPushButton::clicked, parent, [&handler, open = *open] { handler.open(open); });
}

// Notes and link are independent: either, both or neither may be present, and the notes button
// comes first.
void addNotesAndLink(QHBoxLayout& actions, const std::optional<NotesLink>& notes,
                     const std::optional<LinkButton>& link, UpdateRowActions& handler, QWidget* parent) {
    if (notes) {
        QPushButton* const out = addAction(actions, texts::text("Release notes"), parent);
        out->setObjectName(QStringLiteral("notes-button"));
        QObject::connect(out, &QPushButton::clicked, parent,
                         [&handler, notes = *notes] { handler.showNotes(notes); });
    }
    if (link) {
        QPushButton* const out = addAction(actions, link->label, parent);
        out->setObjectName(QStringLiteral("link-button"));
        QObject::connect(out, &QPushButton::clicked, parent,
                         [&handler, url = link->url] { handler.openWebsite(url); });
    }
}

void addDownload(QHBoxLayout& actions, const std::optional<DownloadRequest>& request,
                 UpdateRowActions& handler, QWidget* parent) {
    if (!request) {
        return;
    }
    QPushButton* const out = addAction(actions, texts::text("Download"), parent);
    out->setObjectName(QStringLiteral("download-button"));
    // A click only passes the request on; whether and how a download starts is up to the handler.
    // Progress appears once the row is rebuilt with an installer line.
    QObject::connect(out, &QPushButton::clicked, parent,
                     [&handler, request = *request] { handler.askToDownload(request); });
}

} // namespace

// Lays out, from left to right, whichever parts the line has: progress bar, busy bar, text, detail
// and one action button. The bars are tested separately, so a line that sets both shows both.
QWidget* installerLineWidget(const std::string& id, const InstallerLine& line, UpdateRowActions& actions,
                             QWidget* parent) {
    using Stage = InstallerLine::Stage;
    auto* const holder = new QWidget(parent);
    holder->setObjectName(objectNameOf("installer-line-", id));
    QHBoxLayout* const layout = row(holder, 8);
    layout->setContentsMargins(line.inset, 0, 0, 0);
    if (line.progress) {
        auto* const bar = new QProgressBar(holder);
        bar->setObjectName(objectNameOf("installer-progress-", id));
        bar->setFixedWidth(progressWidth);
        bar->setRange(0, progressSteps);
        // Clamping comes before scaling, so a fraction outside 0 to 1 cannot leave the bar's
        // range: 1.2 gives 1000, and 0.4567 gives 456.7, rounded to 457.
        bar->setValue(static_cast<int>(std::lround(std::clamp(*line.progress, 0.0, 1.0) * progressSteps)));
        bar->setTextVisible(false);
        bar->setMaximumHeight(8);
        layout->addWidget(bar);
    }
    if (line.busy) {
        auto* const busy = new QProgressBar(holder);
        busy->setObjectName(objectNameOf("installer-busy-", id));
        // A range of 0 to 0 is Qt's way to ask for a busy indicator, which moves without showing
        // an amount.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(32, 8);
        layout->addWidget(busy);
    }
    // A failure message may be long, so it wraps; other texts stay on one line. `semibold` counts
    // only for the latter.
    QLabel* const text = line.stage == Stage::failed
                             ? wrappingLabel(line.text, line.color, holder, installerPixels)
                             : label(line.text, line.color, holder, installerPixels,
                                     line.semibold ? QFont::DemiBold : QFont::Normal);
    text->setObjectName(QStringLiteral("installer-text"));
    // The wrapping text needs the spare width to wrap in, so it takes the stretch. In other stages
    // the stretch at the end takes it and keeps the parts together on the left; the two conditions
    // must stay opposites.
    layout->addWidget(text, line.stage == Stage::failed ? 1 : 0);
    if (line.detail) {
        layout->addWidget(label(*line.detail, ThemeColor::tdMute, holder, installerPixels));
    }
    if (line.action) {
        QPushButton* const out = button(line.actionLabel, holder, true);
        out->setObjectName(QStringLiteral("installer-action"));
        // The line is copied whole, as the choice of action is made on the click. Reading
        // `*line.action` relies on the button existing only when an action is set.
        QObject::connect(out, &QPushButton::clicked, holder, [&actions, id, line] {
            switch (*line.action) {
            case InstallerLine::Action::cancel:
                actions.cancelDownload(id);
                break;
            case InstallerLine::Action::reveal:
                // A reveal action without a file does nothing when clicked.
                if (line.file) {
                    actions.reveal(*line.file);
                }
                break;
            case InstallerLine::Action::retry:
                actions.retryDownload(id);
                break;
            }
        });
        layout->addWidget(out);
    }
    if (line.stage != Stage::failed) {
        layout->addStretch(1);
    }
    return holder;
}

// A plug-in row is a vertical frame: the line of columns, the installer line if there is one, then
// the hairline. The same product id names the row, drives the checkbox and identifies the
// installer line.
QWidget* pluginRowWidget(const PluginRowView& view, UpdateRowActions& actions, QWidget* parent) {
    const ProductUpdate& update = view.update;
    auto* const rowWidget = new QWidget(parent);
    rowWidget->setObjectName(objectNameOf("plugin-row-", update.productID));
    QVBoxLayout* const frame = rowFrame(rowWidget);
    auto* const main = new QHBoxLayout;
    main->setSpacing(12);
    frame->addLayout(main);

    addSelectBox(*main, view.select, update.productID, actions, rowWidget);
    main->addWidget(nameWidget(update.name, std::nullopt, rowWidget), 1, Qt::AlignVCenter);
    main->addWidget(versionWidget(view.version, rowWidget), 0, Qt::AlignVCenter);
    auto* const formats = new QWidget(rowWidget);
    formats->setObjectName(QStringLiteral("formats"));
    formats->setFixedWidth(formatsWidth);
    QHBoxLayout* const chips = row(formats, 4);
    for (const FormatChipLook& look : view.formats) {
        chips->addWidget(new FormatChip(look, formats));
    }
    // Keeps the chips at the left of the fixed width at their natural size, however few there are.
    chips->addStretch(1);
    main->addWidget(formats, 0, Qt::AlignVCenter);
    main->addWidget(linesWidget(view.source, sourceWidth, rowWidget), 0, Qt::AlignVCenter);

    QHBoxLayout* const buttons = actionsBox(*main, rowWidget);
    QPushButton* const skip = addAction(*buttons, texts::text("Skip this version"), rowWidget);
    skip->setObjectName(QStringLiteral("skip-button"));
    // `update` is a reference into the view, but capturing it by value copies the product update
    // itself.
    QObject::connect(skip, &QPushButton::clicked, rowWidget, [&actions, update] { actions.skip(update); });
    // A plug-in view carries a bare address, so it is wrapped here into the link button that
    // application views bring ready-made.
    addNotesAndLink(*buttons, view.notes,
                    view.website ? std::optional(LinkButton{texts::text("Open Website"), *view.website})
                                 : std::nullopt,
                    actions, rowWidget);
    addDownload(*buttons, view.download, actions, rowWidget);
    if (view.installer) {
        frame->addWidget(installerLineWidget(update.productID, *view.installer, actions, rowWidget));
    }
    closeRowFrame(*frame, rowWidget);

    rowWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request and lives on the stack until `exec` returns, so its
    // entries need no upkeep between openings. The view is copied into the lambda because the menu
    // may open long after the row was built.
    QObject::connect(
        rowWidget, &QWidget::customContextMenuRequested, rowWidget, [rowWidget, &actions, view](QPoint at) {
            QMenu menu(rowWidget);
            QObject::connect(menu.addAction(qText(texts::text("Set version by hand…"))), &QAction::triggered,
                             rowWidget, [&actions, update = view.update] { actions.editVersion(update); });
            if (view.offersFoundVersion) {
                QObject::connect(menu.addAction(qText(texts::text("Use found version"))), &QAction::triggered,
                                 rowWidget,
                                 [&actions, update = view.update] { actions.useFoundVersion(update); });
            }
            QObject::connect(menu.addAction(qText(texts::text("Skip this version"))), &QAction::triggered,
                             rowWidget, [&actions, update = view.update] { actions.skip(update); });
            menu.addSeparator();
            QObject::connect(menu.addAction(qText(view.showBrandLabel)), &QAction::triggered, rowWidget,
                             [&actions, vendor = view.update.vendorKey] { actions.showBrand(vendor); });
            menu.addSeparator();
            QObject::connect(menu.addAction(qText(view.trashLabel)), &QAction::triggered, rowWidget,
                             [&actions, id = view.update.productID] { actions.trashProduct(id); });
            // The signal reports the point in the row's coordinates, while `exec` expects screen
            // coordinates.
            menu.exec(rowWidget->mapToGlobal(at));
        });
    return rowWidget;
}

// Builds the header bar and, below it, a widget for each entry of `group.rows`. `collapsed` merely
// picks the chevron here, so a folded group hides its rows only if the caller leaves them out of
// `rows`.
QWidget* pluginGroupWidget(const PluginGroupView& group, UpdateRowActions& actions, QWidget* parent) {
    auto* const groupWidget = new QWidget(parent);
    groupWidget->setObjectName(objectNameOf("plugin-group-", group.vendor));
    QVBoxLayout* const layout = column(groupWidget, 0);
    layout->setContentsMargins(0, 20, 0, 0);

    auto* const header = new QWidget(groupWidget);
    header->setObjectName(QStringLiteral("plugin-group-header"));
    // A plain child widget does not paint its background by itself; without this the colour set in
    // the palette below would not show.
    header->setAutoFillBackground(true);
    QPalette background = header->palette();
    background.setColor(QPalette::Window, themeColor(ThemeColor::tdLine, *parent));
    header->setPalette(background);
    QHBoxLayout* const bar = row(header, 6);
    bar->setContentsMargins(10, 7, 10, 7);

    // The whole title area is one button with labels laid out inside it, so a click anywhere on it
    // folds the group.
    auto* const fold = new QPushButton(header);
    fold->setObjectName(QStringLiteral("plugin-group-fold"));
    fold->setFlat(true);
    fold->setCursor(Qt::PointingHandCursor);
    fold->setToolTip(qText(group.tooltip));
    // The button has no text of its own, so assistive tools get the brand name and the group's
    // state from here.
    fold->setAccessibleName(qText(group.brandName));
    fold->setAccessibleDescription(qText(group.accessibleValue));
    fold->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QHBoxLayout* const label_ = row(fold, 6);
    QLabel* const chevron = label(group.foldable ? (group.collapsed ? "\u25B8" : "\u25BE") : "",
                                  ThemeColor::tdMute, fold, 10, QFont::Bold);
    chevron->setObjectName(QStringLiteral("chevron"));
    // The fixed width makes brand names start at the same place whether or not the group can be
    // folded.
    chevron->setFixedWidth(10);
    QLabel* const brand = label(group.brandName, ThemeColor::tdInk, fold, 14, QFont::Bold);
    brand->setObjectName(QStringLiteral("brand"));
    QLabel* const count = label(group.count, ThemeColor::tdMute, fold);
    count->setObjectName(QStringLiteral("count"));
    // The bar's fill is translucent: the colours follow the page's appearance, not the bar's.
    tint(*chevron, ThemeColor::tdMute, *parent);
    tint(*brand, ThemeColor::tdInk, *parent);
    tint(*count, ThemeColor::tdMute, *parent);
    for (QLabel* const part : {chevron, brand, count}) {
        // Lets presses and hovering pass through the labels to the button beneath them.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->addWidget(part);
    }
    label_->addStretch(1);
    // A push button takes its size from its own text and icon, not from a layout inside it, so the
    // height is set from the tallest label plus 4 px: a hint of 17 gives 21.
    fold->setMinimumHeight(brand->sizeHint().height() + 4);
    // A group that cannot fold keeps the same button for its looks, but a click on it does
    // nothing.
    if (group.foldable) {
        // The ids of the group's rows are copied along with the vendor, so the handler gets the
        // rows as they were when the group was built.
        QObject::connect(
            fold, &QPushButton::clicked, groupWidget,
            [&actions, vendor = group.vendor, rows = group.rowIDs] { actions.toggleBrand(vendor, rows); });
    }
    bar->addWidget(fold, 1);
    if (group.open) {
        QPushButton* const open = button(group.open->label, header, false, group.open->prominent);
        open->setObjectName(QStringLiteral("open-button"));
        // Inside the lambda `button` is the copied `OpenButton`, not the function that makes
        // buttons.
        QObject::connect(open, &QPushButton::clicked, header,
                         [&actions, button = *group.open] { actions.open(button); });
        bar->addWidget(open);
    }
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Also serves right clicks on the fold button, which leaves them unhandled for its parent. The
    // entries here act on the vendor as a whole, where those of a row act on one product.
    QObject::connect(
        header, &QWidget::customContextMenuRequested, header, [header, &actions, group](QPoint at) {
            QMenu menu(header);
            QObject::connect(menu.addAction(qText(group.showLabel)), &QAction::triggered, header,
                             [&actions, vendor = group.vendor] { actions.showBrand(vendor); });
            menu.addSeparator();
            QObject::connect(menu.addAction(qText(group.trashLabel)), &QAction::triggered, header,
                             [&actions, vendor = group.vendor] { actions.trashBrand(vendor); });
            menu.exec(header->mapToGlobal(at));
        });
    layout->addWidget(header);

    // The rows sit 10 px inside the header bar on both sides.
    auto* const rows = new QWidget(groupWidget);
    QVBoxLayout* const rowList = column(rows, 0);
    rowList->setContentsMargins(10, 0, 10, 0);
    for (const PluginRowView& rowView : group.rows) {
        rowList->addWidget(pluginRowWidget(rowView, actions, rows));
    }
    layout->addWidget(rows);
    return groupWidget;
}

// Built like a plug-in row, except that one wide state column replaces formats and source. Two
// identities are in use: the path names the widget, while the product id goes to the selection and
// installer calls.
QWidget* appRowWidget(const AppRowView& view, UpdateRowActions& actions, QWidget* parent) {
    const AppUpdate& app = view.app;
    const std::string id = app.productID();
    auto* const rowWidget = new QWidget(parent);
    rowWidget->setObjectName(objectNameOf("app-row-", app.path));
    QVBoxLayout* const frame = rowFrame(rowWidget);
    auto* const main = new QHBoxLayout;
    main->setSpacing(12);
    frame->addLayout(main);

    addSelectBox(*main, view.select, id, actions, rowWidget);
    main->addWidget(nameWidget(app.name, view.path, rowWidget), 1, Qt::AlignVCenter);
    main->addWidget(versionWidget(view.version, rowWidget), 0, Qt::AlignVCenter);
    main->addWidget(linesWidget(view.state, appStateWidth, rowWidget), 0, Qt::AlignVCenter);

    QHBoxLayout* const buttons = actionsBox(*main, rowWidget);
    addOpenButton(*buttons, view.open, actions, rowWidget);
    // Both skip flags are decided in the view and tested separately here; nothing in this function
    // makes them exclude each other.
    if (view.offersStopSkipping) {
        QPushButton* const stop = addAction(*buttons, texts::text("Stop skipping"), rowWidget);
        stop->setObjectName(QStringLiteral("stop-skipping-button"));
        QObject::connect(stop, &QPushButton::clicked, rowWidget,
                         [&actions, app] { actions.stopSkipping(app); });
    }
    if (view.offersSkip) {
        QPushButton* const skip = addAction(*buttons, texts::text("Skip this version"), rowWidget);
        skip->setObjectName(QStringLiteral("skip-button"));
        // The type of the captured value picks the overload of `skip` for applications.
        QObject::connect(skip, &QPushButton::clicked, rowWidget, [&actions, app] { actions.skip(app); });
    }
    addNotesAndLink(*buttons, view.notes, view.link, actions, rowWidget);
    addDownload(*buttons, view.download, actions, rowWidget);
    if (view.installer) {
        frame->addWidget(installerLineWidget(id, *view.installer, actions, rowWidget));
    }
    closeRowFrame(*frame, rowWidget);

    rowWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Just the path is kept for the menu; the file URL is made when the entry is chosen.
    QObject::connect(rowWidget, &QWidget::customContextMenuRequested, rowWidget,
                     [rowWidget, &actions, path = app.path](QPoint at) {
                         QMenu menu(rowWidget);
                         QObject::connect(menu.addAction(qText(texts::text("Show in Finder"))),
                                          &QAction::triggered, rowWidget,
                                          [&actions, path] { actions.reveal(FileURL(path)); });
                         menu.exec(rowWidget->mapToGlobal(at));
                     });
    return rowWidget;
}

// Shows the items in their given order, each being either an application row or a single line that
// stands for a folded sub-list.
QWidget* appGroupWidget(const AppGroupView& group, UpdateRowActions& actions, QWidget* parent) {
    auto* const groupWidget = new QWidget(parent);
    // `fromLatin1` reads up to a terminating null here, so the kind's raw name must end in one and
    // stay within Latin-1.
    groupWidget->setObjectName(QStringLiteral("apps-group-") +
                               QString::fromLatin1(rawValue(group.kind).data()));
    QVBoxLayout* const layout = column(groupWidget, 0);
    auto* const title = new GroupTitle(qText(group.title), groupWidget);
    if (group.note) {
        title->setNote(qText(*group.note));
    }
    layout->addWidget(title);
    for (const auto& item : group.items) {
        if (const auto* const appView = std::get_if<AppRowView>(&item)) {
            layout->addWidget(appRowWidget(*appView, actions, groupWidget));
            continue;
        }
        // Whatever is not a row is taken to be `FoldedApps`; a third alternative in the variant
        // would still compile and throw here.
        const auto& folded = std::get<FoldedApps>(item);
        auto* const line = new QWidget(groupWidget);
        line->setObjectName(objectNameOf("", folded.key));
        QVBoxLayout* const lineLayout = column(line, 0);
        lineLayout->setContentsMargins(0, rowPadding, 0, 0);
        QPushButton* const open = button(folded.label, line);
        open->setObjectName(QStringLiteral("folded-apps"));
        open->setFlat(true);
        open->setCursor(Qt::PointingHandCursor);
        open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Push buttons centre their text and pad it; this makes the line start flush left like the
        // names in the rows.
        open->setStyleSheet(QStringLiteral("text-align: left; padding: 0; border: none;"));
        tint(*open, ThemeColor::tdMute, *parent);
        // Nothing opens in place: the key goes to the handler, and the applications appear when
        // the group is built again with them among its items.
        QObject::connect(open, &QPushButton::clicked, line,
                         [&actions, key = folded.key] { actions.expand(key); });
        lineLayout->addWidget(open);
        // This column has no spacing of its own, so the full 9 px is added, where `closeRowFrame`
        // adds only the remainder.
        lineLayout->addSpacing(rowPadding);
        lineLayout->addWidget(new Hairline(false, line));
        layout->addWidget(line);
    }
    return groupWidget;
}

// A skipped product gets a bare line without frame, hairline or context menu; its button is the
// one way from here to undo the skip.
QWidget* skippedRowWidget(const SkippedRowView& view, UpdateRowActions& actions, QWidget* parent) {
    auto* const rowWidget = new QWidget(parent);
    rowWidget->setObjectName(objectNameOf("skipped-row-", view.update.productID));
    QHBoxLayout* const layout = row(rowWidget, 6);
    layout->addWidget(label(view.text, ThemeColor::tdInk2, rowWidget));
    QPushButton* const stop = button(texts::text("Stop skipping"), rowWidget, true);
    stop->setObjectName(QStringLiteral("stop-skipping-button"));
    QObject::connect(stop, &QPushButton::clicked, rowWidget,
                     [&actions, update = view.update] { actions.stopSkipping(update); });
    layout->addWidget(stop);
    // Takes the spare width, so the button stays right beside the text.
    layout->addStretch(1);
    return rowWidget;
}

} // namespace td::updateswidgets

/*
 * A window-modal dialog that lists the installers about to be downloaded and asks whether to go
 * on. The constructor takes its texts from describeInstallerConfirm, stacks labels, file list and
 * buttons in one column, and fixes the height last, when the parts that determine it exist. Cancel
 * ends in reject; Download ends in accept, which runs the callback and then closes the dialog.
 * enabled_ comes from the content and governs both the Download button and accept.
 */
#include "Tandrel/UpdatesPages/InstallerConfirmSheet.hpp"

#include "Tandrel/Texts/Texts.hpp"
#include "Tandrel/Theme/ElidedLabel.hpp"
#include "Tandrel/Theme/Hairline.hpp"
#include "Tandrel/UpdatesPages/InstallerConfirmContent.hpp"
#include "Tandrel/UpdatesPages/UpdatesWidgetKit.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace td {
namespace {

using namespace updateswidgets;

constexpr int padding = 20;
constexpr int spacing = 12;
// The three columns need 190 + 70 + 120 = 380 pixels before gaps and padding. sheetWidth has to
// leave room for that, because the list can't be scrolled sideways.
constexpr int fileNameWidth = 190;
constexpr int sizeWidth = 70;
constexpr int nameMinimumWidth = 120;

} // namespace

InstallerConfirmSheet::InstallerConfirmSheet(const InstallerConfirmation& confirmation,
                                             std::function<void()> download, QWidget* parent)
    : QDialog(parent), confirmation_(confirmation), download_(std::move(download)) {
    setObjectName(QStringLiteral("installer-confirm-sheet"));
    setWindowModality(Qt::WindowModal);
    // Lets the dialog, a window of its own, inherit the parent's font and palette, and so the
    // palette an appearance is read from.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedWidth(sheetWidth);

    const InstallerConfirmContent content = describeInstallerConfirm(confirmation_);
    enabled_ = content.downloadEnabled;
    setWindowTitle(qText(content.title));
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    QLabel* const title = wrappingLabel(content.title, ThemeColor::tdInk, this, 13, QFont::DemiBold);
    title->setObjectName(QStringLiteral("installer-confirm-title"));
    layout->addWidget(title);
    addFileList(content.rows, *layout);
    QLabel* const total = wrappingLabel(content.total, ThemeColor::tdInk2, this);
    total->setObjectName(QStringLiteral("installer-confirm-total"));
    layout->addWidget(total);
    QLabel* const note = wrappingLabel(content.note, ThemeColor::tdMute, this, 12);
    note->setObjectName(QStringLiteral("installer-confirm-note"));
    layout->addWidget(note);
    if (content.spaceLine) {
        QLabel* const space = wrappingLabel(*content.spaceLine, ThemeColor::tdBad, this, 12);
        space->setObjectName(QStringLiteral("installer-confirm-space"));
        layout->addWidget(space);
    }

    auto* const buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* const cancel = new QPushButton(qText(texts::text("Cancel")), this);
    cancel->setObjectName(QStringLiteral("installer-confirm-cancel"));
    // Push buttons in a dialog are auto-default, so a focused Cancel would take the Enter key;
    // with this off, Enter goes to the default button, Download.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* const confirm = new QPushButton(qText(texts::text("Download")), this);
    confirm->setObjectName(QStringLiteral("installer-confirm-download"));
    confirm->setDefault(true);
    confirm->setEnabled(enabled_);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    // As tall as the content needs at the sheet's width.
    setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(sheetWidth)
                                               : sizeHint().height());
}

void InstallerConfirmSheet::addFileList(const std::vector<InstallerConfirmRow>& files, QVBoxLayout& layout) {
    auto* const list = new QWidget;
    list->setObjectName(QStringLiteral("installer-confirm-files"));
    QVBoxLayout* const rows = column(list, 0);
    for (const InstallerConfirmRow& file : files) {
        auto* const line = new QWidget(list);
        QHBoxLayout* const cells = row(line, 10);
        cells->setContentsMargins(0, 6, 0, 6);
        QLabel* const name = label(file.name, ThemeColor::tdInk, line);
        name->setMinimumWidth(nameMinimumWidth);
        name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        cells->addWidget(name, 1);
        auto* const fileName = new ElidedLabel(qText(file.fileName), line);
        tint(*fileName, ThemeColor::tdInk2, *this);
        fileName->setFixedWidth(fileNameWidth);
        cells->addWidget(fileName);
        QLabel* const size = label(file.size, ThemeColor::tdMute, line);
        size->setFixedWidth(sizeWidth);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(size);
        rows->addWidget(line);
        rows->addWidget(new Hairline(false, list));
    }
    auto* const scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("installer-confirm-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the list here, which is why the list was created without
    // a parent. Its layout is already in place, as QScrollArea requires before this call.
    scroll->setWidget(list);
    list->adjustSize();
    // A short list gets exactly the height of its rows; a longer one stops at listMaximumHeight
    // and scrolls vertically. The height must be fixed by now, because the constructor later adds
    // up the sheet's height from its parts.
    scroll->setFixedHeight(std::min(list->sizeHint().height(), listMaximumHeight));
    layout.addWidget(scroll);
}

// Overrides the slot the Download button is connected to. The disabled button already blocks
// clicks, but accept can also be called directly, so the flag is tested again: without enough
// space nothing starts and the sheet stays open.
void InstallerConfirmSheet::accept() {
    if (!enabled_) {
        return;
    }
    // The callback may be empty. It runs before QDialog::accept, so the download has been
    // requested by the time the dialog hides and emits accepted and finished.
    if (download_) {
        download_();
    }
    QDialog::accept();
}

} // namespace td

#pragma once
// The excerpt of a release-notes page as selectable plain text on the window background: its
// title, then each block in order (headings in semibold, items after a bullet), never truncated;
// scrolls when longer than the sheet.

#include "TDApp/ReleaseNotes/ReleaseNotesExcerpt.hpp"

#include <QTextEdit>

namespace td {

class ReleaseNotesTextView final : public QTextEdit {
    Q_OBJECT

public:
    explicit ReleaseNotesTextView(QWidget* parent = nullptr);

    /// Replaces the text with `excerpt`.
    void setExcerpt(const ReleaseNotesExcerpt& excerpt);
    const ReleaseNotesExcerpt& excerpt() const noexcept { return excerpt_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    ReleaseNotesExcerpt excerpt_;
    bool applyingColors_ = false;
};

} // namespace td

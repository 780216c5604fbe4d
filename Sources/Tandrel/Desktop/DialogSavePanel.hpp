#pragma once
// The desktop's real save panel: a modal file dialog in save mode over a window, then one atomic
// write of the text to the file chosen, and an alert when that write fails.

#include "Tandrel/Desktop/SavePanel.hpp"

#include <QString>

class QFileDialog;
class QWidget;

namespace td {

class DialogSavePanel final : public SavePanel {
public:
    /// Shows the dialog and the alert over `window` (none: as windows of their own).
    explicit DialogSavePanel(QWidget* window = nullptr) : window_(window) {}

    SaveOutcome save(const std::string& text, const std::string& name, const SaveFileType& type) override;

    /// Sets `dialog` up to save a file of `type` named `name`: save mode, folders may be made,
    /// the name proposed, `type` as the only filter and its extension added to a bare name.
    static void prepare(QFileDialog& dialog, const std::string& name, const SaveFileType& type);
    /// The filter that offers `type`: "Description (*.ext)".
    static QString nameFilter(const SaveFileType& type);

private:
    /// The alert for a failed write: the reason, and the file it was meant for.
    void showFailure(const QString& path, const std::string& reason) const;

    QWidget* window_;
};

} // namespace td

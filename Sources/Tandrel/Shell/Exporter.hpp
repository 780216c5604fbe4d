#pragma once
// The plug-in list and the New Mac checklist as files: builds the texts from the library model's
// inventory, proposes a dated name with the matching file type and hands them to the save panel.
// Without an inventory (before the first scan) nothing is exported.

#include "Tandrel/Desktop/SavePanel.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace td {

class LibraryModel;

class Exporter {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// `locale` is the one the checklist's date and counts are written in.
    Exporter(SavePanel& panel, Clock now, std::string locale);

    static Clock systemClock();

    /// CSV with full paths and sizes, "Plugins <date>.csv".
    void exportInventory(const LibraryModel& model) const;
    /// Brands, products and files without paths or sizes, "Plugins <date>.txt".
    void exportPlainText(const LibraryModel& model) const;
    /// XML with full paths and sizes, "Plugins <date>.xml".
    void exportXML(const LibraryModel& model) const;
    /// The Markdown checklist dated now, "New Mac checklist <date>.md".
    void exportChecklist(const LibraryModel& model) const;

    /// The clock's calendar date in UTC, "2025-03-07".
    std::string today() const;
    /// The calendar date of `instant` in UTC.
    static std::string isoDate(std::chrono::system_clock::time_point instant);

    /// The CSV text of `exportInventory`; none without an inventory.
    static std::optional<std::string> inventoryCSV(const LibraryModel& model);
    /// The Markdown of `exportChecklist` for `now` and `locale`; none without an inventory.
    static std::optional<std::string> checklist(const LibraryModel& model,
                                                std::chrono::system_clock::time_point now,
                                                const std::string& locale);

    static SaveFileType csvType();
    static SaveFileType plainTextType();
    static SaveFileType xmlType();
    static SaveFileType markdownType();

private:
    void save(const std::string& text, const std::string& prefix, const SaveFileType& type) const;

    SavePanel& panel_;
    const Clock now_;
    const std::string locale_;
};

} // namespace td

/*
 * Turns the library's inventory into text and hands it to the save panel under a dated name. The
 * export methods get their text from the report builders, directly or through the two static
 * functions, and meet in save(), which composes the file name. Without an inventory they return
 * before the panel is touched. The static functions need no Exporter object, so callers without a
 * panel can use the same CSV and checklist.
 */
#include "Tandrel/Shell/Exporter.hpp"

#include "TDApp/Library/LibraryModel.hpp"
#include "TDCore/Reports/InventoryExport.hpp"
#include "TDCore/Reports/NewMacChecklist.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <fmt/format.h>

namespace td {
namespace {

// Rebuilds the model's sizes as the table type that the CSV and XML reports take.
SizeTable sizeTable(const LibraryModel& model) {
    const auto& sizes = model.sizes();
    return SizeTable(sizes.begin(), sizes.end());
}

} // namespace

Exporter::Exporter(SavePanel& panel, Clock now, std::string locale)
    : panel_(panel), now_(std::move(now)), locale_(std::move(locale)) {}

Exporter::Clock Exporter::systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

void Exporter::exportInventory(const LibraryModel& model) const {
    if (const auto text = inventoryCSV(model)) {
        save(*text, "Plugins ", csvType());
    }
}

void Exporter::exportPlainText(const LibraryModel& model) const {
    if (const auto& inventory = model.inventory()) {
        save(InventoryExport::plainText(*inventory), "Plugins ", plainTextType());
    }
}

void Exporter::exportXML(const LibraryModel& model) const {
    if (const auto& inventory = model.inventory()) {
        save(InventoryExport::xml(*inventory, sizeTable(model), true), "Plugins ", xmlType());
    }
}

void Exporter::exportChecklist(const LibraryModel& model) const {
    if (const auto text = checklist(model, now_(), locale_)) {
        save(*text, "New Mac checklist ", markdownType());
    }
}

std::string Exporter::today() const {
    return isoDate(now_());
}

std::string Exporter::isoDate(std::chrono::system_clock::time_point instant) {
    // Rounding down, not toward zero, keeps instants before 1970 on their own day: one hour before
    // the epoch is 1969-12-31. The local time zone plays no part.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(instant)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::optional<std::string> Exporter::inventoryCSV(const LibraryModel& model) {
    const auto& inventory = model.inventory();
    if (!inventory) {
        return std::nullopt;
    }
    return InventoryExport::csv(*inventory, sizeTable(model), true);
}

std::optional<std::string> Exporter::checklist(const LibraryModel& model,
                                               std::chrono::system_clock::time_point now,
                                               const std::string& locale) {
    const auto& inventory = model.inventory();
    if (!inventory) {
        return std::nullopt;
    }
    return NewMacChecklist::markdown(*inventory, now, locale);
}

SaveFileType Exporter::csvType() {
    return {texts::text("Comma-separated text"), "csv"};
}

SaveFileType Exporter::plainTextType() {
    return {texts::text("Plain text"), "txt"};
}

SaveFileType Exporter::xmlType() {
    return {texts::text("XML document"), "xml"};
}

SaveFileType Exporter::markdownType() {
    return {texts::text("Markdown document"), "md"};
}

void Exporter::save(const std::string& text, const std::string& prefix, const SaveFileType& type) const {
    // The prefix brings its own trailing space and the extension has no dot, so "Plugins ",
    // 2025-03-07 and "csv" give "Plugins 2025-03-07.csv".
    panel_.save(text, prefix + today() + "." + type.extension, type);
}

} // namespace td

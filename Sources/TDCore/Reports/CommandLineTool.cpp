/*
 * Maps the command words to a report or export and returns its text with an exit code, printing
 * nothing itself. The inventory arrives as a function, so help and mistyped commands finish
 * without building it. Commands that need several parts of it hold one built inventory and read
 * them all from there. Anything not recognised ends in the usage text with code 64, while asking
 * for help gives the same text with code 0.
 */
#include "TDCore/Reports/CommandLineTool.hpp"

#include "TDCore/Reports/InventoryExport.hpp"
#include "TDCore/Reports/NewMacChecklist.hpp"
#include "TDCore/Reports/Report.hpp"
#include "TDCore/Scanning/BundleSizer.hpp"
#include "TDPlatform/Formatting.hpp"

#include <algorithm>
#include <limits>

namespace td::CommandLineTool {

const std::string_view usage =
    "td — инвентарь аудиоплагинов (только чтение)\n"
    "  td summary          итоги key=value для контрольной сверки\n"
    "  td brands           бренды: файлов, продуктов, имя, [ключ]\n"
    "  td issues [--all]   проблемы по группам с примерами\n"
    "  td export csv [--sizes]   инвентарь в CSV (с --sizes — с размерами, это дольше)\n"
    "  td export checklist       чек-лист для нового Mac в Markdown\n"
    "  td help             эта справка\n"
    "Сервер версий: td feed-keygen | td export catalog | td build-feed | td check-sources (см. "
    "server/README.md)";

namespace {

bool hasFlag(const std::vector<std::string>& arguments, std::string_view flag) {
    // Searches all the words, so a flag counts wherever it stands.
    return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
}

SizeTable measuredSizes(const Inventory& inventory, const Context& context) {
    SizeTable sizes;
    for (const auto& record : inventory.scan().all()) {
        // Keyed by path, which is how the export looks sizes up again. A function set in the
        // context replaces the real measurement.
        sizes[record.url.path()] = context.allocatedSize ? context.allocatedSize(record.url)
                                                         : BundleSizer::allocatedSize(record.url);
    }
    return sizes;
}

Output exportCommand(const std::vector<std::string>& arguments, const std::function<Inventory()>& inventory,
                     const Context& context) {
    // The first word is "export" itself. With no second word the view is empty, matches neither
    // kind and falls through to the usage text.
    const std::string_view what = arguments.size() > 1 ? std::string_view(arguments[1]) : std::string_view();
    if (what == "csv") {
        const Inventory built = inventory();
        // Without the flag nothing is measured, and the empty table leaves the size column blank.
        const SizeTable sizes = hasFlag(arguments, "--sizes") ? measuredSizes(built, context) : SizeTable{};
        return {InventoryExport::csv(built, sizes, true), 0};
    }
    if (what == "checklist") {
        const std::string locale = context.locale.empty() ? formatting::currentLocale() : context.locale;
        return {NewMacChecklist::markdown(inventory(), context.now(), locale, context.timeZone), 0};
    }
    return {std::string(usage), 64};
}

} // namespace

Output run(const std::vector<std::string>& arguments, const std::function<Inventory()>& inventory,
           const Context& context) {
    // Must come before front(), which is undefined on an empty vector.
    if (arguments.empty()) {
        return {std::string(usage), 64};
    }
    const std::string_view command = arguments.front();
    if (command == "summary") {
        const Inventory built = inventory();
        return {Report::summary(built.scan(), built.catalog(), built.issues()), 0};
    }
    if (command == "brands") {
        return {Report::brands(inventory().catalog()), 0};
    }
    if (command == "issues") {
        // With the flag, the limit of 5 examples becomes the largest number the type can hold.
        const std::size_t examples =
            hasFlag(arguments, "--all") ? std::numeric_limits<std::size_t>::max() : 5;
        return {Report::issues(inventory().issues(), examples), 0};
    }
    if (command == "export") {
        return exportCommand(arguments, inventory, context);
    }
    if (command == "help") {
        return {std::string(usage), 0};
    }
    return {std::string(usage), 64};
}

} // namespace td::CommandLineTool

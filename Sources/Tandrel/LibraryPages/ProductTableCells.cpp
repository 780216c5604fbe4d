/*
 * Turns a row, an update, a status or a file state into the words, colours, widths and chips that
 * the table shows. The functions keep no state, and what they need beyond a row, such as the time
 * or the inventory, is passed in. Column functions switch on the column, and `fitColumnWidths`
 * builds on `columnWidths`. Text for the user goes through `texts::text`, while version strings
 * and format names are used as they come.
 */
#include "Tandrel/LibraryPages/ProductTableCells.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "TDCore/Records/RawValue.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <array>
#include <type_traits>

namespace td {
namespace {

// Stands in for a version that is missing or can't be displayed, in both the Installed and the
// Latest column.
const char* const noValue = "—";

// Joins several lambdas into one callable. It inherits from each, and the using-declaration brings
// their call operators into one overload set, so `std::visit` picks the lambda whose parameter
// matches the alternative held.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

std::string formatName(PluginFormat format) {
    return std::string(rawValue(format));
}

} // namespace

std::string columnTitle(ProductColumn column) {
    switch (column) {
    case ProductColumn::plugin:
        return texts::text("Plugin");
    case ProductColumn::brand:
        return texts::text("Brand");
    case ProductColumn::formats:
        return texts::text("Formats");
    case ProductColumn::installed:
        return texts::text("Installed");
    case ProductColumn::latest:
        return texts::text("Latest");
    case ProductColumn::status:
        return texts::text("Status");
    }
    // Reached only by a value outside the enumeration, since each column returns above.
    return {};
}

ColumnWidths columnWidths(ProductColumn column, bool showsBrand) {
    switch (column) {
    case ProductColumn::plugin:
        return {200, 300, std::nullopt};
    case ProductColumn::brand:
        // A hidden Brand column has a zero minimum and a zero ideal, so it adds nothing to either
        // sum in `fitColumnWidths` and the other columns share the space.
        return showsBrand ? ColumnWidths{90, 140, 220} : ColumnWidths{0, 0, 0};
    case ProductColumn::formats:
        return {150, 200, std::nullopt};
    case ProductColumn::installed:
    case ProductColumn::latest:
        return {60, 80, std::nullopt};
    case ProductColumn::status:
        return {140, 200, std::nullopt};
    }
    return {};
}

// Works in two passes: the first adds up the ideals and minimums, the second gives each column its
// minimum plus the common share of its room. With the brand shown the sums are 1000 and 700, so
// 850 pixels give a share of 0.5: Plugin gets 250, Brand 115, Formats 175, Installed and Latest 70
// each, and Status 170.
std::array<int, productColumnCount> fitColumnWidths(bool showsBrand, int available) {
    std::array<int, productColumnCount> widths{};
    int ideal = 0;
    int minimum = 0;
    for (int column = 0; column < productColumnCount; ++column) {
        const ColumnWidths limits = columnWidths(static_cast<ProductColumn>(column), showsBrand);
        ideal += limits.ideal;
        minimum += limits.minimum;
    }
    // The last branch runs only when `available` lies strictly between the two sums, so the
    // divisor is positive. The cast is needed because an integer division would give 0 there.
    // Space beyond the ideal sum is not handed out, and below the minimum sum the columns together
    // are wider than `available`.
    const double share = available >= ideal ? 1.0
                         : available <= minimum
                             ? 0.0
                             : static_cast<double>(available - minimum) / (ideal - minimum);
    for (int column = 0; column < productColumnCount; ++column) {
        const ColumnWidths limits = columnWidths(static_cast<ProductColumn>(column), showsBrand);
        // The cast drops fractions, so the widths can add up to a few pixels less than
        // `available`. At 800 pixels the share is one third, and Plugin gets 200 + 33.
        widths[static_cast<std::size_t>(column)] =
            limits.minimum + static_cast<int>(share * (limits.ideal - limits.minimum));
    }
    return widths;
}

std::string architecturesText(ArchSet architectures) {
    const bool arm = architectures.contains(Arch::arm64);
    const bool intel64 = architectures.contains(Arch::x86_64);
    if (arm && intel64) {
        return texts::text("Apple silicon and Intel");
    }
    if (arm) {
        return texts::text("Apple silicon");
    }
    // `i386` is looked at only once `arm64` is ruled out, so a file with `arm64` and `i386` reads
    // "Apple silicon".
    if (intel64 || architectures.contains(Arch::i386)) {
        return texts::text("Intel only");
    }
    return texts::text("Architecture not known");
}

std::string versionText(const ProductRow& row) {
    if (row.isFileRow()) {
        // A file gets the dash in two cases: it has no raw version, or `Version::display` gives
        // nothing for the one it has.
        const auto shown = row.file->rawVersion ? Version::display(*row.file->rawVersion) : std::nullopt;
        return shown.value_or(noValue);
    }
    return row.product->productVersionDisplay().value_or(noValue);
}

LatestCell latestCell(const std::optional<ProductUpdate>& update, Calendar::Time now,
                      const Calendar& calendar) {
    // Two things can be absent, the update itself and the release within it. Both give the dash
    // without help, and the check must come before `latest` is dereferenced below.
    if (!update || !update->latest) {
        return {{noValue, ThemeColor::tdMute}, std::nullopt};
    }
    const LatestRelease& latest = *update->latest;
    const ThemeColor color =
        update->state == UpdateState::updateAvailable ? ThemeColor::tdWarn : ThemeColor::tdInk2;
    return {{latest.rawVersion, color}, UpdateText::source(latest, now, calendar)};
}

// Each alternative of the status has its own lambda, and the plain states share one that switches
// on the enumerator. An alternative added to the variant needs a lambda here, or the visit won't
// compile.
ColoredText statusText(const ProductStatus& status) {
    using Simple = ProductStatus::Simple;
    return std::visit(
        Overloaded{
            [](const ProductStatus::IntelOnly& intel) -> ColoredText {
                // No listed format means that the sentence speaks of the product as a whole. One
                // format is named with "runs", several are joined into a list with "run", so each
                // case needs its own translatable text.
                if (intel.formats.empty()) {
                    return {texts::text("Runs on Intel only"), ThemeColor::tdBad};
                }
                if (intel.formats.size() == 1) {
                    return {texts::text("%@ runs on Intel only", {formatName(intel.formats.front())}),
                            ThemeColor::tdBad};
                }
                std::vector<std::string> names;
                for (const PluginFormat format : intel.formats) {
                    names.push_back(formatName(format));
                }
                return {texts::text("%@ run on Intel only", {texts::listJoined(names)}), ThemeColor::tdBad};
            },
            [](const ProductStatus::Superseded& superseded) -> ColoredText {
                return {texts::text("Superseded by %@", {superseded.successor}), ThemeColor::tdMute};
            },
            [](const ProductStatus::SupersededIntelOnly& superseded) -> ColoredText {
                return {texts::text("Superseded by %@ · Intel only", {superseded.successor}),
                        ThemeColor::tdWarn};
            },
            [](Simple simple) -> ColoredText {
                switch (simple) {
                case Simple::none:
                    // No status still carries a colour, so callers can use the result without a
                    // special case.
                    return {"", ThemeColor::tdMute};
                case Simple::installedTwice:
                    return {texts::text("Installed twice"), ThemeColor::tdBad};
                case Simple::turnedOffOldWay:
                    return {texts::text("Turned off the old way"), ThemeColor::tdMute};
                case Simple::inUnused:
                    return {texts::text("In Unused"), ThemeColor::tdMute};
                case Simple::partlyInUnused:
                    return {texts::text("Some formats in Unused"), ThemeColor::tdMute};
                case Simple::updateAvailable:
                    return {texts::text("Update available"), ThemeColor::tdWarn};
                case Simple::versionsDiffer:
                    return {texts::text("Versions differ"), ThemeColor::tdMute};
                }
                return {"", ThemeColor::tdMute};
            },
        },
        status.value);
}

// First collects the formats with at least one Intel-only file, then makes one chip for each
// format. Two files of one format, one of them flagged, thus give a single chip with a warning.
std::vector<FormatChipLook> productChips(const Product& product, const Inventory* inventory) {
    FormatSet warning;
    if (inventory != nullptr) {
        for (const BundleRecord& record : product.bundles) {
            if (inventory->issueKinds(record.url).contains(IssueKind::intelOnly)) {
                warning.insert(record.format);
            }
        }
    }
    const FormatSet formats = product.formats();
    const FormatSet active = product.activeFormats();
    std::vector<FormatChipLook> chips;
    for (const PluginFormat format : formats.members()) {
        chips.push_back(
            formatChipLook(format, std::nullopt, active.contains(format), warning.contains(format)));
    }
    return chips;
}

// Only an active file is offered the move to Unused. The other two states both lead to
// `turnBackOn` and differ in their note, and an active file has no note.
FileAction fileAction(BundleState state) {
    switch (state) {
    case BundleState::active:
        return {std::nullopt, texts::text("Move to Unused"), OperationKind::moveToUnused};
    case BundleState::unused:
        return {ColoredText{texts::text("In Unused"), ThemeColor::tdMute}, texts::text("Turn back on"),
                OperationKind::turnBackOn};
    case BundleState::legacyDisabled:
        return {ColoredText{texts::text("Turned off the old way"), ThemeColor::tdMute},
                texts::text("Turn back on"), OperationKind::turnBackOn};
    }
    return {};
}

} // namespace td

#pragma once
// What the product table's cells say: the architectures of a file, the versions, the latest
// release with where it came from, a product's status word, its format chips and the one move a
// file row offers. Pure functions of a row and the models' answers for it.

#include "TDApp/Library/ProductStatus.hpp"
#include "TDApp/Operations/OperationKind.hpp"
#include "TDApp/Updates/UpdateRows.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Catalog/Product.hpp"
#include "TDCore/Records/Arch.hpp"
#include "TDCore/Records/BundleState.hpp"
#include "TDPlatform/Calendar.hpp"
#include "Tandrel/LibraryPages/ProductRow.hpp"
#include "Tandrel/Theme/ColoredText.hpp"
#include "Tandrel/Theme/FormatChipLook.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace td {

/// The table's columns, in order.
enum class ProductColumn { plugin, brand, formats, installed, latest, status };
inline constexpr int productColumnCount = 6;

/// A column's widths in pixels; no maximum where `maximum` is none.
struct ColumnWidths {
    int minimum = 0;
    int ideal = 0;
    std::optional<int> maximum;
    friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};

/// The column's title ("Plugin", "Brand", ...).
std::string columnTitle(ProductColumn column);
/// The Brand column is 0 wide unless it is shown.
ColumnWidths columnWidths(ProductColumn column, bool showsBrand);

/// The widths of the six columns in `available` pixels: the ideal widths where they fit, else
/// each column shrunk toward its minimum by the same share of its room, down to the minimums.
std::array<int, productColumnCount> fitColumnWidths(bool showsBrand, int available);

/// "Apple silicon and Intel", "Apple silicon", "Intel only" or "Architecture not known".
std::string architecturesText(ArchSet architectures);

/// The installed version: the product's shown version, or the file's, else "—".
std::string versionText(const ProductRow& row);

/// The Latest cell of a product row.
struct LatestCell {
    ColoredText text;
    /// Where the release came from and when it was checked; none without a release.
    std::optional<std::string> help;
    friend bool operator==(const LatestCell&, const LatestCell&) = default;
};

/// The release's version in `tdWarn` when an update is available, else in `tdInk2`; "—" in
/// `tdMute` without a release.
LatestCell latestCell(const std::optional<ProductUpdate>& update, Calendar::Time now,
                      const Calendar& calendar);

/// The status word of a product and its colour.
ColoredText statusText(const ProductStatus& status);

/// The chips of the product's formats in the declared order: struck when no file of the format
/// is active, a warning when one of its files runs on Intel only. Without an inventory no chip
/// warns.
std::vector<FormatChipLook> productChips(const Product& product, const Inventory* inventory);

/// The move a file row offers for its file's state, with the note shown before its button.
struct FileAction {
    std::optional<ColoredText> note;
    std::string button;
    OperationKind kind = OperationKind::moveToUnused;
    friend bool operator==(const FileAction&, const FileAction&) = default;
};

FileAction fileAction(BundleState state);

} // namespace td

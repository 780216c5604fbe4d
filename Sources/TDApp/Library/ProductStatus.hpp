#pragma once
// The one status word of a product row: installed twice, Intel only, superseded, an update,
// versions that differ between formats, or where its files stand. Pure.

#include "TDApp/Updates/UpdateState.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "TDCore/Catalog/Product.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace td {

struct ProductStatus {
    /// Files run on Intel only: no formats means every format of the product.
    struct IntelOnly {
        std::vector<PluginFormat> formats;
        friend bool operator==(const IntelOnly&, const IntelOnly&) = default;
    };
    /// The vendor has a successor product, by its display name.
    struct Superseded {
        std::string successor;
        friend bool operator==(const Superseded&, const Superseded&) = default;
    };
    /// Superseded, and Intel only.
    struct SupersededIntelOnly {
        std::string successor;
        friend bool operator==(const SupersededIntelOnly&, const SupersededIntelOnly&) = default;
    };
    enum class Simple {
        none,
        installedTwice,
        turnedOffOldWay,
        inUnused,
        partlyInUnused,
        updateAvailable,
        versionsDiffer
    };

    std::variant<Simple, IntelOnly, Superseded, SupersededIntelOnly> value = Simple::none;

    /// Where the product's files stand, from the inventory alone.
    static ProductStatus of(const Product& product, const Inventory& inventory);
    /// The full status, with the product's update state and its successor's name.
    static ProductStatus of(const Product& product, const Inventory& inventory,
                            std::optional<UpdateState> update,
                            const std::optional<std::string>& successorName);

    bool is(Simple simple) const {
        const auto* held = std::get_if<Simple>(&value);
        return held != nullptr && *held == simple;
    }

    friend bool operator==(const ProductStatus&, const ProductStatus&) = default;
};

} // namespace td

/*
 * Reduces the findings about a product to a single status by a fixed precedence. The shorter of()
 * judges the files alone; the longer one starts from that answer and lets an update, a successor
 * or differing versions replace it, except where the files are installed twice or Intel only. The
 * order of the tests is therefore the ranking, and moving one changes what users see.
 */
#include "TDApp/Library/ProductStatus.hpp"

#include <algorithm>

namespace td {

ProductStatus ProductStatus::of(const Product& product, const Inventory& inventory) {
    FormatSet intelFormats;
    bool installedTwice = false;
    for (const BundleRecord& record : product.bundles) {
        const IssueKindSet kinds = inventory.issueKinds(record.url);
        installedTwice = installedTwice || kinds.contains(IssueKind::installedTwice);
        if (kinds.contains(IssueKind::intelOnly)) {
            // One Intel-only bundle is enough to list its format.
            intelFormats.insert(record.format);
        }
    }
    if (installedTwice) {
        return {Simple::installedTwice};
    }
    if (!intelFormats.empty()) {
        // An empty list stands for every format: if both of two formats are affected the list
        // stays empty, if one is, it names that one.
        if (intelFormats == product.formats()) {
            return {IntelOnly{}};
        }
        return {IntelOnly{intelFormats.members()}};
    }
    const auto hasState = [&](BundleState state) {
        return std::any_of(product.bundles.begin(), product.bundles.end(),
                           [&](const BundleRecord& record) { return record.state == state; });
    };
    if (hasState(BundleState::legacyDisabled)) {
        return {Simple::turnedOffOldWay};
    }
    const auto unused =
        std::count_if(product.bundles.begin(), product.bundles.end(),
                      [](const BundleRecord& record) { return record.state == BundleState::unused; });
    // Also catches a product without bundles, which would otherwise pass the comparison below as 0
    // == 0.
    if (unused == 0) {
        return {Simple::none};
    }
    // With three bundles, three unused give `inUnused`, one or two give `partlyInUnused`.
    return {static_cast<std::size_t>(unused) == product.bundles.size() ? Simple::inUnused
                                                                       : Simple::partlyInUnused};
}

ProductStatus ProductStatus::of(const Product& product, const Inventory& inventory,
                                std::optional<UpdateState> update,
                                const std::optional<std::string>& successorName) {
    const ProductStatus base = of(product, inventory);
    if (base.is(Simple::installedTwice)) {
        return base;
    }
    if (std::holds_alternative<IntelOnly>(base.value)) {
        // With a successor the list of formats is dropped; the status then carries only the name.
        return successorName ? ProductStatus{SupersededIntelOnly{*successorName}} : base;
    }
    // From here on the base is at most a turned-off or unused state, which any of these three
    // findings outranks.
    if (update == UpdateState::updateAvailable) {
        return {Simple::updateAvailable};
    }
    if (successorName) {
        return {Superseded{*successorName}};
    }
    if (product.versionsDiffer()) {
        return {Simple::versionsDiffer};
    }
    return base;
}

} // namespace td

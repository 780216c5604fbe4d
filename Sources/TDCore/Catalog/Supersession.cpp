/*
 * Finds, brand by brand, the products that have a newer active one beside them. successors()
 * merges the built-in pairs with the caller's once per call, indexes the products of each brand
 * that has pairs, and lets bestSuccessor() follow the chain from each product's key. Products
 * whose chain reaches no active product get no entry in the result.
 */
#include "TDCore/Catalog/Supersession.hpp"

#include <optional>
#include <set>
#include <unordered_map>

namespace td::Supersession {
namespace {

SuccessorPairs merged(const SuccessorPairs& extra) {
    // The merge works on a copy, because table() hands out one shared static map.
    SuccessorPairs out = table();
    for (const auto& [vendor, pairs] : extra) {
        auto& target = out[vendor];
        for (const auto& [key, successor] : pairs) {
            target.insert_or_assign(key, successor);
        }
    }
    return out;
}

/// The last product along the chain from `ownKey` that the brand has with an active file.
std::optional<std::string> bestSuccessor(const Brand& brand, const std::map<std::string, std::string>& pairs,
                                         const std::unordered_map<std::string, const Product*>& productsByID,
                                         const std::string& ownKey) {
    std::optional<std::string> best;
    std::set<std::string> visited{ownKey};
    std::string current = ownKey;
    while (true) {
        const auto next = pairs.find(current);
        // The visited set starts with the product's own key, so a cycle such as a → b → a ends the
        // walk instead of looping forever, and no product supersedes itself.
        if (next == pairs.end() || !visited.insert(next->second).second) {
            return best;
        }
        std::string candidate = brand.id + "|" + next->second;
        const auto product = productsByID.find(candidate);
        // A product that is absent or has no active format is passed over, but the walk goes on:
        // with a → b → c and only c active, a gets c; with only b active, it gets b.
        if (product != productsByID.end() && !product->second->activeFormats().empty()) {
            best = std::move(candidate);
        }
        current = next->second;
    }
}

} // namespace

const SuccessorPairs& table() {
    static const SuccessorPairs pairs{{"fabfilter",
                                       {
                                           {"fabfilterproq3", "fabfilterproq4"},
                                           {"fabfilterproc2", "fabfilterproc3"},
                                           {"fabfilterpror", "fabfilterpror2"},
                                           {"fabfiltertimeless2", "fabfiltertimeless3"},
                                           {"fabfiltervolcano2", "fabfiltervolcano3"},
                                           {"fabfiltertwin2", "fabfiltertwin3"},
                                       }}};
    return pairs;
}

std::map<std::string, std::string> successors(const Catalog& catalog, const SuccessorPairs& extra) {
    const SuccessorPairs pairsByVendor = merged(extra);
    std::map<std::string, std::string> result;
    for (const auto& brand : catalog.brands) {
        const auto pairs = pairsByVendor.find(brand.id);
        if (pairs == pairsByVendor.end()) {
            continue;
        }
        std::unordered_map<std::string, const Product*> productsByID;
        for (const auto& product : brand.products) {
            // The pointers refer to elements of the catalog's own product list, which must not
            // change while this map is in use.
            productsByID.emplace(product.id, &product);
        }
        for (const auto& product : brand.products) {
            // Cuts the brand ID and the "|" after it: "fabfilter|fabfilterproq3" loses 10
            // characters and leaves "fabfilterproq3". The std::min keeps substr from throwing when
            // the ID is shorter than that.
            const std::string ownKey = product.id.substr(std::min(product.id.size(), brand.id.size() + 1));
            if (auto best = bestSuccessor(brand, pairs->second, productsByID, ownKey)) {
                result.insert_or_assign(product.id, std::move(*best));
            }
        }
    }
    return result;
}

} // namespace td::Supersession

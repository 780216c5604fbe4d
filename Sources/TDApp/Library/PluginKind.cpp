/*
 * Collects the component types of all Audio Unit bundles first and only then decides, so the order
 * of bundles and components does not affect the kind.
 */
#include "TDApp/Library/PluginKind.hpp"

#include <set>
#include <string>

namespace td {

PluginKind pluginKindOf(const Product& product) {
    std::set<std::string, std::less<>> types;
    for (const BundleRecord& record : product.bundles) {
        if (record.format == PluginFormat::au) {
            for (const AUComponentID& component : record.auComponents) {
                types.insert(component.type);
            }
        }
    }
    // The first match wins: a product with both "aumu" and "aufx" is an instrument.
    if (types.contains("aumu")) {
        return PluginKind::instrument;
    }
    if (types.contains("aufx") || types.contains("aumf")) {
        return PluginKind::effect;
    }
    if (types.contains("aumi")) {
        return PluginKind::midi;
    }
    return PluginKind::notKnown;
}

} // namespace td

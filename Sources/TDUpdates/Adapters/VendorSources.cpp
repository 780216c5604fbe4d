/*
 * Keeps the one list of vendor web sources, built on the first call and returned by reference from
 * then on. The language makes that first construction thread-safe. A new source needs both its
 * include and an entry in the list.
 */
#include "TDUpdates/Adapters/VendorSources.hpp"

#include "TDUpdates/Adapters/AbletonSource.hpp"
#include "TDUpdates/Adapters/AppleSource.hpp"
#include "TDUpdates/Adapters/BitwigSource.hpp"
#include "TDUpdates/Adapters/CockosSource.hpp"
#include "TDUpdates/Adapters/FabFilterSource.hpp"
#include "TDUpdates/Adapters/SoftubeSource.hpp"

namespace td::VendorSources {

const std::vector<std::shared_ptr<const VendorSource>>& all() {
    static const std::vector<std::shared_ptr<const VendorSource>> sources{
        std::make_shared<const FabFilterSource>(), std::make_shared<const SoftubeSource>(),
        std::make_shared<const CockosSource>(),    std::make_shared<const AppleSource>(),
        std::make_shared<const AbletonSource>(),   std::make_shared<const BitwigSource>(),
    };
    return sources;
}

} // namespace td::VendorSources

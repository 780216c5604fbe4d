#pragma once
// A small library of two brands for the brand page's and the product table's tests. Acme makes
// "Echo" (an Audio Unit and a VST3 file, arm64 and universal), "Verb" (a VST file in Unused and an
// Intel-only VST3 file) and "Drive" (an active and a legacy-disabled VST3 file); Beta makes "Bass"
// (an Audio Unit and a VST3 file).

#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Inventory.hpp"
#include "Tandrel/LibraryPages/BrandPageDescription.hpp"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace td {

inline void PrintTo(const ColoredText& text, std::ostream* out) {
    *out << '"' << text.text << "\" in colour " << static_cast<int>(text.color);
}

} // namespace td

namespace td::testing {

inline constexpr const char* echoAU = "/Library/Audio/Plug-Ins/Components/Echo.component";
inline constexpr const char* echoVST3 = "/Library/Audio/Plug-Ins/VST3/Echo.vst3";
inline constexpr const char* verbVST = "/Library/Audio/Plug-Ins/VST/Unused/Verb.vst";
inline constexpr const char* verbVST3 = "/Library/Audio/Plug-Ins/VST3/Verb.vst3";
inline constexpr const char* driveVST3 = "/Library/Audio/Plug-Ins/VST3/Drive.vst3";
inline constexpr const char* driveOld = "/Library/Audio/Plug-Ins/VST3/Drive Old.vst3.disabled";
inline constexpr const char* bassAU = "/Library/Audio/Plug-Ins/Components/Bass.component";
inline constexpr const char* bassVST3 = "/Library/Audio/Plug-Ins/VST3/Bass.vst3";

inline ScanResult brandScan() {
    ScanResult scan;
    scan.plugins = {
        Bundle(echoAU).id("com.acme.echo").names({"Acme: Echo"}).version("1.2"),
        Bundle(echoVST3).id("com.acme.echo.vst3").version("1.2.0").archs({Arch::arm64, Arch::x86_64}),
        Bundle(verbVST3).id("com.acme.verb.vst3").version("2.0").archs({Arch::x86_64}),
        Bundle(driveVST3).id("com.acme.drive").version("v3.1."),
        Bundle(bassAU).id("com.beta.bass").names({"Beta: Bass"}),
        Bundle(bassVST3).id("com.beta.bass.vst3"),
    };
    scan.legacyDisabled = {Bundle(driveOld).id("com.acme.drive").stem("Drive")};
    scan.unused = {Bundle(verbVST).id("com.acme.verb").version("2.0").state(BundleState::unused)};
    return scan;
}

inline std::shared_ptr<const Inventory> brandInventory() {
    return std::make_shared<const Inventory>(Inventory::build({}, brandScan()));
}

inline const Brand& brandOf(const Inventory& inventory, const std::string& id) {
    for (const Brand& brand : inventory.catalog().brands) {
        if (brand.id == id) {
            return brand;
        }
    }
    throw std::out_of_range(id);
}

inline const Product& productOf(const Inventory& inventory, const std::string& id) {
    for (const Brand& brand : inventory.catalog().brands) {
        for (const Product& product : brand.products) {
            if (product.id == id) {
                return product;
            }
        }
    }
    throw std::out_of_range(id);
}

/// The identifiers of the rows and their children, in order, children indented by two spaces.
inline std::vector<std::string> rowIDs(const std::vector<ProductRow>& rows) {
    std::vector<std::string> ids;
    for (const ProductRow& row : rows) {
        ids.push_back(row.id);
        for (const ProductRow& child : row.children) {
            ids.push_back("  " + child.id);
        }
    }
    return ids;
}

} // namespace td::testing

/*
 * Builds its values in layers: File entries become bundle records inside a Product, products go
 * into a Brand, and feed vendors, releases and installers derive their addresses from one domain
 * string. The builders are free functions that share no state, so a test may change a returned
 * value before it uses it. A product's ID is joined here as vendor|key, and the tests use the same
 * form as the key into the feed's maps.
 */
#pragma once
// Small catalogs and version lists for the update report and the submission: products built from
// bundle records, vendors and releases on a vendor's own domain.

#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/Catalog.hpp"
#include "TDUpdates/VersionList/Feed.hpp"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace td::fixtures {

// Throws rather than handing on an empty optional, so a mistyped address stops the test where it
// was written.
inline URL url(std::string_view text) {
    auto parsed = URL::parse(text);
    if (!parsed) {
        throw std::invalid_argument("not a URL: " + std::string(text));
    }
    return *parsed;
}

inline Date day(int d) {
    using namespace std::chrono;
    return sys_days{year{2026} / December / d};
}

// One plug-in file as a test describes it. A version or bundle ID of nullopt is not passed on to
// the record, which then keeps what the bundle builder starts with.
struct File {
    File(PluginFormat fileFormat, std::optional<std::string> fileVersion,
         BundleState fileState = BundleState::active, std::optional<std::string> fileBundleID = std::nullopt)
        : format(fileFormat), version(std::move(fileVersion)), state(fileState),
          bundleID(std::move(fileBundleID)) {}

    PluginFormat format;
    std::optional<std::string> version;
    BundleState state;
    std::optional<std::string> bundleID;
};

// The counter n goes into each path, so two files of the same format still differ: the first two
// files of "Delay 2" get the base names "Delay 20" and "Delay 21".
inline Product product(const std::string& vendor, const std::string& key, const std::string& name,
                       const std::vector<File>& files) {
    Product product{vendor + "|" + key, vendor, name, {}};
    int n = 0;
    std::vector<BundleRecord> records;
    for (const auto& file : files) {
        testing::Bundle bundle("/Library/Audio/Plug-Ins/" + name + std::to_string(n++) + "." +
                               std::string(bundleExtension(file.format)));
        bundle.stem(name).state(file.state);
        if (file.bundleID) {
            bundle.id(*file.bundleID);
        }
        if (file.version) {
            bundle.version(*file.version);
        }
        records.push_back(bundle);
    }
    product.bundles = std::move(records);
    return product;
}

/// A product with one active VST3 file of the given version.
inline Product product(const std::string& vendor, const std::string& key,
                       std::optional<std::string> version) {
    return product(vendor, key, key, {File{PluginFormat::vst3, std::move(version)}});
}

inline Brand brand(const std::string& id, std::vector<Product> products) {
    return Brand{id, id + " Brand", std::move(products)};
}

inline FeedVendor vendor(const std::string& domain, std::vector<std::string> teamIDs = {}) {
    return FeedVendor{domain,
                      url("https://www." + domain + "/"),
                      {domain},
                      std::nullopt,
                      FeedSource::adapter,
                      day(20),
                      day(19),
                      std::nullopt,
                      std::move(teamIDs),
                      {}};
}

// Without an installer argument the release has none, which gives a product an update that cannot
// be installed from the list.
inline FeedRelease release(const std::string& version, const std::string& domain,
                           FeedSource source = FeedSource::adapter,
                           std::optional<FeedInstaller> installer = {}) {
    return FeedRelease{version,
                       url("https://www." + domain + "/download"),
                       url("https://www." + domain + "/notes"),
                       source,
                       day(18),
                       std::move(installer)};
}

// Only the file name follows the argument; the address ends in Setup.dmg whatever name is given.
inline FeedInstaller installerOn(const std::string& domain, std::string fileName = "Setup.dmg") {
    return FeedInstaller{url("https://dl." + domain + "/Setup.dmg"), std::move(fileName), 1000, "ab12"};
}

inline Feed emptyFeed() {
    return Feed{.format = Feed::currentFormat,
                .generatedAt = day(21),
                .vendors = {},
                .products = {},
                .vendorWide = {},
                .successors = {},
                .apps = {},
                .catalogProducts = {},
                .appsCatalog = {}};
}

} // namespace td::fixtures

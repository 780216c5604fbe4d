#include "TDSampleTree/SampleTreeManifest.hpp"

#include "TDCore/Records/RawValue.hpp"

#include <string>

namespace td {
namespace {

// The prefix ends in a slash so that only whole folder names match: with base `/tmp/t`,
// `/tmp/t/home/a` becomes `home/a`, while `/tmp/t2/a` stays absolute. The root already ends in
// one, hence its own case. The base itself lacks the slash and also comes back unchanged.
std::string relative(const FileURL& url, const FileURL& base) {
    const std::string& path = url.path();
    const std::string prefix = base.path() == "/" ? "/" : base.path() + "/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

nlohmann::json paths(const std::vector<FileURL>& urls, const FileURL& base) {
    // Starting from an explicit array makes an empty list come out as `[]`; a default-constructed
    // value would be `null`.
    nlohmann::json out = nlohmann::json::array();
    for (const auto& url : urls) {
        out.push_back(relative(url, base));
    }
    return out;
}

nlohmann::json groups(const std::vector<std::vector<FileURL>>& lists, const FileURL& base) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& list : lists) {
        // The order inside a group is kept, so its newest file stays first.
        out.push_back(paths(list, base));
    }
    return out;
}

} // namespace

std::size_t SampleTreeManifest::pluginCount(PluginFormat format) const {
    std::size_t count = 0;
    for (const auto& url : plugins) {
        // A file belongs to the format when its name yields a stem for it, so the count rests on
        // names alone.
        if (stemOfPluginFileName(format, url.lastPathComponent())) {
            ++count;
        }
    }
    return count;
}

nlohmann::json SampleTreeManifest::toJSON(const FileURL& base) const {
    nlohmann::json perFormat = nlohmann::json::object();
    for (const PluginFormat format : allCases<PluginFormat>()) {
        perFormat[std::string(rawValue(format))] = pluginCount(format);
    }
    nlohmann::json counts = {
        {"bundles", bundleCount()},
        {"plugins", plugins.size()},
        {"pluginsByFormat", perFormat},
        {"legacyDisabled", legacyDisabled.size()},
        {"dataItems", dataItems.size()},
        {"unused", unused.size()},
        {"unusedDataItems", unusedDataItems.size()},
        {"installedTwice", installedTwice.size()},
        {"samePluginID", samePluginID.size()},
        {"intelOnly", intelOnly.size()},
        {"notAPlugin", notAPlugin.size()},
        {"orphanData", orphanData.size()},
        {"links", links.size()},
        {"productsInSeveralFormats", productsInSeveralFormats},
    };
    nlohmann::json out = {
        {"home", relative(home, base)},
        {"system", relative(system, base)},
        {"counts", counts},
        {"plugins", paths(plugins, base)},
        {"legacyDisabled", paths(legacyDisabled, base)},
        {"dataItems", paths(dataItems, base)},
        {"unused", paths(unused, base)},
        {"unusedDataItems", paths(unusedDataItems, base)},
        {"installedTwice", groups(installedTwice, base)},
        {"samePluginID", groups(samePluginID, base)},
        {"intelOnly", paths(intelOnly, base)},
        {"notAPlugin", paths(notAPlugin, base)},
        {"orphanData", paths(orphanData, base)},
        {"links", paths(links, base)},
    };
    if (!demoFixtures.empty()) {
        out["counts"]["demoFixtures"] = demoFixtures.size();
        out["demoFixtures"] = paths(demoFixtures, base);
    }
    return out;
}

} // namespace td

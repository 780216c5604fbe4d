/*
 * Loads a bundle's property list afresh on each call and looks up single text values in it; a
 * failure at any step ends as none.
 */
#include "TDApp/Updates/BundleInfo.hpp"

#include "TDPlatform/FileSystem.hpp"

namespace td::BundleInfo {
namespace {

/// More than any real application's property list holds.
constexpr std::size_t largestList = std::size_t{8} << 20U;

} // namespace

std::optional<PlistValue> read(const FileURL& bundle) {
    const auto bytes = fileSystem::readFile(bundle.appending("Contents/Info.plist").path(), largestList);
    if (!bytes) {
        return std::nullopt;
    }
    auto list = propertyList::parse(*bytes);
    // Any root other than a dictionary is refused, so callers can look up keys directly.
    if (!list || list->dictionary() == nullptr) {
        return std::nullopt;
    }
    return list;
}

std::optional<std::string> text(const FileURL& bundle, std::string_view key) {
    const auto list = read(bundle);
    // The pointer leads into `list`, so the text is copied out before returning.
    const PlistValue* value = list ? list->find(key) : nullptr;
    if (value == nullptr || value->string() == nullptr) {
        return std::nullopt;
    }
    return *value->string();
}

} // namespace td::BundleInfo

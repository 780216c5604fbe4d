/*
 * Reads the bundle version from disk and compares it with the one remembered from launch. The
 * reader passed to the constructor is called anew on each isStale(), so a bundle replaced while
 * the process runs is noticed.
 */
#include "TDHelperKit/HelperBundleStamp.hpp"

#include "TDPlatform/PropertyList.hpp"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace td {

HelperBundleStamp::HelperBundleStamp(std::optional<std::string> launched, VersionReader current)
    : launched_(std::move(launched)), current_(std::move(current)) {}

bool HelperBundleStamp::isStale() {
    // Held across the read as well, because the first version found may be stored in `launched_`.
    const std::lock_guard guard(lock_);
    auto current = current_ ? current_() : std::nullopt;
    if (!current) {
        return false;
    }
    if (!launched_) {
        launched_ = std::move(current);
        return false;
    }
    return *launched_ != *current;
}

std::optional<std::string> HelperBundleStamp::bundleVersion(const FileURL& executable) {
    // For "X.app/Contents/MacOS/tool" this is "X.app/Contents/Info.plist".
    const FileURL infoPlist = executable.parent().parent().appending("Info.plist");
    std::ifstream file(infoPlist.path(), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const auto plist = propertyList::parse(bytes.str());
    if (!plist || plist->dictionary() == nullptr) {
        return std::nullopt;
    }
    const PlistValue* version = plist->find("CFBundleVersion");
    if (version == nullptr) {
        return std::nullopt;
    }
    // Numbers become text too, so that isStale() can compare any two versions as strings.
    if (const auto* text = version->string()) {
        return *text;
    }
    if (const auto* integer = version->integer()) {
        return std::to_string(*integer);
    }
    if (const auto* real = version->real()) {
        return fmt::format("{}", *real);
    }
    return std::nullopt;
}

} // namespace td

/*
 * Builds the user agent from the version in the bundle's property list. A missing executable path,
 * an unreadable file or a missing version all end in the same "dev" fallback, so no caller has to
 * handle a failure.
 */
#include "TDApp/Environment/UserAgent.hpp"

#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDPlatform/Process.hpp"

namespace td::UserAgent {
namespace {

// The size limit passed when reading the property list: 1,048,576 bytes.
constexpr std::size_t largestInfo = 1 << 20;

std::optional<PlistValue> mainBundleInfo() {
    const auto executable = process::currentExecutable();
    if (!executable) {
        return std::nullopt;
    }
    const FileURL info = FileURL(*executable).parent().parent().appending("Info.plist");
    const auto bytes = fileSystem::readFile(info.path(), largestInfo);
    return bytes ? propertyList::parse(*bytes) : std::nullopt;
}

} // namespace

std::string forInfo(const std::optional<PlistValue>& info) {
    const PlistValue* version = info ? info->find("CFBundleShortVersionString") : nullptr;
    // Null unless the entry is text; an empty text still counts and leaves just "Tandrel/".
    const std::string* text = version != nullptr ? version->string() : nullptr;
    return "Tandrel/" + (text != nullptr ? *text : std::string("dev"));
}

std::string current() {
    return forInfo(mainBundleInfo());
}

} // namespace td::UserAgent

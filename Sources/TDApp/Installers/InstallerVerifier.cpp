/*
 * Decides whether an installer may be offered, by running the system's signing tools and reading
 * their exit status and text. A package or disk image must be signed by one of the given teams and
 * then pass the system's assessment. An image without a signature is judged by its contents
 * instead: it is attached read-only at a private folder, and the packages and apps at its top
 * level are checked one by one. Checks return none for success or the first failure found, and the
 * object keeps no state between calls.
 */
#include "TDApp/Installers/InstallerVerifier.hpp"

#include "TDPlatform/ErrorText.hpp"
#include "TDPlatform/FileChanges.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDPlatform/PropertyList.hpp"
#include "TDPlatform/RandomUUID.hpp"
#include "TDPlatform/RegularExpression.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <algorithm>
#include <exception>

namespace td {
namespace {

// Absolute paths, so the search path of the process has no say in which tool runs.
constexpr const char* pkgutil = "/usr/sbin/pkgutil";
constexpr const char* spctl = "/usr/sbin/spctl";
constexpr const char* codesign = "/usr/bin/codesign";
constexpr const char* hdiutil = "/usr/bin/hdiutil";

// The signer line ends in "(" + ten letters or digits + ")", so the team ID is the text right
// before the last character of a match.
const RegularExpression& installerSignerPattern() {
    static const RegularExpression pattern(R"(Developer ID Installer: .+ \(([A-Z0-9]{10})\))");
    return pattern;
}
// Must equal the count in the pattern above, since installerSigner cuts the ID out by length.
constexpr std::size_t teamIDLength = 10;

// Passes on the lines without their line ends and skips empty ones, until visit returns false:
// "a\n\nb" gives "a" and then "b". The views point into the output and are valid as long as it is.
template <typename Visit>
void forEachLine(std::string_view output, Visit&& visit) {
    while (!output.empty()) {
        const auto end = output.find('\n');
        const auto line = output.substr(0, end);
        if (!line.empty() && !visit(line)) {
            return;
        }
        if (end == std::string_view::npos) {
            return;
        }
        output.remove_prefix(end + 1);
    }
}

// Takes the first line that begins with the prefix, with nothing before it, and returns the rest:
// "source=Notarized Developer ID" gives "Notarized Developer ID". None means no such line, while
// an empty text means a line with nothing after the prefix.
std::optional<std::string> lineValue(std::string_view output, std::string_view prefix) {
    std::optional<std::string> value;
    forEachLine(output, [&](std::string_view line) {
        if (line.starts_with(prefix)) {
            value = std::string(line.substr(prefix.size()));
            return false;
        }
        return true;
    });
    return value;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string lowercasedExtension(std::string_view name) {
    return text::lowercased(extensionOf(name));
}

// An image attached at a mount folder: detached (forced) and its folder removed when the check
// of its contents ends, however it ends. A failed detach leaves the folder, which then is no
// longer empty to remove.
class AttachedImage {
public:
    // Made once the attach has succeeded. The runner is held by reference and must outlive this
    // object.
    AttachedImage(const CommandRunning& runner, std::string mountFolder)
        : runner_(runner), mountFolder_(std::move(mountFolder)) {}
    ~AttachedImage() {
        // The order matters: while the image is attached, the folder is a mount point and cannot
        // be removed.
        runner_.run(hdiutil, {"detach", mountFolder_, "-force"});
        fileSystem::removeEmptyFolder(mountFolder_);
    }
    // A copy would detach the same folder a second time.
    AttachedImage(const AttachedImage&) = delete;
    AttachedImage& operator=(const AttachedImage&) = delete;

private:
    const CommandRunning& runner_;
    std::string mountFolder_;
};

} // namespace

InstallerVerifier::InstallerVerifier(std::shared_ptr<const CommandRunning> runner, FileURL mountRoot)
    : runner_(std::move(runner)), mountRoot_(std::move(mountRoot)) {}

// The first line that is not empty, without spaces and tabs at its ends. If it holds nothing else,
// the result is empty and later lines are not tried.
std::string InstallerVerifier::firstLine(std::string_view output) {
    std::string first;
    forEachLine(output, [&](std::string_view line) {
        const auto start = line.find_first_not_of(" \t");
        const auto end = line.find_last_not_of(" \t");
        first = start == std::string_view::npos ? std::string()
                                                : std::string(line.substr(start, end - start + 1));
        return false;
    });
    return first;
}

std::optional<std::string> InstallerVerifier::source(std::string_view output) {
    return lineValue(output, "source=");
}

// Prefers the source named by the assessment; without one, the first line of the output has to
// explain the refusal.
std::string InstallerVerifier::reason(std::string_view output) {
    auto found = source(output);
    return found ? std::move(*found) : firstLine(output);
}

std::optional<std::string> InstallerVerifier::installerSigner(std::string_view output) {
    const auto matches = installerSignerPattern().matchRanges(output);
    if (matches.empty()) {
        return std::nullopt;
    }
    // With a match that covers positions 40 to 89, second is 90, end is 89 and the ID is taken
    // from 79 to 88.
    const auto end = matches.front().second - 1; // the closing parenthesis
    return std::string(output.substr(end - teamIDLength, teamIDLength));
}

// Output that is no property list, or lacks one of the keys, counts as no license, and the image
// goes on to be attached.
bool InstallerVerifier::asksForLicense(std::string_view output) {
    const auto list = propertyList::parse(output);
    if (!list || !list->dictionary()) {
        return false;
    }
    const auto* properties = list->find("Properties");
    if (!properties || !properties->dictionary()) {
        return false;
    }
    const auto* license = properties->find("Software License Agreement");
    return license && license->boolean() && *license->boolean();
}

// None means the file passed. Without teams no signer could match, so that case ends before a tool
// is run. The type is taken from the extension alone, in any letter case; what the file really
// holds is left to the tools.
VerificationResult InstallerVerifier::verify(const FileURL& file,
                                             const std::vector<std::string>& teamIDs) const {
    if (teamIDs.empty()) {
        return VerificationFailure::nothingToCheck();
    }
    const auto extension = text::lowercased(file.pathExtension());
    if (extension == "pkg") {
        return checkPackage(file.path(), teamIDs);
    }
    if (extension == "dmg") {
        return checkImage(file.path(), teamIDs);
    }
    return VerificationFailure::unsupportedType();
}

// Also used for the packages inside an unsigned image. The team is compared before the assessment,
// because the system accepts installers of any approved developer, not just of this vendor.
VerificationResult InstallerVerifier::checkPackage(const std::string& path,
                                                   const std::vector<std::string>& teamIDs) const {
    const auto signature = runner_->run(pkgutil, {"--check-signature", path});
    if (signature.status != 0) {
        return VerificationFailure::notSigned();
    }
    const auto signer = installerSigner(signature.output);
    if (!signer) {
        return VerificationFailure::notSigned();
    }
    if (!contains(teamIDs, *signer)) {
        // The failure carries the team that was found, not the ones that were allowed.
        return VerificationFailure::wrongTeam(*signer);
    }
    return gatekeeper({"--assess", "--type", "install", "-vv", path});
}

VerificationResult InstallerVerifier::gatekeeper(const std::vector<std::string>& arguments) const {
    const auto assessment = runner_->run(spctl, arguments);
    if (assessment.status == 0) {
        return std::nullopt;
    }
    return VerificationFailure::rejectedByGatekeeper(reason(assessment.output));
}

// codesign prints "not set" for a signature that belongs to no team, such as an ad-hoc one; this
// counts as no team, like a missing line or a failed run.
std::optional<std::string> InstallerVerifier::team(const std::string& path) const {
    const auto details = runner_->run(codesign, {"-dv", path});
    if (details.status != 0) {
        return std::nullopt;
    }
    auto value = lineValue(details.output, "TeamIdentifier=");
    if (!value || value->empty() || *value == "not set") {
        return std::nullopt;
    }
    return value;
}

VerificationResult InstallerVerifier::checkImage(const std::string& path,
                                                 const std::vector<std::string>& teamIDs) const {
    const auto signature = runner_->run(codesign, {"--verify", "--strict", path});
    if (signature.status != 0) {
        // A missing signature is no failure for an image, since its contents can carry their own.
        // Any other error, such as a signature that no longer matches the file, is final.
        if (signature.output.find("not signed at all") != std::string::npos) {
            return checkUnsignedImage(path, teamIDs);
        }
        return VerificationFailure::rejectedByGatekeeper(firstLine(signature.output));
    }
    const auto signer = team(path);
    if (!signer) {
        return VerificationFailure::notSigned();
    }
    if (!contains(teamIDs, *signer)) {
        return VerificationFailure::wrongTeam(*signer);
    }
    const auto assessment = runner_->run(
        spctl, {"--assess", "--type", "open", "--context", "context:primary-signature", "-vv", path});
    // An image that is signed but not notarized passes as well, its team having been matched
    // above. An assessment that names no source compares unequal and is refused.
    if (assessment.status == 0 || source(assessment.output) == "Unnotarized Developer ID") {
        return std::nullopt;
    }
    return VerificationFailure::rejectedByGatekeeper(reason(assessment.output));
}

// Goes from the license question to a new mount folder, the attach and the contents. A step that
// fails returns at once and leaves no image attached.
VerificationResult InstallerVerifier::checkUnsignedImage(const std::string& path,
                                                         const std::vector<std::string>& teamIDs) const {
    const auto information = runner_->run(hdiutil, {"imageinfo", "-plist", path});
    if (information.status != 0) {
        return VerificationFailure::toolFailed(firstLine(information.output));
    }
    // Settled before the attach, because hdiutil asks for agreement to such a license when it
    // attaches the image.
    if (asksForLicense(information.output)) {
        return VerificationFailure::licenseRequired();
    }
    std::string mountFolder;
    try {
        // The random part keeps checks that run at the same time in separate folders.
        mountFolder = mountRoot_.appending("tandrel-verify-" + randomUUIDText()).path();
    } catch (const std::exception& error) {
        return VerificationFailure::toolFailed(error.what());
    }
    auto error = fileSystem::createFolders(mountRoot_.path());
    if (!error) {
        error = fileSystem::createNewFolder(mountFolder);
    }
    if (error) {
        return VerificationFailure::toolFailed(errorText(error.value()));
    }
    // The given mount point tells checkContents where to look, and -nobrowse keeps the volume out
    // of the Finder while it is checked.
    const auto mount = runner_->run(
        hdiutil, {"attach", "-readonly", "-nobrowse", "-noautoopen", "-mountpoint", mountFolder, path});
    if (mount.status != 0) {
        // No AttachedImage exists yet to remove the folder, so it is done here.
        fileSystem::removeEmptyFolder(mountFolder);
        return VerificationFailure::toolFailed(firstLine(mount.output));
    }
    // Needs a name: a temporary would detach the image before its contents are checked. As a local
    // it goes after the result has been made.
    const AttachedImage attached(*runner_, mountFolder);
    return checkContents(mountFolder, teamIDs);
}

// Looks at the top level only, and one bad item is enough to refuse the image: if "A.app" passes
// and "B.pkg" has another team, the result is wrongTeam.
VerificationResult InstallerVerifier::checkContents(const std::string& mountFolder,
                                                    const std::vector<std::string>& teamIDs) const {
    std::vector<std::string> names;
    for (const auto& entry :
         fileSystem::listDirectory(mountFolder).value_or(std::vector<fileSystem::DirectoryEntry>{})) {
        if (entry.name.starts_with('.')) {
            continue;
        }
        const auto extension = lowercasedExtension(entry.name);
        if (extension != "pkg" && extension != "mpkg" && extension != "app") {
            continue;
        }
        // A link can lead out of the image, so it does not count as content. The file system is
        // asked when the listing gives no type; if it cannot answer, the entry is kept and
        // checked.
        const bool isLink = entry.type == fileSystem::EntryType::unknown
                                ? fileSystem::isSymbolicLink(mountFolder + "/" + entry.name).value_or(false)
                                : entry.type == fileSystem::EntryType::symbolicLink;
        if (!isLink) {
            names.push_back(entry.name);
        }
    }
    // A folder that could not be listed ends here too, so an image in which nothing was checked
    // does not pass.
    if (names.empty()) {
        return VerificationFailure::nothingToCheck();
    }
    // A fixed order makes the same image report the same failure each time.
    std::sort(names.begin(), names.end(), text::plainLess);
    for (const auto& name : names) {
        const auto item = mountFolder + "/" + name;
        auto result =
            lowercasedExtension(name) == "app" ? checkApp(item, teamIDs) : checkPackage(item, teamIDs);
        if (result) {
            return result;
        }
    }
    return std::nullopt;
}

VerificationResult InstallerVerifier::checkApp(const std::string& path,
                                               const std::vector<std::string>& teamIDs) const {
    // With --deep, code nested in the app is verified too. Unlike an image, an app without a
    // signature is refused, as there is nothing further inside to judge it by.
    const auto signature = runner_->run(codesign, {"--verify", "--strict", "--deep", path});
    if (signature.status != 0) {
        if (signature.output.find("not signed at all") != std::string::npos) {
            return VerificationFailure::notSigned();
        }
        return VerificationFailure::rejectedByGatekeeper(firstLine(signature.output));
    }
    const auto signer = team(path);
    if (!signer) {
        return VerificationFailure::notSigned();
    }
    if (!contains(teamIDs, *signer)) {
        return VerificationFailure::wrongTeam(*signer);
    }
    // Assessed as something to run, where a package is assessed as something to install.
    return gatekeeper({"--assess", "--type", "execute", "-vv", path});
}

} // namespace td

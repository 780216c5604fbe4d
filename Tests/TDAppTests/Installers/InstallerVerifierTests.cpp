/*
 * Tests the installer check without running the system's signature tools, except in the last test,
 * which needs them to be absent. A table gives each case its scripted tool replies, the items on
 * its disk image, the expected result and the exact commands in order. The scripted runner answers
 * by whole command line, in which P stands for the installer's path and M for the mount folder.
 * Later tests cover the life of the mount folder, the parsing of tool output and a real launch
 * that fails.
 */
#include "InstallerTestPrinters.hpp"
#include "ScriptedRunner.hpp"
#include "Support/TemporaryFolder.hpp"
#include "TDApp/Installers/InstallerVerifier.hpp"
#include "TDApp/Installers/ProcessRunner.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace td {
namespace {

using testing::ImageItem;
using testing::ScriptedRunner;
using Failure = VerificationFailure;
using Script = std::map<std::string, CommandResult>;
using Calls = std::vector<std::string>;

// Passing replies name the first ID. The match is case-sensitive: an image signed by abcde12345 is
// expected to fail as the wrong team.
const std::vector<std::string> allowed{"ABCDE12345", "FGHIJ67890"};

// These command lines serve both as keys of the scripts and as expected calls, so a changed flag,
// space or argument order in the verifier fails the tests twice: no reply is found and the calls
// differ.
const std::string pkgSignature = "/usr/sbin/pkgutil --check-signature P";
const std::string pkgAssessment = "/usr/sbin/spctl --assess --type install -vv P";
const std::string imageSignature = "/usr/bin/codesign --verify --strict P";
const std::string imageTeam = "/usr/bin/codesign -dv P";
const std::string imageAssessment =
    "/usr/sbin/spctl --assess --type open --context context:primary-signature -vv P";
// Asked before attaching, because an image with a licence agreement has to be turned down without
// being mounted.
const std::string imageInfo = "/usr/bin/hdiutil imageinfo -plist P";
// Mounts read-only at a folder of the verifier's choice, and keeps the volume from being shown or
// opened on the desktop.
const std::string attach = "/usr/bin/hdiutil attach -readonly -nobrowse -noautoopen -mountpoint M P";
// No script holds a reply for this one; the rows list it only among the expected calls.
const std::string detach = "/usr/bin/hdiutil detach M -force";

// The empty output shows that exit code 0 alone is enough for steps whose text is not read.
const CommandResult passed{0, ""};
// The maker's name has brackets of its own, so taking the first bracketed word would give "Audio"
// instead of ABCDE12345.
const CommandResult signedByAllowed{
    0, "Package \"Setup.pkg\":\n   Status: signed by a developer certificate issued by "
       "Apple for distribution\n   Certificate Chain:\n    1. Developer ID "
       "Installer: Maker (Audio) Inc (ABCDE12345)\n       Expires: 2030\n"};
const CommandResult teamAllowed{0,
                                "Executable=/Volumes/Setup\nIdentifier=Setup\nTeamIdentifier=ABCDE12345\n"};
// This wording, not just exit code 1, sends an image on to be mounted and have its contents
// checked. Another codesign failure, such as an invalid signature, ends the check at once.
const CommandResult unsignedImage{1, "Setup.dmg: code object is not signed at all\n"};
// The licence key is present but false, so the check may go on to attach the image.
const CommandResult plainImageInfo{
    0, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Properties</key>"
       "<dict><key>Software License Agreement</key><false/></dict></dict></plist>"};

// Builds the command for one step on an application inside the mounted image. A step other than
// "verify" or "team" gives the assessment, so a misspelt step name goes unnoticed here.
std::string app(const std::string& name, const std::string& step) {
    if (step == "verify") {
        return "/usr/bin/codesign --verify --strict --deep M/" + name;
    }
    if (step == "team") {
        return "/usr/bin/codesign -dv M/" + name;
    }
    return "/usr/sbin/spctl --assess --type execute -vv M/" + name;
}
// Same commands as for a downloaded package, but with the path below the mount folder. Any step
// other than "signature" gives the assessment.
std::string pkg(const std::string& name, const std::string& step) {
    return step == "signature" ? "/usr/sbin/pkgutil --check-signature M/" + name
                               : "/usr/sbin/spctl --assess --type install -vv M/" + name;
}

// One row of the table. Rows are filled by position, so a new or moved field means changing each
// of them.
struct VerifyCase {
    const char* name;
    const char* fileName;
    std::vector<std::string> teamIDs;
    Script script;
    // What the image holds once attached; left empty for packages and signed images, which are
    // never mounted.
    std::vector<ImageItem> items;
    // Holds no value when the installer is expected to pass.
    VerificationResult expected;
    // Compared in full and in order, so a step that runs after the deciding failure breaks the
    // row.
    Calls calls;
};

// Lays replies over a base script: an existing command gets the new reply, a new command is added.
// The script is taken by value, so the shared constants stay as they are for the next row.
Script with(Script script, std::initializer_list<std::pair<const std::string, CommandResult>> more) {
    for (const auto& entry : more) {
        script.insert_or_assign(entry.first, entry.second);
    }
    return script;
}

// Merges two whole scripts, with the second winning where both answer the same command. Rows use
// it to join the mounting replies with those for the items.
Script with(Script script, const Script& more) {
    for (const auto& entry : more) {
        script.insert_or_assign(entry.first, entry.second);
    }
    return script;
}

// Built from the strings and replies above. Constants of one source file are initialised from top
// to bottom, so these have to stay below what they use.
const Script signedPackage{{pkgSignature, signedByAllowed}, {pkgAssessment, passed}};
const Script signedImage{{imageSignature, passed}, {imageTeam, teamAllowed}, {imageAssessment, passed}};
// Has no reply for any item in the image, so a row that adds items must also add their replies, or
// the item's first command fails as if the tool could not be launched.
const Script unsignedImageAttached{
    {imageSignature, unsignedImage}, {imageInfo, plainImageInfo}, {attach, passed}};
// Replies for the items only; it has to be combined with the mounting replies to be of use.
const Script appsPass{{app("Alpha.app", "verify"), passed},
                      {app("Alpha.app", "team"), teamAllowed},
                      {app("Alpha.app", "assess"), passed},
                      {pkg("Zeta.pkg", "signature"), signedByAllowed},
                      {pkg("Zeta.pkg", "assess"), passed}};
const Calls packageSteps{pkgSignature, pkgAssessment};
// A signed image is judged by its own signature and never attached.
const Calls signedImageSteps{imageSignature, imageTeam, imageAssessment};
// Once the image proves unsigned, its team and assessment are skipped and the items inside are
// checked instead.
const Calls mountSteps{imageSignature, imageInfo, attach};

// Appends to a copy, so that calls can be nested to chain the steps of several items.
Calls plus(Calls calls, const Calls& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// Rows run from packages through signed images to unsigned ones. Each starts from a script that
// passes and changes the reply under test, so the expected calls stop at the step where that reply
// decides. Once an image is attached, each row ends with the detach, whether the items pass or
// fail.
std::vector<VerifyCase> verifyCases() {
    const auto folder = ImageItem{"Alpha.app", ImageItem::Kind::folder};
    // Rows with both items list this one first although its name sorts last, which shows that the
    // verifier orders the items by name itself.
    const auto zeta = ImageItem{"Zeta.pkg", ImageItem::Kind::file};
    const Calls alphaSteps{app("Alpha.app", "verify"), app("Alpha.app", "team"), app("Alpha.app", "assess")};
    const Calls zetaSteps{pkg("Zeta.pkg", "signature"), pkg("Zeta.pkg", "assess")};
    // An empty team list is decided before the file type: Setup.zip then gives nothingToCheck, but
    // unsupportedType once teams are given. A refusal carries the source line as it stands, even
    // with a trailing space, or else the first line with text, trimmed. The source "Unnotarized
    // Developer ID" is accepted for a signed image but refused for an application inside an
    // unsigned one. A tool that cannot be launched also fails the check: pkgutil gives notSigned,
    // while codesign on the image and spctl give a rejection with the launch error. Hidden items,
    // links, plain folders and other files are passed over.
    return {
        {"no team IDs, whatever the file", "Setup.zip", {}, signedPackage, {}, Failure::nothingToCheck(), {}},
        {"no team IDs for a package", "Setup.pkg", {}, signedPackage, {}, Failure::nothingToCheck(), {}},
        {"neither package nor image",
         "Setup.zip",
         allowed,
         signedPackage,
         {},
         Failure::unsupportedType(),
         {}},
        {"package, extension in any case",
         "Setup.Pkg",
         allowed,
         signedPackage,
         {},
         std::nullopt,
         packageSteps},
        {"pkgutil fails",
         "Setup.pkg",
         allowed,
         with(signedPackage, {{pkgSignature, {1, "Status: no signature\n"}}}),
         {},
         Failure::notSigned(),
         {pkgSignature}},
        {"pkgutil cannot be launched", "Setup.pkg", allowed, {}, {}, Failure::notSigned(), {pkgSignature}},
        {"signer is no Developer ID Installer",
         "Setup.pkg",
         allowed,
         with(signedPackage,
              {{pkgSignature, {0, "   1. 3rd Party Mac Developer Installer: Maker (ABCDE12345)\n"}}}),
         {},
         Failure::notSigned(),
         {pkgSignature}},
        {"signer ID in lower case",
         "Setup.pkg",
         allowed,
         with(signedPackage, {{pkgSignature, {0, "   1. Developer ID Installer: Maker (abcde12345)\n"}}}),
         {},
         Failure::notSigned(),
         {pkgSignature}},
        {"package signer not allowed",
         "Setup.pkg",
         allowed,
         with(signedPackage, {{pkgSignature, {0, "1. Developer ID Installer: Other Ltd (ZZZZZ99999)\n"}}}),
         {},
         Failure::wrongTeam("ZZZZZ99999"),
         {pkgSignature}},
        {"package assessment refuses with a source line",
         "Setup.pkg",
         allowed,
         with(signedPackage, {{pkgAssessment, {3, "Setup.pkg: rejected\nsource=no usable signature\n"}}}),
         {},
         Failure::rejectedByGatekeeper("no usable signature"),
         packageSteps},
        {"package assessment refuses without a source line",
         "Setup.pkg",
         allowed,
         with(signedPackage, {{pkgAssessment, {3, "\n \tSetup.pkg: rejected \n"}}}),
         {},
         Failure::rejectedByGatekeeper("Setup.pkg: rejected"),
         packageSteps},
        {"spctl cannot be launched",
         "Setup.pkg",
         allowed,
         {{pkgSignature, signedByAllowed}},
         {},
         Failure::rejectedByGatekeeper("/usr/sbin/spctl: No such file or directory"),
         packageSteps},

        {"signed image", "Setup.dmg", allowed, signedImage, {}, std::nullopt, signedImageSteps},
        {"signed image, unnotarized",
         "Setup.DMG",
         allowed,
         with(signedImage,
              {{imageAssessment, {3, "Setup.dmg: rejected\nsource=Unnotarized Developer ID\n"}}}),
         {},
         std::nullopt,
         signedImageSteps},
        {"signed image, other source",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageAssessment, {3, "Setup.dmg: rejected\nsource=Notarized Developer ID \n"}}}),
         {},
         Failure::rejectedByGatekeeper("Notarized Developer ID "),
         signedImageSteps},
        {"signed image, team not set",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageTeam, {0, "Identifier=Setup\nTeamIdentifier=not set\n"}}}),
         {},
         Failure::notSigned(),
         {imageSignature, imageTeam}},
        {"signed image, empty team",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageTeam, {0, "TeamIdentifier=\n"}}}),
         {},
         Failure::notSigned(),
         {imageSignature, imageTeam}},
        {"signed image, no team line",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageTeam, {0, "Identifier=x\n"}}}),
         {},
         Failure::notSigned(),
         {imageSignature, imageTeam}},
        {"signed image, codesign -dv fails",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageTeam, {1, teamAllowed.output}}}),
         {},
         Failure::notSigned(),
         {imageSignature, imageTeam}},
        {"signed image, team not allowed",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageTeam, {0, "TeamIdentifier=abcde12345\n"}}}),
         {},
         Failure::wrongTeam("abcde12345"),
         {imageSignature, imageTeam}},
        {"image signature invalid",
         "Setup.dmg",
         allowed,
         with(signedImage, {{imageSignature,
                             {1, "Setup.dmg: invalid signature (code or signature have been modified)\n"}}}),
         {},
         Failure::rejectedByGatekeeper("Setup.dmg: invalid signature (code or signature have been modified)"),
         {imageSignature}},
        {"codesign cannot be launched",
         "Setup.dmg",
         allowed,
         {},
         {},
         Failure::rejectedByGatekeeper("/usr/bin/codesign: No such file or directory"),
         {imageSignature}},

        {"unsigned image, image information fails",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached,
              {{imageInfo, {1, "hdiutil: imageinfo failed - image not recognized\n"}}}),
         {},
         Failure::toolFailed("hdiutil: imageinfo failed - image not recognized"),
         {imageSignature, imageInfo}},
        {"unsigned image asks for a licence",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached,
              {{imageInfo,
                {0, "<plist version=\"1.0\"><dict><key>Properties</key><dict><key>Software License "
                    "Agreement</key><true/></dict></dict></plist>"}}}),
         {folder},
         Failure::licenseRequired(),
         {imageSignature, imageInfo}},
        {"unsigned image, attach fails",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached, {{attach, {1, "hdiutil: attach failed - no mountable file systems\n"}}}),
         {},
         Failure::toolFailed("hdiutil: attach failed - no mountable file systems"),
         mountSteps},
        {"unsigned image, items in name order",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached, appsPass),
         {zeta, folder},
         std::nullopt,
         plus(plus(mountSteps, alphaSteps), plus(zetaSteps, {detach}))},
        {"unsigned image, first failure ends the check",
         "Setup.dmg",
         allowed,
         with(with(unsignedImageAttached, appsPass),
              {{app("Alpha.app", "verify"), {1, "Alpha.app: code object is not signed at all\n"}}}),
         {zeta, folder},
         Failure::notSigned(),
         plus(mountSteps, {app("Alpha.app", "verify"), detach})},
        {"unsigned image, application signature invalid",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached,
              {{app("Alpha.app", "verify"), {1, " Alpha.app: a sealed resource is missing\n"}}}),
         {folder},
         Failure::rejectedByGatekeeper("Alpha.app: a sealed resource is missing"),
         plus(mountSteps, {app("Alpha.app", "verify"), detach})},
        {"unsigned image, application of another team",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached, {{app("Alpha.app", "verify"), passed},
                                      {app("Alpha.app", "team"), {0, "TeamIdentifier=QQQQQ11111\n"}}}),
         {folder},
         Failure::wrongTeam("QQQQQ11111"),
         plus(mountSteps, {app("Alpha.app", "verify"), app("Alpha.app", "team"), detach})},
        {"unsigned image, application refused",
         "Setup.dmg",
         allowed,
         with(unsignedImageAttached,
              {{app("Alpha.app", "verify"), passed},
               {app("Alpha.app", "team"), teamAllowed},
               {app("Alpha.app", "assess"), {3, "Alpha.app: rejected\nsource=Unnotarized Developer ID\n"}}}),
         {folder},
         Failure::rejectedByGatekeeper("Unnotarized Developer ID"),
         plus(plus(mountSteps, alphaSteps), {detach})},
        {"unsigned image with nothing to check",
         "Setup.dmg",
         allowed,
         unsignedImageAttached,
         {{"Docs", ImageItem::Kind::folder},
          {".Hidden.app", ImageItem::Kind::folder},
          {"Link.app", ImageItem::Kind::link},
          {"ReadMe.txt", ImageItem::Kind::file}},
         Failure::nothingToCheck(),
         plus(mountSteps, {detach})},
    };
}

// Runs each row against its own folder and runner. The row's name is added to the messages because
// all rows share these few expectations.
TEST(InstallerVerifier, GivesTheResultOfEveryRowAndRunsOnlyItsSteps) {
    // The fixed 4 and the 8, 9, A or B mark a random UUID in upper case, as in
    // 1B4E28BA-2FA1-4D3B-A3F5-EF19B5A7633B.
    const std::regex mountName(
        "tandrel-verify-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    for (auto& c : verifyCases()) {
        // Made anew for each row, so a mount folder left by one row cannot affect the next.
        testing::TemporaryFolder folder;
        // The content is never looked at, since the scripted replies decide; the name's extension
        // picks the route.
        const auto file = folder.writeFile(c.fileName, "installer");
        const auto mountRoot = folder / "mounts";
        // Shared with the verifier, so that its calls and mount folder can still be read after the
        // check.
        const auto runner = std::make_shared<ScriptedRunner>(c.script, file.path(), c.items);
        const InstallerVerifier verifier(runner, mountRoot);

        EXPECT_EQ(verifier.verify(file, c.teamIDs), c.expected) << c.name;
        EXPECT_EQ(runner->calls(), c.calls) << c.name;
        // Empty for rows that end before the attach, which have no folder to examine.
        if (const auto mounted = runner->mountFolder(); !mounted.empty()) {
            EXPECT_TRUE(std::regex_match(FileURL(mounted).lastPathComponent(), mountName))
                << c.name << ": " << mounted;
            EXPECT_EQ(FileURL(mounted).parent(), mountRoot) << c.name;
            // Holds for failed checks too: the folder has to be removed however the items fared.
            EXPECT_FALSE(std::filesystem::exists(mounted)) << c.name << ": the mount folder stays";
        }
    }
}

// Runs three checks below one mount root, the third with a detach that fails, and a fourth whose
// root cannot be made. The same installer and items are used throughout, so only the mounting
// differs.
TEST(InstallerVerifier, EachImageGetsAFreshMountFolderAndAFailedDetachLeavesIt) {
    testing::TemporaryFolder folder;
    const auto file = folder.writeFile("Setup.dmg", "image");
    // Two levels deep and not made here, so the verifier has to create the missing parents as
    // well.
    const auto mountRoot = folder / "a/b";
    const std::vector<ImageItem> items{{"Alpha.app", ImageItem::Kind::folder}};
    const auto first =
        std::make_shared<ScriptedRunner>(with(unsignedImageAttached, appsPass), file.path(), items);
    const auto second =
        std::make_shared<ScriptedRunner>(with(unsignedImageAttached, appsPass), file.path(), items);
    EXPECT_EQ(InstallerVerifier(first, mountRoot).verify(file, allowed), std::nullopt);
    EXPECT_EQ(InstallerVerifier(second, mountRoot).verify(file, allowed), std::nullopt);
    // A reused folder could let one image's contents stand in for another's.
    EXPECT_NE(first->mountFolder(), second->mountFolder());

    // A runner whose detach does nothing: the image stays attached and its folder stays.
    class NoDetach final : public CommandRunning {
    public:
        // The test keeps its own pointer to the inner runner, to ask it for the mount folder
        // afterwards.
        explicit NoDetach(std::shared_ptr<ScriptedRunner> inner) : inner_(std::move(inner)) {}
        // Looks at the first argument only, so the arguments must not be empty. "attach" and
        // "--verify" go on to the scripted runner; "detach" is answered here and never reaches it,
        // so the image's items stay in place.
        CommandResult run(const std::string& tool, const std::vector<std::string>& arguments) const override {
            return arguments.front() == "detach" ? CommandResult{1, "hdiutil: detach failed\n"}
                                                 : inner_->run(tool, arguments);
        }
        std::shared_ptr<ScriptedRunner> inner_;
    };
    const auto inner =
        std::make_shared<ScriptedRunner>(with(unsignedImageAttached, appsPass), file.path(), items);
    // The items have passed by then, so a failed detach does not change the result.
    EXPECT_EQ(InstallerVerifier(std::make_shared<NoDetach>(inner), mountRoot).verify(file, allowed),
              std::nullopt);
    // Guards against clearing the mount folder recursively: while the image is still attached,
    // that would reach into its contents.
    EXPECT_TRUE(std::filesystem::exists(inner->mountFolder() + "/Alpha.app"));

    // A mount root that cannot be created.
    folder.writeFile("taken", "a file");
    // A plain file already has the name "taken", so no folder can be created below it.
    const auto blocked = std::make_shared<ScriptedRunner>(unsignedImageAttached, file.path(), items);
    const auto result = InstallerVerifier(blocked, folder / "taken/mounts").verify(file, allowed);
    // Stops the test if there is no failure, since the next lines read through the result.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind(), VerificationFailure::Case::toolFailed);
    // Only the presence of an explanation is required, not its wording.
    EXPECT_FALSE(result->text().empty());
    // The folder is made between the licence question and the attach, so neither attach nor detach
    // is run. The outer brackets keep the macro from splitting the list at its comma.
    EXPECT_EQ(blocked->calls(), (Calls{imageSignature, imageInfo}));
}

// Calls the parsing helpers directly, with edge cases that the table of whole checks does not
// reach.
TEST(InstallerVerifier, ReadsToolOutput) {
    // Blank lines are skipped and the first line with text loses its surrounding spaces and tabs;
    // with no such line the answer is empty.
    EXPECT_EQ(InstallerVerifier::firstLine("\n\n \t first line \t\nsecond"), "first line");
    EXPECT_EQ(InstallerVerifier::firstLine("\n\n"), "");
    // The first match wins and keeps its spaces, unlike firstLine.
    EXPECT_EQ(InstallerVerifier::source("a\nsource= Developer ID \nsource=second"), " Developer ID ");
    // The key must open the line; an indented one does not count and gives no value rather than an
    // empty one.
    EXPECT_EQ(InstallerVerifier::source("a\n source=indented"), std::nullopt);
    // "(B)" is too short for a team ID, so the search goes on to the ten characters in the last
    // brackets. Text before and after the signer does no harm.
    EXPECT_EQ(InstallerVerifier::installerSigner("x Developer ID Installer: A (B) Inc (ABCDE12345) y"),
              "ABCDE12345");
    // Nine characters are one too few.
    EXPECT_EQ(InstallerVerifier::installerSigner("Developer ID Installer: Maker (ABCDE1234)"), std::nullopt);

    // Wraps the given value as the Properties entry, so that a case can also put something other
    // than a dictionary there.
    const auto licence = [](const std::string& properties) {
        return "<plist version=\"1.0\"><dict><key>Properties</key>" + properties + "</dict></plist>";
    };
    // Only a true boolean under the licence key counts. The string "true", an array in place of
    // the dictionary, text ahead of the plist and empty output all answer no, so such an image
    // would go on to be attached.
    const struct {
        std::string output;
        bool asks;
    } licenceCases[] = {
        {licence("<dict><key>Software License Agreement</key><true/></dict>"), true},
        {licence("<dict><key>Software License Agreement</key><false/></dict>"), false},
        {licence("<dict><key>Software License Agreement</key><string>true</string></dict>"), false},
        {licence("<array><true/></array>"), false},
        {"<plist version=\"1.0\"><array/></plist>", false},
        {"hdiutil: warning\n" + licence("<dict><key>Software License Agreement</key><true/></dict>"), false},
        {"", false},
    };
    for (const auto& c : licenceCases) {
        EXPECT_EQ(InstallerVerifier::asksForLicense(c.output), c.asks) << c.output;
    }
}

// Uses the real process runner to show that missing tools make the check fail instead of letting
// an installer through.
TEST(InstallerVerifier, FailsOnThisSystemWhereTheSignatureToolsAreMissing) {
    // Where either tool exists the launch could succeed and give other results, so the whole test
    // is skipped, not just this turn of the loop.
    for (const char* tool : {"/usr/sbin/pkgutil", "/usr/bin/codesign"}) {
        if (std::filesystem::exists(tool)) {
            GTEST_SKIP() << tool << " exists here";
        }
    }
    testing::TemporaryFolder folder;
    const InstallerVerifier verifier(std::make_shared<ProcessRunner>(5), folder.url());
    // The same launch failure is reported differently by type: a package counts as not signed,
    // because no signer was found, while an image carries the runner's error text.
    EXPECT_EQ(verifier.verify(folder.writeFile("Setup.pkg", "x"), allowed), Failure::notSigned());
    EXPECT_EQ(verifier.verify(folder.writeFile("Setup.dmg", "x"), allowed),
              Failure::rejectedByGatekeeper("/usr/bin/codesign: No such file or directory"));
}

} // namespace
} // namespace td

/*
 * Plans a whole sample plug-in tree in memory, then writes it to disk and returns a manifest of
 * what it holds. generate creates one Planner, whose plan makes vendors and products, plants the
 * special cases among them and checks the ownership of data files before write touches the disk.
 * The steps refer to bundles, products and data by their index in vectors that only grow, so those
 * entries must never be removed or reordered. All choices come from one random sequence, so an
 * added, dropped or moved draw changes everything planned after it.
 */
#include "TDSampleTree/SampleTree.hpp"

#include "TDCore/Catalog/DataOwnership.hpp"
#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDPlatform/FileSystem.hpp"
#include "TDSampleTree/SampleBundle.hpp"
#include "TDSampleTree/SampleDemoFixtures.hpp"
#include "TDSampleTree/SampleNames.hpp"
#include "TDSampleTree/SampleRandom.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace td {
namespace {

constexpr std::uint32_t cpuI386 = 7;
constexpr std::uint32_t cpuX86_64 = 0x01000007;
constexpr std::uint32_t cpuARM64 = 0x0100000C;
constexpr std::uint32_t cpuPowerPC = 18;
// Marks "no index" wherever a bundle or product is looked up or referred to; test for it before
// using the result as an index.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

/// How many of each planted kind a tree of `bundles` entries gets; small trees get none.
struct Targets {
    // forSize fills these fields by position, so their order here must match its list.
    std::size_t duplicates = 0;
    std::size_t sameIDPairs = 0;
    std::size_t intelOnly = 0;
    std::size_t legacyDisabled = 0;
    std::size_t unused = 0;
    std::size_t strays = 0;
    std::size_t orphans = 0;
    std::size_t links = 0;

    // For 1000 bundles this gives 10 duplicates, 3 pairs, 20 Intel-only, 12 disabled, 25 unused,
    // 10 strays, 6 orphans and 1 link round. From 40 bundles on, every kind gets at least one,
    // because share never returns 0.
    static Targets forSize(std::size_t bundles) {
        if (bundles < 40) {
            return {};
        }
        const auto share = [bundles](std::size_t divisor) {
            return std::max<std::size_t>(1, bundles / divisor);
        };
        return {share(100), share(300), share(50),  share(80),
                share(40),  share(100), share(150), 1 + bundles / 2000};
    }
};

struct Version {
    unsigned major = 1;
    unsigned minor = 0;
    unsigned patch = 0;

    std::string text() const {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    }
    /// A version just below this one; none for 0.0.0.
    std::optional<Version> older() const {
        // Steps down in the last part that is not zero: 2.3.4 gives 2.3.3, 2.3.0 gives 2.2.9 and
        // 2.0.0 gives 1.9.9. The major number never drops below 1 this way, so 1.0.0 has no older
        // version and callers must check the result.
        if (patch > 0) {
            return Version{major, minor, patch - 1};
        }
        if (minor > 0) {
            return Version{major, minor - 1, 9};
        }
        return major > 1 ? std::optional<Version>(Version{major - 1, 9, 9}) : std::nullopt;
    }
};

// A bundle with its place in the plan. The root is an index into roots_; the product is an index
// into products_, or none for strays and demo fixtures, which belong to no generated product.
struct PlannedBundle {
    SampleBundle bundle;
    std::size_t root = 0;
    std::size_t product = none;
    BundleState state = BundleState::active;
};

// A file, folder or link near the plug-ins that is not itself a bundle. The kind decides which
// fields count: contents for a file, files for a folder, linkTarget and linksToFolder for a link.
struct PlannedData {
    enum class Kind { file, folder, link };

    // The other constructor suppresses the implicit default one, which plantOrphan needs to fill
    // an item step by step.
    PlannedData() = default;
    PlannedData(FileURL at, Kind what, std::string text = {})
        : url(std::move(at)), kind(what), contents(std::move(text)) {}

    FileURL url;
    Kind kind = Kind::file;
    std::string contents;
    std::vector<std::pair<std::string, std::string>> files;
    std::string linkTarget;
    bool linksToFolder = false;
    BundleState state = BundleState::active;
    /// The bundle it stands beside and moves with.
    std::size_t owner = none;
    // The plan's claim that no bundle owns this item; checkOwnership compares it with the real
    // rule.
    bool orphan = false;

    // A link to a folder counts as a directory, so ownership is checked for it as for a real
    // folder.
    bool isDirectory() const { return kind == Kind::folder || (kind == Kind::link && linksToFolder); }
};

// Settings shared by all products of one vendor. The scope is only the usual one; addProduct sends
// some products to the other.
struct VendorPlan {
    SampleVendor vendor;
    bool usesSubfolders = false;
    bool formatSuffixInIdentifiers = false;
    RootScope scope = RootScope::system;
};

struct ProductPlan {
    SampleProductName name;
    std::size_t vendor = 0;
    RootScope scope = RootScope::system;
    Version version;
    // Indexes into planned_, the originals first. Planted duplicates and disabled copies are
    // appended later.
    std::vector<std::size_t> bundles;
    /// Takes part in a planted issue: later steps leave it alone.
    bool planted = false;
    /// Its bundles carry a project template's identifier, so their maker is unknown.
    bool templateIdentifier = false;
};

/// A folder outside the plug-in folders that a link points to, with its files and bundles.
struct LinkTarget {
    FileURL url;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<SampleBundle> bundles;
};

/// The bundles of one folder and the ownership index over them, which refers to them.
struct FolderOwnership {
    // The index refers to the records, so it is built from the member and not from the parameter
    // that was moved away. Copying is forbidden because a copied index would still refer to the
    // records of the first object.
    explicit FolderOwnership(std::vector<BundleRecord> bundles)
        : records(std::move(bundles)), index(records) {}
    FolderOwnership(const FolderOwnership&) = delete;
    FolderOwnership& operator=(const FolderOwnership&) = delete;

    // Must stay declared before index: members are initialized in this order, and index reads
    // records.
    std::vector<BundleRecord> records;
    DataOwnership::Index index;
};

// Lower-cases ASCII letters, keeps digits and drops everything else, so "Warm Echo 2" becomes
// "warmecho2". A name with no ASCII letter or digit gives an empty string.
std::string slugOf(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out.push_back(c);
        } else if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        }
    }
    return out;
}

// Added to bundle identifiers for vendors that mark the format there, so that the formats of one
// product get different identifiers. Without it they all share one.
std::string identifierSuffix(PluginFormat format) {
    switch (format) {
    case PluginFormat::au:
        return ".component";
    case PluginFormat::vst:
        return ".vst";
    case PluginFormat::vst3:
        return ".vst3";
    case PluginFormat::aax:
        return ".aax";
    case PluginFormat::clap:
        return ".clap";
    }
    return {};
}

// slugOf makes the comparison ignore case and punctuation. These are the plain files that
// checkOwnership holds to the ownership rule; others, such as a PDF manual or a license text, are
// not checked.
bool isAcusticaName(std::string_view name) {
    const std::string extension = slugOf(extensionOf(name));
    return extension == "xml" || extension == "eng" || extension == "n2s" || extension == "aut" ||
           extension == "aqu";
}

class Planner {
public:
    // The size goes into the seed along with the user's number, so the same seed with another size
    // starts a different sequence. names_ draws from random_ by reference, so product names and
    // all other choices share one sequence.
    Planner(const FileURL& base, const SampleTreeOptions& options)
        : base_(base), home_(base.appending("home")), system_(base.appending("system")),
          roots_(PluginRoot::standard(home_, system_)),
          random_(options.seed * 0x2545F4914F6CDD1DULL + options.bundles), names_(random_),
          bundleTarget_(options.bundles), targets_(Targets::forSize(options.bundles)),
          demoFixtures_(options.demoFixtures) {}

    // The order matters. Products must exist before issues are planted among them, and all
    // generated bundles must be placed before links and orphans, because those ask for ownership
    // indexes that are built once per folder. Steps that find no fitting product simply plant
    // less.
    SampleTreeManifest plan() {
        makeVendors();
        const std::size_t extras = targets_.duplicates + targets_.legacyDisabled + targets_.strays;
        // Duplicates, disabled copies and strays add bundles of their own later, so room is left
        // for them: 1000 bundles minus 10, 12 and 10 leaves 968 regular ones. Demo fixtures are
        // not counted and come on top.
        const std::size_t regular = bundleTarget_ > extras ? bundleTarget_ - extras : bundleTarget_;
        while (planned_.size() < regular) {
            // Passing the remaining room lets the last product lose formats instead of
            // overshooting. Each call adds at least one bundle, so the loop ends.
            addProduct(regular - planned_.size());
        }
        plantIntelOnly();
        plantSameIDs();
        plantDuplicates();
        moveToUnused();
        plantLegacyDisabled();
        plantStrays();
        plantLinks();
        plantOrphans();
        if (demoFixtures_) {
            addDemoFixtures();
        }
        checkOwnership();
        return manifest();
    }

    void write() const;

private:
    // Vendors and products.

    void makeVendors() {
        // One vendor for every 20 bundles, at least 4 and at most 3000. The lower bound also
        // guarantees that pickVendor has something to pick from.
        const std::size_t count = std::clamp<std::size_t>(bundleTarget_ / 20, 4, 3000);
        for (std::size_t i = 0; i < count; ++i) {
            // Braces evaluate their parts from left to right, which fixes the order of the draws.
            // In a plain function call that order would be open and the tree could differ between
            // compilers.
            VendorPlan plan{names_.vendor(), random_.percent(30), random_.percent(40),
                            random_.percent(85) ? RootScope::system : RootScope::user};
            vendors_.push_back(std::move(plan));
        }
    }

    /// Vendors are picked unevenly, so that some have many products and most a few.
    std::size_t pickVendor() {
        // The smaller of two draws favors low indexes: with 4 vendors, the first is picked in 7 of
        // 16 cases and the last in 1 of 16. The order in which the two arguments are evaluated
        // makes no difference, since the minimum is the same.
        return std::min(random_.below(vendors_.size()), random_.below(vendors_.size()));
    }

    std::vector<PluginFormat> pickFormats() {
        using F = PluginFormat;
        // One roll decides, and the limits below are cumulative: under 30 is 30 percent, from 30
        // to 49 is 20 percent, and so on up to the last 5 percent for CLAP alone.
        const std::size_t roll = random_.below(100);
        if (roll < 30) {
            return {F::au, F::vst3, F::aax};
        }
        if (roll < 50) {
            return {F::au, F::vst3};
        }
        if (roll < 60) {
            return {F::au, F::vst, F::vst3, F::aax, F::clap};
        }
        if (roll < 70) {
            return {F::vst3};
        }
        if (roll < 78) {
            return {F::au};
        }
        if (roll < 85) {
            return {F::vst3, F::clap};
        }
        if (roll < 90) {
            return {F::vst};
        }
        if (roll < 95) {
            return {F::au, F::vst, F::vst3};
        }
        return {F::clap};
    }

    // Room is the number of bundles still wanted and must be at least 1, since addProductData
    // relies on the product having a first bundle.
    void addProduct(std::size_t room) {
        const std::size_t vendor = pickVendor();
        ProductPlan product{names_.product(),
                            vendor,
                            vendors_[vendor].scope,
                            Version{static_cast<unsigned>(random_.between(1, 6)),
                                    static_cast<unsigned>(random_.between(0, 12)),
                                    static_cast<unsigned>(random_.between(0, 20))},
                            {},
                            false};
        if (random_.percent(15)) {
            product.scope = product.scope == RootScope::system ? RootScope::user : RootScope::system;
        }
        auto formats = pickFormats();
        // Cuts formats off the end: with room for 2, a product of all five formats keeps AU and
        // VST.
        formats.resize(std::min(formats.size(), room));
        // Only products without an Audio Unit qualify, because an Audio Unit name carries the
        // vendor and would reveal the maker. The test comes after the cut and short-circuits, so
        // no draw is made for products with an Audio Unit.
        const bool templateIdentifier =
            std::find(formats.begin(), formats.end(), PluginFormat::au) == formats.end() &&
            random_.percent(3);
        product.templateIdentifier = templateIdentifier;
        // The index is taken before the push and passed on in place of a reference, as the vector
        // may move its elements when it grows.
        const std::size_t index = products_.size();
        products_.push_back(std::move(product));
        for (const PluginFormat format : formats) {
            addProductBundle(index, format, templateIdentifier);
        }
        productsInSeveralFormats_ += formats.size() > 1 ? 1 : 0;
        addProductData(index);
    }

    // AAX matches in either scope, so both scopes lead to the same folder. A second AAX copy in
    // "the other scope" would therefore land on the path of the first.
    std::size_t rootIndex(PluginFormat format, RootScope scope) const {
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            if (roots_[i].format == format && (roots_[i].scope == scope || format == PluginFormat::aax)) {
                return i;
            }
        }
        return 0;
    }

    // The vendor's own folder is used only for formats whose scan enters subfolders; elsewhere the
    // bundle would not be found, so it goes directly into the root.
    FileURL folderFor(std::size_t root, const VendorPlan& vendor) const {
        const PluginRoot& plugins = roots_[root];
        const bool subfolder = vendor.usesSubfolders && scansSubfolders(plugins.format);
        return subfolder ? plugins.url.appending(vendor.vendor.name) : plugins.url;
    }

    // 32 random hexadecimal digits, one draw each. Unlike the demo fixtures' identifiers, these
    // depend on how far the random sequence has advanced.
    std::string classID() {
        constexpr std::string_view digits = "0123456789ABCDEF";
        std::string out;
        for (int i = 0; i < 32; ++i) {
            out.push_back(digits[random_.below(16)]);
        }
        return out;
    }

    // The build number is the version with a random fourth part, such as 2.3.4.517. Two bundles
    // set to the same version can thus differ in their build.
    void setVersion(SampleBundle& bundle, const Version& version) {
        bundle.version = version.text();
        bundle.build = bundle.version + "." + std::to_string(random_.between(1, 9999));
    }

    // Describes a bundle without registering it; the caller passes it to addBundle or, for a link
    // target, keeps it apart. The number of draws depends on format and kind, so calling this once
    // more shifts every later choice.
    SampleBundle makeBundle(const ProductPlan& product, PluginFormat format, const FileURL& url,
                            bool templateIdentifier) {
        const VendorPlan& vendor = vendors_[product.vendor];
        SampleBundle bundle;
        bundle.url = url;
        bundle.format = format;
        bundle.vendorName = vendor.vendor.name;
        bundle.productName = product.name.name;
        const std::string organization = templateIdentifier ? "yourcompany" : vendor.vendor.slug;
        // A typical result is "com.korvaneaudio.warmecho", with ".vst3" at the end if the vendor
        // marks formats. Template products share the organization "yourcompany", whoever their
        // vendor is.
        bundle.bundleID = "com." + organization + "." + slugOf(product.name.name) +
                          (vendor.formatSuffixInIdentifiers ? identifierSuffix(format) : "");
        setVersion(bundle, product.version);
        bundle.cpuTypes = random_.percent(70) ? std::vector<std::uint32_t>{cpuARM64, cpuX86_64}
                                              : std::vector<std::uint32_t>{cpuARM64};
        // Applies only to executables with two architectures; the draw is skipped for the rest.
        bundle.wideUniversal = bundle.cpuTypes.size() > 1 && random_.percent(5);
        bundle.binaryInfoPlist = random_.percent(35);
        bundle.executableSize = 4096 + random_.below(2048);
        if (format == PluginFormat::au) {
            addAudioComponents(bundle, product, vendor.vendor);
        }
        // About 15 percent of the VST3 bundles get no class identifiers or categories. Code that
        // reads vst3ClassIDs must therefore expect an empty list, as plantSameIDs does.
        if (format == PluginFormat::vst3 && random_.percent(85)) {
            bundle.vst3ClassIDs = {classID(), classID()};
            bundle.vst3Categories =
                product.name.kind == SampleKind::instrument
                    ? std::vector<std::string>{"Instrument", "Synth"}
                    : std::vector<std::string>{"Fx", random_.percent(50) ? "Dynamics" : "Delay"};
        }
        return bundle;
    }

    // Keeps auComponents and auNames in step, one name for each component. About a tenth of the
    // bundles hold a second, mono component; its subtype comes from another call to code, so it
    // differs from the first.
    void addAudioComponents(SampleBundle& bundle, const ProductPlan& product, const SampleVendor& vendor) {
        const char* type = product.name.kind == SampleKind::instrument    ? "aumu"
                           : product.name.kind == SampleKind::musicEffect ? "aumf"
                                                                          : "aufx";
        bundle.auComponents.push_back(
            AUComponentID{type, names_.code(product.name.name), vendor.manufacturerCode});
        bundle.auNames.push_back(vendor.name + ": " + product.name.name);
        if (random_.percent(10)) {
            bundle.auComponents.push_back(
                AUComponentID{type, names_.code(product.name.name + "m"), vendor.manufacturerCode});
            bundle.auNames.push_back(vendor.name + ": " + product.name.name + " Mono");
        }
    }

    // The one way into planned_: it records the path as taken and lists the bundle under its
    // folder, which ownership lookups need. The returned index stays valid for the planner's life,
    // but references into planned_ may not survive the call.
    std::size_t addBundle(PlannedBundle planned) {
        taken_.insert(planned.bundle.url.path());
        bundlesInFolder_[planned.bundle.url.parent().path()].push_back(planned_.size());
        planned_.push_back(std::move(planned));
        return planned_.size() - 1;
    }

    // Finds the folder through the bundle's current URL, so it must run before that URL is
    // changed.
    void leaveFolder(std::size_t bundle) {
        auto& members = bundlesInFolder_[planned_[bundle].bundle.url.parent().path()];
        members.erase(std::remove(members.begin(), members.end(), bundle), members.end());
    }

    void addProductBundle(std::size_t product, PluginFormat format, bool templateIdentifier) {
        ProductPlan& plan = products_[product];
        const std::size_t root = rootIndex(format, plan.scope);
        const VendorPlan& vendor = vendors_[plan.vendor];
        const FileURL folder = folderFor(root, vendor);
        const FileURL url = folder.appending(plan.name.name + "." + std::string(bundleExtension(format)));
        // insert reports true only the first time a vendor folder is seen, so each one gets at
        // most one license file, however many products share it. The text file has no owner and
        // stays where it is when bundles move.
        if (folder != roots_[root].url && vendorFolders_.insert(folder.path()).second &&
            random_.percent(30)) {
            addData(
                PlannedData{folder.appending("License.txt"), PlannedData::Kind::file,
                            "Licensed to the owner of this copy of " + vendor.vendor.name + " software.\n"});
        }
        PlannedBundle planned{makeBundle(plan, format, url, templateIdentifier), root, product};
        plan.bundles.push_back(addBundle(std::move(planned)));
    }

    // The first item at a path wins. On false nothing was added, so callers that note the item's
    // index must check the result first.
    bool addData(PlannedData data) {
        if (!taken_.insert(data.url.path()).second) {
            return false;
        }
        data_.push_back(std::move(data));
        return true;
    }

    std::vector<std::pair<std::string, std::string>> presetFiles(const std::string& product,
                                                                 PluginFormat format) {
        const std::string extension = format == PluginFormat::clap  ? ".clappreset"
                                      : format == PluginFormat::vst ? ".fxp"
                                      : format == PluginFormat::aax ? ".tfx"
                                                                    : ".vstpreset";
        std::vector<std::pair<std::string, std::string>> files;
        static const std::vector<std::string> presets{"Init", "Warm Start", "Wide Open", "Night Drive",
                                                      "Glue", "Subtle",     "Big Room",  "Vintage"};
        const std::size_t count = random_.between(2, 4);
        for (std::size_t i = 0; i < count; ++i) {
            // The running number keeps file names unique even if a preset name comes up twice:
            // with i = 0 and roll 0 the file is "Init 1", and with i = 2 and roll 2 the position 8
            // wraps to 0 and gives "Init 3".
            files.emplace_back(presets[(i * 3 + random_.below(3)) % presets.size()] + " " +
                                   std::to_string(i + 1) + extension,
                               "preset of " + product + "\n");
        }
        return files;
    }

    void addProductData(std::size_t product) {
        const ProductPlan& plan = products_[product];
        // Needs at least one bundle; front on an empty list would be undefined behavior.
        const std::size_t first = plan.bundles.front();
        std::size_t besideFolder = none;
        // The preset folder goes beside the product's first bundle that is not an Audio Unit. A
        // product with nothing but an Audio Unit gets no such folder and makes no draw for it.
        for (const std::size_t bundle : plan.bundles) {
            if (planned_[bundle].bundle.format != PluginFormat::au) {
                besideFolder = bundle;
                break;
            }
        }
        const std::string& name = plan.name.name;
        if (besideFolder != none && random_.percent(15)) {
            const SampleBundle& anchor = planned_[besideFolder].bundle;
            PlannedData presets{anchor.url.parent().appending(name + " Presets"), PlannedData::Kind::folder};
            presets.files = presetFiles(name, anchor.format);
            // Naming the owner lets moveBundleToUnused take the folder along when that bundle
            // moves.
            presets.owner = besideFolder;
            addData(std::move(presets));
        }
        const FileURL folder = planned_[first].bundle.url.parent();
        if (random_.percent(5)) {
            PlannedData xml{folder.appending(name + ".xml"), PlannedData::Kind::file,
                            "<?xml version=\"1.0\"?>\n<Preset product=\"" + name + "\"/>\n"};
            xml.owner = first;
            addData(std::move(xml));
        }
        if (random_.percent(5)) {
            PlannedData manual{folder.appending(name + " Manual.pdf"), PlannedData::Kind::file,
                               "%PDF-1.4\n%%EOF\n"};
            manual.owner = first;
            addData(std::move(manual));
        }
    }

    /// An unplanted product for which `accept` holds, starting the search at a random one.
    std::size_t findProduct(const std::function<bool(std::size_t)>& accept) {
        // Scans once around from a random start: with 5 products and start 3 the order is 3, 4, 0,
        // 1, 2. It makes one draw whether or not it succeeds. The scan ends at the first
        // acceptance, so whatever accept stored in its captures at that moment belongs to the
        // product returned.
        const std::size_t count = products_.size();
        const std::size_t start = random_.below(count);
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t index = (start + step) % count;
            if (!products_[index].planted && accept(index)) {
                return index;
            }
        }
        return none;
    }

    /// The product's bundle of `format` that is still an active plug-in, or none.
    std::size_t activeBundle(std::size_t product, PluginFormat format) const {
        // Returns the first match. Duplicates are appended to the list, so the original is found
        // before its copy.
        for (const std::size_t bundle : products_[product].bundles) {
            const PlannedBundle& planned = planned_[bundle];
            if (planned.bundle.format == format && planned.state == BundleState::active) {
                return bundle;
            }
        }
        return none;
    }

    // Moves all formats of a product to one version, so that they stay consistent with each other;
    // every bundle gets a fresh build number.
    void setProductVersion(std::size_t product, const Version& version) {
        products_[product].version = version;
        for (const std::size_t bundle : products_[product].bundles) {
            setVersion(planned_[bundle].bundle, version);
        }
    }

    // Planted issues.

    void plantIntelOnly() {
        static const std::vector<std::vector<std::uint32_t>> intel{
            {cpuX86_64}, {cpuI386}, {cpuX86_64, cpuI386}, {cpuPowerPC, cpuI386}};
        // The target counts bundles, but whole products are converted, so it can be exceeded: with
        // a target of 2, one product of three formats gives 3. The code set is also chosen by
        // bundles so far, so the next product here would take set 3, PowerPC with i386.
        while (intelOnly_.size() < targets_.intelOnly) {
            const std::size_t product = findProduct([](std::size_t) { return true; });
            if (product == none) {
                return;
            }
            products_[product].planted = true;
            const auto& cpuTypes = intel[intelOnly_.size() % intel.size()];
            for (const std::size_t bundle : products_[product].bundles) {
                planned_[bundle].bundle.cpuTypes = cpuTypes;
                intelOnly_.push_back(bundle);
            }
        }
    }

    void plantSameIDs() {
        // Each target pair stands for two rounds, one for Audio Units and one for VST3, so a
        // target of 3 gives up to 6 conflicts.
        for (std::size_t pair = 0; pair < targets_.sameIDPairs * 2; ++pair) {
            const PluginFormat format = pair % 2 == 0 ? PluginFormat::au : PluginFormat::vst3;
            const auto carries = [&](std::size_t product) {
                const std::size_t bundle = activeBundle(product, format);
                return bundle != none &&
                       (format == PluginFormat::au || !bundleAt(bundle).vst3ClassIDs.empty());
            };
            const std::size_t first = findProduct(carries);
            if (first == none) {
                continue;
            }
            // Marked before the second search so that findProduct passes over it. If no partner
            // turns up, the mark is taken back and later steps can use the product.
            products_[first].planted = true;
            const std::size_t second = findProduct([&](std::size_t product) {
                return carries(product) && products_[product].vendor != products_[first].vendor;
            });
            if (second == none) {
                products_[first].planted = false;
                continue;
            }
            products_[second].planted = true;
            // The claimant becomes the newer one: if the first product is 3.4.7, the second turns
            // into 3.5.0. Both are different products, so the reference still reads the first
            // one's version after the change.
            const Version& older = products_[first].version;
            setProductVersion(second, Version{older.major, older.minor + 1, 0});
            // Both references point into planned_, so no bundle may be added while they are in
            // use.
            SampleBundle& original = bundleAt(activeBundle(first, format));
            SampleBundle& claimant = bundleAt(activeBundle(second, format));
            if (format == PluginFormat::au) {
                // Only the first component is shared; a second, mono component keeps its own
                // subtype. The names are left as they are, so two vendors claim one identifier.
                claimant.auComponents.front() = original.auComponents.front();
            } else {
                claimant.vst3ClassIDs.front() = original.vst3ClassIDs.front();
            }
            // The newer bundle comes first in the group, as it does in installedTwice_.
            samePluginID_.push_back({activeBundle(second, format), activeBundle(first, format)});
        }
    }

    SampleBundle& bundleAt(std::size_t bundle) { return planned_[bundle].bundle; }

    void plantDuplicates() {
        constexpr std::array<PluginFormat, 4> formats{PluginFormat::vst3, PluginFormat::au,
                                                      PluginFormat::clap, PluginFormat::vst};
        for (std::size_t copy = 0; copy < targets_.duplicates; ++copy) {
            const PluginFormat format = formats[copy % formats.size()];
            // A copy must be older than its original, so a product at 1.0.0 cannot be chosen.
            const std::size_t product = findProduct([&](std::size_t index) {
                // Files of an unknown maker are never taken for one plug-in installed twice.
                return activeBundle(index, format) != none && products_[index].version.older().has_value() &&
                       !products_[index].templateIdentifier;
            });
            if (product == none) {
                continue;
            }
            products_[product].planted = true;
            const std::size_t original = activeBundle(product, format);
            const PlannedBundle& source = planned_[original];
            // The copy goes to the user folder if the original is in the system folder, and the
            // other way round. AAX is missing from the list above, since rootIndex gives it the
            // same folder for both scopes.
            const RootScope otherScope =
                roots_[source.root].scope == RootScope::system ? RootScope::user : RootScope::system;
            const std::size_t otherRoot = rootIndex(format, otherScope);
            // Rebuilds the same path below the other root, so a bundle in a vendor subfolder gets
            // its copy in a subfolder of that name.
            const auto relative = PluginRoot::relativeComponents(source.bundle.url, roots_[source.root].url);
            FileURL url = roots_[otherRoot].url;
            for (const auto& component : *relative) {
                url = url.appending(component);
            }
            if (taken_.contains(url.path())) {
                continue;
            }
            // Copied as a value, because addBundle may move the elements of planned_ and leave
            // source dangling.
            PlannedBundle duplicate = source;
            duplicate.root = otherRoot;
            duplicate.bundle.url = url;
            // One step down from the original, for example 2.3.3 beside 2.3.4. The property list
            // is also stored in the other encoding, so each pair covers both the binary and the
            // text form.
            setVersion(duplicate.bundle, *products_[product].version.older());
            duplicate.bundle.binaryInfoPlist = !source.bundle.binaryInfoPlist;
            const std::size_t index = addBundle(std::move(duplicate));
            products_[product].bundles.push_back(index);
            installedTwice_.push_back({original, index});
        }
    }

    void moveToUnused() {
        for (std::size_t moved = 0; moved < targets_.unused; ++moved) {
            // Set by the search below, which has to remember the bundle as well as the product.
            std::size_t chosen = none;
            const std::size_t product = findProduct([&](std::size_t index) {
                for (const std::size_t bundle : products_[index].bundles) {
                    const PlannedBundle& planned = planned_[bundle];
                    const FileURL folder = planned.bundle.url.parent();
                    // Keeps at least one bundle in every vendor subfolder. Bundles directly in a
                    // root can always go, even the last one.
                    const bool leavesFolderEmpty =
                        folder != roots_[planned.root].url && bundlesInFolder_[folder.path()].size() < 2;
                    if (planned.state == BundleState::active && !leavesFolderEmpty) {
                        chosen = bundle;
                        return true;
                    }
                }
                return false;
            });
            if (product == none) {
                return;
            }
            // Exactly the first bundle moved also gets the ".disabled" ending, so both spellings
            // occur among the unused ones once two have been moved.
            moveBundleToUnused(chosen, moved == 0);
        }
        const bool anyData = std::any_of(data_.begin(), data_.end(), [](const PlannedData& data) {
            return data.state == BundleState::unused;
        });
        // Makes sure that the unused folders hold some data even if no moved bundle brought any.
        // The bundle's URL is already the new one, so the presets are created right beside it and
        // need no move.
        if (!anyData && !unused_.empty()) {
            const SampleBundle& bundle = planned_[unused_.front()].bundle;
            PlannedData presets{bundle.url.parent().appending(bundle.productName + " Presets"),
                                PlannedData::Kind::folder};
            presets.files = presetFiles(bundle.productName, bundle.format);
            presets.state = BundleState::unused;
            presets.owner = unused_.front();
            addData(std::move(presets));
        }
    }

    void moveBundleToUnused(std::size_t bundle, bool disabledName) {
        PlannedBundle& planned = planned_[bundle];
        const PluginRoot& root = roots_[planned.root];
        // Must come before the URL changes below, or the bundle would stay listed in its old
        // folder and be counted there as an owner.
        leaveFolder(bundle);
        FileURL destination = *root.unusedDestination(planned.bundle.url);
        if (disabledName) {
            destination = destination.parent().appending(destination.lastPathComponent() + ".disabled");
        }
        // The old path stays in taken_ as well, so nothing planned later can appear where the
        // bundle used to be.
        taken_.insert(destination.path());
        planned.bundle.url = destination;
        bundlesInFolder_[destination.parent().path()].push_back(bundle);
        planned.state = BundleState::unused;
        unused_.push_back(bundle);
        // Everything the bundle owns follows it. A folder's files are stored by name only, so
        // changing the folder's URL moves them too.
        for (auto& data : data_) {
            if (data.owner == bundle) {
                data.url = *root.unusedDestination(data.url);
                data.state = BundleState::unused;
                taken_.insert(data.url.path());
            }
        }
    }

    void plantLegacyDisabled() {
        constexpr std::array<PluginFormat, 4> preferred{PluginFormat::vst, PluginFormat::au,
                                                        PluginFormat::clap, PluginFormat::vst3};
        for (std::size_t count = 0; count < targets_.legacyDisabled; ++count) {
            PluginFormat format = PluginFormat::vst;
            const std::size_t product = findProduct([&](std::size_t index) {
                // Looks for a format the product lacks, so the disabled file has no enabled twin.
                // A product with AU, VST, VST3 and CLAP is passed over. The new bundle joins the
                // product's list, so a second visit picks the next missing format.
                for (const PluginFormat candidate : preferred) {
                    const bool has =
                        std::any_of(products_[index].bundles.begin(), products_[index].bundles.end(),
                                    [&](std::size_t b) { return planned_[b].bundle.format == candidate; });
                    if (!has) {
                        format = candidate;
                        return true;
                    }
                }
                return false;
            });
            if (product == none) {
                continue;
            }
            ProductPlan& plan = products_[product];
            const std::size_t root = rootIndex(format, plan.scope);
            const FileURL folder = folderFor(root, vendors_[plan.vendor]);
            const FileURL url =
                folder.appending(plan.name.name + "." + std::string(bundleExtension(format)) + ".disabled");
            PlannedBundle planned{makeBundle(plan, format, url, false), root, product,
                                  BundleState::legacyDisabled};
            // Replaces the product's version with 1.0.0, so the disabled file is never newer than
            // the product's other bundles.
            setVersion(planned.bundle, Version{1, 0, 0});
            // Half of these hold Intel code only, but they are not entered in intelOnly_, so the
            // manifest's list does not name them.
            if (random_.percent(50)) {
                planned.bundle.cpuTypes = {cpuX86_64};
            }
            plan.bundles.push_back(addBundle(std::move(planned)));
        }
    }

    void plantStrays() {
        constexpr std::array<SampleBundleShape, 6> shapes{
            SampleBundleShape::appleDouble,     SampleBundleShape::missingExecutable,
            SampleBundleShape::noInfoPlist,     SampleBundleShape::truncatedInfoPlist,
            SampleBundleShape::noExecutableKey, SampleBundleShape::plainFile};
        // The shape follows the number of strays placed, so a failed attempt tries the same shape
        // again. The limit ends the loop when places cannot be found: for 10 strays it allows 60
        // attempts.
        for (std::size_t attempt = 0; strays_.size() < targets_.strays && attempt < 4 * targets_.strays + 20;
             ++attempt) {
            if (auto stray = makeStray(shapes[strays_.size() % shapes.size()])) {
                strays_.push_back(addBundle(std::move(*stray)));
            }
        }
    }

    /// An entry named like a bundle that is none; none when its place is taken.
    std::optional<PlannedBundle> makeStray(SampleBundleShape shape) {
        if (shape == SampleBundleShape::appleDouble) {
            const std::size_t beside = findActiveBundle();
            if (beside == none) {
                return std::nullopt;
            }
            // Copies a real bundle and puts "._" before its file name, the way macOS names
            // AppleDouble companions. Setting the product to none keeps findActiveBundle from
            // picking the stray later.
            PlannedBundle stray = planned_[beside];
            stray.bundle.url =
                stray.bundle.url.parent().appending("._" + stray.bundle.url.lastPathComponent());
            stray.bundle.shape = shape;
            stray.product = none;
            return taken_.contains(stray.bundle.url.path()) ? std::nullopt : std::optional(std::move(stray));
        }
        const std::size_t vendor = pickVendor();
        // This product is local and never enters products_, so no later step can plant anything on
        // it. Its name still comes from names_ and so cannot clash with another product's.
        const ProductPlan product{names_.product(), vendor, vendors_[vendor].scope,
                                  Version{1, 0, 0}, {},     false};
        const auto format = allCases<PluginFormat>()[random_.below(5)];
        const std::size_t root = rootIndex(format, product.scope);
        const FileURL url = folderFor(root, vendors_[vendor])
                                .appending(product.name.name + "." + std::string(bundleExtension(format)));
        PlannedBundle stray{makeBundle(product, format, url, false), root, none};
        stray.bundle.shape = shape;
        return stray;
    }

    std::size_t findActiveBundle() {
        // Wraps around from a random start like findProduct. It passes over strays, fixtures and
        // Audio Units, so links and orphans land beside complete plug-ins of the other formats. It
        // does not look at planted, because a neighbor file leaves the product unchanged.
        const std::size_t start = random_.below(planned_.size());
        for (std::size_t step = 0; step < planned_.size(); ++step) {
            const std::size_t index = (start + step) % planned_.size();
            const PlannedBundle& planned = planned_[index];
            if (planned.state == BundleState::active && planned.product != none &&
                planned.bundle.shape == SampleBundleShape::complete &&
                planned.bundle.format != PluginFormat::au) {
                return index;
            }
        }
        return none;
    }

    // Links and orphans.

    void plantLinks() {
        const FileURL libraries = home_.appending("Music/Sample Libraries");
        for (std::size_t count = 0; count < targets_.links; ++count) {
            const std::size_t beside = findActiveBundle();
            if (beside == none) {
                return;
            }
            const SampleBundle& bundle = planned_[beside].bundle;
            const FileURL folder = bundle.url.parent();
            // The number keeps targets apart if the same bundle is picked in two rounds. The link
            // beside the bundle has no number, so in that case addData refuses the second one.
            const FileURL target =
                libraries.appending(bundle.productName + " Library " + std::to_string(count + 1));
            PlannedData library{folder.appending(bundle.productName + " Library"), PlannedData::Kind::link};
            library.linkTarget = target.path();
            library.linksToFolder = true;
            library.owner = beside;
            // The target folder is recorded only once the link has its place, so none is created
            // without a link to it.
            if (addData(library)) {
                linkTargets_.push_back(LinkTarget{target, {{"Samples.dat", "sample data\n"}}, {}});
                links_.push_back(data_.size() - 1);
            }
            PlannedData manual{folder.appending(bundle.productName + " Guide.pdf"), PlannedData::Kind::link};
            // A relative link whose target is not entered in linkTargets_, so write creates no
            // file for it. It is not a directory and has no checked extension, so checkOwnership
            // passes over it.
            manual.linkTarget = "../../../../Documents/Manuals/" + bundle.productName + " Guide.pdf";
            if (addData(manual)) {
                links_.push_back(data_.size() - 1);
            }
            plantLinkedVendorFolder(count);
        }
    }

    /// A folder of plug-ins that an installer linked into the VST3 folder: it is never entered, so
    /// it counts as one data folder and no bundle beside it owns it.
    void plantLinkedVendorFolder(std::size_t count) {
        const VendorPlan& vendor = vendors_[pickVendor()];
        const FileURL target =
            home_.appending("Shared").appending(vendor.vendor.name + " " + std::to_string(count + 1));
        const std::size_t root = rootIndex(PluginFormat::vst3, RootScope::system);
        PlannedData link{
            roots_[root].url.appending(vendor.vendor.name + " Shared " + std::to_string(count + 1)),
            PlannedData::Kind::link};
        link.linkTarget = target.path();
        link.linksToFolder = true;
        link.orphan = true;
        // Ownership is tested first because addData cannot be undone. A bundle in the VST3 folder
        // that would own the link by its name makes this round go without one.
        if (!isUnowned(link) || !addData(link)) {
            return;
        }
        links_.push_back(data_.size() - 1);
        // The hidden bundle goes into the link target and not into planned_, so it is written to
        // disk but appears in no list of the manifest.
        ProductPlan hidden{names_.product(), 0, RootScope::system, Version{2, 0, 0}, {}, false};
        LinkTarget shared{target, {}, {}};
        shared.bundles.push_back(
            makeBundle(hidden, PluginFormat::vst3, target.appending(hidden.name.name + ".vst3"), false));
        linkTargets_.push_back(std::move(shared));
    }

    void plantOrphans() {
        for (std::size_t count = 0; count < targets_.orphans; ++count) {
            // Every attempt draws a new name, since the usual reason for failure is a name that
            // some bundle owns or a path already taken. After 20 failures the tree goes without
            // this orphan.
            for (int attempt = 0; attempt < 20; ++attempt) {
                if (plantOrphan(count % 3)) {
                    break;
                }
            }
        }
    }

    // Kind 0 is a preset folder, kind 1 an XML file and kind 2 a folder among the Audio Units. The
    // result says whether to stop trying, not whether something was planted.
    bool plantOrphan(std::size_t kind) {
        const std::string name = names_.retiredName();
        PlannedData orphan;
        orphan.orphan = true;
        if (kind == 2) {
            const PluginRoot& components = roots_[rootIndex(
                PluginFormat::au, random_.percent(50) ? RootScope::system : RootScope::user)];
            orphan.url = components.url.appending(name);
            orphan.kind = PlannedData::Kind::folder;
            orphan.files = {{"Factory.aupreset", "preset\n"}};
        } else {
            const std::size_t beside = findActiveBundle();
            if (beside == none) {
                // findActiveBundle has looked at every bundle, so another attempt could not find
                // one either.
                return true;
            }
            const FileURL folder = planned_[beside].bundle.url.parent();
            if (kind == 0) {
                orphan.url = folder.appending(name + " Presets");
                orphan.kind = PlannedData::Kind::folder;
                orphan.files = presetFiles(name, planned_[beside].bundle.format);
            } else {
                orphan.url = folder.appending(name + ".xml");
                orphan.contents = "<?xml version=\"1.0\"?>\n<Preset product=\"" + name + "\"/>\n";
            }
        }
        // isUnowned comes first because it only asks, while addData would take the path for good.
        return isUnowned(orphan) && addData(std::move(orphan));
    }

    // Demo fixtures, placed after every random choice so that the generated part is unchanged.

    void addDemoFixtures() {
        std::unordered_map<std::string, std::size_t> formatsOfProduct;
        // Intel-only fixtures are requested only if the generated part has none, as in a tree of
        // fewer than 40 bundles. The condition is evaluated once before the loop, so entries added
        // to intelOnly_ inside it have no effect.
        for (auto& fixture : SampleDemoFixtures::make(roots_, intelOnly_.empty())) {
            if (taken_.contains(fixture.bundle.url.path())) {
                // Skipping the fixture would leave a demo scenario without a file it looks for, so
                // the plan fails instead.
                throw std::logic_error("sample tree: a demo fixture's place is taken: " +
                                       fixture.bundle.url.path());
            }
            // Formats of one product share their identifier, so this counts bundles per product.
            // The full table adds 20 products to the total below, or 19 without the Intel-only
            // ones.
            ++formatsOfProduct[fixture.bundle.bundleID];
            const bool intelOnly = fixture.intelOnly;
            const std::size_t index = addBundle(PlannedBundle{std::move(fixture.bundle), fixture.root});
            demoFixtureBundles_.push_back(index);
            if (intelOnly) {
                intelOnly_.push_back(index);
            }
        }
        productsInSeveralFormats_ +=
            static_cast<std::size_t>(std::count_if(formatsOfProduct.begin(), formatsOfProduct.end(),
                                                   [](const auto& entry) { return entry.second > 1; }));
        // Ownership indexes built so far do not know the new bundles.
        ownership_.clear();
    }

    // Ownership, checked with the inventory's own rule.

    std::vector<BundleRecord> recordsIn(const FileURL& folder) const {
        // Gives the bundles placed directly in a folder, strays included. Only the URL and the
        // file stem are filled in. A folder without bundles gives an empty list, in which nothing
        // has an owner.
        std::vector<BundleRecord> records;
        const auto members = bundlesInFolder_.find(folder.path());
        if (members == bundlesInFolder_.end()) {
            return records;
        }
        for (const std::size_t index : members->second) {
            const PlannedBundle& planned = planned_[index];
            {
                BundleRecord record;
                record.url = planned.bundle.url;
                const std::string name = planned.bundle.url.lastPathComponent();
                // Tries the name as an enabled plug-in first and as a disabled one second; a name
                // that is neither gets an empty stem.
                record.fileStem =
                    stemOfPluginFileName(planned.bundle.format, name)
                        .value_or(stemOfDisabledFileName(planned.bundle.format, name).value_or(""));
                records.push_back(std::move(record));
            }
        }
        return records;
    }

    static DataItem itemOf(const PlannedData& data) {
        // Format and scope are the same constants for every item; only the path, the directory
        // flag and the state tell items apart here.
        return DataItem{data.url, PluginFormat::vst3, RootScope::system, data.isDirectory(), data.state};
    }

    /// The ownership index of one folder's bundles; built once, after the last bundle is placed.
    const DataOwnership::Index& ownershipIn(const FileURL& folder) {
        // Looking up the folder creates an empty entry, which is filled on first use. Bundles
        // added afterwards are unknown to it, so any later step that adds some must clear
        // ownership_, as addDemoFixtures does.
        auto& ownership = ownership_[folder.path()];
        if (!ownership) {
            ownership = std::make_unique<FolderOwnership>(recordsIn(folder));
        }
        return ownership->index;
    }

    bool isUnowned(const PlannedData& data) {
        return ownershipIn(data.url.parent()).owners(itemOf(data)).empty();
    }

    /// Every data folder and Acustica file of the plug-in folders is owned unless it was planted
    /// as an orphan; a tree that breaks this would not say what it holds.
    void checkOwnership() {
        for (const auto& data : data_) {
            const bool candidate = data.isDirectory() || isAcusticaName(data.url.lastPathComponent());
            if (data.state != BundleState::active || !candidate) {
                continue;
            }
            // Fails in both directions: when a planned orphan has an owner and when an ordinary
            // item has none. It runs after the fixtures are added, so a fixture that took over an
            // orphan would be noticed too.
            if (isUnowned(data) != data.orphan) {
                throw std::logic_error("sample tree: unplanned ownership of " + data.url.path());
            }
        }
    }

    SampleTreeManifest manifest() const {
        SampleTreeManifest out;
        out.home = home_;
        out.system = system_;
        // Sorted by state alone, so strays and fixtures are listed among the plug-ins and again in
        // their own lists below. Likewise, an orphan appears both as data and as orphan data.
        for (const auto& planned : planned_) {
            (planned.state == BundleState::active           ? out.plugins
             : planned.state == BundleState::legacyDisabled ? out.legacyDisabled
                                                            : out.unused)
                .push_back(planned.bundle.url);
        }
        for (const auto& data : data_) {
            (data.state == BundleState::active ? out.dataItems : out.unusedDataItems).push_back(data.url);
            if (data.orphan) {
                out.orphanData.push_back(data.url);
            }
        }
        // Turns indexes into URLs only now, after all moves, so every list shows a bundle's final
        // place.
        const auto urls = [this](const std::vector<std::size_t>& bundles) {
            std::vector<FileURL> list;
            for (const std::size_t bundle : bundles) {
                list.push_back(planned_[bundle].bundle.url);
            }
            return list;
        };
        for (const auto& group : installedTwice_) {
            out.installedTwice.push_back(urls(group));
        }
        for (const auto& group : samePluginID_) {
            out.samePluginID.push_back(urls(group));
        }
        out.intelOnly = urls(intelOnly_);
        out.demoFixtures = urls(demoFixtureBundles_);
        out.notAPlugin = urls(strays_);
        for (const std::size_t link : links_) {
            out.links.push_back(data_[link].url);
        }
        out.productsInSeveralFormats = productsInSeveralFormats_;
        return out;
    }

    FileURL base_;
    FileURL home_;
    FileURL system_;
    std::vector<PluginRoot> roots_;
    // Must stay declared before names_, which is constructed with a reference to it.
    SampleRandom random_;
    SampleNames names_;
    std::size_t bundleTarget_;
    Targets targets_;
    bool demoFixtures_;

    std::vector<VendorPlan> vendors_;
    std::vector<ProductPlan> products_;
    std::vector<PlannedBundle> planned_;
    std::vector<PlannedData> data_;
    std::vector<LinkTarget> linkTargets_;
    // Paths of all bundles and data items, including places that bundles have left. Link targets
    // outside the plug-in folders are not entered.
    std::unordered_set<std::string> taken_;
    std::unordered_set<std::string> vendorFolders_;
    // Folder path to the indexes of the bundles in it. Every change of a bundle's URL has to be
    // repeated here, because ownership and the last-in-folder test read this map.
    std::unordered_map<std::string, std::vector<std::size_t>> bundlesInFolder_;
    std::unordered_map<std::string, std::unique_ptr<FolderOwnership>> ownership_;

    std::vector<std::vector<std::size_t>> installedTwice_;
    std::vector<std::vector<std::size_t>> samePluginID_;
    std::vector<std::size_t> intelOnly_;
    std::vector<std::size_t> unused_;
    std::vector<std::size_t> strays_;
    std::vector<std::size_t> links_;
    std::vector<std::size_t> demoFixtureBundles_;
    std::size_t productsInSeveralFormats_ = 0;
};

// Turns a false result into an exception that names the action and the path, such as "cannot
// create" followed by the folder.
void require(bool done, const FileURL& url, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string("cannot ") + what + " " + url.path());
    }
}

void writeFolder(const FileURL& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    require(fileSystem::createDirectories(folder.path()), folder, "create");
    for (const auto& [name, contents] : files) {
        require(fileSystem::writeNewFile(folder.appending(name).path(), contents), folder.appending(name),
                "write");
    }
}

// Puts the finished plan on disk without making any choice, so it must follow plan. The roots come
// first, so that each one exists even if no bundle was planned for it.
void Planner::write() const {
    for (const auto& root : roots_) {
        require(fileSystem::createDirectories(root.url.path()), root.url, "create");
        // Every root gets a small .DS_Store file, which the manifest does not mention.
        require(fileSystem::writeNewFile(root.url.appending(".DS_Store").path(), std::string(16, '\0')),
                root.url, "write in");
    }
    for (const auto& target : linkTargets_) {
        writeFolder(target.url, target.files);
        for (const auto& bundle : target.bundles) {
            bundle.write();
        }
    }
    for (const auto& planned : planned_) {
        const FileURL folder = planned.bundle.url.parent();
        // Vendor subfolders and the folders for unused bundles are not among the roots, so they
        // are created here when first needed.
        require(fileSystem::createDirectories(folder.path()), folder, "create");
        planned.bundle.write();
    }
    for (const auto& data : data_) {
        const FileURL folder = data.url.parent();
        require(fileSystem::createDirectories(folder.path()), folder, "create");
        switch (data.kind) {
        case PlannedData::Kind::file:
            require(fileSystem::writeNewFile(data.url.path(), data.contents), data.url, "write");
            break;
        case PlannedData::Kind::folder:
            writeFolder(data.url, data.files);
            break;
        case PlannedData::Kind::link:
            // The link text comes first and the link's own path second; a relative text is stored
            // as it is.
            require(fileSystem::createSymbolicLink(data.linkTarget, data.url.path()), data.url, "link");
            break;
        }
    }
}

} // namespace

namespace SampleTree {

// Refuses a base folder that already has a "home" or "system" entry, so the tree never mixes with
// existing files. Planning finishes before anything but the base folder is created, so an error in
// the plan leaves no partial tree. A write that fails throws and leaves in place what was written
// before it.
SampleTreeManifest generate(const FileURL& base, const SampleTreeOptions& options) {
    for (const char* name : {"home", "system"}) {
        if (fileSystem::linkStatus(base.appending(name).path())) {
            throw std::runtime_error("a sample tree needs a folder without " + std::string(name) + ": " +
                                     base.path());
        }
    }
    require(fileSystem::createDirectories(base.path()), base, "create");
    Planner planner(base, options);
    SampleTreeManifest manifest = planner.plan();
    planner.write();
    return manifest;
}

} // namespace SampleTree
} // namespace td

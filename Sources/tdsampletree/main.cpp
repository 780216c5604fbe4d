// tdsampletree <folder> [--bundles N] [--seed S] [--demo-fixtures]: lays out a sample plug-in tree
// under the folder ("home" and "system" with the nine standard plug-in folders), with the demo
// scenarios' fixed bundles beside it when asked, and writes what it planted to
// <folder>/sample-tree.json.

#include "TDPlatform/FileSystem.hpp"
#include "TDSampleTree/SampleTree.hpp"

#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr int usageStatus = 64;

// Takes plain decimal digits and needs the whole text used up: "12" gives 12, while "12x", "-1",
// an empty text and a value beyond 64 bits give nothing.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int usage() {
    std::cerr << "usage: tdsampletree <folder> [--bundles N] [--seed S] [--demo-fixtures]\n";
    return usageStatus;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string_view> folder;
    td::SampleTreeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An option that comes last has no value to read: it fails this test, then the later ones
        // because it starts with a dash, and ends in the usage message. The ++i below steps over
        // the value, so that it is not taken for the folder on the next turn.
        if ((argument == "--bundles" || argument == "--seed") && i + 1 < argc) {
            const auto value = number(argv[++i]);
            if (!value) {
                return usage();
            }
            (argument == "--bundles" ? options.bundles : options.seed) = static_cast<std::size_t>(*value);
        } else if (argument == "--demo-fixtures") {
            options.demoFixtures = true;
        } else if (!argument.starts_with("-") && !folder) {
            // Reached once at most: a second plain argument finds the folder already set and falls
            // through to the usage message.
            folder = argument;
        } else {
            return usage();
        }
    }
    if (!folder) {
        return usage();
    }
    // From here on a failure gives status 1, apart from the 64 of a wrong command line.
    try {
        const td::FileURL base(*folder);
        const td::SampleTreeManifest manifest = td::SampleTree::generate(base, options);
        const nlohmann::json json = manifest.toJSON(base);
        const td::FileURL manifestFile = base.appending("sample-tree.json");
        if (!td::fileSystem::writeNewFile(manifestFile.path(), json.dump(2) + "\n")) {
            std::cerr << "tdsampletree: cannot write " << manifestFile.path() << "\n";
            return 1;
        }
        std::cout << json["counts"].dump(2) << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tdsampletree: " << error.what() << "\n";
        return 1;
    }
}

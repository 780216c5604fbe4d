#pragma once
// Generated sample plug-in trees for the benchmarks: one per size, made on first use in a fresh
// folder under the temporary folder and removed when the program ends.

#include "TDCore/Scanning/PluginRoot.hpp"
#include "TDSampleTree/SampleTree.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace td::bench {

class SampleTreeFixture {
public:
    explicit SampleTreeFixture(std::size_t bundles) {
        const char* temporary = std::getenv("TMPDIR");
        folder_ = std::filesystem::path(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") /
                  ("tandrel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(bundles));
        std::filesystem::remove_all(folder_);
        manifest_ = SampleTree::generate(FileURL(folder_.string()), {bundles, 2024});
    }
    ~SampleTreeFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SampleTreeFixture(const SampleTreeFixture&) = delete;
    SampleTreeFixture& operator=(const SampleTreeFixture&) = delete;

    const SampleTreeManifest& manifest() const noexcept { return manifest_; }
    std::vector<PluginRoot> roots() const { return PluginRoot::standard(manifest_.home, manifest_.system); }

    /// The tree of the given size, made on first use.
    static const SampleTreeFixture& ofSize(std::size_t bundles) {
        static std::map<std::size_t, std::unique_ptr<SampleTreeFixture>> trees;
        auto& tree = trees[bundles];
        if (!tree) {
            tree = std::make_unique<SampleTreeFixture>(bundles);
        }
        return *tree;
    }

private:
    std::filesystem::path folder_;
    SampleTreeManifest manifest_;
};

} // namespace td::bench

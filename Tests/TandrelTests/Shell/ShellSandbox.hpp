#pragma once
// A library model over a sandbox folder with a generated sample plug-in tree, for the tests of
// what the shell does with the models: exports and demo scenarios.

#include "Support/TemporaryFolder.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "TDSampleTree/SampleBundle.hpp"
#include "TDSampleTree/SampleTree.hpp"

#include <QTest>
#include <filesystem>
#include <map>
#include <memory>
#include <qcoro/qcorotask.h>
#include <string>

namespace td::testing {

/// The system Components folder of a sandbox whose system folder is `system`.
inline FileURL componentsIn(const FileURL& system) {
    return system.appending("Library/Audio/Plug-Ins/Components");
}

inline FileURL proQ3In(const FileURL& system) {
    return system.appending("Library/Audio/Plug-Ins/VST3/FabFilter Pro-Q 3.vst3");
}

/// Writes a FabFilter "Pro-Q 3" VST3 and a "FabFilter Pro-Q 4.component" into the sandbox's system
/// folder: the products the demo version list knows.
inline void writeProQ(const FileURL& system) {
    SampleBundle proQ;
    proQ.url = proQ3In(system);
    proQ.format = PluginFormat::vst3;
    proQ.vendorName = "FabFilter";
    proQ.productName = "Pro-Q 3";
    proQ.bundleID = "com.fabfilter.Pro-Q.3";
    proQ.version = "3.21";
    proQ.build = "3.21";
    proQ.cpuTypes = {0x0100000CU};
    proQ.write();

    SampleBundle obstacle = proQ;
    obstacle.url = componentsIn(system).appending("FabFilter Pro-Q 4.component");
    obstacle.format = PluginFormat::au;
    obstacle.productName = "Pro-Q 4";
    obstacle.bundleID = "com.fabfilter.Pro-Q.AU.4";
    obstacle.version = "4.01";
    obstacle.build = "4.01";
    obstacle.write();
}

struct ShellSandbox {
    /// The tree of `bundles` entries (40 and more plant every kind of issue), with a FabFilter
    /// "Pro-Q 3" VST3 and a "FabFilter Pro-Q 4.component" in the system Components when asked.
    explicit ShellSandbox(std::size_t bundles, bool withProQ = false) {
        SampleTree::generate(folder.url(), SampleTreeOptions{bundles, 3});
        if (withProQ) {
            addProQ();
        }
        environment = AppEnvironment::sandbox(folder.url());
        model = std::make_unique<LibraryModel>(environment);
    }

    FileURL system() const { return folder / "system"; }
    FileURL components() const { return componentsIn(system()); }
    FileURL proQ3() const { return proQ3In(system()); }

    void start() const { QCoro::waitFor(model->start()); }
    /// Waits until every file of the inventory has its size.
    bool sized() const {
        const auto& scan = model->inventory()->scan();
        const auto expected = scan.all().size() + scan.dataItems.size() + scan.unusedDataItems.size();
        return QTest::qWaitFor([&] { return model->sizes().size() == expected; }, 20000);
    }
    /// Every entry under "home" and "system" (links not followed) with its kind.
    std::map<std::string, std::filesystem::file_type> listing() const {
        std::map<std::string, std::filesystem::file_type> out;
        for (const auto* top : {"home", "system"}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator((folder / top).path())) {
                out.emplace(entry.path().string(), entry.symlink_status().type());
            }
        }
        return out;
    }

    TemporaryFolder folder;
    AppEnvironment environment;
    std::unique_ptr<LibraryModel> model;

private:
    void addProQ() const { writeProQ(system()); }
};

} // namespace td::testing

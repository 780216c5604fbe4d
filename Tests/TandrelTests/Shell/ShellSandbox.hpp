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

/// The system Components folder of the sandbox at `base`.
inline FileURL componentsOf(const FileURL& base) {
    return base.appending("system/Library/Audio/Plug-Ins/Components");
}

/// Where `addProQ` puts the FabFilter "Pro-Q 3" VST3 in the sandbox at `base`.
inline FileURL proQ3Of(const FileURL& base) {
    return base.appending("system/Library/Audio/Plug-Ins/VST3/FabFilter Pro-Q 3.vst3");
}

/// Adds to the sandbox at `base` a FabFilter "Pro-Q 3" VST3 and, in the system Components, a
/// "FabFilter Pro-Q 4.component" that the conflict scenario puts in its way.
inline void addProQ(const FileURL& base) {
    SampleBundle proQ;
    proQ.url = proQ3Of(base);
    proQ.format = PluginFormat::vst3;
    proQ.vendorName = "FabFilter";
    proQ.productName = "Pro-Q 3";
    proQ.bundleID = "com.fabfilter.Pro-Q.3";
    proQ.version = "3.21";
    proQ.build = "3.21";
    proQ.cpuTypes = {0x0100000CU};
    proQ.write();

    SampleBundle obstacle = proQ;
    obstacle.url = componentsOf(base).appending("FabFilter Pro-Q 4.component");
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
            addProQ(folder.url());
        }
        open();
    }
    /// The tree the options describe, e.g. with the demo fixtures.
    explicit ShellSandbox(const SampleTreeOptions& options) {
        SampleTree::generate(folder.url(), options);
        open();
    }

    FileURL system() const { return folder / "system"; }
    FileURL components() const { return componentsOf(folder.url()); }
    FileURL proQ3() const { return proQ3Of(folder.url()); }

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
    void open() {
        environment = AppEnvironment::sandbox(folder.url());
        model = std::make_unique<LibraryModel>(environment);
    }
};

} // namespace td::testing

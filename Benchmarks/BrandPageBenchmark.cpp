// The brand page's product table on generated trees of 5,000 and 50,000 bundles (about 2,000 and
// 20,000 products), all plug-ins shown, each beside its floor in one run:
// - BuildRows: the rows and the table's item model for the search "e", against Floor, a plain loop
//   that applies the same search to the same products' names and brands' names.
// - Keystroke: the rows and the item model again after one keystroke ("e" to "ec" and back),
//   against the floor of the same searches in turn. Goal: both within 2x of their floors at both sizes, and a
//   keystroke at 5,000 bundles under one 60 Hz frame (16.7 ms).
// - EveryStatus: every product row's status, latest release and chips, as a table that shows all
//   its rows asks for them, beside LinearLookup, the same rows found by a linear search of the
//   update report, which is what each lookup cost before the report kept its rows by identifier.

#include "SampleTreeFixture.hpp"
#include "TDApp/Environment/AppEnvironment.hpp"
#include "TDApp/Library/LibraryModel.hpp"
#include "Tandrel/LibraryPages/BrandPageDescription.hpp"
#include "Tandrel/LibraryPages/ProductTableModel.hpp"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

namespace td {
namespace {

/// A library model over the tree of `bundles` bundles, scanned, with an update report.
class Library {
public:
    explicit Library(std::size_t bundles)
        : tree_(bench::SampleTreeFixture::ofSize(bundles)),
          environment_(AppEnvironment::sandbox(tree_.manifest().home.parent())),
          model_(std::make_unique<LibraryModel>(environment_)) {
        QCoro::waitFor(model_->rescan());
        QCoro::waitFor(model_->updates().refresh(model_->inventory()));
    }

    LibraryModel& model() const { return *model_; }
    std::vector<const Brand*> brands() const { return shownBrands(model_->inventory().get(), std::nullopt); }

    static Library& ofSize(std::size_t bundles) {
        static std::map<std::size_t, std::unique_ptr<Library>> libraries;
        auto& library = libraries[bundles];
        if (!library) {
            library = std::make_unique<Library>(bundles);
        }
        return *library;
    }

private:
    const bench::SampleTreeFixture& tree_;
    AppEnvironment environment_;
    std::unique_ptr<LibraryModel> model_;
};

std::size_t bundlesOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

ProductTableModel tableModel(const Library& library) {
    return ProductTableModel(
        library.model(), [] { return std::chrono::system_clock::now(); }, Calendar("UTC"));
}

void counters(benchmark::State& state, const Library& library) {
    std::size_t products = 0;
    for (const Brand* brand : library.brands()) {
        products += brand->products.size();
    }
    state.counters["products"] = static_cast<double>(products);
}

/// Applies the search to every product's name and brand's name; with two searches, alternately.
void Floor(benchmark::State& state, const char* search, const char* next) {
    const Library& library = Library::ofSize(bundlesOf(state));
    const SearchQuery queries[] = {SearchQuery(search), SearchQuery(next)};
    const auto brands = library.brands();
    std::size_t typed = 0;
    for (auto _ : state) {
        const SearchQuery& query = queries[typed++ % 2];
        std::size_t matches = 0;
        for (const Brand* brand : brands) {
            for (const Product& product : brand->products) {
                matches += query.matches(product.name, brand->name) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(matches);
    }
    counters(state, library);
}

void BuildRows(benchmark::State& state) {
    const Library& library = Library::ofSize(bundlesOf(state));
    const SearchQuery query("e");
    for (auto _ : state) {
        auto table = tableModel(library);
        table.setRows({library.model().inventory(), productRows(library.brands(), std::nullopt, query)},
                      true);
        benchmark::DoNotOptimize(table.rowCount());
    }
    counters(state, library);
}

void Keystroke(benchmark::State& state) {
    const Library& library = Library::ofSize(bundlesOf(state));
    const SearchQuery queries[] = {SearchQuery("ec"), SearchQuery("e")};
    auto table = tableModel(library);
    table.setRows({library.model().inventory(), productRows(library.brands(), std::nullopt, queries[1])},
                  true);
    std::size_t typed = 0;
    for (auto _ : state) {
        const SearchQuery& query = queries[typed++ % 2];
        table.setRows({library.model().inventory(), productRows(library.brands(), std::nullopt, query)},
                      true);
        benchmark::DoNotOptimize(table.rowCount());
    }
    counters(state, library);
}

void EveryStatus(benchmark::State& state) {
    const Library& library = Library::ofSize(bundlesOf(state));
    const auto rows = productRows(library.brands(), std::nullopt, SearchQuery());
    for (auto _ : state) {
        auto table = tableModel(library);
        table.setRows({library.model().inventory(), rows}, true);
        for (int row = 0; row < table.rowCount(); ++row) {
            const QModelIndex index = table.index(row, 0);
            benchmark::DoNotOptimize(index.siblingAtColumn(static_cast<int>(ProductColumn::status)).data());
            benchmark::DoNotOptimize(index.siblingAtColumn(static_cast<int>(ProductColumn::latest)).data());
        }
    }
    counters(state, library);
}

void LinearLookup(benchmark::State& state) {
    const Library& library = Library::ofSize(bundlesOf(state));
    const auto& products = library.model().updates().report()->products;
    const auto rows = productRows(library.brands(), std::nullopt, SearchQuery());
    for (auto _ : state) {
        for (const ProductRow& row : rows) {
            const auto found =
                std::find_if(products.begin(), products.end(), [&](const ProductUpdate& update) {
                    return update.productID == row.product->id;
                });
            benchmark::DoNotOptimize(found);
        }
    }
    counters(state, library);
}

constexpr int smallTree = 5000;
constexpr int largeTree = 50000;

BENCHMARK_CAPTURE(Floor, search_e, "e", "e")->Arg(smallTree)->Arg(largeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRows)->Arg(smallTree)->Arg(largeTree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor, keystrokes, "ec", "e")
    ->Arg(smallTree)
    ->Arg(largeTree)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Keystroke)->Arg(smallTree)->Arg(largeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryStatus)->Arg(smallTree)->Arg(largeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(LinearLookup)->Arg(smallTree)->Arg(largeTree)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace td

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The cost of journalling one move: an intent row and its "done" mark, each a durable commit,
// through the store and through a minimal loop over SQLite's C API with the same settings.

#include "TDStore/Store.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int pairsPerIteration = 1000;

// A fresh folder for one benchmark's database, removed at the end.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(fs::temp_directory_path() / ("tandrel-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void StoreIntentDonePairs(benchmark::State& state) {
    const ScratchFolder folder;
    td::Store store(folder.file("library.sqlite"));
    const std::string batch = store.beginBatch("moveToUnused", "{}", td::timestampFromSeconds(0));
    std::int64_t seq = 0;
    for (auto _ : state) {
        for (int i = 0; i < pairsPerIteration; ++i, ++seq) {
            const std::string source = "/Library/Audio/Plug-Ins/VST3/Synth " + std::to_string(seq) + ".vst3";
            const std::string destination =
                "/Library/Audio/Plug-Ins/VST3 (Unused)/Synth " + std::to_string(seq) + ".vst3";
            const auto id = store.recordIntent(batch, seq, source, destination, false, 1024, std::nullopt);
            store.markDone(id, destination);
        }
    }
    state.SetItemsProcessed(state.iterations() * pairsPerIteration);
}

void check(int result, int expected, sqlite3* db) {
    if (result != expected) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// The floor: the same two commits per pair with statements compiled once and no locking.
void CAPIIntentDonePairs(benchmark::State& state) {
    const ScratchFolder folder;
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(folder.file("floor.sqlite").c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
          SQLITE_OK, db);
    check(sqlite3_exec(
              db,
              "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
              "CREATE TABLE batches(id TEXT PRIMARY KEY, created_at REAL NOT NULL, kind TEXT NOT NULL, "
              "origin TEXT NOT NULL);"
              "CREATE TABLE operations(id INTEGER PRIMARY KEY, batch_id TEXT NOT NULL REFERENCES "
              "batches(id), seq INTEGER NOT NULL, source TEXT NOT NULL, destination TEXT NOT NULL, "
              "final_destination TEXT, status TEXT NOT NULL CHECK(status IN ('intent','done','failed')), "
              "failure_code TEXT, failure_detail TEXT, is_data INTEGER NOT NULL DEFAULT 0, bytes INTEGER, "
              "reverts INTEGER REFERENCES operations(id), reverted_by INTEGER REFERENCES operations(id), "
              "updated_at REAL NOT NULL);"
              "CREATE INDEX operations_batch ON operations(batch_id, seq);"
              "CREATE INDEX operations_status ON operations(status);"
              "INSERT INTO batches VALUES ('B', 0, 'moveToUnused', '{}');",
              nullptr, nullptr, nullptr),
          SQLITE_OK, db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO operations(batch_id, seq, source, destination, status, is_data, bytes, "
              "reverts, updated_at) VALUES ('B', ?, ?, ?, 'intent', 0, 1024, NULL, ?)",
              -1, &insert, nullptr),
          SQLITE_OK, db);
    check(sqlite3_prepare_v2(db,
                             "UPDATE operations SET status = 'done', final_destination = ?, updated_at = ? "
                             "WHERE id = ?",
                             -1, &update, nullptr),
          SQLITE_OK, db);
    std::int64_t seq = 0;
    for (auto _ : state) {
        for (int i = 0; i < pairsPerIteration; ++i, ++seq) {
            const std::string source = "/Library/Audio/Plug-Ins/VST3/Synth " + std::to_string(seq) + ".vst3";
            const std::string destination =
                "/Library/Audio/Plug-Ins/VST3 (Unused)/Synth " + std::to_string(seq) + ".vst3";
            sqlite3_bind_int64(insert, 1, seq);
            sqlite3_bind_text(insert, 2, source.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, destination.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, 1.0);
            check(sqlite3_step(insert), SQLITE_DONE, db);
            sqlite3_reset(insert);
            const auto id = sqlite3_last_insert_rowid(db);
            check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK, db);
            sqlite3_bind_text(update, 1, destination.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(update, 2, 2.0);
            sqlite3_bind_int64(update, 3, id);
            check(sqlite3_step(update), SQLITE_DONE, db);
            sqlite3_reset(update);
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK, db);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * pairsPerIteration);
}

} // namespace

BENCHMARK(StoreIntentDonePairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CAPIIntentDonePairs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();

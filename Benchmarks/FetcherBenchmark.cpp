// The network fetcher's throughput and memory: one 100 MiB body over loopback through the fetcher,
// against the floor of a minimal libcurl loop (one easy handle, a write callback appending to a
// string; and the same with the string reserved to the declared length) fetching the same body from
// the same server; and the most memory a read capped at 64 KiB or 16 MiB holds at once (the body,
// libcurl's buffers and handles) on answers of 100 MiB with and without a declared length.

#include "Support/LoopbackServer.hpp"
#include "TDUpdates/HTTP/URLSessionFetcher.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <new>
#include <stdexcept>
#include <string>

// Memory held by the calling thread: every allocation through operator new and through libcurl's
// allocator carries a small header with its size and whether it was made while this thread was
// counting, so the live total and its peak are exact for the transfer (the loopback server's own
// threads are not counted).
namespace {

struct Counting {
    std::atomic<std::int64_t> live{0};
    std::atomic<std::int64_t> peak{0};
};
Counting& counting() {
    static Counting instance;
    return instance;
}
thread_local bool countsThisThread = false;

constexpr std::size_t headerSize = 16;

struct Header {
    std::size_t size;
    bool counted;
};

void* allocate(std::size_t size) {
    void* base = std::malloc(size + headerSize);
    if (base == nullptr) {
        return nullptr;
    }
    auto* header = static_cast<Header*>(base);
    header->size = size;
    header->counted = countsThisThread;
    if (header->counted) {
        const std::int64_t now = counting().live += static_cast<std::int64_t>(size);
        std::int64_t peak = counting().peak.load();
        while (now > peak && !counting().peak.compare_exchange_weak(peak, now)) {
        }
    }
    return static_cast<char*>(base) + headerSize;
}

void release(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    void* base = static_cast<char*>(pointer) - headerSize;
    const auto* header = static_cast<const Header*>(base);
    if (header->counted) {
        counting().live -= static_cast<std::int64_t>(header->size);
    }
    std::free(base);
}

void* reallocate(void* pointer, std::size_t size) {
    if (pointer == nullptr) {
        return allocate(size);
    }
    void* fresh = allocate(size);
    if (fresh != nullptr) {
        const auto* header = reinterpret_cast<const Header*>(static_cast<char*>(pointer) - headerSize);
        std::memcpy(fresh, pointer, std::min(size, header->size));
        release(pointer);
    }
    return fresh;
}

char* duplicate(const char* text) {
    const std::size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(allocate(length));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
    }
    return copy;
}

void* allocateZeroed(std::size_t count, std::size_t size) {
    void* block = allocate(count * size);
    if (block != nullptr) {
        std::memset(block, 0, count * size);
    }
    return block;
}

/// Counts this thread's allocations while it lives; `peak()` is the most held at once.
class HeldMemory {
public:
    HeldMemory() {
        counting().live = 0;
        counting().peak = 0;
        countsThisThread = true;
    }
    ~HeldMemory() { countsThisThread = false; }
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;
    std::int64_t peak() const { return counting().peak.load(); }
};

} // namespace

void* operator new(std::size_t size) {
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}

namespace {

using td::testing::LoopbackRequest;
using td::testing::LoopbackResponse;
using td::testing::LoopbackServer;

constexpr std::size_t bodySize = std::size_t{100} << 20;

/// One server for the whole run: "/sized" declares its length, "/chunked" does not.
LoopbackServer& server() {
    static LoopbackServer instance(LoopbackServer::Options{.lifetime = std::chrono::hours(1)});
    static const bool routed = [] {
        static const std::string piece(std::size_t{1} << 20, 'x');
        const auto stream = [](const td::testing::LoopbackWriter& write) {
            for (std::size_t sent = 0; sent < bodySize; sent += piece.size()) {
                if (!write(piece)) {
                    return false;
                }
            }
            return true;
        };
        instance.route("/sized", [stream](const LoopbackRequest&) {
            LoopbackResponse response;
            response.stream = stream;
            response.streamLength = bodySize;
            return response;
        });
        instance.route("/chunked", [stream](const LoopbackRequest&) {
            LoopbackResponse response;
            response.stream = stream;
            return response;
        });
        return true;
    }();
    static_cast<void>(routed);
    return instance;
}

void FetcherBody(benchmark::State& state) {
    const td::URLSessionFetcher fetcher("Tandrel/bench", td::Seconds(30));
    const td::HTTPRequest request(td::URL::parse(server().url("/sized")));
    for (auto _ : state) {
        const td::HTTPResult result = fetcher.data(request);
        if (result.body.size() != bodySize) {
            throw std::runtime_error("short body");
        }
        benchmark::DoNotOptimize(result.body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bodySize));
}

std::size_t appendToString(char* data, std::size_t size, std::size_t count, void* context) {
    static_cast<std::string*>(context)->append(data, size * count);
    return size * count;
}

void MinimalCurlLoop(benchmark::State& state) {
    const std::string url = server().url("/sized");
    const bool reserved = state.range(0) != 0;
    for (auto _ : state) {
        std::string body;
        if (reserved) {
            body.reserve(bodySize);
        }
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendToString);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        const CURLcode code = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (code != CURLE_OK || body.size() != bodySize) {
            throw std::runtime_error("floor transfer failed");
        }
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bodySize));
}

void CappedRead(benchmark::State& state, const char* path) {
    const std::int64_t cap = state.range(0);
    const td::URLSessionFetcher fetcher("Tandrel/bench", td::Seconds(30));
    const td::HTTPRequest request(td::URL::parse(server().url(path)));
    const auto allowAll = [](const td::URL&) { return true; };
    std::int64_t worst = 0;
    for (auto _ : state) {
        const HeldMemory held;
        try {
            static_cast<void>(fetcher.data(request, allowAll, cap));
            throw std::runtime_error("the cap was not applied");
        } catch (const td::SourceError&) {
        }
        worst = std::max(worst, held.peak());
    }
    state.counters["capKiB"] = static_cast<double>(cap) / 1024;
    state.counters["peakHeldKiB"] = static_cast<double>(worst) / 1024;
}

void CappedReadUndeclared(benchmark::State& state) {
    CappedRead(state, "/chunked");
}
void CappedReadDeclared(benchmark::State& state) {
    CappedRead(state, "/sized");
}

} // namespace

BENCHMARK(FetcherBody)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(MinimalCurlLoop)
    ->ArgName("reserved")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
BENCHMARK(CappedReadUndeclared)
    ->ArgName("cap")
    ->Arg(64 << 10)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(CappedReadDeclared)
    ->ArgName("cap")
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

int main(int argc, char** argv) {
    // libcurl allocates through the counting allocator too.
    if (curl_global_init_mem(CURL_GLOBAL_DEFAULT, allocate, release, reallocate, duplicate, allocateZeroed) !=
        CURLE_OK) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

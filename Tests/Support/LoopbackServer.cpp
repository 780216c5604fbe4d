/*
 * Wraps a cpp-httplib server so that a test can set its routes and read back what clients sent.
 * Every method and path leads to one dispatch function, which records the request, looks up the
 * route by exact path and turns the handler's answer into the library's response. One thread
 * listens and a watchdog thread stops the server, either when its lifetime is over or when the
 * destructor wakes it. The routes, the recorded requests and the stopping flag are shared between
 * these threads and the test under one mutex.
 */
#include "Support/LoopbackServer.hpp"

#include <algorithm>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace td::testing {

namespace {

// Names of different length are unequal, because std::equal is given both ends. The casts are
// needed since std::tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Copies what the test may look at later, as the library's request lasts only for the call. A name
// that occurs twice stays as two pairs.
LoopbackRequest recorded(const httplib::Request& request) {
    LoopbackRequest out;
    out.method = request.method;
    out.path = request.path;
    for (const auto& [name, value] : request.params) {
        out.query.emplace_back(name, value);
    }
    for (const auto& [name, value] : request.headers) {
        // The server adds these itself.
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
            out.headers.emplace_back(name, value);
        }
    }
    out.body = request.body;
    return out;
}

// Fills the library's response in one of three ways: a fixed body, a stream with a declared
// length, or a chunked stream.
void answer(const LoopbackResponse& response, httplib::Response& out) {
    out.status = response.status;
    for (const auto& [name, value] : response.headers) {
        out.set_header(name, value);
    }
    if (!response.stream) {
        out.set_content(response.body, response.contentType.c_str());
        return;
    }
    // The library calls the provider after the handler has returned, when `response` is gone, so
    // the lambdas hold their own copy of the function.
    auto stream = response.stream;
    // Adapts a sink to a `LoopbackWriter`. The writer refers to the sink and must not be kept
    // beyond the provider call it was made for.
    const auto write = [](httplib::DataSink& sink) {
        return [&sink](std::string_view piece) { return sink.write(piece.data(), piece.size()); };
    };
    if (response.streamLength) {
        // The offset and length the library passes are ignored, so the stream function should
        // write all of `streamLength` in a single call; after a shorter one the library would ask
        // again and the function would start over.
        out.set_content_provider(static_cast<std::size_t>(*response.streamLength),
                                 response.contentType.c_str(),
                                 [stream, write](std::size_t, std::size_t, httplib::DataSink& sink) {
                                     return stream(write(sink));
                                 });
    } else {
        out.set_chunked_content_provider(response.contentType.c_str(),
                                         [stream, write](std::size_t, httplib::DataSink& sink) {
                                             const bool ok = stream(write(sink));
                                             // `done` sends the closing chunk that tells the
                                             // client the body is complete. Without it, on false,
                                             // the client sees the body break off.
                                             if (ok) {
                                                 sink.done();
                                             }
                                             return ok;
                                         });
    }
}

} // namespace

// When a header occurs more than once, the first one recorded is returned.
std::optional<std::string> LoopbackRequest::header(std::string_view name) const {
    const auto found = std::find_if(headers.begin(), headers.end(),
                                    [&](const auto& field) { return sameName(field.first, name); });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

LoopbackResponse LoopbackResponse::text(std::string body, int status) {
    LoopbackResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = "text/plain";
    return response;
}

LoopbackResponse LoopbackResponse::redirect(int status, std::string location) {
    LoopbackResponse response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

// `mutex` guards `routes`, `requests` and `stopping`. The options, the server and the port are set
// before the first thread starts, so they are read without it.
struct LoopbackServer::State {
    Options options;
    std::unique_ptr<httplib::Server> server;
    int port = 0;

    mutable std::mutex mutex;
    std::map<std::string, LoopbackHandler> routes;
    std::vector<LoopbackRequest> requests;
    bool stopping = false;
    std::condition_variable stopped;

    std::thread listener;
    std::thread watchdog;

    // The handler is copied under the lock and called outside it, so it may itself call `route()`
    // or `requests()` without a deadlock, and a slow one does not hold up other requests.
    // Recording comes before answering: a client that has its answer can count on finding the
    // request in the list.
    void dispatch(const httplib::Request& request, httplib::Response& response) {
        LoopbackHandler handler;
        {
            const std::lock_guard lock(mutex);
            requests.push_back(recorded(request));
            if (const auto found = routes.find(request.path); found != routes.end()) {
                handler = found->second;
            }
        }
        answer(handler ? handler(recorded(request)) : LoopbackResponse::text("not found", 404), response);
    }
};

LoopbackServer::LoopbackServer() : LoopbackServer(Options{}) {}

LoopbackServer::LoopbackServer(Options options) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.options = std::move(options);
    if (state.options.certificates != nullptr) {
        state.server =
            std::make_unique<httplib::SSLServer>(state.options.certificates->certificateFile().c_str(),
                                                 state.options.certificates->keyFile().c_str());
    } else {
        state.server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *state.server;
    // Limits how long an idle kept-alive connection occupies a worker, and with it how long the
    // destructor may wait for the listener to finish.
    server.set_keep_alive_timeout(1);
    server.set_tcp_nodelay(true);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    const auto handler = [&state](const httplib::Request& request, httplib::Response& response) {
        state.dispatch(request, response);
    };
    // The patterns match every path because `dispatch` does the lookup. The library also sends
    // HEAD requests to the GET handler.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);
    // Binding happens here, before the listener thread exists, so the port is known when the
    // constructor returns. A failure can still throw, as no thread is running yet.
    state.port = server.bind_to_any_port(state.options.address);
    if (state.port <= 0) {
        throw std::runtime_error("loopback server: no port on " + state.options.address);
    }
    state.listener = std::thread([&server] { server.listen_after_bind(); });
    // A stop before the listener runs would be missed and leave it waiting for a connection.
    const auto givenUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < givenUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The predicate covers a stop requested before the wait begins. The lock is released before
    // stopping so that requests still in `dispatch` can take it.
    state.watchdog = std::thread([&state] {
        std::unique_lock lock(state.mutex);
        state.stopped.wait_for(lock, state.options.lifetime, [&state] { return state.stopping; });
        lock.unlock();
        state.server->stop();
    });
}

// The flag is set under the mutex so that the watchdog cannot miss it between its check and its
// wait. The watchdog then stops the server, which lets the listener return; hence it is joined
// first. After an expired lifetime both joins find their threads finished or finishing.
LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopped.notify_all();
    state_->watchdog.join();
    state_->listener.join();
}

// Takes effect from the next request looked up; one already being answered keeps the handler it
// copied.
void LoopbackServer::route(std::string path, LoopbackHandler handler) {
    const std::lock_guard lock(state_->mutex);
    state_->routes[std::move(path)] = std::move(handler);
}

// `pathAndQuery` is appended as it stands, so it needs its leading slash.
std::string LoopbackServer::url(std::string_view pathAndQuery) const {
    return std::string(state_->options.certificates != nullptr ? "https://" : "http://") + authority() +
           std::string(pathAndQuery);
}

std::string LoopbackServer::authority() const {
    return state_->options.address + ":" + std::to_string(state_->port);
}

const std::string& LoopbackServer::address() const noexcept {
    return state_->options.address;
}

int LoopbackServer::port() const noexcept {
    return state_->port;
}

// Returns a copy made under the lock, since requests may still be arriving.
std::vector<LoopbackRequest> LoopbackServer::requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

} // namespace td::testing

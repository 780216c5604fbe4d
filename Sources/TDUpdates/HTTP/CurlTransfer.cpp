/*
 * Sends an HTTP request with libcurl and hands the answer to a receiver while it arrives.
 * `transfer` follows redirects itself: every hop gets a new easy handle in one shared multi
 * handle, and `perform` drives it while the callbacks fill a `Hop`. The head of an answer decides
 * whether the hop ends in a redirect or in the final answer, and only a final answer reaches the
 * receiver. Exceptions raised by the receiver or the redirect check are kept in the `Hop` and
 * thrown again once libcurl has returned.
 */
#include "TDUpdates/HTTP/CurlTransfer.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <optional>

namespace td::curl {

namespace {

using Reason = TransferFailure::Reason;
using Clock = std::chrono::steady_clock;

/// libcurl's process-wide set-up, done once before the first transfer.
void initialiseOnce() {
    // A local static is initialised by one thread while others wait. The result is kept, so after
    // a failure every later call throws without a new attempt.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        throw TransferFailure(Reason::transport, "libcurl could not be initialised");
    }
}

struct EasyDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const noexcept { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

/// Keeps an easy handle in a multi handle for one scope.
class Attachment {
public:
    Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        // When adding fails the constructor throws, the destructor does not run, and nothing is
        // removed that was never added.
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            throw TransferFailure(Reason::transport, "the transfer could not be started");
        }
    }
    ~Attachment() { curl_multi_remove_handle(multi_, easy_); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};

// Other 3xx statuses, such as 304, count as final answers.
bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

/// What the callbacks of one hop learn, and what they hand on.
struct Hop {
    // Points into the request of this hop, which must outlive it.
    const URL* url = nullptr;
    bool isHead = false;
    TransferReceiver* receiver = nullptr;
    CURL* easy = nullptr;

    HTTPHeaderFields headers;
    bool headComplete = false;
    // Set while the hop is to end in a redirect; `response` is set instead when the answer is
    // final.
    std::optional<std::string> location;
    bool declined = false;
    // Marks a write error caused on purpose, so that `runHop` does not take it for a failure.
    bool cutRedirectBody = false;
    std::exception_ptr receiverError;
    std::optional<HTTPResponse> response;
    /// Set when a refused redirect is an answer: the target of a redirect, none when it may not
    /// be followed. Its result for this hop's redirect is kept in `next`.
    std::function<std::optional<URL>(const std::string&)> resolve;
    std::optional<URL> next;

    /// When a byte last went out or came in (or the hop started).
    Clock::time_point lastActivity = Clock::now();
    curl_off_t bytesSeen = 0;

    void statusLine() {
        // One hop can bring several heads, for example a 103 before the 200. Fields of the earlier
        // head must not mix with those of the real one.
        headers = {};
        location.reset();
    }

    void headerLine(std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            return;
        }
        headers.add(std::string(trimmed(line.substr(0, colon))),
                    std::string(trimmed(line.substr(colon + 1))));
    }

    /// The blank line after a head; false aborts the transfer.
    bool endOfHead() {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200) {
            // headComplete stays false here, so the next status line starts a new head rather than
            // being skipped as a trailer.
            return true; // An interim answer; the real one follows.
        }
        headComplete = true;
        if (isRedirectStatus(status)) {
            // A redirect status without a Location field leads nowhere and is passed on as a final
            // answer.
            location = headers.value("Location");
            if (location && followed()) {
                return true;
            }
            location.reset(); // refused: this answer is the final one
            // The redirect check threw, so there is no decision to act on; the transfer is aborted
            // and `runHop` rethrows.
            if (receiverError) {
                return false;
            }
        }
        // libcurl reports -1 when the length is not known, so the receiver must expect a negative
        // value.
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        response.emplace(static_cast<int>(status), *url, headers, static_cast<std::int64_t>(length));
        return deliver([&] { return receiver->head(*response); });
    }

    bool bodyPiece(std::string_view bytes) {
        if (location) {
            // The body of a followed redirect is of no use. Refusing its first piece ends the hop
            // without downloading the rest.
            cutRedirectBody = true;
            return false;
        }
        return deliver([&] { return receiver->body(bytes); });
    }

    /// Whether the redirect to `location` is followed; decided here, before its body, only when a
    /// refused redirect is an answer (otherwise the loop decides after the hop).
    bool followed() {
        if (!resolve) {
            return true;
        }
        try {
            next = resolve(*location);
        } catch (...) {
            receiverError = std::current_exception();
        }
        return next.has_value();
    }

    // Runs a receiver call and turns its outcome into a go-ahead or an abort. An exception must
    // not travel through libcurl's C frames, so it is stored here, apart from a plain refusal by
    // the receiver.
    template <class Call>
    bool deliver(const Call& call) {
        try {
            if (call()) {
                return true;
            }
            declined = true;
        } catch (...) {
            receiverError = std::current_exception();
        }
        return false;
    }
};

// libcurl calls this once per header line, status line and closing blank line included. Returning
// anything but the full length makes it abort the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& hop = *static_cast<Hop*>(context);
    const std::size_t length = size * count;
    hop.lastActivity = Clock::now();
    const std::string_view line(data, length);
    if (hop.headComplete) {
        return length; // Trailers.
    }
    if (line.starts_with("HTTP/")) {
        hop.statusLine();
    } else if (line == "\r\n" || line == "\n") {
        return hop.endOfHead() ? length : 0;
    } else if (!line.empty()) {
        hop.headerLine(line);
    }
    return length;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& hop = *static_cast<Hop*>(context);
    const std::size_t length = size * count;
    hop.lastActivity = Clock::now();
    return hop.bodyPiece(std::string_view(data, length)) ? length : 0;
}

/// Progress counts bytes sent too, so a long upload is activity as well.
int onProgress(void* context, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto& hop = *static_cast<Hop*>(context);
    // libcurl calls this at intervals even when nothing moves, so only a changed byte total counts
    // as activity. A non-zero result would abort the transfer.
    if (received + sent != hop.bytesSeen) {
        hop.bytesSeen = received + sent;
        hop.lastActivity = Clock::now();
    }
    return 0;
}

bool isReplacedHeader(std::string_view name) {
    return HTTPHeaderFields::sameName(name, "User-Agent") ||
           HTTPHeaderFields::sameName(name, "Accept-Encoding") || HTTPHeaderFields::sameName(name, "Expect");
}

// Builds the list libcurl sends. Fields set elsewhere are left out, and so are names or values
// with a line break, which would start another header line. The list must live until the hop is
// over, because libcurl keeps the pointer and makes no copy.
HeaderList headerList(const HTTPHeaderFields& headers) {
    HeaderList list;
    const auto append = [&list](const std::string& line) {
        curl_slist* extended = curl_slist_append(list.get(), line.c_str());
        if (extended == nullptr) {
            throw std::bad_alloc();
        }
        // The extended list contains the old nodes, so the old pointer is released, not freed. If
        // appending fails, `list` still owns what it had and frees it.
        static_cast<void>(list.release());
        list.reset(extended);
    };
    for (const auto& [name, value] : headers.fields()) {
        if (isReplacedHeader(name) || name.find_first_of(":\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            continue;
        }
        // libcurl reads "Name:" without a value as an order to drop the header; "Name;" sends it
        // with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    // No "Expect: 100-continue" pause before a body.
    append("Expect:");
    return list;
}

template <class Value>
void set(CURL* easy, CURLoption option, Value value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK) {
        throw TransferFailure(Reason::transport, "a transfer option was refused");
    }
}

// Sets what is the same for every hop. libcurl's own redirect following is off because `transfer`
// has to judge each target. Content decoding is off, so the receiver gets the bytes as sent. The
// head of a proxy's CONNECT answer is suppressed, or `onHeader` would take it for the answer.
// Signals are off because they affect the whole process, not just one thread.
void applyRules(CURL* easy, const TransferRules& rules, Seconds idleTimeout) {
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // With an own authority file the directory is cleared too, so that libcurl's default directory
    // adds no further authorities.
    if (!rules.certificateAuthorityFile.empty()) {
        set(easy, CURLOPT_CAINFO, rules.certificateAuthorityFile.c_str());
        set(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    set(easy, CURLOPT_USERAGENT, rules.userAgent.c_str());
    set(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    set(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(easy, CURLOPT_NOSIGNAL, 1L);
    // The idle time-out after connecting is kept by `perform`: libcurl's low-speed limit judges an
    // average over several seconds and so ends a stalled transfer late.
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(idleTimeout.count() * 1000)));
}

// Chooses the method and attaches the body, which libcurl does not copy: it must stay unchanged
// until the hop ends. The size is given explicitly, so a body may contain zero bytes.
void applyMethod(CURL* easy, const std::string& method, const std::string& body) {
    if (method == "HEAD") {
        set(easy, CURLOPT_NOBODY, 1L);
        // Without NOBODY libcurl would wait for a body that an answer to HEAD never has.
        return;
    }
    if (method == "GET" && body.empty()) {
        set(easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(easy, CURLOPT_POSTFIELDS, body.c_str());
    // The body options make the request a POST; this replaces only the method word, as for PUT or
    // for a GET with a body.
    if (method != "POST") {
        set(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
}

TransferFailure failureOf(CURLcode code, const char* message) {
    // The buffer starts zeroed, so an empty text means libcurl wrote no details and its general
    // text for the code is used.
    const std::string detail = message[0] != '\0' ? message : curl_easy_strerror(code);
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return TransferFailure(Reason::timedOut, detail);
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferFailure(Reason::cancelled, detail);
    default:
        return TransferFailure(Reason::transport, detail);
    }
}

/// Drives one easy handle to its end; a stop request wakes the wait at once, and a hop that sees
/// no byte for the idle time-out ends.
CURLcode perform(CURLM* multi, CURL* easy, Hop& hop, Seconds idleTimeout, const std::stop_token& stop) {
    const Attachment attachment(multi, easy);
    // Declared after `attachment`, so it is destroyed first; its destructor waits for a callback
    // that is still running. curl_multi_wakeup may be called from another thread and also ends a
    // poll that starts only afterwards.
    const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
    const auto idle = std::chrono::duration_cast<Clock::duration>(idleTimeout);
    int running = 1;
    while (running > 0) {
        if (stop.stop_requested()) {
            throw TransferFailure(Reason::cancelled, "cancelled");
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            throw TransferFailure(Reason::transport, "the transfer failed");
        }
        if (running == 0) {
            break;
        }
        // The callbacks move lastActivity forward during curl_multi_perform. With a time-out of 30
        // s and the last byte 29.6 s ago, 0.4 s are left and the poll waits 400 ms.
        const auto left = hop.lastActivity + idle - Clock::now();
        if (left <= Clock::duration::zero()) {
            throw TransferFailure(Reason::timedOut, "no data within the time-out");
        }
        // Rounding up matters: 0.3 ms left would otherwise become a wait of 0 and the loop would
        // spin. The cap of one second also keeps the value within an int.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<Clock::duration>(left, std::chrono::seconds(1)));
        if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr) != CURLM_OK) {
            throw TransferFailure(Reason::transport, "the transfer failed");
        }
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            return message->data.result;
        }
    }
    // The transfer stopped running without reporting a result, which is treated as a failed read.
    return CURLE_RECV_ERROR;
}

/// The next request of a redirect chain: 303 turns everything but HEAD into GET, 301 and 302 turn
/// POST into GET, each without its body.
void rewriteForRedirect(HTTPRequest& request, long status) {
    // A POST answered with 302 becomes a GET, while a PUT keeps its method and body. 307 and 308
    // change nothing.
    const bool toGet = (status == 303 && request.method != "HEAD") ||
                       ((status == 301 || status == 302) && request.method == "POST");
    if (toGet) {
        request.method = "GET";
        request.body.clear();
        // These fields describe the body that has just been dropped.
        request.headers.remove("Content-Type");
        request.headers.remove("Content-Length");
    }
}

// What one finished hop hands to the redirect loop: either `response` or `location` is set, never
// both.
struct HopResult {
    std::optional<HTTPResponse> response;
    std::optional<std::string> location;
    /// The redirect's target when the hop judged it already.
    std::optional<URL> next;
    long status = 0;
};

using Resolver = std::function<std::optional<URL>(const std::string&)>;

// Performs one request without following a redirect. The easy handle is new each time, so no
// option of an earlier hop lingers, while the shared multi handle keeps its connections for reuse
// by the next hop.
HopResult runHop(CURLM* multi, const HTTPRequest& request, const TransferRules& rules,
                 TransferReceiver& receiver, const Resolver& resolve, const std::stop_token& stop) {
    const Easy easy(curl_easy_init());
    if (!easy) {
        throw TransferFailure(Reason::transport, "the transfer could not be created");
    }
    Hop hop;
    hop.url = &*request.url;
    hop.isHead = request.method == "HEAD";
    hop.receiver = &receiver;
    hop.easy = easy.get();
    hop.resolve = resolve;
    std::array<char, CURL_ERROR_SIZE> message{};
    const HeaderList headers = headerList(request.headers);
    // The lower bound of 1 ms keeps a zero or negative time-out from reaching libcurl, where a
    // connect time-out of 0 means its default.
    const Seconds idleTimeout = std::max(request.timeout.value_or(rules.idleTimeout), Seconds(0.001));
    applyRules(easy.get(), rules, idleTimeout);
    applyMethod(easy.get(), request.method, request.body);
    set(easy.get(), CURLOPT_URL, request.url->text().c_str());
    set(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    set(easy.get(), CURLOPT_ERRORBUFFER, message.data());
    set(easy.get(), CURLOPT_HEADERFUNCTION, onHeader);
    set(easy.get(), CURLOPT_HEADERDATA, &hop);
    set(easy.get(), CURLOPT_WRITEFUNCTION, onBody);
    set(easy.get(), CURLOPT_WRITEDATA, &hop);
    set(easy.get(), CURLOPT_NOPROGRESS, 0L);
    set(easy.get(), CURLOPT_XFERINFOFUNCTION, onProgress);
    set(easy.get(), CURLOPT_XFERINFODATA, &hop);

    const CURLcode code = perform(multi, easy.get(), hop, idleTimeout, stop);
    // The order of these checks matters. An exception and a refusal both make a callback return a
    // short count, which libcurl reports as a write error; testing `code` first would hide the
    // real cause.
    if (hop.receiverError) {
        std::rethrow_exception(hop.receiverError);
    }
    if (hop.declined) {
        throw TransferFailure(Reason::declinedByReceiver, "the receiver declined the answer");
    }
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && hop.cutRedirectBody)) {
        throw failureOf(code, message.data());
    }
    if (!hop.headComplete) {
        throw TransferFailure(Reason::transport, "no complete answer");
    }
    HopResult result;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    result.response = std::move(hop.response);
    result.location = std::move(hop.location);
    result.next = std::move(hop.next);
    return result;
}

// A redirect target passes through here as well, so a chain cannot leave http and https.
bool isWebAddress(const URL& url) {
    return (url.scheme() == "http" || url.scheme() == "https") && !url.host().empty();
}

} // namespace

// Tells whether a request carries one of the listed header fields. `transfer` then confines its
// redirects to the origin of the first address, since the fields are sent again with each hop.
bool carriesCredential(const HTTPHeaderFields& headers) {
    static constexpr std::array<std::string_view, 5> names{"Authorization", "apikey", "x-api-key",
                                                           "Proxy-Authorization", "Cookie"};
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return headers.contains(name); });
}

HTTPResponse transfer(const HTTPRequest& original, const TransferRules& rules, const RedirectCheck& check,
                      TransferReceiver& receiver, std::stop_token stop) {
    if (!original.url || !isWebAddress(*original.url)) {
        throw TransferFailure(Reason::transport, "not an http or https address with a host");
    }
    initialiseOnce();
    const Multi multi(curl_multi_init());
    if (!multi) {
        throw TransferFailure(Reason::transport, "the transfer could not be created");
    }
    // Judged once on the original request and applied to the whole chain.
    const bool credential = carriesCredential(original.headers);
    HTTPRequest request = original;
    // The address a redirect of the current request leads to, when it may be followed.
    const auto target = [&](const std::string& location) -> std::optional<URL> {
        // `request` is captured by reference, so a relative location such as "/b" is resolved
        // against the address of the current hop. The origin is compared with that of the first
        // address, and the caller's check comes last, seeing only targets that passed the other
        // tests.
        auto next = request.url->resolving(location);
        if (!next || !isWebAddress(*next) || (credential && !next->sameOrigin(*original.url)) ||
            (check && !check(*next))) {
            return std::nullopt;
        }
        return next;
    };
    // With a resolver the hop judges the redirect at its head, and a refused one is delivered as
    // the answer. Without one the loop below judges it, and a refusal throws.
    const Resolver resolve = rules.refusedRedirectAnswers ? Resolver(target) : Resolver();
    for (int redirects = 0;; ++redirects) {
        HopResult hop = runHop(multi.get(), request, rules, receiver, resolve, stop);
        if (hop.response) {
            // The body has already gone to the receiver by now.
            return std::move(*hop.response);
        }
        // Tested after the response, so an answer following the last allowed redirect still
        // counts. A maximum of 2 allows three requests.
        if (redirects == maximumRedirects) {
            throw TransferFailure(Reason::tooManyRedirects, "too many redirects");
        }
        // A target the hop has already approved is reused, so the caller's check runs once per
        // redirect.
        auto next = hop.next ? std::move(hop.next) : target(*hop.location);
        if (!next) {
            throw TransferFailure(Reason::redirectRefused, "redirect refused");
        }
        request.url = std::move(next);
        rewriteForRedirect(request, hop.status);
    }
}

} // namespace td::curl

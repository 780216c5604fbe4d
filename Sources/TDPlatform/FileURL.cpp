/*
 * Builds, parses and takes apart absolute paths as plain text. The public constructor and
 * fromURLText normalize outside input; the deriving methods work on the stored path and use the
 * Verbatim constructor, which skips that step, so they must pass a finished path themselves. Only
 * a relative or empty path depends on outside state, the process's current folder. The name
 * splitting at the end serves both the class and callers that have just a file name.
 */
#include "TDPlatform/FileURL.hpp"

#include "TDPlatform/PercentEscapes.hpp"

#include <array>
#include <unistd.h>
#include <vector>

namespace td {
namespace {

std::string currentFolder() {
    std::array<char, 4096> buffer{};
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return "/";
    }
    return buffer.data();
}

void dropTrailingSlashes(std::string& path) {
    // The size test keeps the root: "//" becomes "/", not an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both hex digits must exist: "%41" decodes to "A", while "%4" at the end rejects the
        // whole text.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = text::hexValue(text[i + 1]);
        const int low = text::hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

bool isUnreservedInPath(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // "/" is in the set so that separators stay as they are; "%" is not, so a literal percent sign
    // becomes "%25" and decodes back to itself.
    constexpr std::string_view allowed = "-._~!$&'()*+,;=:@/";
    return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

FileURL::FileURL() : path_("/") {}

FileURL::FileURL(std::string_view path) {
    // An empty path means the current folder itself.
    if (path.empty() || path.front() != '/') {
        path_ = currentFolder();
        if (!path.empty()) {
            if (path_.back() != '/') {
                path_.push_back('/');
            }
            path_.append(path);
        }
    } else {
        path_.assign(path);
    }
    dropTrailingSlashes(path_);
}

std::optional<FileURL> FileURL::fromURLText(std::string_view text) {
    constexpr std::string_view scheme = "file://";
    if (text.size() < scheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[i]) {
            return std::nullopt;
        }
    }
    std::string_view rest = text.substr(scheme.size());
    if (rest.starts_with("localhost/")) {
        // Only the host goes; its slash stays as the start of the absolute path.
        rest.remove_prefix(std::string_view("localhost").size());
    }
    if (rest.empty() || rest.front() != '/') {
        return std::nullopt;
    }
    // The query or fragment is cut before decoding, so an escaped mark stays part of the path:
    // "/a%3Fb?x" gives "/a?b". Without a mark, the position is npos and substr takes everything.
    const auto query = rest.find_first_of("?#");
    auto decoded = percentDecoded(rest.substr(0, query));
    if (!decoded) {
        return std::nullopt;
    }
    return FileURL(*decoded);
}

std::string FileURL::urlText() const {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : path_) {
        // The unsigned value is needed for the shifts and table look-ups below: byte 0xC3 gives
        // the digits 12 and 3, so "%C3". A character of several bytes is escaped byte by byte.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreservedInPath(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4U]);
            out.push_back(digits[byte & 0x0FU]);
        }
    }
    return out;
}

FileURL FileURL::appending(std::string_view component) const {
    std::string path = path_;
    std::size_t start = 0;
    while (start <= component.size()) {
        // npos is clamped to the length, so the last piece is handled like the others, and start
        // then passes the length and ends the loop. "a//b" on "/x" gives "/x/a/b"; "." and ".."
        // are appended as they stand.
        const auto end = std::min(component.find('/', start), component.size());
        if (end > start) {
            if (path.back() != '/') {
                path.push_back('/');
            }
            path.append(component.substr(start, end - start));
        }
        start = end + 1;
    }
    return FileURL(Verbatim{}, std::move(path));
}

FileURL FileURL::parent() const {
    // A loop that walks upwards must stop at "/" itself: the parent of "/.." is "/" again, so the
    // path never settles.
    if (path_ == "/") {
        return FileURL(Verbatim{}, "/..");
    }
    const auto slash = path_.rfind('/');
    if (slash == 0 || slash == std::string::npos) {
        return FileURL();
    }
    std::string parentPath = path_.substr(0, slash);
    // Doubled slashes may be inside the path: "/a//b" is cut to "/a/" and then to "/a".
    dropTrailingSlashes(parentPath);
    return FileURL(Verbatim{}, std::move(parentPath));
}

std::string FileURL::lastPathComponent() const {
    if (path_ == "/") {
        return "/";
    }
    return path_.substr(path_.rfind('/') + 1);
}

std::string FileURL::pathExtension() const {
    return std::string(extensionOf(lastPathComponent()));
}

std::string FileURL::lastComponentWithoutExtension() const {
    return std::string(nameWithoutExtension(lastPathComponent()));
}

FileURL FileURL::standardized() const {
    // The pieces are views into path_ and are joined before the method returns. "/a/./b/../c"
    // leaves a and c, so "/a/c". Links are not consulted, so ".." after a linked folder may name
    // another place than the system would reach.
    std::vector<std::string_view> pieces;
    const std::string_view path = path_;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto piece = path.substr(start, end - start);
        if (piece == "..") {
            // A ".." at the root has nothing to remove and vanishes: "/../a" gives "/a".
            if (!pieces.empty()) {
                pieces.pop_back();
            }
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto piece : pieces) {
        out.push_back('/');
        out.append(piece);
    }
    return FileURL(Verbatim{}, out.empty() ? std::string("/") : std::move(out));
}

namespace {

/// Where the extension's full stop is: the last one, unless it is the name's first character (a
/// name such as ".hidden" has no extension).
std::size_t extensionDot(std::string_view fileName) noexcept {
    const auto dot = fileName.rfind('.');
    return dot == 0 ? std::string_view::npos : dot;
}

} // namespace

// Only the last extension goes: "archive.tar.gz" gives "archive.tar". The result is a view into
// the argument, which must outlive it.
std::string_view nameWithoutExtension(std::string_view fileName) noexcept {
    const auto dot = extensionDot(fileName);
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

std::string_view extensionOf(std::string_view fileName) noexcept {
    const auto dot = extensionDot(fileName);
    // "name." gives an empty extension just as "name" does, so an empty result does not tell
    // whether there was a full stop.
    return dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot + 1);
}

} // namespace td

#pragma once
// A file location: the absolute path text of a file URL, with the platform URL's rules.
// The path has no trailing slash (except the root itself), holds decoded characters and is
// never resolved through symbolic links. Pure value: nothing here touches the disk.

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace td {

class FileURL {
public:
    /// The root folder "/".
    FileURL();

    /// A URL for an absolute path; a relative path is taken relative to the current folder.
    /// Trailing slashes are dropped; "." and ".." stay until `standardized()`.
    explicit FileURL(std::string_view path);

    /// Parses a "file://" URL text, decoding percent escapes. None for any other scheme or host.
    static std::optional<FileURL> fromURLText(std::string_view text);

    const std::string& path() const noexcept { return path_; }
    /// The "file://" form with the characters outside the URL path set percent-escaped.
    std::string urlText() const;

    /// The URL with `component` appended; a component holding "/" appends several, empty pieces vanish.
    FileURL appending(std::string_view component) const;
    /// The parent folder; the parent of "/" is "/..", as with the platform URL type.
    FileURL parent() const;
    /// The last path component ("/" for the root folder).
    std::string lastPathComponent() const;
    /// What follows the last "." of the last component; empty when it has no ".".
    std::string pathExtension() const;
    /// The last component without the last "." and what follows it; a name without "." stays whole.
    std::string lastComponentWithoutExtension() const;
    /// The path with "." pieces and doubled slashes removed and ".." applied to the piece before it.
    FileURL standardized() const;

    friend bool operator==(const FileURL&, const FileURL&) = default;
    friend std::strong_ordering operator<=>(const FileURL& a, const FileURL& b) {
        return a.path_ <=> b.path_;
    }

private:
    struct Verbatim {};
    FileURL(Verbatim, std::string path) : path_(std::move(path)) {}

    std::string path_;
};

/// Splits a file name into its name and extension the way `FileURL` does (the last ".").
std::string_view nameWithoutExtension(std::string_view fileName) noexcept;
std::string_view extensionOf(std::string_view fileName) noexcept;

} // namespace td

template <>
struct std::hash<td::FileURL> {
    std::size_t operator()(const td::FileURL& url) const noexcept {
        return std::hash<std::string>{}(url.path());
    }
};

#pragma once
// A dotted version number read out of free-form version texts; compares part by part,
// trailing zeros ignored.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class Version {
public:
    Version() = default;
    explicit Version(std::vector<std::int64_t> components) : components_(std::move(components)) {}

    const std::vector<std::int64_t>& components() const noexcept { return components_; }

    /// The leading dotted number of a version text ("v2.1.0 (build 77)" → 2.1.0); none when it has none.
    static std::optional<Version> parse(std::string_view raw);
    /// The part of a version text that is shown: its leading digits and dots, without a final dot.
    static std::optional<std::string> display(std::string_view raw);
    /// A coarser order for releases: the first max(3, shorter length) components; -1, 0 or +1.
    static int releaseOrder(const Version& a, const Version& b);
    /// `a` with its first component moved between a four-digit year and its last two digits to match `b`.
    static Version alignedYear(const Version& a, const Version& b);

    /// The components in decimal joined with "." (trailing zeros stay).
    std::string description() const;

    friend bool operator==(const Version& a, const Version& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Version& a, const Version& b) {
        return compare(a, b) <=> 0;
    }

    /// Agrees with equality: trailing zeros do not count.
    std::size_t hashValue() const noexcept;

private:
    static int compare(const Version& a, const Version& b) noexcept;

    std::vector<std::int64_t> components_;
};

} // namespace td

template <>
struct std::hash<td::Version> {
    std::size_t operator()(const td::Version& version) const noexcept { return version.hashValue(); }
};

#pragma once
// The final vendor key and the product key of every input file of a catalog, by the file's
// path. Where two files have one path, the later file's keys stay. The paths are those of the
// input records, which must outlive it.

#include "TDCore/Records/TextIndex.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

class PathKeys {
public:
    PathKeys() = default;
    /// Room for `files` files.
    explicit PathKeys(std::size_t files);

    /// The number of the path; every file at one path gets the same number.
    std::uint32_t add(std::string_view path);
    /// Gives the path numbered `number` these keys, in place of any it had.
    void set(std::uint32_t number, std::string vendor, std::string productKey);

    /// The vendor key of the file at `path`; none when no input file is there.
    std::optional<std::string_view> vendor(std::string_view path) const;
    /// The product key of the file at `path`; none when no input file is there.
    std::optional<std::string_view> productKey(std::string_view path) const;
    /// The vendor key of the path numbered `number`.
    const std::string& vendorOf(std::uint32_t number) const noexcept { return vendors_[number]; }

private:
    TextIndex paths_;
    /// By path number.
    std::vector<std::string> vendors_;
    std::vector<std::string> productKeys_;
};

} // namespace td

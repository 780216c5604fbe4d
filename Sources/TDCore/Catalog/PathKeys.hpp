#pragma once
// The final vendor key and the product key of every input file of a catalog, by the file's
// path. Where two files have one path, the later file's keys stay. The paths are those of the
// input records, which must outlive it; the keys are numbers in one table of key texts.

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
    /// The same with the path's hash, `TextIndex::hashOf(path)`, worked out beforehand.
    std::uint32_t add(std::string_view path, std::size_t hash);
    /// Gives the path numbered `number` the keys numbered `vendor` and `productKey`.
    void set(std::uint32_t number, std::uint32_t vendor, std::uint32_t productKey);
    /// The texts of the key numbers.
    void setTexts(std::vector<std::string> texts) { texts_ = std::move(texts); }

    /// The vendor key of the file at `path`; none when no input file is there.
    std::optional<std::string_view> vendor(std::string_view path) const;
    /// The product key of the file at `path`; none when no input file is there.
    std::optional<std::string_view> productKey(std::string_view path) const;
    /// The number of the vendor key of the path numbered `number`.
    std::uint32_t vendorOf(std::uint32_t number) const noexcept { return keys_[number].vendor; }

private:
    struct Keys {
        std::uint32_t vendor = 0;
        std::uint32_t productKey = 0;
    };

    TextIndex paths_;
    /// By path number.
    std::vector<Keys> keys_;
    std::vector<std::string> texts_;
};

} // namespace td

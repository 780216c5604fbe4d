#pragma once
// The final vendor key and the product key of every input file of a catalog, by the file's
// path. Where two files have one path, the later file's keys stay. The paths are numbered by an
// index of the input records' paths, which may number other paths too (an inventory numbers
// every path of its scan once, and the catalog shares that numbering); the records must outlive
// it. The keys are numbers in one table of key texts.

#include "TDCore/Catalog/KeyNames.hpp"
#include "TDCore/Records/TextIndex.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace td {

class PathKeys {
public:
    PathKeys() = default;
    /// Keys by the numbers that `paths` gives; no path has keys yet.
    explicit PathKeys(std::shared_ptr<const TextIndex> paths)
        : paths_(std::move(paths)), keys_(paths_->size()) {}

    /// Gives the path numbered `number` the keys numbered `vendor` and `productKey`.
    void set(std::uint32_t number, std::uint32_t vendor, std::uint32_t productKey);
    /// The texts of the key numbers.
    void setTexts(KeyNames names) { names_ = std::move(names); }

    /// The vendor key of the file at `path`; none when no input file is there.
    std::optional<std::string_view> vendor(std::string_view path) const;
    /// The product key of the file at `path`; none when no input file is there.
    std::optional<std::string_view> productKey(std::string_view path) const;
    /// The number of the vendor key of the path numbered `number`, which has keys.
    std::uint32_t vendorOf(std::uint32_t number) const noexcept { return keys_[number].vendor; }

private:
    struct Keys {
        std::uint32_t vendor = TextIndex::absent;
        std::uint32_t productKey = TextIndex::absent;
    };

    /// The keys of the input file at `path`, if any.
    const Keys* keysAt(std::string_view path) const;

    std::shared_ptr<const TextIndex> paths_;
    /// By path number; `TextIndex::absent` where no input file has the path.
    std::vector<Keys> keys_;
    KeyNames names_;
};

} // namespace td

#pragma once
// The identity of a sidebar row: one of the five pages, or a brand by its identifier (its vendor
// key). The library window's selection is a set of them and decides which page is shown.

#include <compare>
#include <cstddef>
#include <functional>
#include <set>
#include <string>

namespace td {

class SidebarItem {
public:
    enum class Case { allPlugins, updates, issues, history, storage, brand };

    static SidebarItem allPlugins() { return SidebarItem(Case::allPlugins); }
    static SidebarItem updates() { return SidebarItem(Case::updates); }
    static SidebarItem issues() { return SidebarItem(Case::issues); }
    static SidebarItem history() { return SidebarItem(Case::history); }
    static SidebarItem storage() { return SidebarItem(Case::storage); }
    static SidebarItem brand(std::string id) { return SidebarItem(Case::brand, std::move(id)); }

    Case kind() const noexcept { return case_; }
    /// The brand's identifier; empty for the pages.
    const std::string& brandID() const noexcept { return brandID_; }
    bool isBrand() const noexcept { return case_ == Case::brand; }

    /// The same case and, for brands, the same identifier; ordered by case, then identifier.
    friend auto operator<=>(const SidebarItem&, const SidebarItem&) = default;
    friend bool operator==(const SidebarItem&, const SidebarItem&) = default;

private:
    explicit SidebarItem(Case item, std::string brandID = {}) : case_(item), brandID_(std::move(brandID)) {}

    Case case_;
    std::string brandID_;
};

using SidebarSelection = std::set<SidebarItem>;

} // namespace td

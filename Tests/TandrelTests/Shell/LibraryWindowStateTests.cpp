/*
 * Runs three plain functions through fixed inputs without building a window or a model:
 * chooseDetail turns the scan state and the sidebar selection into a page and its brands,
 * searchPrompt turns a selection into the search field's placeholder, and toolbarState turns four
 * flags into two. The two selection tables check which row wins when several are selected, with
 * updates ahead of issues in the first and issues ahead of history in both. Nothing is shared
 * between the tests, so their order does not matter.
 */
#include "Tandrel/Shell/LibraryWindowState.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

using Brands = std::set<std::string>;

TEST(LibraryWindowState, TheSelectionChoosesThePage) {
    const struct {
        const char* name;
        bool hasInventory;
        SidebarSelection selection;
        // std::nullopt means the page is not narrowed to certain brands. Brands{""} is one brand
        // whose identifier is empty, so an empty identifier must not be treated as no brand.
        DetailChoice expected;
    } cases[] = {
        {"before the first scan", false, {SidebarItem::storage()}, {DetailPage::scanning, std::nullopt}},
        {"nothing selected", true, {}, {DetailPage::brand, std::nullopt}},
        {"all plug-ins", true, {SidebarItem::allPlugins()}, {DetailPage::brand, std::nullopt}},
        {"a brand and issues",
         true,
         {SidebarItem::issues(), SidebarItem::brand("acme")},
         {DetailPage::brand, Brands{"acme"}}},
        {"two brands",
         true,
         {SidebarItem::brand("b"), SidebarItem::brand("a")},
         {DetailPage::brand, Brands{"a", "b"}}},
        {"an empty brand identifier", true, {SidebarItem::brand("")}, {DetailPage::brand, Brands{""}}},
        {"updates before issues",
         true,
         {SidebarItem::issues(), SidebarItem::updates()},
         {DetailPage::updates, std::nullopt}},
        {"issues before history",
         true,
         {SidebarItem::history(), SidebarItem::issues()},
         {DetailPage::issues, std::nullopt}},
        {"history before storage",
         true,
         {SidebarItem::storage(), SidebarItem::history()},
         {DetailPage::history, std::nullopt}},
        {"storage", true, {SidebarItem::storage()}, {DetailPage::storage, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseDetail(c.hasInventory, c.selection), c.expected) << c.name;
    }
}

// A brand row does not decide the prompt: a brand beside updates gives "Search updates", although
// a brand beside issues opens the brand page in chooseDetail.
TEST(LibraryWindowState, SearchPromptByPageRows) {
    const struct {
        SidebarSelection selection;
        const char* expected;
    } cases[] = {
        {{}, "Search plugins"},
        {{SidebarItem::storage()}, "Search plugins"},
        {{SidebarItem::brand("acme"), SidebarItem::updates()}, "Search updates"},
        {{SidebarItem::history(), SidebarItem::issues()}, "Search issues"},
        {{SidebarItem::history()}, "Search history"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchPrompt(c.selection), c.expected) << c.expected;
    }
}

TEST(LibraryWindowState, ToolbarButtonsFollowTheModelsFlags) {
    EXPECT_EQ(toolbarState(false, false, true, false), (ToolbarState{false, false}));
    // The second flag turns off only the first result; in the next row the fourth flag turns off
    // only the second.
    EXPECT_EQ(toolbarState(true, true, false, false), (ToolbarState{false, true}));
    EXPECT_EQ(toolbarState(true, false, false, true), (ToolbarState{true, false}));
    EXPECT_EQ(toolbarState(true, false, false, false), (ToolbarState{true, true}));
}

} // namespace
} // namespace td

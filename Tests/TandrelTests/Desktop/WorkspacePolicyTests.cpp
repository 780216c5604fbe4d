/*
 * Tests isOpenable by itself, with a table of addresses judged once under each link scope, so no
 * workspace or bus is involved.
 */
#include "Tandrel/Desktop/Workspace.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(WorkspacePolicy, OnlyWebAddressesReachTheSystem) {
    const struct {
        const char* address;
        bool web;
        bool webOrMail;
    } cases[] = {
        {"https://www.example.com/notes", true, true},
        {"HTTP://example.com", true, true},
        {"http://", false, false},
        {"mailto:support@example.com", false, true},
        {"mailto:", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"data:text/html,<b>x</b>", false, false},
        {"macappstore://apps.apple.com/app/id1", false, false},
        {"tandrel://open", false, false},
        {"ftp://example.com/file", false, false},
        {"example.com", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const QUrl url(QString::fromUtf8(c.address));
        EXPECT_EQ(isOpenable(url, LinkScope::web), c.web) << c.address;
        EXPECT_EQ(isOpenable(url, LinkScope::webOrMail), c.webOrMail) << c.address;
    }
}

} // namespace
} // namespace td

#include "TDCore/Version.hpp"

#include <gtest/gtest.h>

namespace td {
namespace {

TEST(Version, Placeholder) {
    EXPECT_TRUE(Version::parse("1.2"));
}

} // namespace
} // namespace td

#pragma once
// A text as a page description holds it: the words and the theme colour they are drawn in.

#include "Tandrel/Theme/ThemeColor.hpp"

#include <string>

namespace td {

struct ColoredText {
    std::string text;
    ThemeColor color = ThemeColor::tdInk;
    friend bool operator==(const ColoredText&, const ColoredText&) = default;
};

} // namespace td

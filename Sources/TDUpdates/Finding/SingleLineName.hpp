#pragma once
// A product or vendor name as one short line before it goes into a prompt: control characters
// and line separators become spaces, runs of white space one space, and the text is cut to a
// number of user-perceived characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace td {

std::string singleLineName(std::string_view name, std::size_t limit);

} // namespace td

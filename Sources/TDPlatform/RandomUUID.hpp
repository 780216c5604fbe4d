#pragma once
// A new random (version 4) UUID in its 36-character text form, upper-case hexadecimal digits.

#include <string>

namespace td {

std::string randomUUIDText();

} // namespace td

#pragma once
// The system's message text for an error number.

#include <string>

namespace td {

/// The text that the C library gives for `errorNumber` ("No such file or directory", ...).
std::string errorText(int errorNumber);

} // namespace td

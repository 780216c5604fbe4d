#pragma once
// The old text form of property lists (the OpenStep form): dictionaries in braces, arrays in
// parentheses, quoted and unquoted strings, data as hexadecimal digits in angle brackets, and
// comments. Every value in it is a string, an array, a dictionary or data. A small reader of our
// own with fixed bounds on nesting and size; it never throws.

#include "TDPlatform/PropertyList.hpp"

#include <optional>
#include <string_view>

namespace td::openStepPropertyList {

/// The value that `text` (UTF-8) holds; none when it is not the old text form, is not valid
/// UTF-8, nests deeper than `propertyList::maximumDepth` or holds more than
/// `propertyList::maximumValues` values.
std::optional<PlistValue> parse(std::string_view text);

} // namespace td::openStepPropertyList

#pragma once
// The user-facing texts' lookup: Qt's translation tables, with the English wording as the key.
// Without a translation the English wording is used. Inserted values are the placeholders %1, %2, ...
// of the key; counts the placeholder %n.

#include <initializer_list>
#include <string>
#include <string_view>

namespace td::localized {

/// The translation of `key`.
std::string text(const char* key);
/// The translation of `key` with %1, %2, ... replaced by `values` in one pass (an inserted
/// value is never read for placeholders itself).
std::string text(const char* key, std::initializer_list<std::string_view> values);
/// The translation of `key` for the count `n` (its plural form), with %n replaced by `n`.
std::string count(const char* key, int n);

/// Replaces %1 to %9 in `pattern` by `values`, in one pass; a placeholder without a value stays.
std::string substituted(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace td::localized

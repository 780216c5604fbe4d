#pragma once
// One result row by column name, and the readers that turn a column into a field. A reader
// never fails: a missing column or a value of another kind gives the reader's default.

#include "TDStore/SQLValue.hpp"
#include "TDStore/Timestamp.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace td {

struct Row {
    /// Every column under the name SQLite reports for it; of two equal names the later wins.
    std::map<std::string, SQLValue, std::less<>> values;

    /// The text, or the empty text.
    std::string requiredText(std::string_view column) const;
    /// The text, or none.
    std::optional<std::string> optionalText(std::string_view column) const;
    /// The integer, or 0.
    std::int64_t requiredInteger(std::string_view column) const;
    /// The integer, or none.
    std::optional<std::int64_t> optionalInteger(std::string_view column) const;
    /// True only for the integer 1.
    bool flag(std::string_view column) const;
    /// A real or an integer as seconds since 1970; anything else is that very moment.
    Timestamp time(std::string_view column) const;

    friend bool operator==(const Row&, const Row&) = default;

private:
    const SQLValue* find(std::string_view column) const;
};

} // namespace td

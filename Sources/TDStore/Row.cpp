/*
 * Reads typed values out of a result row by column name. The getters share one lookup and don't
 * convert between text and integers: a missing column, a null and a value of another type all look
 * alike to the caller.
 */
#include "TDStore/Row.hpp"

namespace td {

// The pointer refers into `values` and holds only while that entry exists.
const SQLValue* Row::find(std::string_view column) const {
    const auto found = values.find(column);
    return found == values.end() ? nullptr : &found->second;
}

std::string Row::requiredText(std::string_view column) const {
    // Absence isn't reported here; it becomes an empty string, as it becomes 0 in
    // `requiredInteger`.
    return optionalText(column).value_or(std::string());
}

std::optional<std::string> Row::optionalText(std::string_view column) const {
    const SQLValue* value = find(column);
    const std::string* text = value != nullptr ? value->textValue() : nullptr;
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

std::int64_t Row::requiredInteger(std::string_view column) const {
    return optionalInteger(column).value_or(0);
}

std::optional<std::int64_t> Row::optionalInteger(std::string_view column) const {
    const SQLValue* value = find(column);
    const std::int64_t* integer = value != nullptr ? value->integerValue() : nullptr;
    return integer != nullptr ? std::optional<std::int64_t>(*integer) : std::nullopt;
}

bool Row::flag(std::string_view column) const {
    // Only the integer 1 is true; 2, a real 1.0 and a missing column give false.
    return optionalInteger(column) == 1;
}

Timestamp Row::time(std::string_view column) const {
    const SQLValue* value = find(column);
    if (value == nullptr) {
        return timestampFromSeconds(0);
    }
    if (const double* real = value->realValue()) {
        return timestampFromSeconds(*real);
    }
    // Whole seconds may arrive as an integer, so 90 and 90.0 give the same time.
    if (const std::int64_t* integer = value->integerValue()) {
        return timestampFromSeconds(static_cast<double>(*integer));
    }
    return timestampFromSeconds(0);
}

} // namespace td

/*
 * Keeps the fields in one vector and finds them by linear scan, with sameName as the single test
 * for names. Duplicates made by add stay separate in storage and are merged only when value reads
 * them; set collapses them into the first match's position.
 */
#include "TDUpdates/HTTP/HTTPHeaderFields.hpp"

#include <algorithm>

namespace td {

HTTPHeaderFields::HTTPHeaderFields(std::initializer_list<Field> fields) : fields_(fields) {}

// Folds only A to Z, whatever the locale. The four-iterator std::equal makes names of different
// lengths unequal instead of reading past the shorter one.
bool HTTPHeaderFields::sameName(std::string_view a, std::string_view b) noexcept {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string> HTTPHeaderFields::value(std::string_view name) const {
    std::optional<std::string> joined;
    for (const auto& [fieldName, fieldValue] : fields_) {
        if (!sameName(fieldName, name)) {
            continue;
        }
        // Tests for presence, not text, so an empty first value still counts: "" then "b" gives ",
        // b".
        if (joined) {
            *joined += ", ";
            *joined += fieldValue;
        } else {
            joined = fieldValue;
        }
    }
    return joined;
}

bool HTTPHeaderFields::contains(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const Field& field) { return sameName(field.first, name); });
}

void HTTPHeaderFields::set(std::string_view name, std::string value) {
    const auto first = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const Field& field) { return sameName(field.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    first->second = std::move(value);
    // The search starts after the kept field: A=1, B=2, a=3 with set("a", "9") becomes A=9, B=2,
    // the stored spelling unchanged.
    fields_.erase(std::remove_if(std::next(first), fields_.end(),
                                 [&](const Field& field) { return sameName(field.first, name); }),
                  fields_.end());
}

void HTTPHeaderFields::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HTTPHeaderFields::remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& field) { return sameName(field.first, name); });
}

} // namespace td

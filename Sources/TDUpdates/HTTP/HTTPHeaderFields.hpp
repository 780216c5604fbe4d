#pragma once
// The header fields of a request or a response, in the order they were set or received. Names
// are matched without regard to letter case.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

class HTTPHeaderFields {
public:
    using Field = std::pair<std::string, std::string>;

    HTTPHeaderFields() = default;
    HTTPHeaderFields(std::initializer_list<Field> fields);

    /// The value of the field; several fields of the name are joined with ", ". None when absent.
    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const;
    /// Replaces every field of the name with one field holding `value`.
    void set(std::string_view name, std::string value);
    /// Adds a field after the others, keeping those of the same name.
    void add(std::string name, std::string value);
    void remove(std::string_view name);

    const std::vector<Field>& fields() const noexcept { return fields_; }
    bool empty() const noexcept { return fields_.empty(); }

    friend bool operator==(const HTTPHeaderFields&, const HTTPHeaderFields&) = default;

    /// Whether two field names are the same name.
    static bool sameName(std::string_view a, std::string_view b) noexcept;

private:
    std::vector<Field> fields_;
};

} // namespace td

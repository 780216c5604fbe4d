#pragma once
// A value bound to a statement parameter or read from a result column: an integer, a real, a
// text or null. Equal when of the same kind with equal contents (a NaN equals nothing).

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace td {

class SQLValue {
public:
    /// Null.
    SQLValue() = default;

    static SQLValue integer(std::int64_t value) { return SQLValue(Storage(value)); }
    static SQLValue real(double value) { return SQLValue(Storage(value)); }
    static SQLValue text(std::string value) { return SQLValue(Storage(std::move(value))); }
    static SQLValue null() { return SQLValue(); }

    bool isNull() const noexcept { return std::holds_alternative<std::monostate>(storage_); }
    /// The payload when the value is of that kind; nullptr otherwise.
    const std::int64_t* integerValue() const noexcept { return std::get_if<std::int64_t>(&storage_); }
    const double* realValue() const noexcept { return std::get_if<double>(&storage_); }
    const std::string* textValue() const noexcept { return std::get_if<std::string>(&storage_); }

    friend bool operator==(const SQLValue&, const SQLValue&) = default;

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;
    explicit SQLValue(Storage storage) : storage_(std::move(storage)) {}

    Storage storage_;
};

} // namespace td

#pragma once
// Why a stored JSON value could not be read back: the kind of mismatch and a description that
// is exactly the text the caller may show or compare.

#include <exception>
#include <string>
#include <utility>

namespace td {

class DecodingError : public std::exception {
public:
    enum class Kind {
        /// The text is not JSON at all.
        dataCorrupted,
        /// A value has the wrong JSON type or the wrong number of members.
        typeMismatch,
        /// A required member is missing.
        keyNotFound,
        /// A text value names no case of its enumeration.
        invalidValue,
    };

    DecodingError(Kind kind, std::string description) : kind_(kind), description_(std::move(description)) {}

    Kind kind() const noexcept { return kind_; }
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    Kind kind_;
    std::string description_;
};

} // namespace td

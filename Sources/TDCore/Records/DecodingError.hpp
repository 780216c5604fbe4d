#pragma once
// Why a stored JSON value (a batch's origin, a move's failure) could not be read back: the kind
// of mismatch and a description that is exactly the text the caller may show or compare, with no
// prefix of the JSON library's.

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
        /// A text value, or the key that stands for a case, names no case of its enumeration.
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

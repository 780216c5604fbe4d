#pragma once
// The library database's one failure: SQLite's result code and the connection's error text (or a
// code and text the store sets itself).

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace td {

class StoreError : public std::exception {
public:
    StoreError(std::int32_t code, std::string message) : code_(code), message_(std::move(message)) {}

    std::int32_t code() const noexcept { return code_; }
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const StoreError& a, const StoreError& b) {
        return a.code_ == b.code_ && a.message_ == b.message_;
    }

private:
    std::int32_t code_;
    std::string message_;
};

} // namespace td

#pragma once
// An environment variable set (or removed) for the life of the value, then put back as it was, so
// that a test leaves the process's environment as it found it.

#include <optional>
#include <string>

namespace td::testing {

class ScopedVariable {
public:
    /// Sets `name` to `value`; removes it when `value` is empty.
    ScopedVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    /// Sets the variable to `value` (removes it when empty) until the value goes away.
    void set(const std::optional<std::string>& value) const;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace td::testing

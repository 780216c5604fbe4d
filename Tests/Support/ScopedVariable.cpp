/*
 * The old value is read before the first change and written back by the destructor through the
 * same `set`.
 */
#include "Support/ScopedVariable.hpp"

#include <cstdlib>
#include <utility>

namespace td::testing {
namespace {

// Copied at once, since a later setenv can invalidate getenv's pointer. A variable set to "" stays
// distinct from an unset one.
std::optional<std::string> current(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

} // namespace

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), saved_(current(name_)) {
    set(value);
}

ScopedVariable::~ScopedVariable() {
    set(saved_);
}

void ScopedVariable::set(const std::optional<std::string>& value) const {
    if (value) {
        ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

} // namespace td::testing

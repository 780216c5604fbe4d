#pragma once
// One journal batch: a run of an operation, with its kind and origin as the caller stored them.

#include "TDStore/Timestamp.hpp"

#include <string>

namespace td {

struct BatchRow {
    std::string id;
    Timestamp createdAt;
    /// An operation kind's text value.
    std::string kind;
    /// The batch origin's JSON text.
    std::string origin;

    friend bool operator==(const BatchRow&, const BatchRow&) = default;
};

} // namespace td

#pragma once
// Where one journalled move stands: recorded before the move, done, or failed.

#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class OperationStatus { intent, done, failed };

template <>
struct RawValues<OperationStatus> {
    static constexpr RawValueTable<OperationStatus, 3> cases{{{OperationStatus::intent, "intent"},
                                                              {OperationStatus::done, "done"},
                                                              {OperationStatus::failed, "failed"}}};
};

} // namespace td

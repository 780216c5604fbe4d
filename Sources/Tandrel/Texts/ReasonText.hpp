#pragma once
// Why a file was not moved, as the windows say it: the failure's sentence through the translation
// tables. The banners' details show it beside every failed move of a batch.

#include "TDCore/Moving/MoveFailure.hpp"

#include <string>

namespace td::texts {

/// The translated reason of `failure`, with the text of an `other` failure inserted verbatim.
std::string reasonText(const MoveFailure& failure);

} // namespace td::texts

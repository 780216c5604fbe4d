#pragma once
// The "New Mac checklist": a Markdown document of every brand with plug-ins in use, grouped by
// where the installers come from (an installation manager, the vendor's web site, or neither).

#include <chrono>
#include <string>

namespace td {

class Inventory;
struct Catalog;

namespace NewMacChecklist {

/// The whole document. `date` is written in the long date style of `locale`, in `timeZone`
/// (empty: the current one); the header's counts use `locale`, the entries "en_US_POSIX".
std::string markdown(const Inventory& inventory, std::chrono::system_clock::time_point date,
                     const std::string& locale, const std::string& timeZone = {});
std::string markdown(const Catalog& catalog, std::chrono::system_clock::time_point date,
                     const std::string& locale, const std::string& timeZone = {});

} // namespace NewMacChecklist
} // namespace td

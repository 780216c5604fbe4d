#pragma once
// Containment as the file manager's search tests it: the locale's collation at primary strength,
// so letter case, accents and character width do not count.

#include <memory>
#include <string>
#include <string_view>

namespace td::text {

/// Cheap to copy; copies share one collator and may be used from several threads.
class LocalizedStandardSearch {
public:
    /// The search of the process's current locale (the root collation for the POSIX locale).
    LocalizedStandardSearch();
    /// The search of a named locale ("en_US", "de", ...).
    explicit LocalizedStandardSearch(const std::string& localeName);

    /// Whether `word` occurs in `text`. The empty word occurs in every text. Text that is not
    /// valid UTF-8 is read with its bad bytes replaced.
    bool contains(std::string_view text, std::string_view word) const;

private:
    struct Searcher;
    std::shared_ptr<Searcher> searcher_;
};

} // namespace td::text

#pragma once
// Text rules shared by every module: equality by canonical equivalence, the plain order
// (code points after composition), lower-casing, and the file manager's name order.
// Text is UTF-8; text that is not valid UTF-8 is never altered and compares as raw bytes.

#include <compare>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace td::text {

bool isValidUTF8(std::string_view text) noexcept;
bool isASCII(std::string_view text) noexcept;
/// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string repairedUTF8(std::string_view text);

/// The canonical composition (NFC) of `text`; invalid UTF-8 is returned unchanged.
std::string composed(std::string_view text);

/// Canonical equivalence: a precomposed letter equals its decomposed form; case matters.
bool equal(std::string_view a, std::string_view b);

/// The plain order: code points after canonical composition (upper-case ASCII before lower-case).
std::strong_ordering plainCompare(std::string_view a, std::string_view b);
inline bool plainLess(std::string_view a, std::string_view b) {
    return plainCompare(a, b) < 0;
}

/// Full Unicode lower-casing, independent of the locale (ASCII-only for invalid UTF-8).
std::string lowercased(std::string_view text);
/// Full Unicode upper-casing, independent of the locale (ASCII-only for invalid UTF-8).
std::string uppercased(std::string_view text);
/// Full Unicode case folding, as case-insensitive matching compares texts (ASCII-only for
/// invalid UTF-8).
std::string caseFolded(std::string_view text);

/// The user-perceived characters (extended grapheme clusters) of `text`, as slices of it.
/// Text that is not valid UTF-8 is split into single bytes.
std::vector<std::string_view> characters(std::string_view text);

/// `text` without leading and trailing whitespace: spaces of every kind and the horizontal tab,
/// but not line breaks.
std::string_view trimmingWhitespace(std::string_view text);

/// Whether a scalar of `text` is a control or format character (general categories Cc and Cf:
/// tabs, line breaks, zero-width joiners, direction marks...). Text that is not valid UTF-8 counts
/// as holding one.
bool containsControlCharacter(std::string_view text) noexcept;

/// `text` without its last `count` Unicode scalars (bytes, where the text is not valid UTF-8).
std::string_view droppingLastScalars(std::string_view text, std::size_t count) noexcept;

/// Where the scalar that ends at byte `end` (> 0) starts: the start of the well-formed UTF-8
/// sequence ending there, or `end - 1` when the byte before `end` ends none. Reads at most four
/// bytes, so a scan from the end of a text takes time linear in what it passes.
std::size_t previousScalarStart(std::string_view text, std::size_t end) noexcept;

/// The order in which the file manager sorts names: the locale's collation with numeric runs
/// compared by value and case a lesser difference; ties broken by the plain order. Under the C
/// and POSIX locales, whose own collation is by code point, the root collation stands in.
/// Cheap to copy; copies share one collator, which is safe to use from several threads.
class LocalizedStandardOrder {
public:
    /// The order of the process's current locale.
    LocalizedStandardOrder();
    /// The order of a named locale ("en_US", "de", "C", ...).
    explicit LocalizedStandardOrder(const std::string& localeName);

    std::strong_ordering compare(std::string_view a, std::string_view b) const;
    bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

private:
    struct Collator;
    std::shared_ptr<const Collator> collator_;
};

} // namespace td::text

#include "TDPlatform/LocalizedSearch.hpp"

#include <mutex>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>

namespace td::text {
namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

/// The locale whose collation the search uses. The POSIX locale of a process started without a
/// language setting collates by code point, where letter case would count: the root collation
/// stands in for it.
icu::Locale collationLocale(const std::string& localeName) {
    const icu::Locale locale(localeName.c_str());
    if (std::string_view(locale.getName()) == "en_US_POSIX" || localeName == "C" || localeName == "POSIX") {
        return icu::Locale::getRoot();
    }
    return locale;
}

std::unique_ptr<icu::RuleBasedCollator> primaryCollator(const std::string& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(collationLocale(localeName), status));
    if (U_FAILURE(status) || !made) {
        status = U_ZERO_ERROR;
        made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    auto* ruleBased = dynamic_cast<icu::RuleBasedCollator*>(made.get());
    if (ruleBased == nullptr) {
        return nullptr;
    }
    made.release();
    std::unique_ptr<icu::RuleBasedCollator> collator(ruleBased);
    collator->setStrength(icu::Collator::PRIMARY);
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    return collator;
}

} // namespace

struct LocalizedStandardSearch::Searcher {
    // A string search is bound to its collator while it runs; the lock keeps one search at a time.
    std::mutex mutex;
    std::unique_ptr<icu::RuleBasedCollator> collator;
};

LocalizedStandardSearch::LocalizedStandardSearch()
    : LocalizedStandardSearch(icu::Locale::getDefault().getName()) {}

LocalizedStandardSearch::LocalizedStandardSearch(const std::string& localeName)
    : searcher_(std::make_shared<Searcher>()) {
    searcher_->collator = primaryCollator(localeName);
}

bool LocalizedStandardSearch::contains(std::string_view text, std::string_view word) const {
    if (word.empty()) {
        return true;
    }
    const icu::UnicodeString pattern = unicode(word);
    const icu::UnicodeString target = unicode(text);
    if (target.isEmpty()) {
        return false;
    }
    const std::lock_guard lock(searcher_->mutex);
    if (!searcher_->collator) {
        return target.indexOf(pattern) >= 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch search(pattern, target, searcher_->collator.get(), nullptr, status);
    if (U_FAILURE(status)) {
        return target.indexOf(pattern) >= 0;
    }
    const int32_t found = search.first(status);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

} // namespace td::text

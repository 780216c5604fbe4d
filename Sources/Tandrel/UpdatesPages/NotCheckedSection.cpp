/*
 * Builds the texts for what an update check could not cover, and the question about sending
 * plug-in names. One pass over the report's products counts the missing ones, collects brands and
 * gathers skipped versions; a second step lists the vendors whose check failed. The question and
 * the section share the sentence of missingText, but the first counts the submissions waiting to
 * be sent and the second the products not in the catalog, so their numbers can differ.
 */
#include "Tandrel/UpdatesPages/NotCheckedSection.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "Tandrel/Texts/Texts.hpp"

#include <algorithm>
#include <set>

namespace td {
namespace {

/// The brand names of the keys in plain code-point order, joined with ", ".
std::string joinedNames(const UpdatesPageState& state, const std::set<std::string>& keys) {
    // The set is ordered by key, which need not be the order of the brand names, so the names are
    // sorted again after the lookup.
    std::vector<std::string> names;
    for (const std::string& key : keys) {
        names.push_back(state.brandName(key));
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

// The sharing answer has three states: not yet given, no and yes. The answer is tested before the
// last send, so once sending is off, the outcome of an earlier send no longer shows.
std::optional<StatusText> sendingStatus(const UpdatesFacts& facts) {
    if (!facts.shareUnknownPlugins) {
        return std::nullopt;
    }
    if (!*facts.shareUnknownPlugins) {
        return StatusText{texts::text("Sending is off. Turn it on in Settings › Updates."),
                          ThemeColor::tdMute};
    }
    if (!facts.lastSubmission) {
        return std::nullopt;
    }
    if (*facts.lastSubmission == SubmissionOutcome::failed) {
        return StatusText{
            texts::text("Their names couldn’t be sent. They’ll be sent again after the next check."),
            ThemeColor::tdMute};
    }
    return StatusText{texts::text("Sent for checking."), ThemeColor::tdMute};
}

} // namespace

std::string missingText(std::size_t count) {
    // The inflection markup covers only the number and noun, so the verb needs two sentences. A
    // count of 0 takes the plural one.
    return count == 1 ? texts::text("^[%lld plugin](inflect: true) isn’t in the version list yet.", {count})
                      : texts::text("^[%lld plugin](inflect: true) aren’t in the version list yet.", {count});
}

ConsentView consent(const UpdatesFacts& facts) {
    ConsentView view;
    view.title = missingText(facts.pendingSubmissions.size());
    view.body =
        texts::text("Send their names so they can be checked too? Only the brand, plugin name, bundle "
                    "ID, formats and version are sent — no file paths and nothing about this Mac.");
    for (const SubmissionItem& item : facts.pendingSubmissions) {
        view.list += (view.list.empty() ? "" : "\n") + item.vendorName + " \u2014 " + item.productName;
    }
    return view;
}

SkippedRowView skippedRow(const ProductUpdate& update) {
    return {update, texts::text("%@ %@", {update.name, update.latest ? update.latest->rawVersion : ""})};
}

NotCheckedView notChecked(const UpdatesPageState& state) {
    NotCheckedView view;
    const auto& report = state.facts().report;
    if (!report) {
        return view;
    }
    std::size_t missing = 0;
    std::set<std::string> uncheckable;
    std::set<std::string> withoutVersion;
    for (const ProductUpdate& update : report->products) {
        missing += update.state == UpdateState::notInCatalog ? 1 : 0;
        // These tests are independent, so one product can count in several places: one without an
        // installed version, from a vendor without a source, puts its brand in both lists. The
        // sets name a brand once however many of its products match. A vendor that is absent from
        // the report does not count as uncheckable.
        if (const auto vendor = report->vendors.find(update.vendorKey);
            vendor != report->vendors.end() && vendor->second.source == FeedSource::none) {
            uncheckable.insert(update.vendorKey);
        }
        if (update.state == UpdateState::noInstalledVersion) {
            withoutVersion.insert(update.vendorKey);
        }
        if (update.state == UpdateState::skipped) {
            view.skipped.push_back(skippedRow(update));
        }
    }
    // The sending status is set only along with the missing count, since it speaks of those same
    // plug-ins.
    if (missing > 0) {
        view.missing = missingText(missing);
        view.missingStatus = sendingStatus(state.facts());
    }
    if (!uncheckable.empty()) {
        view.uncheckable = "Can’t be checked automatically: " + joinedNames(state, uncheckable);
    }
    if (!withoutVersion.empty()) {
        view.withoutVersion = "No version in files: " + joinedNames(state, withoutVersion);
    }

    // A vendor with an update on the page is left out of the failures below, because its rows can
    // carry the failure themselves.
    std::set<std::string> shownVendors;
    for (const ProductUpdate& update : state.shown()) {
        shownVendors.insert(update.vendorKey);
    }
    // These point into the report's own entries, so they are used only within this function while
    // the report stays unchanged.
    std::vector<const VendorUpdateStatus*> failed;
    for (const auto& [key, vendor] : report->vendors) {
        if (vendor.failure && !shownVendors.contains(key)) {
            failed.push_back(&vendor);
        }
    }
    // Sorts by the displayed name instead of the key; vendors of the same name keep the order in
    // which they were visited.
    std::stable_sort(
        failed.begin(), failed.end(),
        [](const VendorUpdateStatus* a, const VendorUpdateStatus* b) { return a->name < b->name; });
    for (const VendorUpdateStatus* vendor : failed) {
        view.failed.push_back(
            texts::text("Couldn’t check: %@ — %@", {vendor->name, UpdateText::failure(*vendor->failure)}));
    }
    return view;
}

} // namespace td

/*
 * Walks the report in the facts anew on each call and keeps the rows that matches() accepts;
 * without a report the lists are empty. The source filter works in shown() alone, and so in
 * groups() too, but not on applications or skipped products. nothingFound() asks these same lists,
 * so its answer agrees with the rows they give.
 */
#include "Tandrel/UpdatesPages/UpdatesPageState.hpp"

#include "TDApp/ReleaseNotes/ReleaseNotesPolicy.hpp"
#include "TDApp/Updates/UpdateText.hpp"

namespace td {

std::string UpdatesPageState::brandName(const std::string& key) const {
    if (const auto brand = facts_.brandNames.find(key); brand != facts_.brandNames.end()) {
        return brand->second;
    }
    if (const VendorUpdateStatus* const vendor = facts_.vendor(key)) {
        return vendor->name;
    }
    return key;
}

// An empty query accepts every row before any brand name is looked up.
bool UpdatesPageState::matches(const std::string& name, const std::string& vendorKey) const {
    return query_.isEmpty() || query_.matches(name, brandName(vendorKey));
}

std::vector<ProductUpdate> UpdatesPageState::shown() const {
    std::vector<ProductUpdate> out;
    if (!facts_.report) {
        return out;
    }
    // Moving the rows out relies on available() returning a list of its own; from a reference into
    // the report it would empty the facts.
    for (ProductUpdate& update : facts_.report->available()) {
        if (passes(filter_, update.latest) && matches(update.name, update.vendorKey)) {
            out.push_back(std::move(update));
        }
    }
    return out;
}

std::vector<BrandGroups::Group> UpdatesPageState::groups() const {
    return BrandGroups::make(shown(), [this](const std::string& key) { return brandName(key); });
}

std::vector<AppUpdate> UpdatesPageState::apps(AppKind kind) const {
    std::vector<AppUpdate> out;
    if (!facts_.report) {
        return out;
    }
    for (const AppUpdate& app : facts_.report->apps) {
        if (app.kind == kind && matches(app.name, app.vendorKey)) {
            out.push_back(app);
        }
    }
    return out;
}

std::vector<ProductUpdate> UpdatesPageState::foundSkipped() const {
    std::vector<ProductUpdate> out;
    // An empty query would match every skipped product, so it ends here.
    if (query_.isEmpty() || !facts_.report) {
        return out;
    }
    for (const ProductUpdate& update : facts_.report->products) {
        if (update.state == UpdateState::skipped && matches(update.name, update.vendorKey)) {
            out.push_back(update);
        }
    }
    return out;
}

bool UpdatesPageState::nothingFound() const {
    if (query_.isEmpty()) {
        return false;
    }
    // A plug-in update that matches by name but is held back by the source filter isn't in
    // groups(), so it alone doesn't keep the result from being true.
    return groups().empty() && foundSkipped().empty() && apps(AppKind::daw).empty() &&
           apps(AppKind::manager).empty() && apps(AppKind::utility).empty();
}

std::optional<std::string> UpdatesPageState::notice() const {
    return UpdateText::feedNotice(facts_.hasProblem,
                                  facts_.report ? facts_.report->feedGeneratedAt : std::nullopt, facts_.now,
                                  facts_.calendar);
}

NotesOpening notesOpening(const URL& url, const std::string& name,
                          const std::optional<std::string>& version) {
    if (!ReleaseNotesPolicy::canShow(url)) {
        return {};
    }
    return {ReleaseNotesRequest{url, name, version}};
}

} // namespace td

/*
 * Derives all the sheet's changeable texts and visibilities from the target and a copy of the
 * loading state, without touching a widget. `ReleaseNotesLoadState::of` takes the copy and
 * `describeReleaseNotesSheet` evaluates it, so equal inputs give equal descriptions.
 */
#include "Tandrel/UpdatesPages/ReleaseNotesSheetContent.hpp"

#include "TDApp/ReleaseNotes/ReleaseNotesPolicy.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {
namespace {

std::string withoutWww(std::string host) {
    for (auto found = host.find("www."); found != std::string::npos; found = host.find("www.", found)) {
        host.erase(found, 4);
    }
    return host;
}

/// The page's own host while it stays on the notes page's site; a page may move itself elsewhere.
std::string hostShown(const ReleaseNotesTarget& target, const std::optional<QUrl>& shown) {
    if (shown) {
        const auto url = URL::parse(shown->toEncoded().toStdString());
        // An address that does not parse or has no host, such as a blank page's, leaves the notes
        // page's host showing.
        if (url && !url->host().empty() && !ReleaseNotesPolicy::sameSite(*url, target.url)) {
            return withoutWww(url->host());
        }
    }
    return withoutWww(target.url.host());
}

ReleaseNotesLayer layerOf(const ReleaseNotesLoadState& state) {
    // Failure outranks the phase, so the notice covers the page or an excerpt alike.
    if (state.failed) {
        return ReleaseNotesLayer::failure;
    }
    switch (state.phase.kind()) {
    case ReleaseNotesPhase::Kind::loading:
        return ReleaseNotesLayer::loading;
    case ReleaseNotesPhase::Kind::page:
        return ReleaseNotesLayer::none;
    case ReleaseNotesPhase::Kind::text:
        break;
    }
    return state.pagePreferred ? ReleaseNotesLayer::none : ReleaseNotesLayer::text;
}

} // namespace

ReleaseNotesLoadState ReleaseNotesLoadState::of(const ReleaseNotesLoad& load) {
    return {load.phase(), load.pagePreferred(), load.isLoading(), load.failed(), load.shown()};
}

ReleaseNotesSheetContent describeReleaseNotesSheet(const ReleaseNotesTarget& target,
                                                   const ReleaseNotesLoadState& state) {
    ReleaseNotesSheetContent content;
    content.title = target.title;
    content.host = hostShown(target, state.shown);
    const auto kind = state.phase.kind();
    const bool pageVisible = kind == ReleaseNotesPhase::Kind::page ||
                             (kind == ReleaseNotesPhase::Kind::text && state.pagePreferred);
    // The loading cover has its own indicator, so the header's one runs only when the page itself
    // is in view and still loading.
    content.showsProgress = state.isLoading && pageVisible;
    content.layer = layerOf(state);
    if (kind == ReleaseNotesPhase::Kind::text) {
        // The label names what a press switches to, not what is showing.
        content.toggleLabel = texts::text(state.pagePreferred ? "Show Text" : "Show Page");
    }
    return content;
}

} // namespace td

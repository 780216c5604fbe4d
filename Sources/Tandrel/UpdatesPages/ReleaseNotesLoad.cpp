/*
 * Stores each part of the loading state through one comparing helper, so a setter given the value
 * already held emits nothing.
 */
#include "Tandrel/UpdatesPages/ReleaseNotesLoad.hpp"

#include <utility>

namespace td {

template <typename Value>
void ReleaseNotesLoad::assign(Value& field, Value value) {
    if (field != value) {
        field = std::move(value);
        emit changed();
    }
}

void ReleaseNotesLoad::setPhase(ReleaseNotesPhase phase) {
    assign(phase_, std::move(phase));
}

void ReleaseNotesLoad::setPagePreferred(bool value) {
    assign(pagePreferred_, value);
}

void ReleaseNotesLoad::setIsLoading(bool value) {
    assign(isLoading_, value);
}

void ReleaseNotesLoad::setFailed(bool value) {
    assign(failed_, value);
}

void ReleaseNotesLoad::setCurrent(std::optional<QUrl> url) {
    assign(current_, std::move(url));
}

void ReleaseNotesLoad::setShown(std::optional<QUrl> url) {
    assign(shown_, std::move(url));
}

void ReleaseNotesLoad::retry() {
    // The state is reset before `reload` runs, so whatever the new load reports at once is not
    // overwritten here. With no `reload` set, the state simply stays at loading.
    setFailed(false);
    setIsLoading(true);
    setPhase(ReleaseNotesPhase::loading());
    if (reload) {
        reload();
    }
}

} // namespace td

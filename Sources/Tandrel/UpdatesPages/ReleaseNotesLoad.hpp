#pragma once
// The loading state of one release-notes sheet, shared by the sheet, its web view and the
// coordinator that drives them: what is shown (an excerpt, a loading notice or the page), whether
// the user prefers the page, whether the web view is loading or the last load failed, and the
// last page that finished loading. Every setter announces `changed` only for a new value.

#include "TDApp/ReleaseNotes/ReleaseNotesExcerpt.hpp"

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

namespace td {

/// `loading` until the sheet knows what to show, then `text` with an excerpt, or `page`.
class ReleaseNotesPhase {
public:
    enum class Kind { loading, text, page };

    static ReleaseNotesPhase loading() { return ReleaseNotesPhase(Kind::loading, std::nullopt); }
    static ReleaseNotesPhase page() { return ReleaseNotesPhase(Kind::page, std::nullopt); }
    static ReleaseNotesPhase text(ReleaseNotesExcerpt excerpt) {
        return ReleaseNotesPhase(Kind::text, std::move(excerpt));
    }

    Kind kind() const noexcept { return kind_; }
    /// Present exactly for `text`.
    const std::optional<ReleaseNotesExcerpt>& excerpt() const noexcept { return excerpt_; }

    friend bool operator==(const ReleaseNotesPhase&, const ReleaseNotesPhase&) = default;

private:
    ReleaseNotesPhase(Kind kind, std::optional<ReleaseNotesExcerpt> excerpt)
        : kind_(kind), excerpt_(std::move(excerpt)) {}

    Kind kind_;
    std::optional<ReleaseNotesExcerpt> excerpt_;
};

class ReleaseNotesLoad final : public QObject {
    Q_OBJECT

public:
    explicit ReleaseNotesLoad(QObject* parent = nullptr) : QObject(parent) {}

    const ReleaseNotesPhase& phase() const noexcept { return phase_; }
    bool pagePreferred() const noexcept { return pagePreferred_; }
    bool isLoading() const noexcept { return isLoading_; }
    bool failed() const noexcept { return failed_; }
    /// The address of the last page that finished loading.
    const std::optional<QUrl>& current() const noexcept { return current_; }
    /// The address of the page in the web view now, once it has one.
    const std::optional<QUrl>& shown() const noexcept { return shown_; }

    void setPhase(ReleaseNotesPhase phase);
    void setPagePreferred(bool value);
    void setIsLoading(bool value);
    void setFailed(bool value);
    void setCurrent(std::optional<QUrl> url);
    void setShown(std::optional<QUrl> url);

    /// Loads the page again; set by the web view (not announced).
    std::function<void()> reload;

    /// Starts loading again after a failure: not failed, loading, phase `loading`, then `reload`.
    /// `pagePreferred` keeps its value.
    void retry();

signals:
    void changed();

private:
    template <typename Value>
    void assign(Value& field, Value value);

    ReleaseNotesPhase phase_ = ReleaseNotesPhase::loading();
    bool pagePreferred_ = false;
    bool isLoading_ = true;
    bool failed_ = false;
    std::optional<QUrl> current_;
    std::optional<QUrl> shown_;
};

} // namespace td

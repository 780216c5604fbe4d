#pragma once
// The web view of the release-notes sheet as its coordinator drives it, and the clock its waits
// run on: small interfaces, so that the coordinator's timing is tested with a scripted view and a
// clock the test advances.

#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace td {

class NotesWebView {
public:
    /// The page script's result: its text, or none when it gave something else or failed.
    using ScriptResult = std::function<void(std::optional<std::string>)>;

    virtual ~NotesWebView() = default;
    /// Loads `url` into the main frame.
    virtual void load(const QUrl& url) = 0;
    /// Stops loading.
    virtual void stop() = 0;
    /// Evaluates the release-notes page script in the loaded page, in a world of its own that the
    /// page's scripts cannot reach, and passes its result on; the result may never come.
    virtual void runPageScript(ScriptResult done) = 0;
    /// The address of the page shown now; none before the first.
    virtual std::optional<QUrl> url() const = 0;

protected:
    NotesWebView() = default;
    NotesWebView(const NotesWebView&) = default;
    NotesWebView& operator=(const NotesWebView&) = default;
};

class NotesClock {
public:
    virtual ~NotesClock() = default;
    /// Calls `action` once, `delay` from now, on the main thread.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> action) = 0;

protected:
    NotesClock() = default;
    NotesClock(const NotesClock&) = default;
    NotesClock& operator=(const NotesClock&) = default;
};

} // namespace td

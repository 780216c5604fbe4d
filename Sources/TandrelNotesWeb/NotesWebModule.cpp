/*
 * Creates the web view, which its Qt parent owns if there is one.
 */
#include "TandrelNotesWeb/NotesWebModule.hpp"

#include "TandrelNotesWeb/ReleaseNotesWeb.hpp"

namespace td {

NotesWebWidget* NotesWebModule::makeView(QWidget* parent, QString pageScript) {
    return new ReleaseNotesWeb(parent, std::move(pageScript));
}

} // namespace td

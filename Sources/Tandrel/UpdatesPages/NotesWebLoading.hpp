#pragma once
// The release-notes sheet's web view, from the web-engine module that is installed beside the
// program (in ../lib/tandrel). Without the module the view fails every load, so the sheet offers
// the page in the browser.

#include "Tandrel/UpdatesPages/NotesWebEngine.hpp"

namespace td {

/// Where the programs find the module: ../lib/tandrel from the program's folder.
QString notesWebModuleFolder();

/// A web view owned by `parent` that runs the release-notes page script, from the module in
/// `moduleFolder`.
NotesWebWidget* makeNotesWebView(QWidget* parent, const QString& moduleFolder = notesWebModuleFolder());

} // namespace td

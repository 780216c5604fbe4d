#pragma once
// What the release-notes sheet does with one navigation of its web view.

namespace td {

enum class ReleaseNotesNavigation { allow, openInBrowser, cancel };

} // namespace td

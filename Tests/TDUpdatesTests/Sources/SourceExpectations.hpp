/*
 * Gives the vendor source tests their common vocabulary: builders for expected releases and
 * installers, a wrapper that turns a thrown error into a value to compare, and a check over the
 * requests a ScriptedFetcher recorded. The PrintTo overloads make failed comparisons readable.
 */
#pragma once
// Checks shared by the vendor sources' tests.

#include "ScriptedFetcher.hpp"
#include "TDUpdates/Finding/PageVersion.hpp"
#include "TDUpdates/Finding/SourceAnswer.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace td::testing {

/// Every request went through the guarded read with the page cap, as a GET with a 30-second time-out.
inline void expectGuardedReads(const ScriptedFetcher& fetcher, const std::string& context) {
    // With no requests recorded this passes without checking anything, so callers also compare the
    // answer.
    for (const auto& recorded : fetcher.requests()) {
        EXPECT_TRUE(recorded.guarded) << context;
        EXPECT_EQ(recorded.maxBytes, PageVersion::maxPageBytes) << context;
        EXPECT_EQ(recorded.request.method, "GET") << context;
        EXPECT_EQ(recorded.request.timeout, Seconds(30)) << context;
    }
}

/// The error `check` throws, or none.
inline std::optional<SourceError> errorOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const SourceError& error) {
        // Only SourceError is caught; any other exception passes through and fails the test.
        return error;
    }
    return std::nullopt;
}

inline FoundRelease release(std::string version, std::optional<std::string> download,
                            std::optional<std::string> notes,
                            std::optional<FoundInstaller> installer = std::nullopt) {
    // A link that does not parse becomes no link, just like one left out.
    return FoundRelease{std::move(version), download ? URL::parse(*download) : std::nullopt,
                        notes ? URL::parse(*notes) : std::nullopt, std::move(installer)};
}

// The address must parse, because the result is dereferenced at once.
inline FoundInstaller installer(const std::string& url, std::string fileName) {
    return FoundInstaller{*URL::parse(url), std::move(fileName), std::nullopt};
}

} // namespace td::testing

namespace td {

// GoogleTest finds PrintTo through the argument's namespace, so the overloads stand in td and not
// in td::testing.
inline void PrintTo(const SourceError& error, std::ostream* out) {
    *out << error.what();
}

inline void PrintTo(const FoundRelease& release, std::ostream* out) {
    *out << "{" << release.rawVersion << ", " << (release.downloadURL ? release.downloadURL->text() : "-")
         << ", " << (release.releaseNotesURL ? release.releaseNotesURL->text() : "-") << ", "
         << (release.installer ? release.installer->url.text() + " as " + release.installer->fileName : "-")
         << "}";
}

} // namespace td

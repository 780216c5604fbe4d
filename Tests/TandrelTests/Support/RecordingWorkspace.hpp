#pragma once
// A workspace for tests that opens nothing and records what would have reached the desktop:
// addresses (with the real policy's verdict), revealed files and opened applications.

#include "Tandrel/Desktop/Workspace.hpp"

#include <map>
#include <string>
#include <vector>

namespace td::testing {

class RecordingWorkspace final : public Workspace {
public:
    struct OpenedURL {
        QUrl url;
        LinkScope scope = LinkScope::web;
        /// Whether the real workspace would have handed it to the system.
        bool handedOn = false;
    };

    /// Every call of `open`, refused ones included, in order.
    std::vector<OpenedURL> opened;
    /// The file lists of every call of `reveal`, empty ones included.
    std::vector<std::vector<FileURL>> revealed;
    std::vector<FileURL> openedApplications;
    /// What `applicationURL` answers, by bundle identifier; others are not installed.
    std::map<std::string, FileURL> applications;

    bool open(const QUrl& url, LinkScope scope = LinkScope::web) override {
        const bool handedOn = isOpenable(url, scope);
        opened.push_back({url, scope, handedOn});
        return handedOn;
    }

    void reveal(const std::vector<FileURL>& files) override { revealed.push_back(files); }

    std::optional<FileURL> applicationURL(const std::string& bundleID) const override {
        const auto found = applications.find(bundleID);
        return found == applications.end() ? std::nullopt : std::optional<FileURL>(found->second);
    }

    void openApplication(const FileURL& url) override { openedApplications.push_back(url); }

    /// The addresses that would have reached the system, in order.
    std::vector<QUrl> handedOnURLs() const {
        std::vector<QUrl> urls;
        for (const OpenedURL& call : opened) {
            if (call.handedOn) {
                urls.push_back(call.url);
            }
        }
        return urls;
    }
};

} // namespace td::testing

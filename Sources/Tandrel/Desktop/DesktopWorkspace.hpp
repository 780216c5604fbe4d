#pragma once
// The desktop's real workspace: web addresses go to the default browser, files are shown in the
// freedesktop file manager over the session bus, applications are found by the environment's
// locator.

#include "TDApp/Updates/AppLocator.hpp"
#include "Tandrel/Desktop/Workspace.hpp"

#include <QDBusConnection>
#include <memory>
#include <optional>

namespace td {

class DesktopWorkspace final : public Workspace {
public:
    /// Looks applications up with `locator` (not null) and asks the file manager on the session
    /// bus, connected at the first reveal: without a bus the connection forks a launcher, which
    /// a launch need not wait for.
    explicit DesktopWorkspace(std::shared_ptr<const AppLocator> locator);
    /// Asks the file manager on `bus` instead.
    DesktopWorkspace(std::shared_ptr<const AppLocator> locator, QDBusConnection bus);

    bool open(const QUrl& url, LinkScope scope = LinkScope::web) override;
    /// Asks the file manager to show the files selected; when it does not answer, or answers
    /// with an error, opens the folder of the first file instead.
    void reveal(const std::vector<FileURL>& files) override;
    /// The first bundle the locator finds.
    std::optional<FileURL> applicationURL(const std::string& bundleID) const override;
    /// Shows the bundle selected in the file manager, as `reveal` does: the bundles the locator
    /// finds are macOS application bundles, which this system cannot start.
    void openApplication(const FileURL& url) override;

    /// How long the file manager has to answer before its folder is opened instead.
    static constexpr int fileManagerTimeoutMilliseconds = 3000;

private:
    QDBusConnection& bus();

    std::shared_ptr<const AppLocator> locator_;
    std::optional<QDBusConnection> bus_;
};

} // namespace td

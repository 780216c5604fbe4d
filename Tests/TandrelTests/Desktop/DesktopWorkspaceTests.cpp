/*
 * Runs DesktopWorkspace against substitutes for what it reaches outside the process: a table for
 * the installed applications, a private peer-to-peer bus for the session bus, and a UrlCatcher for
 * addresses handed to the system. Each test builds the workspace from a locator and a bus
 * connection, calls it, then looks at what the substitutes collected. Calls on the peer bus travel
 * through the Qt event loop, so tests that use it wait with qWaitFor before checking, while tests
 * on the unreachable bus check at once.
 */
#include "Support/TemporaryFolder.hpp"
#include "Tandrel/Desktop/DesktopWorkspace.hpp"
#include "TandrelTests/Desktop/FakeFileManager.hpp"
#include "TandrelTests/Support/UrlCatcher.hpp"

#include <QDBusServer>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace td {
namespace {

using testing::FakeFileManager;
using testing::UrlCatcher;

/// Answers from a table of bundle identifiers.
class TableLocator final : public AppLocator {
public:
    // Keyed by bundle identifier. The order of each list matters, because the first location is
    // the one expected to win.
    std::map<std::string, std::vector<FileURL>> bundles;
    std::vector<FileURL> urls(const std::string& bundleID) const override {
        // Uses find because operator[] would insert a missing identifier and cannot be called in a
        // const method.
        const auto found = bundles.find(bundleID);
        return found == bundles.end() ? std::vector<FileURL>{} : found->second;
    }
};

/// A session bus that cannot be reached, as in a login without one.
QDBusConnection unreachableBus() {
    // A failed connection comes back as an object that is not connected, not as an exception, so
    // it can be passed to a workspace like a live one.
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/tandrel-test-bus"),
                                         QStringLiteral("tandrel-test-unreachable"));
}

// Includes the schemes that must be refused, so that an address handed on by mistake lands in the
// catcher and fails the test.
const QStringList everyScheme{"http",       "https", "mailto",  "file",
                              "javascript", "data",  "tandrel", "macappstore"};

TEST(DesktopWorkspace, HandsOnlyWebAddressesToTheSystem) {
    const struct {
        const char* address;
        LinkScope scope;
        // Expected both as the return value of open and as whether the catcher receives the
        // address.
        bool handedOn;
    } cases[] = {
        {"https://www.example.com/notes", LinkScope::web, true},
        {"http://example.com", LinkScope::web, true},
        {"mailto:support@example.com", LinkScope::webOrMail, true},
        {"mailto:support@example.com", LinkScope::web, false},
        {"javascript:alert(1)", LinkScope::webOrMail, false},
        {"file:///etc/passwd", LinkScope::webOrMail, false},
        {"data:text/html,<b>x</b>", LinkScope::webOrMail, false},
        {"tandrel://open", LinkScope::webOrMail, false},
        {"macappstore://apps.example.com/app/id1", LinkScope::webOrMail, false},
        {"https:///no-host", LinkScope::web, false},
    };
    DesktopWorkspace workspace(std::make_shared<TableLocator>(), unreachableBus());
    for (const auto& c : cases) {
        // A new catcher for each row starts empty, so an address from an earlier row cannot affect
        // the comparison below.
        const UrlCatcher catcher(everyScheme);
        const QUrl url(QString::fromUtf8(c.address));
        EXPECT_EQ(workspace.open(url, c.scope), c.handedOn) << c.address;
        EXPECT_EQ(catcher.caught, c.handedOn ? std::vector<QUrl>{url} : std::vector<QUrl>{}) << c.address;
    }
}

TEST(DesktopWorkspace, FindsTheFirstInstalledBundle) {
    auto locator = std::make_shared<TableLocator>();
    // Two copies are listed under one identifier. The earlier one must be returned, and an unknown
    // identifier must give no value.
    locator->bundles["com.example.manager"] = {FileURL("/Applications/Manager.app"),
                                               FileURL("/home/u/Applications/Manager.app")};
    const DesktopWorkspace workspace(locator, unreachableBus());
    EXPECT_EQ(workspace.applicationURL("com.example.manager"), FileURL("/Applications/Manager.app"));
    EXPECT_EQ(workspace.applicationURL("com.example.other"), std::nullopt);
}

/// A bus on which a file manager answers, or none is there and every call is an error reply.
class PeerBus {
public:
    explicit PeerBus(FakeFileManager* fileManager) {
        // Runs when the server accepts the client. The file manager is registered before peer_ is
        // set, so once the constructor's wait has succeeded the object is already there to answer.
        // The lambda captures this, which is one reason the class cannot be copied.
        QObject::connect(&server_, &QDBusServer::newConnection, [this, fileManager](QDBusConnection peer) {
            if (fileManager != nullptr) {
                fileManager->serve(peer);
            }
            peer_ = peer;
        });
        client_ = QDBusConnection::connectToPeer(server_.address(), QStringLiteral("tandrel-test-client"));
        // The server's side of the connection is only announced through the event loop, which
        // qWaitFor keeps running.
        EXPECT_TRUE(QTest::qWaitFor([this] { return peer_.has_value(); }));
    }
    ~PeerBus() {
        // Connection names are shared across the process. Releasing this fixed name lets the next
        // PeerBus connect afresh, so only one may exist at a time.
        QDBusConnection::disconnectFromPeer(QStringLiteral("tandrel-test-client"));
        if (peer_) {
            QDBusConnection::disconnectFromPeer(peer_->name());
        }
    }
    PeerBus(const PeerBus&) = delete;
    PeerBus& operator=(const PeerBus&) = delete;

    QDBusConnection client() const { return client_; }

private:
    QDBusServer server_;
    // QDBusConnection has no default constructor, so an empty name serves as an unconnected
    // placeholder until the constructor body connects.
    QDBusConnection client_{QString()};
    std::optional<QDBusConnection> peer_;
};

class DesktopWorkspaceReveal : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers below create their files in it, and members are
    // initialised in declaration order.
    testing::TemporaryFolder folder;
    FileURL plugins = folder.makeFolder("Plug-Ins/VST3");
    FileURL first = folder.writeFile("Plug-Ins/VST3/Échos Delay.vst3");
    FileURL second = folder.writeFile("Other/Second.vst3");
    UrlCatcher catcher{everyScheme};

    QUrl pluginsFolder() const { return QUrl::fromLocalFile(QString::fromStdString(plugins.path())); }
};

TEST_F(DesktopWorkspaceReveal, AsksTheFileManagerToSelectTheFiles) {
    FakeFileManager fileManager;
    // Declared after fileManager, so the bus is closed before the object it serves is destroyed.
    const PeerBus bus(&fileManager);
    DesktopWorkspace workspace(std::make_shared<TableLocator>(), bus.client());

    workspace.reveal({first, second});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.empty(); }));
    // Both files must arrive in a single call, as one list in the order given to reveal.
    EXPECT_EQ(fileManager.shown.front(), (QStringList{QString::fromStdString(first.urlText()),
                                                      QString::fromStdString(second.urlText())}));
    EXPECT_EQ(fileManager.startupId, QString());

    // An application bundle cannot be started here; it is shown the same way.
    workspace.openApplication(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager.shown.size() == 2; }));
    EXPECT_EQ(fileManager.shown.back(), QStringList{QString::fromStdString(first.urlText())});
    // Handles events still queued, so that a folder opened in response to a late reply would be
    // caught before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.caught.empty());
}

TEST_F(DesktopWorkspaceReveal, OpensTheFirstFilesFolderWhenNoFileManagerAnswers) {
    DesktopWorkspace withoutBus(std::make_shared<TableLocator>(), unreachableBus());
    // The two files lie in different folders, yet only the folder of the first is opened.
    withoutBus.reveal({first, second});
    EXPECT_EQ(catcher.caught, std::vector<QUrl>{pluginsFolder()}) << "no session bus";

    // Without this, the wait below would succeed at once on the address left from the first half.
    catcher.caught.clear();
    const PeerBus bus(nullptr);
    DesktopWorkspace withoutFileManager(std::make_shared<TableLocator>(), bus.client());
    withoutFileManager.openApplication(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catcher.caught.empty(); })) << "error reply";
    EXPECT_EQ(catcher.caught, std::vector<QUrl>{pluginsFolder()});
}

TEST_F(DesktopWorkspaceReveal, ShowsNothingForNoFilesOrAFolderThatIsGone) {
    DesktopWorkspace workspace(std::make_shared<TableLocator>(), unreachableBus());
    workspace.reveal({});
    workspace.reveal({folder / "Missing/Gone.vst3"});
    EXPECT_TRUE(catcher.caught.empty());
}

} // namespace
} // namespace td

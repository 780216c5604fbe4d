#pragma once
// Catches what the program hands to the desktop: while it lives, every address of its schemes
// that reaches QDesktopServices::openUrl is recorded here instead of being opened.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace td::testing {

class UrlCatcher final : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(QStringList schemes);
    ~UrlCatcher() override;
    UrlCatcher(const UrlCatcher&) = delete;
    UrlCatcher& operator=(const UrlCatcher&) = delete;

    /// The addresses caught, in order.
    std::vector<QUrl> caught;

public slots:
    void catchUrl(const QUrl& url) { caught.push_back(url); }

private:
    QStringList schemes_;
};

} // namespace td::testing
